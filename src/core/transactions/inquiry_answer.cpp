/*
 * Turns the current record of an inquiry table into lines a person reads. value() reads one field
 * as trimmed text, joined() glues several non-empty values, and add() writes "Caption: text" only
 * when the text is non-empty. lines() writes the answer block only when answered() finds a title,
 * plate, VIN or first owner line, and always ends with the host's messages.
 */
#include "transactions/inquiry_answer.h"

#include "app/date_format.h"
#include "data/dataset.h"
#include "data/field.h"

namespace raz {

namespace {

// A missing or null field gives an empty string. Date fields go through formatDate instead of
// asString, so they read like every other date the program shows.
QString value(const TDataSet& t, const QString& name)
{
    const TField* f = t.findField(name);
    if (!f || f->isNull())
        return {};
    if (f->dataType() == TFieldType::Date)
        return formatDate(f->asDate());
    return f->asString().trimmed();
}

// Empty values are skipped before joining, so no doubled separators appear: ModelYear "2010", an
// empty MakeBody and Color "RED" give "2010 RED".
QString joined(const TDataSet& t, const QStringList& names, const QString& separator = QStringLiteral(" "))
{
    QStringList parts;
    for (const QString& n : names)
        if (const QString v = value(t, n); !v.isEmpty())
            parts << v;
    return parts.join(separator);
}

void add(QStringList& out, const QString& caption, const QString& text)
{
    if (!text.isEmpty())
        out << caption + QStringLiteral(": ") + text;
}

} // namespace

bool TInquiryAnswer::answered(const TDataSet& t)
{
    // Any one of these four fields being non-empty counts as an answer.
    for (const char* f : {"Title", "License", "VIN", "OwnLine1"})
        if (!value(t, QString::fromLatin1(f)).isEmpty())
            return true;
    return false;
}

QStringList TInquiryAnswer::lines(const TDataSet& t)
{
    QStringList out;
    if (answered(t)) {
        add(out, QStringLiteral("Title"), joined(t, {QStringLiteral("Title")})
                + (value(t, QStringLiteral("TitleDate")).isEmpty() ? QString() : QStringLiteral(", issued ") + value(t, QStringLiteral("TitleDate"))));
        add(out, QStringLiteral("Plate"), joined(t, {QStringLiteral("License"), QStringLiteral("DealerNum")})
                + (value(t, QStringLiteral("ExpDate")).isEmpty() ? QString() : QStringLiteral(", expires ") + value(t, QStringLiteral("ExpDate"))));
        add(out, QStringLiteral("Vehicle"), joined(t, {QStringLiteral("ModelYear"), QStringLiteral("MakeBody"), QStringLiteral("Color"), QStringLiteral("Jurisdiction")}));
        add(out, QStringLiteral("VIN"), value(t, QStringLiteral("VIN")));
        add(out, QStringLiteral("Odometer"), value(t, QStringLiteral("Odometer")));
        QStringList owner;
        // Owner lines OwnLine1 to OwnLine9 become one comma-separated owner entry.
        for (int i = 1; i <= 9; ++i)
            if (const QString v = value(t, QStringLiteral("OwnLine%1").arg(i)); !v.isEmpty())
                owner << v;
        add(out, QStringLiteral("Owner"), owner.join(QStringLiteral(", ")));
        add(out, QStringLiteral("Brands"), joined(t, {QStringLiteral("TitleBrand"), QStringLiteral("TitleDamage")}, QStringLiteral(", ")));
        // Each of the four lien slots is written only when one of its three name lines has text; a
        // date alone does not make a lien line.
        for (int i = 1; i <= 4; ++i) {
            const QString lien = joined(t, {QStringLiteral("Lien%1Line1").arg(i), QStringLiteral("Lien%1Line2").arg(i), QStringLiteral("Lien%1Line3").arg(i)}, QStringLiteral(", "));
            if (lien.isEmpty())
                continue;
            const QString date = value(t, QStringLiteral("Lien%1Date").arg(i));
            add(out, QStringLiteral("Lien %1").arg(i), lien + (date.isEmpty() ? QString() : QStringLiteral(", dated ") + date));
        }
        // Every line written so far is searched for "Lien "; when none is found, an explicit
        // "Liens: none" line is added.
        if (out.filter(QStringLiteral("Lien ")).isEmpty())
            out << QStringLiteral("Liens: none");
        QStringList conditions;
        for (int i = 1; i <= 10; ++i)
            if (const QString v = value(t, QStringLiteral("Cond%1").arg(i)); !v.isEmpty())
                conditions << v;
        // Unlike the other captions, this line is always written for an answered record, reading
        // "none" when Cond1 to Cond10 are all empty.
        out << QStringLiteral("Conditions and recalls: ") + (conditions.isEmpty() ? QStringLiteral("none") : conditions.join(QStringLiteral(", ")));
    }
    // Messages come after the answer and are the only output when the record is not answered.
    for (int i = 1; i <= 10; ++i)
        if (const QString v = value(t, QStringLiteral("Msg%1").arg(i)); !v.isEmpty())
            out << v;
    return out;
}

} // namespace raz
