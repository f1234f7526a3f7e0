/*
 * Lists and applies the company's registration templates, the rows of "Defaults.db" in the company
 * database, each named by its MOXL3 column.
 */
#include "transactions/regt_templates.h"

#include "data/dataset.h"
#include "data/field.h"
#include "data/query.h"

namespace raz {

namespace {
// The quotes keep the dotted file name a single table name in the SQL.
const QString Table = QStringLiteral("\"Defaults.db\"");
} // namespace

QStringList TRegtTemplates::names()
{
    // Rows with a null or empty name are left out, so every name returned can be passed to apply.
    TQuery q(QStringLiteral("dbCompany"),
             QStringLiteral("select MOXL3 from %1 where MOXL3 is not null and MOXL3 <> '' order by MOXL3").arg(Table));
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out << q.field(0)->asString();
    return out;
}

bool TRegtTemplates::apply(const QString& name, TDataSet& record)
{
    static const QStringList skipped = {QStringLiteral("Id"), QStringLiteral("Control"), QStringLiteral("Section9"),
                                        QStringLiteral("LienA1MiddleName"), QStringLiteral("LienA2MiddleName"),
                                        QStringLiteral("MOXL3")};
    TQuery q(QStringLiteral("dbCompany"), QStringLiteral("select * from %1 where MOXL3 = :MOXL3").arg(Table));
    q.setParam(QStringLiteral("MOXL3"), name);
    q.open();
    if (q.isEmpty())
        return false;
    // Only the row current after opening is copied. Fields the record lacks are ignored, and null
    // or empty template fields are skipped, so they never clear a value the record already holds.
    for (int i = 0; i < q.fieldCount(); ++i) {
        const TField* source = q.field(i);
        if (skipped.contains(source->fieldName(), Qt::CaseInsensitive) || source->isNull() || source->asString().isEmpty())
            continue;
        if (TField* target = record.findField(source->fieldName()))
            target->setValue(source->value());
    }
    return true;
}

} // namespace raz
