// The converter road end to end: deal files written by the test host, the
// converter plugin, the deal buffer, the mapping into registrations, the
// questions and refusals, and the automatic start.

#include "import_fixture.h"

#include "imports/converter_road.h"
#include "imports/import_dialogs.h"
#include "transactions/transaction_status.h"

#include <QDir>
#include <QFileInfo>

namespace raz::test {
namespace {

using ConverterRoad = ImportFixture;

TEST_F(ConverterRoad, DroppedFilesBecomeRevalidatedRegistrations)
{
    // Deals 1 to 8: one of every demo deal (used with trade-in, lease, co-buyer, business, ...).
    const QStringList files = drop(QStringLiteral("ADP"), 8);
    ASSERT_EQ(files.size(), 8);
    EXPECT_TRUE(import->importEnabled());
    ASSERT_TRUE(import->RunImport());
    EXPECT_EQ(import->results().size(), 8);
    // On a failure the control number and every prompt shown are printed to explain it.
    for (const auto& [control, result] : import->results())
        EXPECT_EQ(result, QStringLiteral("Imported")) << qPrintable(control) << ' ' << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(registrations(), 8);
    EXPECT_EQ(import->lastRevalidated(), 8);
    // Each converted file is moved into the Imported subfolder beside it.
    for (const QString& f : files) {
        EXPECT_FALSE(QFileInfo::exists(f)) << "converted files leave the folder";
        EXPECT_TRUE(QFileInfo::exists(QFileInfo(f).dir().filePath(QStringLiteral("Imported/") + QFileInfo(f).fileName())));
    }
    EXPECT_FALSE(QFileInfo::exists(TDealBuffer::pathIn(company().CompanyPath()))) << "every deal left the buffer";
    EXPECT_FALSE(import->importEnabled()) << "nothing pending";

    // A used sale with a trade-in (demo deal 2).
    EXPECT_EQ(column(QStringLiteral("A0000001"), "MsgInd"), "ADPC");
    EXPECT_EQ(column(QStringLiteral("A0000001"), "VehVIN"), "1FAHP3F27CL123456");
    EXPECT_EQ(column(QStringLiteral("A0000001"), "VehicleStatus"), "U");
    EXPECT_EQ(column(QStringLiteral("A0000001"), "PlateTagCode"), "W") << "used, no default plate tag code";
    EXPECT_EQ(column(QStringLiteral("A0000001"), "OwnCity"), "ELKHART");
    // column returns the identifier in clear; the raw field read below shows it is not held in
    // clear.
    EXPECT_EQ(column(QStringLiteral("A0000001"), "Own1Character"), "2233-44-5566") << "identifier kept encrypted, read in clear";
    EXPECT_EQ(column(QStringLiteral("A0000001"), "OwnA1Suffix"), "07/04/1991");
    EXPECT_EQ(column(QStringLiteral("A0000001"), "LienNames"), "0");
    EXPECT_EQ(column(QStringLiteral("A0000001"), "VehOdomStatus"), "A");
    EXPECT_EQ(column(QStringLiteral("A0000001"), "VehMake"), "FORD") << "the vehicle comes from the VIN";
    EXPECT_EQ(column(QStringLiteral("A0000001"), "VehYear"), "2012");
    regt().locate(QStringLiteral("Control"), {QStringLiteral("A0000001")});
    // Reading the field straight from the table gives a stored form that differs from the clear
    // text.
    EXPECT_NE(regt().fieldByName(QStringLiteral("Own1Character"))->value().toString(), QStringLiteral("2233-44-5566"));

    // The lease (demo deal 3): the lessor in the lease columns, the buyers as owners.
    EXPECT_EQ(column(QStringLiteral("A0000002"), "OwnCheck"), "Y");
    EXPECT_EQ(column(QStringLiteral("A0000002"), "InsAgent"), "ALLY LEASE TRUST");
    EXPECT_EQ(column(QStringLiteral("A0000002"), "LeaseState"), "MI");
    EXPECT_EQ(column(QStringLiteral("A0000002"), "Lease1Character"), "38-1234567");
    EXPECT_FALSE(column(QStringLiteral("A0000002"), "Own1LastName").empty());
    EXPECT_EQ(column(QStringLiteral("A0000002"), "PlateTagCode"), "N");

    // Buyer and co-buyer, financed (demo deal 4).
    EXPECT_EQ(column(QStringLiteral("A0000003"), "Lien1LastName"), "CAPITAL AUTO FINANCE");
    EXPECT_EQ(column(QStringLiteral("A0000003"), "LienNames"), "1");
    EXPECT_EQ(column(QStringLiteral("A0000003"), "Own2LastName"), column(QStringLiteral("A0000003"), "Own1LastName"));
    EXPECT_EQ(column(QStringLiteral("A0000003"), "Lien2MiddleName"), "46805") << "the co-buyer's ZIP column";

    // A business buyer (demo deal 5).
    EXPECT_EQ(column(QStringLiteral("A0000004"), "Own1Type"), "C");
    EXPECT_EQ(column(QStringLiteral("A0000004"), "Own1LastName"), "CROSSROADS PLUMBING LLC");

    for (int n = 1; n <= 8; ++n) {
        // Control numbers are A and the deal number zero-padded to seven digits: deal 1 gives
        // A0000001.
        const QString control = QStringLiteral("A%1").arg(n, 7, 10, QLatin1Char('0'));
        const QString status = QString::fromStdString(column(control, "MOXL1"));
        // Revalidation leaves each record either ready to send or Incomplete with its reasons in
        // brackets.
        EXPECT_TRUE(status == TTransactionStatus::readyToSend() || status.startsWith(QStringLiteral("Incomplete (")))
            << qPrintable(control) << ' ' << qPrintable(status);
        EXPECT_NE(column(control, "Id"), "0");
    }
    EXPECT_EQ(column(QStringLiteral("A0000001"), "Cost").empty(), false);
}

TEST_F(ConverterRoad, ProcessedRecordsAreRefusedBeforeAnyQuestionAndNoToAllSkipsTheRest)
{
    drop(QStringLiteral("ADP"), 4);
    ASSERT_TRUE(import->RunImport());
    ASSERT_EQ(registrations(), 4);
    // Deal 1 has been sent; 2 to 4 are still incomplete or ready.
    TDatabase& db = TDatabase::instance();
    // Marks A0000001 as already sent, straight in the database, so a new import of it must be
    // refused.
    db.exec(QStringLiteral("update %1.\"Regt\" set TransactionStatus = 'T', MOXL1 = 'Completed' where Control = 'A0000001'")
                .arg(db.schema(QStringLiteral("dbCompany"))));
    const std::string oldId = column(QStringLiteral("A0000002"), "Id");
    // Four deals are already stored; dropping five again gives four existing controls and one new
    // one.
    drop(QStringLiteral("ADP"), 5); // deals 1 to 5 again, 5 is new
    prompt.clear();
    // Answering No to All at A0000002 should skip A0000003 and A0000004 without asking again.
    prompt.answer(QStringLiteral("Control A0000002 already exists."), Prompt::NoToAll);
    ASSERT_TRUE(import->RunImport());
    const QStringList said = prompt.texts();
    ASSERT_GE(said.size(), 2);
    // The refusal of the sent record comes before any overwrite question.
    EXPECT_EQ(said[0], QStringLiteral("You can not re-use control number [A0000001] that has been processed.\nRecord is skipped."));
    EXPECT_EQ(said[1], QStringLiteral("Control A0000002 already exists.  Would you like to overwrite this record?"));
    EXPECT_EQ(said.filter(QStringLiteral("already exists")).size(), 1) << "No to All asks no more";
    const QList<QPair<QString, QString>> expected = {{QStringLiteral("A0000001"), QStringLiteral("Refused")},
                                                     {QStringLiteral("A0000002"), QStringLiteral("Skipped")},
                                                     {QStringLiteral("A0000003"), QStringLiteral("Skipped")},
                                                     {QStringLiteral("A0000004"), QStringLiteral("Skipped")},
                                                     {QStringLiteral("A0000005"), QStringLiteral("Imported")}};
    EXPECT_EQ(import->results(), expected);
    EXPECT_EQ(column(QStringLiteral("A0000001"), "MOXL1"), "Completed");
    // The refused and skipped deals wait in the buffer.
    TDealBuffer buffer(TDealBuffer::pathIn(company().CompanyPath()));
    buffer.load();
    // Four lines remain: the refused A0000001 and the three skipped deals.
    EXPECT_EQ(buffer.lines().size(), 4);

    // Yes to All: every existing incomplete deal is overwritten, keeping its record number.
    ScriptedPrompt yesToAll;
    // One Yes to All answer should overwrite every remaining existing deal after a single
    // question.
    yesToAll.answer(QStringLiteral("already exists"), Prompt::YesToAll);
    ASSERT_TRUE(import->RunImport());
    EXPECT_EQ(yesToAll.texts().filter(QStringLiteral("already exists")).size(), 1);
    EXPECT_EQ(column(QStringLiteral("A0000002"), "Id"), oldId) << "an overwritten record keeps its Id";
    buffer.load();
    // Only the refused deal stays; the overwritten ones leave the buffer.
    EXPECT_EQ(buffer.lines().size(), 1) << "only the refused deal stays";
    for (const auto& [control, result] : import->results())
        EXPECT_EQ(result, control == QLatin1String("A0000001") ? QStringLiteral("Refused") : QStringLiteral("Imported")) << qPrintable(control);
}

TEST_F(ConverterRoad, ALeaseUnderTheDefaultPlateTagCodeLCarriesNoOwnerNames)
{
    // L as the default imported transaction type becomes the plate tag code and leaves the owner
    // columns empty, while the lessor still fills InsAgent.
    app().setDefaultImportedTransactionType(QStringLiteral("L"));
    drop(QStringLiteral("ADP"), 1, 2); // deal 2: the lease
    ASSERT_TRUE(import->RunImport());
    EXPECT_EQ(column(QStringLiteral("A0000002"), "PlateTagCode"), "L");
    EXPECT_EQ(column(QStringLiteral("A0000002"), "OwnCheck"), "Y");
    EXPECT_EQ(column(QStringLiteral("A0000002"), "OwnCity"), "");
    EXPECT_EQ(column(QStringLiteral("A0000002"), "Own1Character"), "");
    EXPECT_EQ(column(QStringLiteral("A0000002"), "InsAgent"), "ALLY LEASE TRUST");
}

TEST_F(ConverterRoad, AFileThatDoesNotConvertIsSetAsideWithItsReason)
{
    drop(QStringLiteral("ADP"), 2);
    // A file scrambled with other keys reads as nonsense.
    QFile bad(importDir.filePath(QStringLiteral("BROKEN.ADP")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Plain comma-separated text, which the converter cannot read as a deal file; the two good
    // deals still import.
    bad.write("DEAL-NUMBER,CUST-LAST-NAME\r\nX1,SMITH\r\n");
    bad.close();
    ASSERT_TRUE(import->RunImport());
    EXPECT_EQ(registrations(), 2);
    EXPECT_TRUE(QFileInfo::exists(importDir.filePath(QStringLiteral("Failed/BROKEN.ADP"))));
    QFile reason(importDir.filePath(QStringLiteral("Failed/BROKEN.ADP.txt")));
    ASSERT_TRUE(reason.open(QIODevice::ReadOnly));
    // The reason file beside the moved file holds the converter's message.
    EXPECT_TRUE(reason.readAll().contains("has no column")) << "the reason is kept";
    EXPECT_TRUE(prompt.texts().join('\n').contains(QStringLiteral("BROKEN.ADP"))) << "and shown";
}

TEST_F(ConverterRoad, AMissingConverterIsReportedAndTheFilesStay)
{
    // No converter exists for XYZ: the user is told and the file stays in place.
    app().setImportExtension(QStringLiteral("XYZ"));
    QFile f(importDir.filePath(QStringLiteral("D1.XYZ")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x\r\n");
    f.close();
    ASSERT_TRUE(import->RunImport());
    EXPECT_TRUE(prompt.texts().join('\n').contains(QStringLiteral("The deal converter \"XYZ\" cannot be loaded")));
    EXPECT_TRUE(QFileInfo::exists(f.fileName()));
}

TEST_F(ConverterRoad, TheSelectionDialogImportsAndDeletesRowsOfTheBuffer)
{
    drop(QStringLiteral("GEN"), 3);
    app().setImportExtension(QStringLiteral("GEN"));
    // Stands in for the dialogs. It picks no files and records the rows before and after deleting
    // row 2 and importing row 0. It declines a direct request.
    struct Picker : ImportDialogs {
        QStringList pickFiles(const QString&, const QString&) override { return {}; }
        void selectDeals(TDealSelection& s) override
        {
            rows = s.rows();
            s.deleteRows({2});
            s.importRows({0});
            after = s.rows();
        }
        bool directRequest(const QString&, const std::function<void(const TDirectImportRequest&)>&) override { return false; }
        QList<TDealSelection::Row> rows, after;
    } picker;
    import->setDialogs(&picker);
    ASSERT_TRUE(import->RunImport());
    ASSERT_EQ(picker.rows.size(), 3);
    EXPECT_EQ(picker.rows[0].control, QStringLiteral("G0000001"));
    EXPECT_TRUE(picker.rows[0].name.contains(QStringLiteral(", "))) << qPrintable(picker.rows[0].name);
    EXPECT_EQ(picker.rows[0].vin.size(), 17);
    EXPECT_EQ(picker.rows[0].status, QStringLiteral("Available"));
    ASSERT_EQ(picker.after.size(), 2);
    // The deleted row is gone; the imported row now reads Successful and the untouched row stays
    // Available.
    EXPECT_EQ(picker.after[0].status, QStringLiteral("Successful"));
    EXPECT_EQ(picker.after[1].status, QStringLiteral("Available"));
    EXPECT_EQ(registrations(), 1);
    TDealBuffer buffer(TDealBuffer::pathIn(company().CompanyPath()));
    buffer.load();
    EXPECT_EQ(buffer.lines().size(), 1) << "deal 2 waits; deal 3 was deleted";
    // The deal that was neither imported nor deleted, G0000002, is the only line left in the
    // buffer.
    EXPECT_EQ(buffer.indexOfControl(QStringLiteral("G0000002")), 0);
}

TEST_F(ConverterRoad, TheTimerStartsARunOnlyForNewDealFiles)
{
    // tick returns true only when it started an import run.
    EXPECT_FALSE(import->tick()) << "an empty folder";
    drop(QStringLiteral("ADP"), 1);
    EXPECT_TRUE(import->tick());
    EXPECT_EQ(registrations(), 1);
    // A buffer left behind is no reason to start again.
    QFile buffer(TDealBuffer::pathIn(company().CompanyPath()));
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    // A hand-written buffer line makes a deal pending without any new file in the folder.
    buffer.write("imp_Control=Z1\r\n");
    buffer.close();
    EXPECT_FALSE(import->tick());
    EXPECT_TRUE(import->importEnabled()) << "but the action is enabled";
    // With file selection on, the timer never starts a run, even when a new deal file has arrived.
    app().setImportFileSelect(true);
    drop(QStringLiteral("ADP"), 1, 2);
    EXPECT_FALSE(import->tick()) << "hand-picking: never automatic";
    app().setImportFileSelect(false);
    // D selects the direct road, where the timer never starts a run either.
    app().setImportTypeFileOrDirect(QStringLiteral("D"));
    EXPECT_FALSE(import->tick()) << "direct road: never automatic";
}

} // namespace
} // namespace raz::test
