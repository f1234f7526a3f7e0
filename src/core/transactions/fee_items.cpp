/*
 * Turns the host's Section9 text into fee rows and rewrites the Fees table with them. parse splits
 * the items, drops the non-fee names and any wheel tax line that does not apply, takes a
 * description from the value when one is given, and converts the amount. total sums the rows, and
 * store appends that sum as the last row.
 */
#include "transactions/fee_items.h"

#include "data/database.h"
#include "data/sql_transaction.h"

#include <QStringList>

namespace raz {

namespace {
bool notAFee(const QString& name)
{
    // Names are compared after trimming and without regard to case.
    static const QStringList names = {QStringLiteral("SMName"),  QStringLiteral("SMAddress1"),
                                      QStringLiteral("SMCity"),  QStringLiteral("SMState"),
                                      QStringLiteral("SMZip"),   QStringLiteral("RegCombinedName"),
                                      QStringLiteral("FeeTotal")};
    return names.contains(name.trimmed(), Qt::CaseInsensitive);
}
} // namespace

QList<TFeeItems::Row> TFeeItems::parse(const QString& section9, const QString& vehType, const QString& usage)
{
    QList<Row> rows;
    const QString type = vehType.trimmed().toUpper();
    // Example: vehType " tk " with usage "4" shows the wheel tax line; "TK" with usage "1" hides
    // it.
    const bool wheelTaxShown = (type == QLatin1String("TK") && usage.trimmed() == QLatin1String("4")) ||
                               type == QLatin1String("RV") || type == QLatin1String("TR");
    for (const QString& item : section9.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // Drops items without an "=" and items that begin with "=" (no name).
        if (eq <= 0)
            continue;
        QString name = item.left(eq).trimmed();
        QString value = item.mid(eq + 1).trimmed();
        if (notAFee(name))
            continue;
        // A host fee line carries its own description before the amount.
        if (const qsizetype semi = value.lastIndexOf(QLatin1Char(';')); semi >= 0) {
            name = value.left(semi).trimmed();
            value = value.mid(semi + 1).trimmed();
        }
        // This tests the description taken from the value when there was one, not the item name.
        if (name.contains(QLatin1String("WT 1008"), Qt::CaseInsensitive) && !wheelTaxShown)
            continue;
        bool ok = false;
        // "$1,234.50" becomes 1234.5. An empty or non-numeric value leaves ok false, and the item
        // is skipped.
        const double amount = QString(value).remove(QLatin1Char(',')).remove(QLatin1Char('$')).toDouble(&ok);
        if (!ok)
            continue;
        rows << Row{name, amount};
    }
    return rows;
}

double TFeeItems::total(const QList<Row>& rows)
{
    double sum = 0;
    for (const Row& r : rows)
        sum += r.amount;
    return sum;
}

QString TFeeItems::amountText(double amount)
{
    return QString::number(amount, 'f', 2);
}

void TFeeItems::store(const QList<Row>& rows)
{
    TDatabase& db = TDatabase::instance();
    const QString fees = db.schema(QStringLiteral("dbTbls")) + QStringLiteral(".\"Fees\"");
    // The delete and the inserts are committed together by the commit at the end.
    TSqlTransaction tx;
    db.exec(QStringLiteral("DELETE FROM ") + fees);
    const QString insert = QStringLiteral("INSERT INTO ") + fees + QStringLiteral(" (FeeDescription, Amount) VALUES (?, ?)");
    for (const Row& r : rows)
        db.exec(insert, {r.description.left(40), r.amount});
    db.exec(insert, {QStringLiteral("TOTAL"), total(rows)});
    tx.commit();
}

} // namespace raz
