/*
 * Field-level helpers for maintenance datasets: edit masks from FIELD=KIND lines, conversion
 * between whole cents and money text, leaving edit mode with errors reported, and a text filter on
 * one field. SafeBrowse catches the SilentAbort that before-post handlers throw, so such
 * rejections cancel the edit without a message.
 */
#include "maintenance/field_texts.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/dataset.h"


namespace raz {

void SetEditMasks(TDataSet& dataset, const QStringList& lines)
{
    if (lines.isEmpty()) {
        for (int i = 0; i < dataset.fieldCount(); ++i) {
            TField* f = dataset.field(i);
            if (f->fieldName().contains(QLatin1String("ZIP"), Qt::CaseInsensitive))
                f->setEditMask(QStringLiteral("00000\\-9999;0; "));
        }
        return;
    }
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        // A line with no '=' or with '=' first names no field and is skipped, as is a field the
        // dataset lacks; an unknown KIND leaves the mask untouched.
        if (eq <= 0)
            continue;
        TField* f = dataset.findField(line.left(eq).trimmed());
        if (!f)
            continue;
        const QString kind = line.mid(eq + 1).trimmed().toUpper();
        if (kind == QLatin1String("ZIP"))
            f->setEditMask(QStringLiteral("99999\\-9999;0; "));
        else if (kind == QLatin1String("DATE"))
            f->setEditMask(QStringLiteral("!99/99/9900;0; "));
        else if (kind == QLatin1String("CURRENCY"))
            f->setEditMask(QString());
    }
}

namespace money {

QString text(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString whole = QString::number(magnitude / 100);
    // Commas are inserted from the right so earlier positions stay valid: 1234567 dollars becomes
    // "1234,567", then "1,234,567".
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString amount = QStringLiteral("$%1.%2").arg(whole).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('(') + amount + QLatin1Char(')') : amount;
}

std::optional<qint64> cents(const QString& typed, bool* ok)
{
    QString kept;
    // Only ASCII digits and dots are kept, so "$1,234.5" reads as "1234.5" and becomes 123450.
    for (const QChar c : typed) {
        if (c.isDigit() && c.unicode() < 128)
            kept += c;
        else if (c == QLatin1Char('.'))
            kept += c;
    }
    if (ok)
        *ok = true;
    if (kept.isEmpty() || kept == QLatin1String("."))
        return std::nullopt;
    const int dot = kept.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? kept : kept.left(dot);
    const QString fraction = dot < 0 ? QString() : kept.mid(dot + 1);
    // At most 15 digits of dollars keeps every amount exact in 64 bits.
    if (fraction.contains(QLatin1Char('.')) || whole.size() > 15) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // The first two fraction digits are padded to cents and the third decides the rounding:
    // "2.345" gives 200 + 34 + 1 = 235.
    value += fraction.left(2).leftJustified(2, QLatin1Char('0')).toLongLong();
    if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5'))
        ++value;
    return value;
}

void install(TField& field)
{
    // Null values show as empty text, and empty typed text stores null through the std::nullopt
    // result.
    field.setOnGetText([](TField& sender, QString& out, bool) {
        const QVariant v = sender.value();
        out = v.isNull() ? QString() : text(v.toLongLong());
    });
    field.setOnSetText([](TField& sender, const QString& typed) {
        bool ok = false;
        const std::optional<qint64> value = cents(typed, &ok);
        if (!ok)
            throw RazError(QStringLiteral("'%1' is not a valid amount").arg(typed));
        sender.setValue(value ? QVariant(*value) : QVariant());
    });
}

} // namespace money

bool SafeBrowse(TDataSet& dataset)
{
    if (!dataset.inEditMode())
        return true;
    // A SilentAbort is swallowed with no message; every caught failure falls through to cancel the
    // edit and return false.
    try {
        dataset.post();
        return true;
    } catch (const SilentAbort&) {
    } catch (const RazError& e) {
        Prompt::current().error(QStringLiteral("Error captured: ") + e.text());
    } catch (const std::exception& e) {
        Prompt::current().error(QStringLiteral("Error captured: ") + QString::fromUtf8(e.what()));
    }
    dataset.cancel();
    return false;
}

bool TRecordFilter::accepts(const TDataSet& dataset) const
{
    if (text.isEmpty() || field.isEmpty())
        return true;
    // A field name the dataset does not have turns every row away.
    const TField* f = dataset.findField(field);
    return f && f->asString().contains(text, Qt::CaseSensitive);
}

} // namespace raz
