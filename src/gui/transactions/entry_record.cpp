#include "gui/transactions/entry_record.h"

#include "app/raz_error.h"
#include "data/dataset.h"
#include "data/field.h"

namespace raz::entryrecord {

QString text(const TDataSet* t, const QString& column)
{
    if (!t || !t->active() || t->isEmpty())
        return QString();
    const TField* f = t->findField(column);
    if (!f || f->isNull())
        return QString();
    try {
        return f->text().trimmed();
    } catch (const RazError&) {
        return QString();
    }
}

void set(TDataSet* t, const QString& column, const QVariant& v)
{
    if (!t || !t->active())
        return;
    if (!t->inEditMode())
        t->edit();
    TField* f = t->fieldByName(column);
    if (!v.isValid() || v.toString().isEmpty())
        f->clear();
    else
        f->setText(v.toString());
}

} // namespace raz::entryrecord
