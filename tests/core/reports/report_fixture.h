/*
 * Builds on ProcessFixture and fills the report tables before each test. SetUp freezes the clock
 * and then appends every row through add(). TearDown releases the clock before the base teardown
 * runs. range() returns the values that most report tests start from and then adjust.
 */
#pragma once

#include "core/transactions/process_fixture.h"
#include "app/clock.h"
#include "app/raz_error.h"
#include "reports/report_sql.h"

#include <QDate>
#include <QVariantMap>

namespace raz::test {

// The dealer company of the transaction fixture with a small set of
// transactions and inquiries over 03/01/2026 - 03/05/2026: a new issue, a
// lessee's title with no amounts, a transfer whose owner has a quote in the
// name, a copy of the new issue in the archive, and rows the range or the
// status leaves out. The clock stands at 03/05/2026 14:07.
class ReportFixture : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        // The frozen clock makes every "run date & time" line fixed; 14:07 is printed as 02:07 PM.
        fixedClock = std::make_unique<ScopedClock>(QDateTime(QDate(2026, 3, 5), QTime(14, 7)));
        // Kept as a named map so that the archived copy below can reuse every field and change
        // only the control number and the day.
        const QVariantMap newIssue = {
            {"Control", "C0001"}, {"DMVDate", QDate(2026, 3, 2)}, {"PlateTagCode", "N"}, {"MOXL5", "NEW ISSUE"},
            {"Own1FirstName", "JOHN"}, {"Own1MiddleName", "Q"}, {"Own1LastName", "PUBLIC"}, {"EFTAmount", 125.50},
            {"TradeModel", 21.35}, {"Lease2ID", "Z100"}, {"Lien2Id", "B200"}, {"VehVIN", "1HGCM82633A004352"},
            {"UserID", "CLERK1"}, {"TradeToName", "Z100R"}, {"TradeTitle", "T300"}, {"RegMonths", "12"},
            {"VehType", "PC"}, {"Plate", "ABC123"}, {"NotaryDate", QDate(2026, 3, 1)}, {"EFTDate", QDate(2026, 3, 3)},
            {"OwnSupp1", "CUST1"}, {"MotorHomeChassis", "STK1"}, {"RepPlate", 24000}, {"MotorHomeBody", "SELL01"}};
        add(p().tblRegT(), newIssue);
        // This row has no amounts. OwnCheck and the lease names make the reports show LEASE CORP
        // as the customer, not OTTO OWNER.
        add(p().tblRegT(), {{"Control", "C0002"}, {"DMVDate", QDate(2026, 3, 2)}, {"PlateTagCode", "L"},
                            {"MOXL5", "TITLE ONLY"}, {"OwnCheck", "Y"}, {"LeaseFirstName", "LEASE"},
                            {"InsAgent", "CORP"}, {"Own1FirstName", "OTTO"}, {"Own1LastName", "OWNER"},
                            {"UserID", "CLERK1"}, {"MotorHomeBody", "SELL01"}});
        add(p().tblRegT(), {{"Control", "C0003"}, {"DMVDate", QDate(2026, 3, 3)}, {"PlateTagCode", "T"},
                            {"MOXL5", "TRANSFER"}, {"Own1FirstName", "ANN"}, {"Own1LastName", "O\"NEIL"},
                            {"EFTAmount", 30}, {"TradeModel", 30}, {"VehVIN", "VIN3"}, {"UserID", "CLERK2"}});
        // Dated before the range, so every report must leave it out.
        add(p().tblRegT(), {{"Control", "C0009"}, {"DMVDate", QDate(2026, 2, 1)}, {"PlateTagCode", "N"},
                            {"MOXL5", "NEW ISSUE"}, {"EFTAmount", 99}});
        // Its status is R, not T, so reports that take only completed rows skip it even though its
        // day is inside the range.
        add(p().tblRegT(), {{"Control", "C0010"}, {"DMVDate", QDate(2026, 3, 3)}, {"PlateTagCode", "N"},
                            {"MOXL5", "NEW ISSUE"}, {"EFTAmount", 99}}, QStringLiteral("R"));
        QVariantMap archived = newIssue;
        archived["Control"] = "C0004";
        archived["DMVDate"] = QDate(2026, 3, 4);
        // The copy goes to the archive table; reports that read both tables list it as a separate
        // row, C0004.
        add(p().tblRegtPg(), archived);
        add(p().tblInquiry(), {{"Reference", "Q1"}, {"DMVDate", QDate(2026, 3, 2)}, {"LicenseReq", "ABC123"},
                               {"MakeReq", "TITLE9"}, {"VINReq", "VIN1"}, {"EFTAmt", 5}, {"UserId", "CLERK1"}});
        add(p().tblInqArc(), {{"Reference", "Q2"}, {"DMVDate", QDate(2026, 3, 3)}, {"EFTAmt", 5}, {"UserId", "CLERK2"}});
        // Dated after the range, so the inquiry export totals only Q1 and Q2.
        add(p().tblInqArc(), {{"Reference", "Q3"}, {"DMVDate", QDate(2026, 3, 9)}, {"EFTAmt", 7}});
    }
    void TearDown() override
    {
        fixedClock.reset();
        ProcessFixture::TearDown();
    }

    // Appends a row through the table (status T unless given).
    void add(TDataSet& table, const QVariantMap& values, const QString& status = QStringLiteral("T"))
    {
        // Opens the table on first use, so tests can add to any table without opening it first.
        if (!table.active())
            table.open();
        table.append();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            table.fieldByName(it.key())->setValue(it.value());
        // Only tables that have a TransactionStatus field get the status; the others take the
        // values exactly as given.
        if (TField* f = table.findField(QStringLiteral("TransactionStatus")))
            f->setValue(status);
        // The row is stored only once post() runs.
        table.post();
    }

    static TReportValues range()
    {
        TReportValues v;
        v.fromDate = QDate(2026, 3, 1);
        v.toDate = QDate(2026, 3, 5);
        return v;
    }

    // Held by pointer so that TearDown can end the fixed clock before the base fixture tears down.
    std::unique_ptr<ScopedClock> fixedClock;
};

} // namespace raz::test
