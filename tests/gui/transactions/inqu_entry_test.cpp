/*
 * Tests the inquiry entry window. The fixture shows a fresh TfrmInquEntry and makes it active for
 * each test; rows are appended through NewInqRecord, posted, then brought into the window with
 * LoadWorkList. Helpers read a field of the current inquiry row and click a transfer option by its
 * stored value. The free-standing tests cover the static report-name and report-keeping functions,
 * which need no window.
 */
#include "entry_fixture.h"

#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_radio_group.h"
#include "gui/transactions/frm_inqu_entry.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>

using namespace raz;
using namespace raz::test;

namespace {

class InquEntryTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        window = new TfrmInquEntry;
        window->show();
        QApplication::setActiveWindow(window);
    }
    void TearDown() override
    {
        // The window is held in a QPointer, which becomes null if the window has already been
        // destroyed, and deleting null does nothing.
        delete window.data();
        EntryFixture::TearDown();
    }
    void add(const QString& reference, const QList<QPair<QString, QString>>& values = {})
    {
        TCDVTable& q = tp().tblInquiry();
        // The table is opened only on the first add, so later adds append to the same open table.
        if (!q.active())
            q.open();
        q.append();
        // Each row gets the given reference and an empty second argument, and the values are
        // written after it.
        tp().NewInqRecord(reference, QString());
        for (const auto& [f, v] : values)
            q.fieldByName(f)->setText(v);
        q.post();
    }
    // Reads whichever inquiry row the table's cursor is on, so callers locate a row first when
    // several exist.
    QString field(const char* name) { return tp().tblInquiry().fieldByName(QString::fromLatin1(name))->text(); }
    void chooseOption(const QString& value)
    {
        auto* group = window->control<TCDVDBRadioGroup>(QStringLiteral("rgTransferOption"));
        // Walks the buttons until button(i) returns null and clicks each one whose stored value
        // matches.
        for (int i = 0; group->button(i); ++i)
            if (group->buttonValue(i) == value)
                QTest::mouseClick(group->button(i), Qt::LeftButton, {}, QPoint(6, group->button(i)->height() / 2));
    }

    QPointer<TfrmInquEntry> window;
};

} // namespace

TEST_F(InquEntryTest, TheLongestInquiryReasonAndAVinAreShownWhole)
{
    // "LICENSED PRIVATE INVESTIGATION OR SECURITY" is the longest reason on file.
    add(QStringLiteral("Q1"), {{"VINReq", "1HGCM82633A004352"}, {"PlateReq", "08"}, {"TransferOption", "N"}});
    window->LoadWorkList(QStringList{QStringLiteral("Q1=FALSE")});
    // Pending events are processed so the window has settled before widths are measured.
    QCoreApplication::processEvents();
    auto* reason = window->control<TCDVDBComboBox>(QStringLiteral("cbPlateReq"));
    ASSERT_TRUE(reason->descriptionAt(reason->currentIndex()).startsWith(QLatin1String("LICENSED")));
    // The description of the chosen reason must fit the closed list box.
    EXPECT_TRUE(showsWholeText(reason));
    auto* vin = window->control<QLineEdit>(QStringLiteral("edtVINReq"));
    ASSERT_EQ(vin->text(), QStringLiteral("1HGCM82633A004352"));
    EXPECT_TRUE(showsWholeText(vin));
}

// Choosing V keeps the typed requestor REG9, choosing N empties it, and choosing B with the
// requestor empty fills in the inquiry's reference, Q1.
TEST_F(InquEntryTest, ATransferOptionKeepsAGivenRequestorAndNoTransferEmptiesIt)
{
    add(QStringLiteral("Q1"), {{"Requestor", "REG9"}});
    window->LoadWorkList(QStringList{QStringLiteral("Q1=FALSE")});
    chooseOption(QStringLiteral("V"));
    EXPECT_EQ(field("TransferOption"), QStringLiteral("V"));
    EXPECT_EQ(field("Requestor"), QStringLiteral("REG9"));
    chooseOption(QStringLiteral("N"));
    EXPECT_EQ(field("Requestor"), QString());
    // Without automatic numbering an empty requestor becomes the inquiry's own number.
    chooseOption(QStringLiteral("B"));
    EXPECT_EQ(field("Requestor"), QStringLiteral("Q1"));
}

TEST_F(InquEntryTest, BatchQuestionCancelledSendsNothingAndKeepsTheWorkList)
{
    add(QStringLiteral("Q1"), {{"LicenseReq", "715JGC"}, {"PlateReq", "04"}});
    add(QStringLiteral("Q2"), {{"LicenseReq", "118RTY"}, {"PlateReq", "04"}});
    window->LoadWorkList(QStringList{QStringLiteral("Q1=TRUE"), QStringLiteral("Q2=TRUE")});
    // Any prompt containing "batch mode" is answered with Cancel.
    prompt.answer(QStringLiteral("batch mode"), Prompt::Cancel);
    window->Transmit();
    // Both entries are marked TRUE, which brings up the batch question; after Cancel the list
    // keeps both entries and Q2 is left unsent.
    EXPECT_TRUE(prompt.saw(QStringLiteral("You are about to transmit Inquiries in batch mode\rPress OK to continue")));
    EXPECT_EQ(window->workList()->count(), 2);
    ASSERT_TRUE(tp().tblInquiry().locate(QStringLiteral("Reference"), {QStringLiteral("Q2")}));
    EXPECT_EQ(field("TransStat"), QStringLiteral("I")); // nothing was sent
    EXPECT_EQ(field("Msg1"), QString());
}

// For this fixture's company, loading an inquiry leaves both panels and the send-to-ATC and
// submit-documents actions hidden.
TEST_F(InquEntryTest, CustomerAndSellingDealerPanelsShowOnlyForCompanyType12)
{
    add(QStringLiteral("Q1"), {{"LsrLastName", "ACME"}, {"TitleReq", "ZUR00001"}});
    window->LoadWorkList(QStringList{QStringLiteral("Q1=FALSE")});
    EXPECT_FALSE(window->control(QStringLiteral("gbCustomerSearch"))->isVisible());
    EXPECT_FALSE(window->control(QStringLiteral("gbSellingMOX"))->isVisible());
    EXPECT_FALSE(window->actSendToATC()->isVisible());
    EXPECT_FALSE(window->actSubmitDocs()->isVisible());
}

TEST_F(InquEntryTest, DisplayAndPrintAreExclusiveAndRemembered)
{
    // The choice is stored in app().DisplayReport, so it outlasts the window.
    window->SetDisplayReport(true);
    EXPECT_TRUE(window->displayButton()->isChecked());
    EXPECT_FALSE(window->printButton()->isChecked());
    EXPECT_TRUE(app().DisplayReport());
    // Clicking Print unchecks Display and clears the stored choice.
    QTest::mouseClick(window->printButton(), Qt::LeftButton);
    EXPECT_FALSE(window->displayButton()->isChecked());
    EXPECT_FALSE(app().DisplayReport());
}

// 3 December at 14:05:09 becomes 03140509, day then hours, minutes and seconds, followed by the
// last four VIN characters. A VIN shorter than four, such as AB1, is used whole.
TEST(InquiryReportName, DayTimeAndTheLastFourOfTheVin)
{
    const QDateTime when(QDate(2026, 12, 3), QTime(14, 5, 9));
    EXPECT_EQ(TfrmInquEntry::reportCopyName(when, QStringLiteral("1N4AL3AP3JC231456")), QStringLiteral("NMVTIS_03140509_1456.pdf"));
    EXPECT_EQ(TfrmInquEntry::reportCopyName(when, QStringLiteral("AB1")), QStringLiteral("NMVTIS_03140509_AB1.pdf"));
}

TEST(InquiryReportName, TypedSeparatorsStayOutOfTheName)
{
    // The name is joined to the reports folder: nothing typed may lead out of it.
    const QDateTime when(QDate(2026, 12, 3), QTime(14, 5, 9));
    const struct {
        const char* vin;
        const char* name;
    } cases[] = {
        {"1N4AL3AP3JC2/../..", "NMVTIS_03140509_3JC2.pdf"},
        {"12345/..", "NMVTIS_03140509_2345.pdf"},
        {"ab\\c d", "NMVTIS_03140509_abcd.pdf"},
        {"../", "NMVTIS_03140509_.pdf"},
    };
    // Slashes, backslashes, dots and spaces are dropped before the last four are taken.
    // "1N4AL3AP3JC2/../.." becomes 1N4AL3AP3JC2 and ends in 3JC2, while "../" leaves nothing and
    // gives an empty tail.
    for (const auto& c : cases)
        EXPECT_EQ(TfrmInquEntry::reportCopyName(when, QString::fromUtf8(c.vin)), QString::fromUtf8(c.name)) << c.vin;
}

TEST(InquiryReportKeeping, TheReportMovesToItsFolderOrStaysWhereItIsShown)
{
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    const QString report = root.path() + QStringLiteral("/report.pdf");
    // Writes a small file at the fetched report's path, so each case starts with a report in
    // place.
    const auto fetch = [&report] {
        QFile f(report);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 report");
    };
    const QString folder = root.path() + QStringLiteral("/NMVTIS");

    // Moved: the folder is made, the copy shown, the fetched file gone.
    fetch();
    // The folder does not exist yet and is made. The report is moved to folder/a.pdf, that path is
    // returned for display, and no prompt is raised.
    EXPECT_EQ(TfrmInquEntry::keepReport(report, folder, QStringLiteral("a.pdf")), folder + QStringLiteral("/a.pdf"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/a.pdf")));
    EXPECT_FALSE(QFile::exists(report));
    EXPECT_TRUE(prompt.texts().isEmpty());

    // No folder can be made (a file stands in its place): the report stays and is shown where it is.
    fetch();
    const QString blocked = root.path() + QStringLiteral("/blocked");
    // An empty file named blocked stands where the folder would go, so making the folder fails.
    QFile(blocked).open(QIODevice::WriteOnly);
    // When the folder cannot be made, the original path is returned, the report stays where it
    // was, and one prompt names the folder it could not be kept in.
    EXPECT_EQ(TfrmInquEntry::keepReport(report, blocked, QStringLiteral("b.pdf")), report);
    EXPECT_TRUE(QFile::exists(report));
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts().first().startsWith(QStringLiteral("The report could not be kept in ")));
}
