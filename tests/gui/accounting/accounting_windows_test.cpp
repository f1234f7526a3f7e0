// The accounting windows driven as a clerk drives them: the "Accounting List"
// and "ADP Recover Deal Records".

#include "accounting/acct_post_status.h"
#include "accounting/adp_recovery.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "data/dm_data_dictionary.h"
#include "accounting/acct_tables.h"
#include "gui/accounting/dlg_posting_definitions.h"
#include "gui/accounting/dlg_posting_template.h"
#include "gui/accounting/frm_accounting_list.h"
#include "gui/accounting/fra_acct_interface.h"
#include "gui/accounting/fra_adp_web_suite.h"
#include "gui/accounting/masked_fields.h"
#include "gui/accounting/frm_adp_recover_deals.h"
#include "reports/report_output.h"
#include "support/app_root.h"
#include "support/scripted_prompt.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace raz::test {
namespace {

// Each test gets a fresh AppRoot, a started core and one loaded company, Demo Motors with code
// DEMO01, plus a cleared scripted prompt; TearDown drops the root.
class AccountingWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is made first so the core started next and the company records live under it.
        root = std::make_unique<AppRoot>();
        startCore();
        // Add returns the company's id, which both points the COMPANY alias at that company's
        // folder and loads it; the alias is set before Load.
        const int id = TCompany::Add(QStringLiteral("Demo Motors"), QStringLiteral("DEMO01"), QStringLiteral("D12345"), QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        company().Load(id);
        prepareScreenshots();
        prompt.clear();
    }
    void TearDown() override { root.reset(); }

    // Stores one posting status row through TAcctPostStatus::replace, using day as both voucher
    // and transaction date; error defaults to empty.
    static void addRow(const char* day, const char* reference, const char* status, const char* error = "")
    {
        acct::TAcctPostStatus::Row row;
        row.voucherDate = QLatin1String(day);
        row.reference = QLatin1String(reference);
        row.status = QLatin1String(status);
        row.transactionDate = QLatin1String(day);
        row.errorMessage = QLatin1String(error);
        acct::TAcctPostStatus::replace(row);
    }

    std::unique_ptr<AppRoot> root;
    ScriptedPrompt prompt;
};

// Drives the Accounting List through Display, Transmit, New and Delete, with the posting, posting
// option and date dialog replaced by test functions.
TEST_F(AccountingWindows, AccountingListAsksBeforeEachActionAndPostsTheDay)
{
    // One posted row with a reference, and one row without a reference whose error message spans
    // two lines.
    addRow("12/10/2026", "EVR121026", "Posted to G/L");
    addRow("12/11/2026", "", "Invalid Group or IP Address", "Group NOSUCH is not defined\nsecond line");
    QStringList posted;
    TfrmAccountingList::Services services;
    // post records the day it is given instead of posting, postingOption always answers P, and
    // askDate supplies 12/12/2026 for New.
    services.post = [&](const QString& day) { posted << day; };
    services.postingOption = [] { return QStringLiteral("P"); };
    services.askDate = [] { return QStringLiteral("12/12/2026"); };
    TfrmAccountingList window(services);
    window.resize(1366, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableWidget* grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Accounting Date"));
    EXPECT_EQ(grid->item(1, 5)->text(), QStringLiteral("Invalid Group or IP Address"));

    // "Displa&y": the posting status report of the selected day, previewed.
    QStringList previewed;
    // The preview hook walks the job's rows until next() returns a null row, recording the layout
    // name and each VoucherDate instead of showing the report; it is cleared after the click.
    ReportOutputs::setPreview([&](const TReportJob& job) {
        const std::unique_ptr<ReportRowSource> rows = job.rows();
        for (TReportRow r = rows->next(); !r.isNull(); r = rows->next())
            previewed << job.layout.name + QLatin1Char(' ') + r.text(QStringLiteral("VoucherDate"));
    });
    grid->selectRow(1);
    window.button(QStringLiteral("btnDisplay"))->click();
    ReportOutputs::setPreview({});
    // Only the selected day's row reaches the report.
    EXPECT_EQ(previewed, QStringList{QStringLiteral("rptPostingStatus 12/11/2026")});

    // Two rows selected: Transmit is refused.
    grid->selectAll();
    // The refusal is a message only; post is never called.
    window.button(QStringLiteral("btnTransmit"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Multiple selections cannot be transmitted\nSelect a single transaction to be transmitted")));
    EXPECT_TRUE(posted.isEmpty());

    // One row with a reference: the POST question; No posts nothing, Yes posts the day.
    grid->selectRow(0);
    // The No answer is registered under POST, the word in the question that a row with a reference
    // raises.
    prompt.answer(QStringLiteral("POST"), Prompt::No);
    window.button(QStringLiteral("btnTransmit"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to POST\nReference EVR121026 to the DMS ?")));
    EXPECT_TRUE(posted.isEmpty());
    // Row 1 has no reference, so the question changes to CREATE with its date, and Yes posts
    // 12/11/2026.
    grid->selectRow(1);
    prompt.answer(QStringLiteral("CREATE"), Prompt::Yes);
    window.button(QStringLiteral("btnTransmit"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to CREATE \na posting entry for 12/11/2026 ?")));
    EXPECT_EQ(posted, QStringList{QStringLiteral("12/11/2026")});

    // "&New": the date of the request dialog, the CREATE question.
    window.button(QStringLiteral("btnNew"))->click();
    // No new answer is registered: the CREATE Yes from above still applies, so New posts askDate's
    // 12/12/2026.
    EXPECT_EQ(posted.last(), QStringLiteral("12/12/2026"));

    // "&Delete" on both rows asks with the count and removes them.
    grid->selectAll();
    prompt.answer(QStringLiteral("DELETE"), Prompt::Yes);
    window.button(QStringLiteral("btnDelete"))->click();
    // The question carries the count of selected rows, 2 here; afterwards the grid and the stored
    // status rows are both empty.
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to DELETE the 2\nSelected transactions from this work station ?")));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(acct::TAcctPostStatus::all().isEmpty());
    // With no rows Transmit and Display are disabled, and Display carries a tooltip.
    EXPECT_FALSE(window.button(QStringLiteral("btnTransmit"))->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("btnDisplay"))->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("btnDisplay"))->toolTip().isEmpty());
}

// Drives the ADP recover deals window: new rows keyed in the grid editor, deletion with and
// without a question, and a failed send.
TEST_F(AccountingWindows, RecoverWindowUpperCasesNumbersAndAsksBeforeDeleting)
{
    acct::TAdpRecovery recovery;
    // Tables are opened before the window is built over the recovery object.
    recovery.OpenTables();
    TfrmAdpRecoverDeals window(recovery);
    // No show() is called here; the exposure wait after the screenshot expects the window on
    // screen by then.
    saveScreenshot(&window, QStringLiteral("accounting_recover_deals.png"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.button(QStringLiteral("btnSend"))->isEnabled());
    EXPECT_FALSE(window.statusPanel()->isVisible());

    window.button(QStringLiteral("btnNew"))->click();
    auto* editor = window.grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Keyed d1-00;101 reads D100101: letters are upper-cased while the dash and semicolon are
    // dropped.
    QTest::keyClicks(editor, QStringLiteral("d1-00;101"));
    EXPECT_EQ(editor->text(), QStringLiteral("D100101"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on its next turn
    EXPECT_EQ(window.grid()->item(0, 0)->text(), QStringLiteral("D100101"));
    // A new row starts Unsent, and one row is enough to enable Send.
    EXPECT_EQ(window.grid()->item(0, 1)->text(), QStringLiteral("Unsent"));
    EXPECT_TRUE(window.button(QStringLiteral("btnSend"))->isEnabled());

    // A row with a number goes after the question; an empty one at once.
    prompt.answer(QStringLiteral("Delete selected deal number?"), Prompt::Yes);
    window.grid()->setCurrentCell(0, 0);
    window.button(QStringLiteral("btnDelete"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Delete selected deal number?")));
    EXPECT_EQ(window.grid()->rowCount(), 0);
    window.button(QStringLiteral("btnNew"))->click();
    QCoreApplication::processEvents();
    // Clearing the prompt first makes the empty texts() below prove no question was asked for the
    // empty row.
    prompt.clear();
    window.button(QStringLiteral("btnDelete"))->click();
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(window.grid()->rowCount(), 0);

    // Sending with no DMS set up: the connection message, the row keeps its status.
    window.button(QStringLiteral("btnNew"))->click();
    // The grid may hold more than one QLineEdit child; the last visible one is taken as the editor
    // of the row just added.
    QLineEdit* second = nullptr;
    for (QLineEdit* e : window.grid()->findChildren<QLineEdit*>())
        if (e->isVisible())
            second = e;
    ASSERT_NE(second, nullptr);
    QTest::keyClicks(second, QStringLiteral("x9"));
    QTest::keyClick(second, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.grid()->item(0, 0)->text(), QStringLiteral("X9"));
    // Port 1 on the local host makes the connection fail; the message names the address, the row
    // stays Unsent and focus moves to Exit, which then hides the window.
    recovery.setSettings({{QStringLiteral("HostDmsIpAddress"), QStringLiteral("127.0.0.1")}, {QStringLiteral("PortNumber"), QStringLiteral("1")}});
    window.button(QStringLiteral("btnSend"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Could not connect to Host DMS IP Address 127.0.0.1"))) << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(window.grid()->item(0, 1)->text(), QStringLiteral("Unsent"));
    EXPECT_TRUE(window.button(QStringLiteral("btnExit"))->hasFocus());
    window.button(QStringLiteral("btnExit"))->click();
    EXPECT_FALSE(window.isVisible());
}

// Drives the posting definitions window over the starter template: protected and in-use entries
// refused, an unused one deleted, and Add and OK checking required fields and amount values.
TEST_F(AccountingWindows, DefinitionWindowRefusesWhatMayNotGoAndKeepsRequiredFields)
{
    // Tables for DEMO01, IN and the ADP interface; the starter template gives the 27 definition
    // rows checked below.
    acct::TAcctTables tables(QStringLiteral("DEMO01"), QStringLiteral("IN"), acct::Interface::Adp);
    tables.OpenTables();
    ASSERT_TRUE(tables.addStarterTemplate());
    TdlgPostingDefinitions window(tables);
    window.resize(1000, 700);
    saveScreenshot(&window, QStringLiteral("accounting_definitions.png"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTableWidget* grid = window.grid();
    ASSERT_EQ(grid->rowCount(), 27);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("Version Control")) << "no element type sorts first";
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Account Number"));
    // Returns the grid row whose column 1 holds name, or -1 when none does.
    const auto rowOf = [&](const char* name) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 1)->text() == QLatin1String(name))
                return r;
        return -1;
    };

    // The version control entry is protected: no delete.
    grid->selectRow(0);
    EXPECT_FALSE(window.button(QStringLiteral("btnDelete"))->isEnabled());
    // A definition the template uses.
    grid->selectRow(rowOf("Fees Payable 2350"));
    // Fees Payable 2350 is used by the template, so Delete only shows a message.
    window.button(QStringLiteral("btnDelete"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Definition is currently in use and cannot be deleted.")));
    // An unused one, after the question.
    grid->selectRow(rowOf("Registration Count"));
    prompt.answer(QStringLiteral("Delete selected Definition item?"), Prompt::Yes);
    // After Yes the unused entry is removed, taking the grid from 27 to 26 rows.
    window.button(QStringLiteral("btnDelete"))->click();
    EXPECT_EQ(grid->rowCount(), 26);

    // "&Add" with a name but neither a record field nor an output value is refused.
    prompt.clear();
    // The template use is picked by its item data, Amount, not by its shown text.
    window.templateUse()->setCurrentIndex(window.templateUse()->findData(QStringLiteral("Amount")));
    window.field(QStringLiteral("edtDisplayDescription"))->setText(QStringLiteral("Late Fee"));
    window.field(QStringLiteral("edtOutputValue"))->setText(QString());
    window.field(QStringLiteral("edtFieldNumber"))->setText(QString());
    // A description with both the output value and the field number empty is refused and no row is
    // added.
    window.button(QStringLiteral("btnAdd"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("All required fields must be entered.")));
    EXPECT_EQ(grid->rowCount(), 26);
    // An output value alone is enough: the row count returns to 27 and the new entry, read back as
    // definition 28, records Amount as its element type.
    window.field(QStringLiteral("edtOutputValue"))->setText(QStringLiteral("5.00"));
    window.button(QStringLiteral("btnAdd"))->click();
    EXPECT_EQ(grid->rowCount(), 27);
    EXPECT_NE(rowOf("Late Fee"), -1);
    EXPECT_EQ(tables.definition(28).value(QStringLiteral("ElementTypeCalc")).toString(), QStringLiteral("Amount"));

    // An amount's output value takes digits, "-" and "." only: OK stays open.
    prompt.clear();
    grid->selectRow(rowOf("Late Fee"));
    QLineEdit* output = window.field(QStringLiteral("edtOutputValue"));
    output->clear();
    // While the output value reads five, OK shows the required-fields message and the window stays
    // open; 7.50 is accepted, closes it and is stored as ConstantText.
    QTest::keyClicks(output, QStringLiteral("five"));
    window.button(QStringLiteral("btnOK"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("All required fields must be entered.")));
    EXPECT_TRUE(window.isVisible());
    output->clear();
    QTest::keyClicks(output, QStringLiteral("7.50"));
    window.button(QStringLiteral("btnOK"))->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(tables.definition(28).value(QStringLiteral("ConstantText")).toString(), QStringLiteral("7.50"));
}

// Drives the ADP posting template window: the starter lines, adding a line, clearing a sign with
// its amount, editing a line in place, deleting it, and closing with a half-entered line.
TEST_F(AccountingWindows, TemplateWindowAddsAndDeletesLinesAndKeepsTheHeader)
{
    acct::TAcctTables tables(QStringLiteral("DEMO01"), QStringLiteral("IN"), acct::Interface::Adp);
    tables.OpenTables();
    ASSERT_TRUE(tables.addStarterTemplate());
    TdlgPostingTemplate window(tables, acct::Interface::Adp);
    window.resize(1300, 740);
    saveScreenshot(&window, QStringLiteral("accounting_template_adp.png"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Define ADP Posting Template"));
    // The starter template holds two detail lines, the first posting to Fees Payable 2350.
    ASSERT_EQ(window.grid()->rowCount(), 2);
    EXPECT_EQ(window.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Account"));
    EXPECT_EQ(window.grid()->item(0, 1)->text(), QStringLiteral("Fees Payable 2350"));
    EXPECT_EQ(window.slotBox(QStringLiteral("SourceCo"))->currentText(), QStringLiteral("Company 01"));
    // The account box offers None as its first item, which index 0 selects later to clear it.
    EXPECT_EQ(window.slotBox(QStringLiteral("AccountNo"))->itemText(0), QStringLiteral("None"));

    // A line without its amount is refused; with account, sign and amounts it is added.
    window.slotBox(QStringLiteral("AccountNo"))->setCurrentText(QStringLiteral("Receivables 1210"));
    window.slotBox(QStringLiteral("Sign1"))->setCurrentText(QStringLiteral("Debit"));
    // Account and sign without a ticked amount are refused.
    window.button(QStringLiteral("btnAdd"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("All required fields must be entered.")));
    // Ticking the first three entries of the amounts list completes the line.
    for (int i = 0; i < 3; ++i)
        window.amounts()->item(i)->setCheckState(Qt::Checked);
    window.button(QStringLiteral("btnAdd"))->click();
    ASSERT_EQ(window.grid()->rowCount(), 3);
    // Column 4 joins the amount names with ", ", so three names give two separators.
    EXPECT_EQ(window.grid()->item(2, 4)->text().count(QStringLiteral(", ")), 2) << "three amount names";

    // A cleared additional amount clears its sign and qualifiers.
    window.slotBox(QStringLiteral("Amount2"))->setCurrentIndex(1);
    window.slotBox(QStringLiteral("Sign2"))->setCurrentIndex(1);
    window.slotBox(QStringLiteral("Amount2"))->setCurrentIndex(0);
    EXPECT_EQ(window.slotBox(QStringLiteral("Sign2"))->currentIndex(), 0);

    // A line chosen in the grid shows in the editor and is changed in place
    // when the keyboard goes back to the grid.
    window.grid()->setCurrentCell(2, 0);
    // Choosing row 2 loads it into the editor, so loadedLine() is 2 and the account box shows its
    // account.
    EXPECT_EQ(window.loadedLine(), 2);
    EXPECT_EQ(window.slotBox(QStringLiteral("AccountNo"))->currentText(), QStringLiteral("Receivables 1210"));
    // The detail table's version before the edit; a larger one afterwards proves the change was
    // stored.
    const qint64 before = tables.version(acct::Table::Dtl);
    window.slotBox(QStringLiteral("AccountNo"))->setFocus();
    window.slotBox(QStringLiteral("AccountNo"))->setCurrentText(QStringLiteral("Fees Payable 2350"));
    // Moving focus from the editor to the grid is what commits the change; processEvents lets the
    // focus change be handled before the checks.
    window.grid()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(window.grid()->rowCount(), 3) << "changed, not added";
    EXPECT_EQ(window.grid()->item(2, 1)->text(), QStringLiteral("Fees Payable 2350"));
    EXPECT_GT(tables.version(acct::Table::Dtl), before);

    prompt.answer(QStringLiteral("Delete selected Detail Line?"), Prompt::Yes);
    window.grid()->setCurrentCell(2, 0);
    window.button(QStringLiteral("btnDelete"))->click();
    EXPECT_EQ(window.grid()->rowCount(), 2);

    // Closing with a line half entered asks; Yes keeps the window open.
    window.slotBox(QStringLiteral("AccountNo"))->setCurrentIndex(1);
    // AccountNo at index 1 leaves a line half entered, which makes OK ask first.
    prompt.answer(QStringLiteral("Required fields have not been entered"), Prompt::Yes);
    window.button(QStringLiteral("btnOK"))->click();
    EXPECT_TRUE(window.isVisible());
    // With the account and journal boxes back at index 0 nothing is half entered, so OK closes,
    // and field 9 of the stored header row is empty.
    window.slotBox(QStringLiteral("AccountNo"))->setCurrentIndex(0);
    window.slotBox(QStringLiteral("JournalNo"))->setCurrentIndex(0);
    window.button(QStringLiteral("btnOK"))->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tables.exchangeRows(acct::Table::Hdr).value(0).value(9).isEmpty()) << "journal number cleared";
}

// The options window's ADP page: the settings row shown and stored when the
// page is left (the login name gets its "*MOX"), the product fields behind
// asterisks until Ctrl+Alt+E, Send and Recover after their questions.
TEST_F(AccountingWindows, AdpOptionsPageStoresItsSettingsAndAsksBeforeEachJob)
{
    int sent = 0, recovered = 0;
    // The two callbacks count Send and Recover jobs; the offline page below gets no callbacks.
    TfraAcctInterface page(acct::Interface::Adp, {[&] { ++sent; }, [&] { ++recovered; }});
    page.resize(900, 640);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    acct::TAcctTables tables(QStringLiteral("DEMO01"), QStringLiteral("IN"), acct::Interface::Adp);
    EXPECT_EQ(page.field(QStringLiteral("TimeOut"))->text(), tables.setting(acct::Table::Adp, QStringLiteral("TimeOut")));
    EXPECT_EQ(page.field(QStringLiteral("ProductName"))->text(), QStringLiteral("********"));
    // Ctrl+Alt+E on the UserID field shows the product name in clear, and a second press masks it
    // again.
    QTest::keyClick(page.field(QStringLiteral("UserID")), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(page.field(QStringLiteral("ProductName"))->text(), tables.setting(acct::Table::Adp, QStringLiteral("ProductName")));
    QTest::keyClick(page.field(QStringLiteral("UserID")), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(page.field(QStringLiteral("ProductName"))->text(), QStringLiteral("********"));

    QLineEdit* login = page.field(QStringLiteral("LoginName"));
    login->clear();
    QTest::keyClicks(login, QStringLiteral("acct1"));
    // Letters typed into the login are upper-cased as they arrive.
    EXPECT_EQ(login->text(), QStringLiteral("ACCT1"));
    // Typed without clearing, so the stored address is checked only for its ending.
    QTest::keyClicks(page.field(QStringLiteral("HostDmsIpAddress")), QStringLiteral("10.1.2.3"));
    const qint64 before = tables.version(acct::Table::Adp);
    page.hide(); // leaving the page stores it
    EXPECT_EQ(tables.setting(acct::Table::Adp, QStringLiteral("LoginName")), QStringLiteral("ACCT1*MOX"));
    EXPECT_TRUE(tables.setting(acct::Table::Adp, QStringLiteral("HostDmsIpAddress")).endsWith(QStringLiteral("10.1.2.3")));
    // A larger ADP table version proves that leaving the page wrote the row.
    EXPECT_GT(tables.version(acct::Table::Adp), before);

    page.show();
    prompt.answer(QStringLiteral("SEND"), Prompt::No);
    page.button(QStringLiteral("btnSend"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to\nSEND all posting template files ?")));
    EXPECT_EQ(sent, 0);
    // Forgetting answers drops the No, so the Yes registered next decides the second click.
    prompt.forgetAnswers();
    prompt.answer(QStringLiteral("SEND"), Prompt::Yes);
    page.button(QStringLiteral("btnSend"))->click();
    EXPECT_EQ(sent, 1);
    prompt.answer(QStringLiteral("REPLACE"), Prompt::Yes);
    page.button(QStringLiteral("btnRecover"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to\nREPLACE all posting template files ?")));
    EXPECT_EQ(recovered, 1);

    // Without a host link the jobs are disabled and say why.
    TfraAcctInterface offline(acct::Interface::Rr, {});
    // An Rr page with no callbacks disables Send, gives Recover a tooltip, and leaves Update
    // enabled.
    EXPECT_FALSE(offline.button(QStringLiteral("btnSend"))->isEnabled());
    EXPECT_FALSE(offline.button(QStringLiteral("btnRecover"))->toolTip().isEmpty());
    EXPECT_TRUE(offline.button(QStringLiteral("btnUpdate"))->isEnabled());
}

// The options window's "ADP &WebSuite" page: the connection row and the
// groups searched for a deal; a group added by keying its name, deleted after
// "Delete Group?"; the product fields behind asterisks.
TEST_F(AccountingWindows, WebSuitePageKeepsTheConnectionAndTheGroups)
{
    {
        // The inner block ends the page's life before a separate TAdpRecovery reads back what was
        // stored.
        TfraAdpWebSuite page;
        page.resize(800, 600);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        EXPECT_EQ(page.field(QStringLiteral("ProductName"))->text(), TMaskedFields::Masked);
        // Ctrl+Alt+E on the login field reveals the product name.
        QTest::keyClick(page.field(QStringLiteral("LoginName")), Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_NE(page.field(QStringLiteral("ProductName"))->text(), TMaskedFields::Masked);
        QLineEdit* login = page.field(QStringLiteral("LoginName"));
        login->clear();
        QTest::keyClicks(login, QStringLiteral("webuser"));
        EXPECT_EQ(login->text(), QStringLiteral("WEBUSER"));

        // Add Group appends one row and puts keyboard focus into its editor, where the test types.
        page.button(QStringLiteral("btnAddGroup"))->click();
        QTableWidget* groups = page.groups();
        ASSERT_EQ(groups->rowCount(), 1);
        // Keyed as a person keys it: into the grid's editor, then Enter.
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("sales"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents(); // the editor commits its text queued
        ASSERT_EQ(groups->rowCount(), 1);
        // sales is stored as SALES, and committing it does not add a row.
        EXPECT_EQ(groups->item(0, 0)->text(), QStringLiteral("SALES"));
        page.button(QStringLiteral("btnAddGroup"))->click();
        groups->item(1, 0)->setText(QStringLiteral("ACCOUNTING"));
        ASSERT_EQ(groups->rowCount(), 2);

        groups->setCurrentCell(0, 0);
        const QString first = groups->item(0, 0)->text();
        prompt.answer(QStringLiteral("Delete Group?"), Prompt::Cancel);
        page.button(QStringLiteral("btnDeleteGroup"))->click();
        EXPECT_TRUE(prompt.saw(QStringLiteral("Delete Group?")));
        EXPECT_EQ(groups->rowCount(), 2);
        prompt.forgetAnswers();
        prompt.answer(QStringLiteral("Delete Group?"), Prompt::Ok);
        groups->setCurrentCell(0, 0);
        page.button(QStringLiteral("btnDeleteGroup"))->click();
        ASSERT_EQ(groups->rowCount(), 1);
        // Ok removes one group; the remaining row holds a different name than the first row did.
        EXPECT_NE(groups->item(0, 0)->text(), first);
        page.hide(); // leaving the page stores the connection row
    }
    acct::TAdpRecovery stored;
    stored.OpenTables();
    // Read back through a fresh TAdpRecovery: the upper-cased login and one group, with either
    // name accepted since the test does not fix which row was left.
    EXPECT_EQ(stored.setting(QStringLiteral("LoginName")), QStringLiteral("WEBUSER"));
    EXPECT_EQ(stored.groups().size(), 1);
    EXPECT_TRUE(stored.groups().contains(QStringLiteral("SALES")) || stored.groups().contains(QStringLiteral("ACCOUNTING")));
    stored.CloseTables();
}

} // namespace
} // namespace raz::test
