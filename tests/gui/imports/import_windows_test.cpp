// The import windows driven as a clerk drives them: the "Import Registration"
// dialog and the "Direct Import Request" window.

#include "gui/imports/dlg_import_registration.h"
#include "gui/imports/frm_direct_import_request.h"
#include "imports/import_dialogs.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace raz {
namespace {

// Deal selection with three fixed rows that records import and delete requests; import reports
// every asked control except A0000002 as done, so the grid can show both outcomes.
class RecordingSelection : public TDealSelection {
public:
    RecordingSelection()
    {
        for (const char* c : {"A0000001", "A0000002", "A0000003"})
            rows().append({QLatin1String(c), QStringLiteral("SMITH, JOHN"), QStringLiteral("1FAHP3F27CL123456")});
    }
    QStringList imported, deleted;

protected:
    // Returns the controls that imported; the dialog marks those Successful and the other asked
    // rows Failed.
    QStringList importControls(const QStringList& controls) override
    {
        imported << controls;
        // The second deal fails.
        QStringList ok = controls;
        ok.removeAll(QStringLiteral("A0000002"));
        return ok;
    }
    void deleteControls(const QStringList& controls) override { deleted << controls; }
};

// Rows start Available; importing the first two marks A0000001 Successful and A0000002 Failed
// while the third stays Available; deleting the third passes its control to deleteControls and
// drops its row.
TEST(ImportRegistrationDialog, ImportMarksEachRowAndDeleteTakesRowsOff)
{
    RecordingSelection selection;
    TdlgImportRegistration dialog(selection);
    dialog.show();
    QTableWidget* grid = dialog.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Control"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("Status"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("Available"));

    // Shift+Down selects the first two rows; "&Import" imports them.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    dialog.actImport()->trigger();
    EXPECT_EQ(selection.imported, (QStringList{QStringLiteral("A0000001"), QStringLiteral("A0000002")}));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("Successful"));
    EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("Failed"));
    EXPECT_EQ(grid->item(2, 3)->text(), QStringLiteral("Available"));

    grid->clearSelection();
    // With nothing selected the action is disabled and its tooltip is set.
    EXPECT_FALSE(dialog.actImport()->isEnabled()) << "nothing selected";
    EXPECT_FALSE(dialog.actImport()->toolTip().isEmpty());
    // Selects the whole third row so Delete acts on A0000003 alone.
    grid->selectionModel()->select(grid->model()->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    dialog.actDelete()->trigger();
    EXPECT_EQ(selection.deleted, QStringList{QStringLiteral("A0000003")});
    EXPECT_EQ(grid->rowCount(), 2);
    dialog.actExit()->trigger();
    EXPECT_FALSE(dialog.isVisible()) << "E&xit closes";
}

// Empty input and input with a trailing space are refused with a message and no fetch; numbers on
// separate lines and after commas are joined with commas into one request, whose progress calls
// set the label before the window accepts and closes.
TEST(DirectImportRequestWindow, BadInputKeepsTheWindowOpenAndGoodInputFetchesOnce)
{
    QList<TDirectImportRequest> fetched;
    TfrmDirectImportRequest window(QStringLiteral("DealNumber"), [&](const TDirectImportRequest& r) {
        fetched << r;
        // Reports progress through the request, so the label ends on the last step, 2 of 2.
        r.progress(1, 2);
        r.progress(2, 2);
    });
    window.show();
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblNumbers"))->text(),
              QStringLiteral("Deal Number(s) separated by comma or  New line"));
    EXPECT_FALSE(window.errorLabel()->isVisible());
    EXPECT_FALSE(window.progressBar()->isVisible());

    QTest::mouseClick(window.importButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.errorLabel()->text(), QStringLiteral("Stock/Deal Number(s) is not entered."));

    // The trailing space makes the whole entry invalid.
    QTest::keyClicks(window.numbersBox(), QStringLiteral("D100101 "));
    QTest::mouseClick(window.importButton(), Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.errorLabel()->text(), QStringLiteral("Stock/Deal Number(s) entered not valid."));
    EXPECT_TRUE(fetched.isEmpty());

    window.numbersBox()->clear();
    QTest::keyClicks(window.numbersBox(), QStringLiteral("D100101"));
    // Return adds a line in the box rather than pressing Import; the line break becomes a comma in
    // the fetched numbers.
    QTest::keyClick(window.numbersBox(), Qt::Key_Return);
    QTest::keyClicks(window.numbersBox(), QStringLiteral("D100103,D100104"));
    QTest::mouseClick(window.importButton(), Qt::LeftButton);
    ASSERT_EQ(fetched.size(), 1);
    EXPECT_EQ(fetched[0].searchField, QStringLiteral("DealNumber"));
    EXPECT_EQ(fetched[0].numbers, QStringLiteral("D100101,D100103,D100104"));
    EXPECT_EQ(window.progressLabel()->text(), QStringLiteral("Importing 2 of 2 Deal(s)"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
}

// Escape rejects the window without calling the fetch; the StockNumber field gives a label worded
// for stock numbers.
TEST(DirectImportRequestWindow, EscapeCancels)
{
    bool fetched = false;
    TfrmDirectImportRequest window(QStringLiteral("StockNumber"), [&](const TDirectImportRequest&) { fetched = true; });
    window.show();
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("lblNumbers"))->text().startsWith(QStringLiteral("Stock Number(s)")));
    QTest::keyClicks(window.numbersBox(), QStringLiteral("N24017"));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(fetched);
}

} // namespace
} // namespace raz
