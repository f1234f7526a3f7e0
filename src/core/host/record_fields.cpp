/*
 * Reads and writes a dataset's columns by name through findField, so a column the table lacks
 * reads as an empty string or 0.0, and every setter returns without writing. Setters call edit
 * first, so the dataset enters edit state only when the column exists; posting is left to the
 * caller. The status setters and section9Item are built on these helpers.
 */
#include "host/record_fields.h"

#include "data/dataset.h"

namespace raz::recordfields {

QString text(const TDataSet& ds, const QString& name)
{
    const TField* f = ds.findField(name);
    return f ? f->asString().trimmed() : QString();
}

QString display(const TDataSet& ds, const QString& name)
{
    const TField* f = ds.findField(name);
    return f ? f->displayText().trimmed() : QString();
}

double amount(const TDataSet& ds, const QString& name)
{
    const TField* f = ds.findField(name);
    // A null column reads as 0.0, the same as a missing one.
    return f && !f->isNull() ? f->asFloat() : 0.0;
}

void edit(TDataSet& ds)
{
    if (!ds.inEditMode())
        ds.edit();
}

void set(TDataSet& ds, const QString& name, const QVariant& value)
{
    TField* f = ds.findField(name);
    if (!f)
        return;
    edit(ds);
    // Only an empty string clears the column; any other value, including a non-string one, goes to
    // setValue as given.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        f->clear();
    else
        f->setValue(value);
}

void setDisplay(TDataSet& ds, const QString& name, const QString& text)
{
    TField* f = ds.findField(name);
    if (!f)
        return;
    edit(ds);
    f->setText(text);
}

void setRegistrationStatus(TDataSet& regt, const QString& letter, const QString& description)
{
    set(regt, QStringLiteral("TransactionStatus"), letter);
    set(regt, QStringLiteral("MOXL1"), description);
}

void setInquiryStatus(TDataSet& inquiry, const QString& letter, const QString& description)
{
    set(inquiry, QStringLiteral("TransStat"), letter);
    set(inquiry, QStringLiteral("MOXL1"), description);
}

QString section9Item(const QString& section9, const QString& name)
{
    for (const QString& item : section9.split(QLatin1Char('|'))) {
        const int eq = int(item.indexOf(QLatin1Char('=')));
        // eq > 0 skips items with no '=' or an empty name, and the first matching item wins; for
        // example "A=1|b=2" asked for "B" gives "2".
        if (eq > 0 && item.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return item.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace raz::recordfields
