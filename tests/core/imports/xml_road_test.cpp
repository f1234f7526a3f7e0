// The XML road: the translator, the value and date rules, generated control
// numbers, the style sheet's security policy, and deal files dropped by the
// test host staged and copied into registrations.

#include "import_fixture.h"

#include "app/raz_error.h"
#include "data/field_type.h"
#include "imports/deal_translator.h"
#include "imports/import_dialogs.h"
#include "imports/xml_import.h"
#include "imports/xslt_transform.h"
#include "transactions/transaction_status.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace raz::test {
namespace {

TEST(XmlImportRules, ValuesAreReadByTheColumnType)
{
    // Integer: "nan" fails but "12 miles" passes as 0; Currency: "$" and "," are dropped and a
    // word gives 0 without failing; Date: ISO, MM/DD/YYYY and seven bare digits are read; String:
    // apostrophe, hyphen and "#" are removed while the blank stays.
    const struct {
        TFieldType type;
        const char* in;
        bool ok;
        const char* out;
    } cases[] = {
        {TFieldType::Integer, "98611", true, "98611"},
        {TFieldType::Integer, "nan", false, ""},
        {TFieldType::Integer, "12 miles", true, "0"},
        {TFieldType::Currency, "-125.50", true, "-125.5"},
        {TFieldType::Currency, "$1,250.00", true, "1250"},
        {TFieldType::Currency, "free", true, "0"},
        {TFieldType::Date, "2026-12-01", true, "2026-12-01"},
        {TFieldType::Date, "12/01/2026", true, "2026-12-01"},
        {TFieldType::Date, "3072026", true, "2026-03-07"},
        {TFieldType::Date, "soon", false, ""},
        {TFieldType::String, "O'BRIEN-SMITH #2", true, "OBRIENSMITH 2"},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const QVariant v = TXMLImport::columnValue(int(c.type), QLatin1String(c.in), &ok);
        EXPECT_EQ(ok, c.ok) << c.in;
        // Dates are compared in ISO form, other values as their text.
        const QString shown = v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
        // The output is only checked when the value was accepted.
        if (c.ok) {
            EXPECT_EQ(shown, QLatin1String(c.out)) << c.in;
        }
    }
}

TEST(XmlImportRules, TheDateRuleReadsFromTheRight)
{
    // For seven or eight digits the last four are the year, the two before them the day and the
    // rest the month, so "3072026" gives 3/07/2026; six digits "120126" give a two-digit year,
    // 12/01/26; empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"3072026", "3/07/2026"}, {"12012026", "12/01/2026"}, {"120126", "12/01/26"}, {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TXMLImport::dateRule(QLatin1String(in)), QLatin1String(out)) << in;
}

TEST(XmlImportRules, GeneratedControlNumbersAreEightDigitsOrCapitalsAndStepOn)
{
    const QDateTime moment(QDate(2026, 12, 13), QTime(7, 30));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        // Fifty moments, each 9 ms after the one before.
        const QString c = TXMLImport::GenerateControlNumber(moment.addMSecs(9 * i));
        EXPECT_EQ(c.size(), 8);
        EXPECT_TRUE(c.contains(QRegularExpression(QStringLiteral("^[0-9A-Z]{8}$")))) << qPrintable(c);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 50) << "9 ms apart, every number differs";
    // The same moment always gives the same number, so uniqueness rests on the clock moving on.
    EXPECT_EQ(TXMLImport::GenerateControlNumber(moment), TXMLImport::GenerateControlNumber(moment));
    // The count starts at midnight on 30 December 1899, giving all zeros; a day later it is
    // 10,000,000, so one step is 86,400,000 ms / 10,000,000 = 8.64 ms and moments 9 ms apart
    // always land on different numbers.
    EXPECT_EQ(TXMLImport::GenerateControlNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), QStringLiteral("00000000"));
    EXPECT_EQ(TXMLImport::GenerateControlNumber(QDateTime(QDate(1899, 12, 31), QTime(0, 0))), QStringLiteral("0005YC1S"))
        << "10,000,000 in base 36";
}

TEST(DealTranslator, DelimitedLinesBecomeRecordElementsByNameOrPosition)
{
    // Root and Record name the wrapping elements, HeaderRow=1 makes the first line the header, and
    // each [Fields] entry maps an element to a column.
    const TDealTranslator byName = TDealTranslator::parse(
        QStringLiteral("[Translator]\nRoot=DEALS\nRecord=DEAL\nHeaderRow=1\n[Fields]\nNo=DealNo\nName=Last\n"), QStringLiteral("t.ltm"));
    // The header "last,dealno" finds DealNo and Last regardless of case; elements follow the
    // [Fields] order, No before Name; "&", "<" and ">" are escaped; the blank line makes no
    // record.
    const QString xml = QString::fromUtf8(byName.translate(QStringLiteral("last,dealno\r\nA & B <x>,7\r\n\r\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<DEALS><DEAL><No>7</No><Name>A &amp; B &lt;x&gt;</Name></DEAL></DEALS>"))) << qPrintable(xml);
    // With HeaderRow=0 fields are taken by position, "#2" being the second column; Record falls
    // back to DEAL.
    const TDealTranslator byPosition =
        TDealTranslator::parse(QStringLiteral("[Translator]\nHeaderRow=0\nDelimiter=TAB\n[Fields]\nB=#2\nZ=#9\n"), QString());
    // "#9" is past the two columns and gives an empty element rather than an error.
    EXPECT_TRUE(QString::fromUtf8(byPosition.translate(QStringLiteral("a\tb\n"))).contains(QStringLiteral("<DEAL><B>b</B><Z></Z></DEAL>")));
    // Each is refused: an element name starting with a digit, a two-character delimiter, no
    // [Fields] section, position #0, and a [Translator] section with no fields.
    for (const char* bad : {"[Fields]\n1bad=X\n", "[Translator]\nDelimiter=;;\n[Fields]\nA=B\n", "[Other]\n", "[Fields]\nA=#0\n", "[Translator]\nRoot=R\n"})
        EXPECT_THROW(TDealTranslator::parse(QLatin1String(bad), QStringLiteral("t.ltm")), RazError) << bad;
}

TEST(XsltTransform, AStyleSheetThatWritesAFileOrReadsOneIsRefused)
{
    TempRoot root;
    const QString target = root.file(QStringLiteral("written.txt"));
    const QString secret = root.file(QStringLiteral("secret.xml"));
    QFile s(secret);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("<secret>x</secret>");
    s.close();
    // Writes a sheet that puts body inside the root template and returns its path; the writing
    // case passes 1.1 as its version.
    const auto sheet = [&](const QString& name, const QString& body, const char* version = "1.0") {
        QFile f(root.file(name));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("<xsl:stylesheet version=\"%1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                               "<xsl:template match=\"/\">%2</xsl:template></xsl:stylesheet>")
                    .arg(QLatin1String(version), body)
                    .toUtf8());
        return f.fileName();
    };
    const QByteArray input = "<DEALS><DEAL><No>7</No></DEAL></DEALS>";
    // A plain sheet copies the deal number into Control.
    EXPECT_TRUE(TXsltTransform::apply(input, sheet(QStringLiteral("ok.xslt"), QStringLiteral("<REGTS><REGT><Control><xsl:value-of select=\"//No\"/></Control></REGT></REGTS>")))
                    .contains("<Control>7</Control>"));
    // xsl:document would write target; apply throws and the file is never created.
    EXPECT_THROW(TXsltTransform::apply(input, sheet(QStringLiteral("write.xslt"),
                                                    QStringLiteral("<xsl:document href=\"%1\">stolen</xsl:document>").arg(target), "1.1")),
                 RazError);
    EXPECT_FALSE(QFileInfo::exists(target)) << "nothing was written";
    // Reading a local file through document() is refused, and so is fetching a URL in the next
    // case.
    EXPECT_THROW(TXsltTransform::apply(input, sheet(QStringLiteral("read.xslt"),
                                                    QStringLiteral("<x><xsl:copy-of select=\"document('%1')\"/></x>").arg(secret))),
                 RazError);
    EXPECT_THROW(TXsltTransform::apply(input, sheet(QStringLiteral("net.xslt"),
                                                    QStringLiteral("<x><xsl:copy-of select=\"document('http://127.0.0.1:9/x.xml')\"/></x>"))),
                 RazError);
    // A sheet path that does not exist throws as well.
    EXPECT_THROW(TXsltTransform::apply(input, root.file(QStringLiteral("none.xslt"))), RazError);
}

class XmlRoad : public ImportFixture {
protected:
    // Points the import at the DMS's translator and style sheet in the build's data folder, then
    // requires that the import now chooses the XML road.
    void useXml(const QString& dms)
    {
        app().setImportExtension(dms);
        app().setImportXMLFile(QStringLiteral(RAZ_BIN_DIR "/data/import/IN_") + dms + QStringLiteral(".ltm"));
        app().setImportXSLTFile(QStringLiteral(RAZ_BIN_DIR "/data/import/IN_") + dms + QStringLiteral(".xslt"));
        ASSERT_TRUE(import->xmlRoadChosen());
    }
    // Counts rows still waiting in the staging table.
    int staged()
    {
        TDatabase& db = TDatabase::instance();
        return db.scalar(QStringLiteral("select count(*) from %1.\"RegtImport\"").arg(db.schema(QStringLiteral("dbCompany")))).toInt();
    }
};

TEST_F(XmlRoad, ScrambledReynoldsFilesAreStagedAndCopied)
{
    useXml(QStringLiteral("REY"));
    // Eight deals, four per file, make two files.
    const QStringList files = drop(QStringLiteral("REY"), 8, 1, 4);
    ASSERT_EQ(files.size(), 2);
    ASSERT_TRUE(import->RunImport());
    // One result per deal across both files.
    EXPECT_EQ(import->results().size(), 8) << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(registrations(), 8);
    EXPECT_EQ(staged(), 0) << "copied rows leave the staging table";
    // Each file read is kept under an Imported folder beside it.
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo::exists(QFileInfo(f).dir().filePath(QStringLiteral("Imported/") + QFileInfo(f).fileName())))
            << "the original is kept";
    EXPECT_EQ(column(QStringLiteral("R0000001"), "MsgInd"), "REYX");
    EXPECT_EQ(column(QStringLiteral("R0000001"), "OwnCity"), "ELKHART");
    EXPECT_EQ(column(QStringLiteral("R0000001"), "Own1Character"), "2233445566") << "hyphens stripped, kept encrypted";
    EXPECT_EQ(column(QStringLiteral("R0000001"), "OwnA1Suffix"), "07/04/1991") << "an ISO date of birth survives";
    EXPECT_EQ(column(QStringLiteral("R0000001"), "NotaryDate").empty(), false) << "an ISO sale date survives";
    EXPECT_EQ(column(QStringLiteral("R0000001"), "VehMake"), "FORD");
    EXPECT_EQ(column(QStringLiteral("R0000001"), "PlateTagCode"), "W");
    EXPECT_EQ(column(QStringLiteral("R0000002"), "OwnCheck"), "Y");
    EXPECT_EQ(column(QStringLiteral("R0000002"), "InsAgent"), "ALLY LEASE TRUST");
    EXPECT_EQ(column(QStringLiteral("R0000003"), "LienNames"), "1");
    // Every imported control must read back with a status of ready or incomplete.
    for (const auto& [control, result] : import->results()) {
        const QString status = QString::fromStdString(column(control, "MOXL1"));
        EXPECT_TRUE(status == TTransactionStatus::readyToSend() || status.startsWith(QStringLiteral("Incomplete (")))
            << qPrintable(control) << ' ' << qPrintable(status);
    }
}

TEST_F(XmlRoad, ReuseIsRefusedAsOnTheConverterRoadAndTheQuestionComesAfter)
{
    useXml(QStringLiteral("REY"));
    // The first run creates R0000001 and R0000002.
    drop(QStringLiteral("REY"), 2);
    ASSERT_TRUE(import->RunImport());
    TDatabase& db = TDatabase::instance();
    // R0000001 is marked 'T', so the second run must refuse to reuse its number.
    db.exec(QStringLiteral("update %1.\"Regt\" set TransactionStatus = 'T' where Control = 'R0000001'").arg(db.schema(QStringLiteral("dbCompany"))));
    // The same two deals are dropped again, so both controls now exist.
    drop(QStringLiteral("REY"), 2);
    prompt.clear();
    // Yes answers any question containing "already exists", here only R0000002's.
    prompt.answer(QStringLiteral("already exists"), Prompt::Yes);
    ASSERT_TRUE(import->RunImport());
    const QStringList said = prompt.texts();
    // Exactly two prompts: the refusal for R0000001 comes first, the overwrite question for
    // R0000002 after it.
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_EQ(said[0], QStringLiteral("You can not re-use control number [R0000001] that has been processed.\nRecord is skipped."));
    EXPECT_EQ(said[1], QStringLiteral("Control R0000002 already exists.  Would you like to overwrite this record?"));
    EXPECT_EQ(staged(), 1) << "the refused deal stays staged";
}

TEST_F(XmlRoad, IlxFilesGetGeneratedControlNumbersAndTheDealListPicks)
{
    useXml(QStringLiteral("ILX"));
    // The dialog setting makes the import show the deal list, handled by the picker below.
    app().setImportDialogSetting(true);
    drop(QStringLiteral("ILX"), 3, 1, 3);
    struct Picker : ImportDialogs {
        QStringList pickFiles(const QString&, const QString&) override { return {}; }
        // The picker keeps the rows it is shown and imports the first and third; it returns no
        // files from pickFiles and turns down any direct request.
        void selectDeals(TDealSelection& s) override
        {
            rows = s.rows();
            s.importRows({0, 2});
        }
        bool directRequest(const QString&, const std::function<void(const TDirectImportRequest&)>&) override { return false; }
        QList<TDealSelection::Row> rows;
    } picker;
    import->setDialogs(&picker);
    ASSERT_TRUE(import->RunImport());
    ASSERT_EQ(picker.rows.size(), 3) << prompt.texts().join('\n').toStdString();
    QSet<QString> controls;
    for (const auto& row : picker.rows) {
        // ILX deals get generated eight-character control numbers, all of them different.
        EXPECT_TRUE(row.control.contains(QRegularExpression(QStringLiteral("^[0-9A-Z]{8}$")))) << qPrintable(row.control);
        controls.insert(row.control);
        EXPECT_TRUE(row.name.contains(QStringLiteral(", ")) || !row.name.isEmpty());
    }
    EXPECT_EQ(controls.size(), 3);
    // The two picked deals become registrations; the third stays staged.
    EXPECT_EQ(registrations(), 2);
    EXPECT_EQ(staged(), 1) << "the deal not picked waits";
    // Row 0 was picked, so its record exists with the ILX message indicator.
    EXPECT_EQ(column(picker.rows[0].control, "MsgInd"), "ILXX");
}

TEST_F(XmlRoad, AFileThatFailsIsSetAsideAndNothingIsSelected)
{
    useXml(QStringLiteral("REY"));
    drop(QStringLiteral("REY"), 1);
    TempRoot sheets;
    // The sheet tries to write out.txt with xsl:document, so its transform is refused.
    QFile hostile(sheets.file(QStringLiteral("hostile.xslt")));
    ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
    hostile.write(QStringLiteral("<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                 "<xsl:template match=\"/\"><xsl:document href=\"%1\">x</xsl:document></xsl:template></xsl:stylesheet>")
                      .arg(sheets.file(QStringLiteral("out.txt")))
                      .toUtf8());
    hostile.close();
    app().setImportXSLTFile(hostile.fileName());
    // The import still returns true; the failure is reported by prompt with the file's full path.
    ASSERT_TRUE(import->RunImport());
    EXPECT_TRUE(prompt.saw(QStringLiteral("Import File Convert Error: ") + importDir.filePath(QStringLiteral("R0000001.REY"))))
        << prompt.texts().join('\n').toStdString();
    // The failed file is found under a Failed folder in the import directory, and nothing is
    // registered.
    EXPECT_TRUE(QFileInfo::exists(importDir.filePath(QStringLiteral("Failed/R0000001.REY"))));
    EXPECT_FALSE(QFileInfo::exists(sheets.file(QStringLiteral("out.txt"))));
    EXPECT_EQ(registrations(), 0);
}

} // namespace
} // namespace raz::test
