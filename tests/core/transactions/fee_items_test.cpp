/*
 * Tests TFeeItems, which turns the host's pipe-separated name=value items into fee rows and
 * formats and stores them. parse keeps the fee items and drops the rest, and it also filters by
 * vehicle type and usage. total adds up the rows, and amountText prints an amount with two
 * decimals. store rewrites the Fees table and appends a TOTAL row. The first two tests call the
 * static functions with no database, while the table test uses ProcessFixture for a loaded company
 * and its schemas.
 */
#include "process_fixture.h"

#include "transactions/fee_items.h"

#include <gtest/gtest.h>

using raz::TFeeItems;

namespace {

// Renders each row as "description=amount" through amountText, so a whole row list compares in one
// EXPECT_EQ and a failure shows every row.
QStringList describe(const QList<TFeeItems::Row>& rows)
{
    QStringList out;
    for (const auto& r : rows)
        out << r.description + QLatin1Char('=') + TFeeItems::amountText(r.amount);
    return out;
}

} // namespace

TEST(FeeItems, HostFeeLinesBecomeRowsAndTheOtherItemsAreLeftOut)
{
    // Mixes name and address items, FeeLineNN items whose value is "description;amount", a tax
    // item whose key is its own description, a non-numeric item and FeeTotal; only the three fee
    // items are expected back, in input order.
    const QString section9 = QStringLiteral(
        "RegCombinedName=SMITH JOHN|SMName=JOHN SMITH|SMCity=CARMEL|FeeLine01=Title fee;15.00|"
        "FeeLine02=Vehicle excise tax;112.50|SALES/USE TAX=70.00|BROKEN=abc|FeeTotal=197.50");
    const auto rows = TFeeItems::parse(section9, QStringLiteral("PA"), QStringLiteral("1"));
    EXPECT_EQ(describe(rows), (QStringList{"Title fee=15.00", "Vehicle excise tax=112.50", "SALES/USE TAX=70.00"}));
    // 15.00 + 112.50 + 70.00 = 197.50, the same figure as the FeeTotal item that parse left out.
    EXPECT_EQ(TFeeItems::amountText(TFeeItems::total(rows)), QStringLiteral("197.50"));
}

TEST(FeeItems, WheelTaxItemShowsOnlyForFarmTrucksRVsAndTrailers)
{
    struct Case {
        const char* type;
        const char* usage;
        bool shown;
    };
    // The wheel-tax item stays for TK with usage 4, for RV even with empty usage, and for TR; it
    // is dropped for TK with usage 1 and for PA with usage 4.
    const Case cases[] = {{"TK", "4", true}, {"TK", "1", false}, {"RV", "", true}, {"TR", "2", true}, {"PA", "4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.usage);
        const auto rows = TFeeItems::parse(QStringLiteral("WT 1008 WHEEL TAX=25.00|Title=15"), QString::fromLatin1(c.type),
                                           QString::fromLatin1(c.usage));
        // Title=15 gives a row in every case, so two rows means the wheel tax was kept and one
        // means it was dropped.
        EXPECT_EQ(rows.size(), c.shown ? 2 : 1);
    }
}

class FeesTable : public raz::test::ProcessFixture {};

TEST_F(FeesTable, StoreReplacesTheRowsAndEndsWithTheTotal)
{
    auto& db = raz::TDatabase::instance();
    const QString fees = db.schema(QStringLiteral("dbTbls")) + QStringLiteral(".\"Fees\"");
    // Storing an OLD row first shows that the second store replaces the table: OLD must be gone
    // from the result.
    TFeeItems::store({{QStringLiteral("OLD"), 1}});
    TFeeItems::store({{QStringLiteral("Title fee"), 15}, {QStringLiteral("Plate"), 21.35}});
    // Ordering by rowid reads rows in insertion order, which checks that TOTAL comes last and
    // equals 15 + 21.35 = 36.35.
    QSqlQuery q = db.exec(QStringLiteral("SELECT FeeDescription, Amount FROM ") + fees + QStringLiteral(" ORDER BY rowid"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + QLatin1Char('=') + TFeeItems::amountText(q.value(1).toDouble());
    EXPECT_EQ(rows, (QStringList{"Title fee=15.00", "Plate=21.35", "TOTAL=36.35"}));
}
