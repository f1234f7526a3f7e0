// The accounting windows driven as a clerk drives them: the "Accounting List"
// and "ADP Recover Deal Records".

#include "accounting/acct_post_status.h"
#include "accounting/adp_recovery.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "data/dm_data_dictionary.h"
#include "gui/accounting/frm_accounting_list.h"
#include "gui/accounting/frm_adp_recover_deals.h"
#include "support/app_root.h"
#include "support/scripted_prompt.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace raz::test {
namespace {

class AccountingWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_unique<AppRoot>();
        startCore();
        const int id = TCompany::Add(QStringLiteral("Demo Motors"), QStringLiteral("DEMO01"), QStringLiteral("D12345"), QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        company().Load(id);
        prompt.clear();
    }
    void TearDown() override { root.reset(); }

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

TEST_F(AccountingWindows, AccountingListAsksBeforeEachActionAndPostsTheDay)
{
    addRow("12/10/2026", "EVR121026", "Posted to G/L");
    addRow("12/11/2026", "", "Invalid Group or IP Address", "Group NOSUCH is not defined\nsecond line");
    QStringList posted;
    TfrmAccountingList::Services services;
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
    EXPECT_FALSE(window.button(QStringLiteral("btnDisplay"))->isEnabled());
    EXPECT_FALSE(window.button(QStringLiteral("btnDisplay"))->toolTip().isEmpty());

    // Two rows selected: Transmit is refused.
    grid->selectAll();
    window.button(QStringLiteral("btnTransmit"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Multiple selections cannot be transmitted\nSelect a single transaction to be transmitted")));
    EXPECT_TRUE(posted.isEmpty());

    // One row with a reference: the POST question; No posts nothing, Yes posts the day.
    grid->selectRow(0);
    prompt.answer(QStringLiteral("POST"), Prompt::No);
    window.button(QStringLiteral("btnTransmit"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to POST\nReference EVR121026 to the DMS ?")));
    EXPECT_TRUE(posted.isEmpty());
    grid->selectRow(1);
    prompt.answer(QStringLiteral("CREATE"), Prompt::Yes);
    window.button(QStringLiteral("btnTransmit"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to CREATE \na posting entry for 12/11/2026 ?")));
    EXPECT_EQ(posted, QStringList{QStringLiteral("12/11/2026")});

    // "&New": the date of the request dialog, the CREATE question.
    window.button(QStringLiteral("btnNew"))->click();
    EXPECT_EQ(posted.last(), QStringLiteral("12/12/2026"));

    // "&Delete" on both rows asks with the count and removes them.
    grid->selectAll();
    prompt.answer(QStringLiteral("DELETE"), Prompt::Yes);
    window.button(QStringLiteral("btnDelete"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Are you sure you want to DELETE the 2\nSelected transactions from this work station ?")));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(acct::TAcctPostStatus::all().isEmpty());
    EXPECT_FALSE(window.button(QStringLiteral("btnTransmit"))->isEnabled());
}

TEST_F(AccountingWindows, RecoverWindowUpperCasesNumbersAndAsksBeforeDeleting)
{
    acct::TAdpRecovery recovery;
    recovery.OpenTables();
    TfrmAdpRecoverDeals window(recovery);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.button(QStringLiteral("btnSend"))->isEnabled());
    EXPECT_FALSE(window.statusPanel()->isVisible());

    window.button(QStringLiteral("btnNew"))->click();
    auto* editor = window.grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("d1-00;101"));
    EXPECT_EQ(editor->text(), QStringLiteral("D100101"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on its next turn
    EXPECT_EQ(window.grid()->item(0, 0)->text(), QStringLiteral("D100101"));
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
    prompt.clear();
    window.button(QStringLiteral("btnDelete"))->click();
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(window.grid()->rowCount(), 0);

    // Sending with no DMS set up: the connection message, the row keeps its status.
    window.button(QStringLiteral("btnNew"))->click();
    QLineEdit* second = nullptr;
    for (QLineEdit* e : window.grid()->findChildren<QLineEdit*>())
        if (e->isVisible())
            second = e;
    ASSERT_NE(second, nullptr);
    QTest::keyClicks(second, QStringLiteral("x9"));
    QTest::keyClick(second, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.grid()->item(0, 0)->text(), QStringLiteral("X9"));
    recovery.setSettings({{QStringLiteral("HostDmsIpAddress"), QStringLiteral("127.0.0.1")}, {QStringLiteral("PortNumber"), QStringLiteral("1")}});
    window.button(QStringLiteral("btnSend"))->click();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Could not connect to Host DMS IP Address 127.0.0.1"))) << prompt.texts().join('\n').toStdString();
    EXPECT_EQ(window.grid()->item(0, 1)->text(), QStringLiteral("Unsent"));
    EXPECT_TRUE(window.button(QStringLiteral("btnExit"))->hasFocus());
    window.button(QStringLiteral("btnExit"))->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace raz::test
