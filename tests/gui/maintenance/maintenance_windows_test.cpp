/*
 * Drives the company, lienholder, insurance, owner and template maintenance windows through their
 * widgets against the real data tables. Before each test the fixture empties the lien, owner and
 * insurance-company tables and builds a fresh TdmDDV, and every window is constructed over that
 * TdmDDV. TearDown deletes the open window before resetting the TdmDDV. Tests open a window with
 * open<W>() and key text into named edit boxes with type(), which tabs out of the box. They then
 * check the result through action states, prompts seen and row counts read straight from the
 * database.
 */
#include "../../core/transactions/process_fixture.h"

#include "data/query.h"
#include "data/sql_list_model.h"
#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/forms/sql_grid.h"
#include "gui/maintenance/frm_company_maintenance.h"
#include "gui/maintenance/frm_default_maintenance.h"
#include "gui/maintenance/frm_insurance_maintenance.h"
#include "gui/maintenance/frm_lien_maintenance.h"
#include "gui/maintenance/frm_owner_maintenance.h"
#include "maintenance/dm_ddv.h"
#include "validation/cdv.h"

#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QStyledItemDelegate>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QTest>

namespace raz::test {
namespace {

// The maintenance windows over the real common tables of a dealer company.
class MaintenanceWindowsTest : public ProcessFixture {
protected:
    // Only these three tables in the data schema are emptied, so row counts and favourite counts
    // start from zero; other tables are not touched here.
    void SetUp() override
    {
        ProcessFixture::SetUp();
        auto& db = TDatabase::instance();
        const QString data = db.schema(QStringLiteral("dbData"));
        for (const char* t : {"Lien", "Owner", "InsCo"})
            db.exec(QStringLiteral("delete from %1.\"%2\"").arg(data, QString::fromLatin1(t)));
        ddv = std::make_unique<TdmDDV>();
    }
    void TearDown() override
    {
        // The QPointer is null if the test already deleted the window itself, and deleting null
        // does nothing. The window goes before ddv because it was built over it.
        delete window.data();
        ddv.reset();
        ProcessFixture::TearDown();
    }
    // Only the last opened window is tracked for TearDown, so a test that opens two deletes the
    // first itself. Showing the window and making it active lets setFocus and simulated keys reach
    // its edits.
    template <class W>
    W* open()
    {
        auto* w = new W(*ddv);
        window = w;
        w->show();
        QApplication::setActiveWindow(w);
        return w;
    }
    // Replaces the box's text rather than appending to it, because selectAll makes the first typed
    // key overwrite. The closing Tab moves focus out of the box, and the tests read field values
    // and Save state only after it. ASSERT_NE inside a void helper returns from type only, not
    // from the test.
    static void type(QWidget* w, const char* box, const QString& text)
    {
        auto* edit = w->findChild<TCDVDBEdit*>(QLatin1String(box));
        ASSERT_NE(edit, nullptr) << box;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // Counts rows straight from the data schema, bypassing the window's model, so it sees only
    // what was committed.
    static int count(const char* table)
    {
        auto& db = TDatabase::instance();
        return db.scalar(QStringLiteral("select count(*) from %1.\"%2\"").arg(db.schema(QStringLiteral("dbData")), QLatin1String(table)))
            .toInt();
    }
    // Clears first so the listed rows are the whole selection. Select|Rows adds each full row, so
    // {0, 1, 2} selects three separate rows.
    void selectRows(TCustomDataEntryForm* w, std::initializer_list<int> rows)
    {
        w->grid()->clearSelection();
        for (int r : rows)
            w->grid()->selectionModel()->select(w->model().index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::unique_ptr<TdmDDV> ddv;
    QPointer<QWidget> window;
};

TEST_F(MaintenanceWindowsTest, CompanyWindowRefusesToDeleteTheActiveCompany)
{
    auto* w = open<TfrmCompanyMaintenance>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Company Maintenance"));
    TDataSet* t = w->table();
    // Makes the active company the current record, so Delete acts on it.
    ASSERT_TRUE(t->locate(QStringLiteral("Id"), {company().Id()}));
    w->Delete();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Cannot currently delete the active company.")));
    // The refusal comes before the confirmation, so the question is never asked for the active
    // company.
    EXPECT_FALSE(prompt.saw(QStringLiteral("Delete Company?")));

    // Another company: the base question first (answered No here).
    ASSERT_TRUE(t->locate(QStringLiteral("Id"), {kZur}));
    w->grid()->clearSelection();
    prompt.answer(QStringLiteral("Delete Company?"), Prompt::No);
    w->Delete();
    EXPECT_TRUE(prompt.saw(QStringLiteral("Delete Company?")));
    // Answering No leaves the row in place, so locate still finds it.
    EXPECT_TRUE(t->locate(QStringLiteral("Id"), {kZur}));

    // The inventory model stays closed until the support password is given.
    EXPECT_FALSE(w->findChild<TCDVDBEdit*>(QStringLiteral("edtCompS1"))->isEnabled());
}

TEST_F(MaintenanceWindowsTest, LienholdersAreKeyedCheckedAndMarkedAsFavourites)
{
    auto* w = open<TfrmLienMaintenance>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Lien Maintenance"));
    const QStringList names = {QStringLiteral("FIRST BANK"), QStringLiteral("SECOND BANK"), QStringLiteral("THIRD BANK")};
    for (const QString& name : names) {
        w->actNew()->trigger();
        type(w, "edtName", name);
        type(w, "edtAddress1", QStringLiteral("1 MAIN ST"));
        // The check reads the table field rather than the edit, so it proves the ZIP filled City
        // after the Tab.
        type(w, "edtZip", QStringLiteral("46201"));
        EXPECT_EQ(w->table()->fieldByName(QStringLiteral("City"))->asString(), QStringLiteral("INDIANAPOLIS"))
            << "the ZIP explodes into city and state";
        // If Save stays off, the engine's errors are printed so the failing field shows by name.
        ASSERT_TRUE(w->actSave()->isEnabled()) << w->engine()->errors().join(QLatin1Char('\n')).toStdString();
        w->actSave()->trigger();
    }
    EXPECT_EQ(count("Lien"), 3);

    // A field that fails keeps Save off.
    w->actNew()->trigger();
    type(w, "edtName", QStringLiteral("BROKEN BANK"));
    type(w, "edtZip", QStringLiteral("12"));
    EXPECT_FALSE(w->actSave()->isEnabled());
    // Cancel discards the new record, so the table still holds three rows.
    w->actCancel()->trigger();

    // The third row fails validation (its address is gone): two of three are marked.
    TDatabase::instance().exec(QStringLiteral("update %1.\"Lien\" set Address1 = '' where Name = 'THIRD BANK'")
                                   .arg(TDatabase::instance().schema(QStringLiteral("dbData"))));
    // Both the grid model and the table are refreshed so the emptied address is seen before
    // marking.
    w->model().refresh();
    w->table()->refresh();
    selectRows(w, {0, 1, 2});
    // Returns how many of the selected rows were marked: three selected, THIRD BANK fails, so 3 -
    // 1 = 2.
    EXPECT_EQ(w->markFavorites(true), 2);
    EXPECT_EQ(TDatabase::instance()
                  .scalar(QStringLiteral("select count(*) from %1.\"Lien\" where Favorite = 'Y'")
                              .arg(TDatabase::instance().schema(QStringLiteral("dbData"))))
                  .toInt(),
              2);
    EXPECT_TRUE(TfrmNameMaintenance::isFavorite(w->model(), 1));
    EXPECT_FALSE(TfrmNameMaintenance::isFavorite(w->model(), 2));
    // The selection is cleared before grabbing so that its highlight does not cover the favourite
    // colour; pixel (2, 2) lies inside the cell of row 1.
    w->grid()->clearSelection();
    const QPixmap painted = w->grid()->viewport()->grab(w->grid()->visualRect(w->model().index(1, 1)));
    EXPECT_EQ(painted.toImage().pixelColor(2, 2), TfrmNameMaintenance::favoriteColor()) << "a favourite row is painted";

    // Offered in drop-downs: the filter shows the selected ones only.
    selectRows(w, {0});
    w->setOnDropdown(TfrmLienMaintenance::Dropdown::Hide);
    // The Selected filter leaves 2 rows, the two marked favourites, not the single grid row
    // selected above; toggling again restores all 3.
    w->toggleFilter();
    EXPECT_EQ(w->filterAction()->text(), QStringLiteral("Selected"));
    EXPECT_EQ(w->model().rowCount(), 2);
    w->toggleFilter();
    EXPECT_EQ(w->filterAction()->text(), QStringLiteral("All"));
    EXPECT_EQ(w->model().rowCount(), 3);
}

TEST_F(MaintenanceWindowsTest, InsuranceAndOwnerWindowsKeepTheirRows)
{
    auto* ins = open<TfrmInsuranceMaintenance>();
    EXPECT_EQ(ins->windowTitle(), QStringLiteral("Insurance Maintenance"));
    ins->actNew()->trigger();
    type(ins, "edtName", QStringLiteral("HOOSIER MUTUAL"));
    // The name alone is not enough: Save stays off until the code is keyed.
    EXPECT_FALSE(ins->actSave()->isEnabled()) << "the code is required";
    type(ins, "edtCode", QStringLiteral("HOOSIER"));
    ASSERT_TRUE(ins->actSave()->isEnabled());
    ins->actSave()->trigger();
    EXPECT_EQ(count("InsCo"), 1);
    // Deleting through the QPointer nulls it, so TearDown only finds the owner window.
    delete window.data();

    auto* owner = open<TfrmOwnerMaintenance>();
    EXPECT_EQ(owner->windowTitle(), QStringLiteral("Owner Maintenance"));
    // A dealer company (type 1) shows neither indicator nor dismantler number.
    EXPECT_FALSE(owner->findChild<QWidget*>(QStringLiteral("pnlIndicator"))->isVisible());
    EXPECT_FALSE(owner->findChild<QWidget*>(QStringLiteral("pnlDismantler"))->isVisible());
    EXPECT_FALSE(owner->findChild<TCDVDBEdit*>(QStringLiteral("edtSalvageInd"))->isVisible());
}

TEST_F(MaintenanceWindowsTest, TemplatesNeedANameAndEmptyTheHiddenGroupOnExit)
{
    auto* w = open<TfrmDefaultMaintenance>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Templates"));
    w->actNew()->trigger();
    // A new template without a name keeps Save off; edtMOXL3 holds the name.
    EXPECT_FALSE(w->actSave()->isEnabled());
    type(w, "edtMOXL3", QStringLiteral("LEASE DEAL"));
    EXPECT_TRUE(w->actSave()->isEnabled());
    w->findChild<QTabWidget*>(QStringLiteral("pgcTemplate"))->setCurrentIndex(1); // "&Owner"
    type(w, "edtUsrAddress1", QStringLiteral("9 ELM ST"));
    EXPECT_EQ(w->table()->fieldByName(QStringLiteral("UsrAddress1"))->asString(), QStringLiteral("9 ELM ST"));
    auto* lease = w->findChild<TCDVDBCheckBox*>(QStringLiteral("chkOwnCheck"));
    // After the click the lessor group is visible and the mailing group is hidden.
    lease->click();
    EXPECT_TRUE(w->lessorGroup()->isVisibleTo(w));
    EXPECT_FALSE(w->mailingGroup()->isVisibleTo(w));
    // Empties the fields of the group now hidden, so the address typed earlier is gone from the
    // record before Save.
    w->clearHiddenGroup();
    EXPECT_TRUE(w->table()->fieldByName(QStringLiteral("UsrAddress1"))->asString().isEmpty());
    w->actSave()->trigger();
    auto& db = TDatabase::instance();
    // Templates live in the company schema; the clicked check box is stored as Y.
    EXPECT_EQ(db.scalar(QStringLiteral("select OwnCheck from %1.\"Defaults\" where MOXL3 = 'LEASE DEAL'")
                            .arg(db.schema(QStringLiteral("dbCompany"))))
                  .toString(),
              QStringLiteral("Y"));
}

} // namespace
} // namespace raz::test
