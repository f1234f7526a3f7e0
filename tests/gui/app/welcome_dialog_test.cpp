/*
 * Tests the welcome wizard against the shipped tables and rules through the maintenance module's
 * company engine and query. SetUp wires the dialog's services to that module and collects the ids
 * the dialog reports as added. The first test drives the company page through a refusal, a passing
 * row and back-and-forth paging. It then reads the posted company and dealer rows straight from
 * the database. The second test shows that cancelling leaves no row, no report and no open edit.
 */
#include "app/core_startup.h"
#include "data/database.h"
#include "data/query.h"
#include "gui/app/fra_company.h"
#include "gui/app/welcome_dialog.h"
#include "maintenance/dm_ddv.h"
#include "shell_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace raz;

namespace {

// Found by object name; returns null when no push button of that name exists.
QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QLatin1String(name));
}

// The shipped tables and rules, the maintenance module and its company engine.
class WelcomeDialogTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        startCore();
        ddv = std::make_unique<TdmDDV>();
        // The engine and the rows both come from the same module, so what the page edits is what
        // gets checked and posted.
        services.companyEngine = &ddv->ExCompany();
        services.companyRows = &ddv->qryCompany();
        // Every added company id is recorded, so a test can check how many rows were posted and
        // find the row itself.
        services.companyAdded = [this](int id) { added << id; };
    }
    void TearDown() override
    {
        // The module goes before the base teardown resets the application object it was made
        // under.
        ddv.reset();
        ShellFixture::TearDown();
    }
    static QVariant scalar(const QString& sql, const QVariantList& values = {})
    {
        return TDatabase::instance().scalar(sql, values);
    }
    // Schema-qualified and quoted, for example the data schema followed by ."Company".
    static QString companyTable() { return TDatabase::instance().schema(QStringLiteral("dbData")) + QStringLiteral(".\"Company\""); }
    // Focus is set before typing, so each box is entered and left in turn as a clerk would do it.
    static void type(QWidget* dlg, const char* box, const QString& text)
    {
        auto* edit = dlg->findChild<QLineEdit*>(QLatin1String(box));
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<TdmDDV> ddv;
    TWelcomeDialog::Services services;
    QList<int> added;
};

TEST_F(WelcomeDialogTest, TheCompanyEngineHoldsThePageUntilTheRowPassesAndOkPostsTheWholeRow)
{
    TWelcomeDialog wizard(services);
    onNextModal([](QWidget* modal) {
        auto* dlg = static_cast<TdlgWelcome*>(modal);
        QApplication::setActiveWindow(dlg); // focus moves as the clerk's would
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Welcome"));
        EXPECT_FALSE(button(dlg, "btnBack")->isEnabled());
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        ASSERT_EQ(dlg->page(), 1);
        // The engine's hint set names the boxes.
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("edtName1"))->toolTip(), QStringLiteral("Company name"));

        // The box upper-cases as it is typed and drops the ';', leaving "MAIN ST. MOTORS".
        type(dlg, "edtName1", QStringLiteral("Main St. Motors;"));
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("edtName1"))->text(), QStringLiteral("MAIN ST. MOTORS"));
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        EXPECT_EQ(dlg->page(), 1); // refused: the required fields are empty
        const QString errors = dlg->findChild<QLabel*>(QStringLiteral("lblErrors"))->text();
        EXPECT_TRUE(errors.contains(QStringLiteral("MOXCode: requirement was failed."))) << errors.toStdString();
        // Only empty required fields are listed; Name1 is already filled, so it is absent.
        EXPECT_FALSE(errors.contains(QStringLiteral("Name1"))) << errors.toStdString();

        auto* kind = dlg->findChild<QComboBox*>(QStringLiteral("cbCompType"));
        kind->setFocus();
        QTest::keyClicks(kind, QStringLiteral("DE")); // DEALER, by its description
        // Typed in lower case; the row stores it upper-cased as DEMO09, and D9009 likewise.
        type(dlg, "edtMOXCode", QStringLiteral("demo09"));
        type(dlg, "edtDMVCode", QStringLiteral("d9009"));
        type(dlg, "edtAddress1", QStringLiteral("1 MONUMENT CIR"));
        // The ZIP explodes into city, state and county.
        type(dlg, "edtZIP", QStringLiteral("46204"));
        type(dlg, "edtPhone", QStringLiteral("3175550100"));
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        // City and state are only checked after the page is left, which is when the ZIP has been
        // exploded into them.
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("edtCity"))->text(), QStringLiteral("INDIANAPOLIS"));
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("cbState"))->currentText(), QStringLiteral("IN"));
        EXPECT_EQ(dlg->page(), 2) << dlg->findChild<QLabel*>(QStringLiteral("lblErrors"))->text().toStdString();
        // Going back and forward again must keep the page's values and pass again.
        QTest::mouseClick(button(dlg, "btnBack"), Qt::LeftButton);
        EXPECT_EQ(dlg->page(), 1);
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
    });
    // run returns true only when the wizard finished with OK.
    ASSERT_TRUE(wizard.run());

    ASSERT_EQ(added.size(), 1);
    const int id = added.first();
    // All columns are joined with '|' in one query. The type chosen as DEALER is stored as C, and
    // MaxPrice 9999900 and CompS1 C were never typed on the page. The dealer mirror row is keyed
    // by the negated company id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name1 || '|' || MOXCode || '|' || DMVCode || '|' || Address1 || '|' || City || '|' "
                                    "|| State || '|' || ZIP || '|' || Phone || '|' || CompType || '|' || MaxPrice || '|' || CompS1 FROM ")
                         + companyTable() + QStringLiteral(" WHERE Id = ?"),
                     {id})
                  .toString(),
              QStringLiteral("MAIN ST. MOTORS|DEMO09|D9009|1 MONUMENT CIR|INDIANAPOLIS|IN|46204|3175550100|C|9999900|C"));
    // Every company has its dealer mirror row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name || '|' || Number FROM ") + TDatabase::instance().schema(QStringLiteral("dbData"))
                         + QStringLiteral(".\"Dealer\" WHERE Id = ?"),
                     {-id})
                  .toString(),
              QStringLiteral("MAIN ST. MOTORS|D9009"));
}

TEST_F(WelcomeDialogTest, CancelLeavesNoCompanyBehind)
{
    // Counted before the wizard runs, so any row left behind would show as a difference.
    const int before = scalar(QStringLiteral("SELECT count(*) FROM ") + companyTable()).toInt();
    TWelcomeDialog wizard(services);
    onNextModal([](QWidget* modal) {
        QTest::mouseClick(button(modal, "btnNext"), Qt::LeftButton);
        type(modal, "edtName1", QStringLiteral("Left Behind"));
        QTest::mouseClick(button(modal, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(wizard.run());
    EXPECT_TRUE(added.isEmpty());
    // Cancel must also take the company query out of edit mode, not just close the dialog.
    EXPECT_FALSE(ddv->qryCompany().inEditMode());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ") + companyTable()).toInt(), before);
}

} // namespace
