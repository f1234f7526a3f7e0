/*
 * Exercises the Options window and its frame against the application settings and the stations
 * table. Each test gets a fresh TdmDDV and the user name CLERK1, from which the station test
 * derives the support code. open() replaces any earlier window, so a second open() destroys the
 * first and builds a new one from what is stored. A modal dialog is answered by onNextModal, which
 * must be armed before the click that opens the dialog, because that click does not return until
 * the dialog closes. Tests read back through app(), the database or a reopened window to see what
 * OK, Cancel or an immediate choice actually stored.
 */
#include "../../core/transactions/process_fixture.h"

#include "app/clock.h"
#include "app/stations.h"
#include "app/support_code.h"
#include "data/table.h"
#include "gui/maintenance/fra_options.h"
#include "gui/maintenance/frm_options.h"
#include "maintenance/dm_ddv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace raz::test {
namespace {

// Uses EXPECT_NE so the helper can still return a value: a missing name is reported and null goes
// back to the caller.
template <class W>
W* find(QWidget* in, const char* name)
{
    W* w = in->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs step on the next modal dialog that appears.
void onNextModal(std::function<void(QWidget*)> step)
{
    // Polls every 10 ms from inside the dialog's own event loop. It stops and schedules its own
    // deletion before calling step, so step runs at most once. The timer has no parent;
    // deleteLater is what frees it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            step(modal);
        }
    });
    timer->start();
}

class OptionsTest : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        ddv = std::make_unique<TdmDDV>();
        // Set before any window opens: the station test derives its support code from this name
        // and expects the password dialog to show it.
        app().setUserName(QStringLiteral("CLERK1"));
    }
    void TearDown() override
    {
        // Window first, then ddv, the reverse of the order they were made.
        window.reset();
        ddv.reset();
        ProcessFixture::TearDown();
    }
    TfrmOptions& open()
    {
        // Assigning destroys the previous window, so a reference returned by an earlier open()
        // must not be used after this.
        window = std::make_unique<TfrmOptions>(company().Id());
        window->show();
        return *window;
    }
    // Valid only while a window is open; it reaches the table behind the frame's station list.
    TTable& stations() { return window->frame()->stations().table(); }

    std::unique_ptr<TdmDDV> ddv;
    std::unique_ptr<TfrmOptions> window;
};

TEST_F(OptionsTest, EveryKeyIsSavedOnOkAndReadBack)
{
    QDir().mkpath(app().ImportPath());
    // Empty files named like import maps, from which the extension combo is expected to offer the
    // two extensions checked below.
    QFile(app().ImportPath() + QStringLiteral("IN_ADP.csv")).open(QIODevice::WriteOnly);
    QFile(app().ImportPath() + QStringLiteral("IN_RRX_deals.xslt")).open(QIODevice::WriteOnly);
    TfrmOptions& w = open();
    QWidget* f = w.frame();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Options"));
    QTabWidget* pages = find<QTabWidget>(f, "pgcOptions");
    EXPECT_EQ(pages->currentIndex(), 0);
    QStringList captions;
    for (int i = 0; i < pages->count(); ++i)
        captions << pages->tabText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&General"), QStringLiteral("&Printer"), QStringLiteral("&Reporting"),
                                     QStringLiteral("&Station"), QStringLiteral("ADP &WebSuite"), QStringLiteral("ADP Acco&unting"),
                                     QStringLiteral("R&&R Account&ing"), QStringLiteral("Scan I&mage")}));
    // No two mnemonics of the window share a letter, so every one fires.
    QStringList texts;
    for (int i = 0; i < pages->count(); ++i)
        texts << pages->tabText(i);
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        texts << b->text();
    QMap<QChar, QString> seen;
    for (QString text : texts) {
        // Drops escaped && first so a literal ampersand is not taken for a mnemonic: a&&b&c
        // becomes ab&c, whose mnemonic is c.
        text.replace(QStringLiteral("&&"), QString());
        const int amp = text.indexOf(QLatin1Char('&'));
        // An ampersand with no letter after it has no mnemonic and is skipped.
        if (amp < 0 || amp + 1 >= text.size())
            continue;
        // Lower-cased so &A and &a count as the same letter.
        const QChar letter = text.at(amp + 1).toLower();
        EXPECT_FALSE(seen.contains(letter)) << text.toStdString() << " and " << seen.value(letter).toStdString();
        seen.insert(letter, text);
    }

    auto* ext = find<QComboBox>(f, "cbImportExtension");
    EXPECT_GE(ext->findText(QStringLiteral("ADP")), 0);
    EXPECT_GE(ext->findText(QStringLiteral("RRX")), 0);
    ext->setCurrentText(QStringLiteral("ADP"));
    auto* webSuite = find<QCheckBox>(f, "chkADPWebSuite");
    EXPECT_TRUE(webSuite->isEnabled());
    webSuite->setChecked(true);
    // Tab index 4 becomes visible once the check is on.
    EXPECT_TRUE(pages->isTabVisible(4)) << "the web suite page follows the check";
    find<QLineEdit>(f, "edtImportDir")->setText(app().DataRoot() + QStringLiteral("deals/"));
    auto* type = find<QComboBox>(f, "cbDefaultImportType");
    ASSERT_GT(type->count(), 1);
    type->setCurrentIndex(1);
    const QString typeCode = type->currentData().toString();
    auto* logging = find<QCheckBox>(f, "chkXMLLogging");
    // Logging stays disabled until an XSLT file is named.
    EXPECT_FALSE(logging->isEnabled()) << "no XSLT map yet";
    find<QLineEdit>(f, "edtXSLTFile")->setText(QStringLiteral("/maps/INADP.xslt"));
    EXPECT_TRUE(logging->isEnabled());
    logging->setChecked(true);
    auto* list = find<QCheckBox>(f, "chkShowImportList");
    auto* retain = find<QCheckBox>(f, "chkRetainDeals");
    list->setChecked(true);
    // Retain Deals becomes enabled once the import-list check is on.
    EXPECT_TRUE(retain->isEnabled());
    retain->setChecked(true);
    find<QLineEdit>(f, "edtDailyTime")->setText(QStringLiteral("02:15 AM"));
    find<QComboBox>(f, "cbBackups")->setCurrentText(QStringLiteral("90"));
    find<QComboBox>(f, "cbCompleted")->setCurrentText(QStringLiteral("120"));
    find<QComboBox>(f, "cbReports")->setCurrentText(QStringLiteral("90"));
    find<QComboBox>(f, "cbInquiry")->setCurrentText(QStringLiteral("10"));
    find<QComboBox>(f, "cbAccounting")->setCurrentText(QStringLiteral("45"));
    find<QCheckBox>(f, "chkInsSave")->setChecked(true);
    find<QCheckBox>(f, "chkPullTicket")->setChecked(true);
    find<QSpinBox>(f, "spnPullTicketCopies")->setValue(3);
    find<QSpinBox>(f, "spnTitleAppCopies")->setValue(4);
    // Takes host:port. It is read back through TOptionsSettings rather than app(), as checked
    // below.
    find<QLineEdit>(f, "edtLongYear")->setText(QStringLiteral("127.0.0.1:3001"));
    find<QRadioButton>(f, "rbDirectImport")->setChecked(true);

    // OK stores every key and hides the window.
    QTest::mouseClick(w.okButton(), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());

    const ZAZAVizavidivav& a = app();
    EXPECT_EQ(a.ImportExtension(), QStringLiteral("ADP"));
    EXPECT_EQ(a.ImportDir(), a.DataRoot() + QStringLiteral("deals/"));
    EXPECT_EQ(a.DefaultImportedTransactionType(), typeCode);
    EXPECT_TRUE(a.ADPWebSuite());
    EXPECT_EQ(a.ImportXSLTFile(), QStringLiteral("/maps/INADP.xslt"));
    EXPECT_TRUE(a.ImportXMLLogging());
    EXPECT_TRUE(a.ImportDialogSetting());
    EXPECT_FALSE(a.ImportFlushAfter()) << "Retain Deals is stored inverted";
    EXPECT_EQ(a.ImportDialogSelection(), TOptionsSettings::ImportDialogSelection);
    // The typed 02:15 AM comes back as hour 2, minute 15 of the next daily run.
    EXPECT_EQ(a.NextDailyProcessingTime().time().hour(), 2);
    EXPECT_EQ(a.NextDailyProcessingTime().time().minute(), 15);
    EXPECT_EQ(a.FilePurgeDays(), 90);
    EXPECT_EQ(a.RegPurgeDays(), 120);
    EXPECT_EQ(a.ReportsPurgeDays(), 90);
    EXPECT_EQ(a.InquiryPurgeDays(), 10);
    EXPECT_EQ(a.AcctPurgeDays(), 45);
    EXPECT_TRUE(a.MiscInsSave());
    EXPECT_TRUE(a.PullTicketPrint());
    EXPECT_EQ(a.PullTicketCopies(), 3);
    EXPECT_EQ(a.TitleAppCopies(), 4);
    // The direct-import radio is stored as D.
    EXPECT_EQ(a.ImportTypeFileOrDirect(), QStringLiteral("D"));
    EXPECT_EQ(TOptionsSettings::load(company().Id()).longYearAddress, QStringLiteral("127.0.0.1:3001"));

    // Opened again, the window shows what was stored.
    TfrmOptions& again = open();
    QWidget* g = again.frame();
    EXPECT_EQ(find<QComboBox>(g, "cbImportExtension")->currentText(), QStringLiteral("ADP"));
    EXPECT_EQ(find<QComboBox>(g, "cbDefaultImportType")->currentData().toString(), typeCode);
    EXPECT_TRUE(find<QRadioButton>(g, "rbDirectImport")->isChecked());
    EXPECT_EQ(find<QComboBox>(g, "cbBackups")->currentText(), QStringLiteral("90"));
    EXPECT_EQ(find<QComboBox>(g, "cbInquiry")->currentText(), QStringLiteral("10"));
    EXPECT_EQ(find<QLineEdit>(g, "edtDailyTime")->text(), QStringLiteral("02:15 AM"));
    // Shows checked because the stored flush flag is false and Retain is its inverse.
    EXPECT_TRUE(find<QCheckBox>(g, "chkRetainDeals")->isChecked());
    EXPECT_EQ(find<QSpinBox>(g, "spnTitleAppCopies")->value(), 4);
}

TEST_F(OptionsTest, CancelKeepsOnlyWhatIsStoredAtOnce)
{
    app().setFilePurgeDays(45); // not in the list: the second item shows
    app().setInquiryPurgeDays(7); // not in the list: the last item shows
    TfrmOptions& w = open();
    QWidget* f = w.frame();
    // So the combos show 60 for 45 and 30 for 7.
    EXPECT_EQ(find<QComboBox>(f, "cbBackups")->currentText(), QStringLiteral("60"));
    EXPECT_EQ(find<QComboBox>(f, "cbInquiry")->currentText(), QStringLiteral("30"));
    find<QComboBox>(f, "cbBackups")->setCurrentText(QStringLiteral("150"));
    find<QSpinBox>(f, "spnTitleAppCopies")->setValue(7);
    // The accounting radio is stored as soon as it is clicked, unlike the other edits.
    QTest::mouseClick(find<QRadioButton>(f, "rbAcctADP"), Qt::LeftButton);
    auto* pages = find<QTabWidget>(f, "pgcOptions");
    EXPECT_TRUE(pages->isTabVisible(5));
    EXPECT_TRUE(pages->isTabEnabled(5)) << "the ADP page holds its frame";
    EXPECT_NE(pages->widget(5)->findChild<QWidget*>(QStringLiteral("fraAdpAccounting")), nullptr);
    EXPECT_FALSE(pages->isTabVisible(6)) << "the R&R page shows only for its interface";
    // Rejecting drops the pending edits: purge days stay 45 and copies are not 7, while the
    // interface is already 1.
    w.reject();
    EXPECT_EQ(app().FilePurgeDays(), 45);
    EXPECT_NE(app().TitleAppCopies(), 7);
    EXPECT_EQ(app().ACCTInterface(company().Id()), 1) << "the accounting choice is stored at once";
}

TEST_F(OptionsTest, TheStationPageOpensWithTheSupportPasswordAndKeepsTheFirstRow)
{
    // The first row with another name and code than this station's.
    {
        TStations s;
        TTable& t = s.table();
        // The delete has no where clause, so a single pass empties the table and the refresh ends
        // the loop.
        while (!t.isEmpty()) {
            t.first();
            TDatabase::instance().exec(QStringLiteral("delete from %1").arg(t.qualifiedName()));
            t.refresh();
        }
        // Called on the empty table; the grid below is then expected to hold one row, THIS
        // STATION, with the system security code.
        s.TerminalId();
    }
    const QDateTime now(QDate(2026, 4, 1), QTime(9, 0));
    // Pins the clock so the support code computed from now.date() is the one valid when the dialog
    // checks it.
    ScopedClock clock(now);
    TfrmOptions& w = open();
    QWidget* f = w.frame();
    auto* types = find<QGroupBox>(f, "rgStationType");
    auto* grid = find<QTableWidget>(f, "grdStations");
    // Station type and the station list stay disabled until the password is given.
    EXPECT_FALSE(types->isEnabled());
    EXPECT_FALSE(find<QGroupBox>(f, "grpStations")->isEnabled());
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("THIS STATION"));
    EXPECT_EQ(grid->item(0, 2)->text(), app().SystemSecurityCode());

    // Built from the project key, the pinned date and CLERK1, the user the dialog shows.
    const QString code = supportCode(TSupportPassword::projectKey().toUtf8(), now.date(), QStringLiteral("CLERK1"));
    // Armed before the click: the click on btnPassword blocks in the dialog, and the timer fills
    // it and presses OK from inside.
    onNextModal([code](QWidget* dlg) {
        auto* password = dlg->findChild<QLineEdit*>(QStringLiteral("edtPassword"));
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("edtUserID"))->text(), QStringLiteral("CLERK1"));
        QTest::keyClicks(password, code);
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTest::mouseClick(find<QPushButton>(f, "btnPassword"), Qt::LeftButton);
    EXPECT_TRUE(types->isEnabled());
    // Once the page is unlocked, the password button is disabled.
    EXPECT_FALSE(find<QPushButton>(f, "btnPassword")->isEnabled());

    // Only the central title clerk adds and deletes stations.
    QTest::mouseClick(find<QRadioButton>(f, "rbStationType0"), Qt::LeftButton);
    // Station type 0 keeps Add disabled; type 2 enables it, and the Filters button is hidden.
    EXPECT_FALSE(find<QPushButton>(f, "btnAddStation")->isEnabled());
    QTest::mouseClick(find<QRadioButton>(f, "rbStationType2"), Qt::LeftButton);
    ASSERT_TRUE(find<QPushButton>(f, "btnAddStation")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(f, "btnFilters")->isVisible());

    // A new station without a terminal ID is refused and given its security code.
    QTest::mouseClick(find<QPushButton>(f, "btnAddStation"), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 2);
    grid->item(1, 1)->setText(QStringLiteral("front desk"));
    grid->item(1, 2)->setText(QStringLiteral("sec2"));
    // The first save refuses the blank terminal ID and fills it, so the second save passes. Text
    // is stored upper-cased: sec2 becomes SEC2 and front desk becomes FRONT DESK.
    EXPECT_FALSE(w.frame()->save());
    EXPECT_TRUE(prompt.saw(TStations::TerminalRequired));
    EXPECT_TRUE(w.frame()->save()) << "the terminal ID was filled";
    EXPECT_EQ(TDatabase::instance()
                  .scalar(QStringLiteral("select IvTerminalId from %1 where Name = 'FRONT DESK'").arg(stations().qualifiedName()))
                  .toString(),
              QStringLiteral("SEC2"));

    // The first row keeps its name.
    prompt.clear();
    grid->setCurrentCell(0, 3);
    grid->item(0, 1)->setText(QStringLiteral("OTHER"));
    // Save still succeeds, but the first row's name is put back and FirstName is reported.
    EXPECT_TRUE(w.frame()->save());
    EXPECT_TRUE(prompt.saw(TStations::FirstName));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("THIS STATION"));

    // Deleting: never the title clerk station; others after "Delete Record?".
    grid->setCurrentCell(0, 1);
    // Row 0 is the title clerk station: the delete is refused and both rows stay.
    QTest::mouseClick(find<QPushButton>(f, "btnDeleteStation"), Qt::LeftButton);
    EXPECT_TRUE(prompt.saw(TStations::TitleClerkDelete));
    EXPECT_EQ(grid->rowCount(), 2);
    // With the confirmation answered Ok, row 1 is deleted.
    prompt.answer(QStringLiteral("Delete Record?"), Prompt::Ok);
    grid->setCurrentCell(1, 1);
    QTest::mouseClick(find<QPushButton>(f, "btnDeleteStation"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(OptionsTest, AWrongPasswordKeepsTheStationPageLocked)
{
    TfrmOptions& w = open();
    QWidget* f = w.frame();
    onNextModal([](QWidget* dlg) {
        QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("edtPassword")), QStringLiteral("abc"));
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        // After a wrong password and OK the dialog stays up, so it is rejected here to let the
        // click on btnPassword return.
        EXPECT_TRUE(dlg->isVisible());
        static_cast<QDialog*>(dlg)->reject();
    });
    QTest::mouseClick(find<QPushButton>(f, "btnPassword"), Qt::LeftButton);
    EXPECT_TRUE(prompt.saw(QStringLiteral("Invalid password, please contact MOX Customer Support.")));
    EXPECT_FALSE(find<QGroupBox>(f, "rgStationType")->isEnabled());
}

// The first-run wizard's last page is the same frame with three tabs.
TEST_F(OptionsTest, TheWizardsOptionsPageHasGeneralPrinterAndStation)
{
    // The frame is built on its own, without TfrmOptions; setWizardMode cuts it to three tabs.
    TfraOptions frame(company().Id());
    frame.setWizardMode();
    QStringList captions;
    for (int i = 0; i < frame.pages()->count(); ++i)
        captions << frame.pages()->tabText(i);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&General"), QStringLiteral("&Printer"), QStringLiteral("&Station")}));
    // The wizard's new company shows in an empty direct-import list only.
    frame.addCompanyIfNone(QStringLiteral("NEW LOT"), QStringLiteral("NEW01"));
    EXPECT_EQ(frame.findChild<QComboBox*>(QStringLiteral("cbCompanies"))->findText(QStringLiteral("NEW LOT")), -1);
    // The wizard frame saves without a window around it.
    EXPECT_TRUE(frame.save());
}

TEST_F(OptionsTest, ThePrinterPageTestsACertificatePrinterAndListsPaperSources)
{
    TfrmOptions& w = open();
    auto* paper = find<QComboBox>(&w, "cbPaper");
    ASSERT_GE(paper->count(), 1);
    // The first paper source is Automatically Select.
    EXPECT_EQ(paper->itemText(0), QStringLiteral("Automatically Select"));
    auto* address = find<QLineEdit>(&w, "edtLongYear");
    auto* button = find<QPushButton>(&w, "btnTestLongYear");
    auto* label = find<QLabel>(&w, "lblTestLongYear");
    ASSERT_TRUE(button->isEnabled());
    // An empty address tests nothing.
    address->clear();
    button->click();
    EXPECT_TRUE(label->text().isEmpty());
    // Nothing listens on port 1: the connection fails, the clerk cancels the retry.
    address->setText(QStringLiteral("127.0.0.1:1"));
    button->click();
    // The label reports Failure, and both test buttons are enabled again once the attempt ends.
    EXPECT_EQ(label->text(), QStringLiteral("Failure"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(find<QPushButton>(&w, "btnTestShortYear")->isEnabled());
}

} // namespace
} // namespace raz::test
