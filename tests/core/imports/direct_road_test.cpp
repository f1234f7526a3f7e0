// The direct road against the real test host's deal service: the request
// check, the fetch through the gateway, the staging rows and their fill, the
// copy with its questions, and raz-cli's "import direct".

#include "../host/transmission_fixture.h"

#include "host/cache_values.h"
#include "host/gateway.h"
#include "host/record_fields.h"
#include "imports/direct_import.h"
#include "imports/dm_import.h"
#include "imports/import_dialogs.h"
#include "support/cli_process.h"
#include "transactions/dm_process.h"
#include "transactions/standalone_process.h"
#include "validation/cdv_table.h"

namespace raz::test {
namespace {

// checkNumbers returns the error text, empty on success, and on success sets numbers to the lines
// joined by commas; a trailing line break leaves a trailing comma ("N24017,U23201,"), a blank
// inside a line or a hyphen makes the request invalid, and after any error numbers stays empty.
TEST(DirectRequest, TheNumbersAreLettersDigitsAndCommasOnEachLine)
{
    const struct {
        const char* text;
        const char* error;
        const char* numbers;
    } cases[] = {
        {"N24017\nN24022,N24031", "", "N24017,N24022,N24031"},
        {"N24017\r\nU23201\r\n", "", "N24017,U23201,"},
        {"", "Stock/Deal Number(s) is not entered.", ""},
        {"  \n ", "Stock/Deal Number(s) is not entered.", ""},
        {"N24017 \nN24022", "Stock/Deal Number(s) entered not valid.", ""},
        {"N-24017", "Stock/Deal Number(s) entered not valid.", ""},
    };
    for (const auto& c : cases) {
        QString numbers;
        EXPECT_EQ(TDirectImport::checkNumbers(QLatin1String(c.text), &numbers), QLatin1String(c.error)) << c.text;
        EXPECT_EQ(numbers, QLatin1String(c.numbers)) << c.text;
    }
}

class DirectRoad : public TransmissionTest {
protected:
    void SetUp() override
    {
        TransmissionTest::SetUp();
        TCacheValues::instance().clear();
        // The cache is cleared first so no earlier test's sign-on remains, and signed on before
        // the gateway is built over the link.
        TCacheValues::instance().signOn(QStringLiteral("IN"), QString::fromLatin1(Cmf), 1800, Password, THostLink::RegistryKey,
                                        user, QStringLiteral("RAZIN01000"));
        gateway = std::make_unique<TGateway>(*link, GatewaySettings(), logPath());
        // Four direct-import values saved for the fixture's company; the refused-request test
        // saves the same with the middle two empty.
        ASSERT_TRUE(app().saveDirectImportSettings(QString::fromLatin1(Cmf),
                                                   {QStringLiteral("QZN"), QStringLiteral("ENT1"), QStringLiteral("STORE1"), QStringLiteral("ADP")}));
        // "D" sends RunImport down the direct road instead of reading files.
        app().setImportTypeFileOrDirect(QStringLiteral("D"));
        module = std::make_unique<TStandaloneProcess>();
        // The registration table is opened before the import is built over the module's process.
        module->process().tblRegT().open();
        import = std::make_unique<TdmdImport>(module->process(), module->comboList());
        import->setGateway(gateway.get());
        import->setDialogs(&dialogs);
    }
    // The import was given the module's process and a raw gateway pointer, so it is released
    // first, then the module, then the gateway.
    void TearDown() override
    {
        import.reset();
        module.reset();
        gateway.reset();
        // Cleared again so this sign-on does not carry into later tests.
        TCacheValues::instance().clear();
        TransmissionTest::TearDown();
    }
    std::string column(const QString& control, const char* name)
    {
        TCDVTable& r = module->process().tblRegT();
        r.refresh();
        if (!r.locate(QStringLiteral("Control"), {control}))
            return "<none>";
        return recordfields::display(r, QLatin1String(name)).toStdString();
    }

    AutomaticImportDialogs dialogs;
    std::unique_ptr<TGateway> gateway;
    std::unique_ptr<TStandaloneProcess> module;
    std::unique_ptr<TdmdImport> import;
};

TEST_F(DirectRoad, DealsFetchedByStockNumberBecomeRegistrations)
{
    // The automatic dialogs hand these numbers back as if typed into the window; NOPE1 has no deal
    // on the host.
    dialogs.directNumbers = QStringLiteral("N24017,N24022,N24031,U23201,NOPE1");
    ASSERT_TRUE(import->RunImport());
    // The unknown stock number is reported by prompt while the others still import, four deals in
    // all.
    EXPECT_TRUE(prompt.saw(QStringLiteral("Stock NOPE1 was not found."))) << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(import->importedDeals(), (QStringList{QStringLiteral("D100101"), QStringLiteral("D100103"),
                                                    QStringLiteral("D100104"), QStringLiteral("D100106")}));
    EXPECT_EQ(column(QStringLiteral("D100101"), "MsgInd"), "ADPD");
    EXPECT_EQ(column(QStringLiteral("D100101"), "Own1LastName"), "MILLER");
    EXPECT_EQ(column(QStringLiteral("D100101"), "Own1Character"), "1234567890") << "stored encrypted, read in clear";
    EXPECT_EQ(column(QStringLiteral("D100101"), "OwnZIP"), "46201");
    // Dates read back as MM/DD/YYYY and the cost as a whole number without decimals.
    EXPECT_EQ(column(QStringLiteral("D100101"), "NotaryDate"), "12/01/2026");
    EXPECT_EQ(column(QStringLiteral("D100101"), "Cost"), "31850");
    EXPECT_EQ(column(QStringLiteral("D100101"), "EmisStationNum"), "WHI") << "the colour's code";
    EXPECT_EQ(column(QStringLiteral("D100101"), "PlateTagCode"), "N");
    EXPECT_EQ(column(QStringLiteral("D100101"), "VehMake"), "HOND") << "the make's code";
    // The lease: the lessor from the lien columns, the owner stored as a business.
    EXPECT_EQ(column(QStringLiteral("D100103"), "Own1Type"), "C");
    EXPECT_EQ(column(QStringLiteral("D100103"), "OwnCheck"), "Y");
    EXPECT_EQ(column(QStringLiteral("D100103"), "InsAgent"), "ALLY LEASE TRUST");
    EXPECT_EQ(column(QStringLiteral("D100103"), "LeaseState"), "MI");
    EXPECT_EQ(column(QStringLiteral("D100104"), "Own2Type"), "I");
    EXPECT_EQ(column(QStringLiteral("D100106"), "PlateTagCode"), "W") << "used";
    const QString status = QString::fromStdString(column(QStringLiteral("D100104"), "MOXL1"));
    // Either status passes, so the test does not depend on which fields the fill leaves empty.
    EXPECT_TRUE(status == QLatin1String("Ready to Send") || status.startsWith(QStringLiteral("Incomplete ("))) << qPrintable(status);

    // A completed record is never replaced; an incomplete one after Yes.
    TDatabase& db = TDatabase::instance();
    // 'T' marks D100101 as completed, which the second run must refuse to replace.
    db.exec(QStringLiteral("update %1.\"Regt\" set TransactionStatus = 'T' where Control = 'D100101'").arg(db.schema(QStringLiteral("dbCompany"))));
    // D100103 is left incomplete with a changed city, so a replacement shows as the city coming
    // back.
    db.exec(QStringLiteral("update %1.\"Regt\" set TransactionStatus = 'I', OwnCity = 'NOWHERE' where Control = 'D100103'")
                .arg(db.schema(QStringLiteral("dbCompany"))));
    prompt.clear();
    // The scripted Yes answers the replace question for D100103; the completed D100101 gets only
    // the refusal.
    prompt.answer(QStringLiteral("Replace it?"), Prompt::Yes);
    dialogs.directNumbers = QStringLiteral("N24017,N24022");
    ASSERT_TRUE(import->RunImport());
    EXPECT_TRUE(prompt.saw(QStringLiteral("Registration exists and cannot be replaced")));
    EXPECT_TRUE(prompt.saw(QStringLiteral("(D100103) Registration exists!, Replace it?"))) << prompt.texts().join('\n').toStdString();
    // INDIANAPOLIS again proves the Yes replaced the row with the fetched deal.
    EXPECT_EQ(column(QStringLiteral("D100103"), "OwnCity"), "INDIANAPOLIS");
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from %1.\"RegtImport\"").arg(db.schema(QStringLiteral("dbCompany")))).toInt(), 0)
        << "refused and replaced rows leave the staging table";
}

TEST_F(DirectRoad, ARefusedRequestSaysSoAndCancelCopiesNothing)
{
    // With the two middle values empty the host refuses the request; RunImport still returns true
    // and reports through the prompt.
    ASSERT_TRUE(app().saveDirectImportSettings(QString::fromLatin1(Cmf), {QStringLiteral("QZN"), QString(), QString(), QStringLiteral("ADP")}));
    dialogs.directNumbers = QStringLiteral("N24017");
    ASSERT_TRUE(import->RunImport());
    EXPECT_TRUE(prompt.saw(QStringLiteral("Direct import Failed!"))) << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(import->importedDeals(), QStringList());
    dialogs.directNumbers.clear(); // the window cancelled
    // An empty number list is taken as a cancelled window, and nothing is imported.
    ASSERT_TRUE(import->RunImport());
    EXPECT_EQ(import->importedDeals(), QStringList());
}

TEST_F(DirectRoad, RazCliImportsDirectlyByDealNumber)
{
    // The CLI runs as a separate process, so the link settings are saved for it to read.
    host().linkSettings().save();
    // "--by DN" asks by deal number; the password goes in on standard input, ended by a newline.
    const CliResult r = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                               {QStringLiteral("import"), QStringLiteral("direct"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf),
                                QStringLiteral("--by"), QStringLiteral("DN"), QStringLiteral("D100105"), QStringLiteral("D100107"),
                                QStringLiteral("--user"), user},
                               appRoot->path(), Password.toUtf8() + '\n');
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One output line per deal, in argument order, each the control number, a tab and the result.
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("D100105\t"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("D100107\t"))) << lines[1].toStdString();
}

} // namespace
} // namespace raz::test
