/*
 * Drives each data-aware control through the fixture: a test writes a profile, places controls
 * bound to the fixture's data source in the window, calls start, then sends real keys and mouse
 * clicks and checks the control, the row's fields and what the prompt recorded. actCopyFromTo
 * rules copy one field into another, so a value appearing in Code shows that the control reported
 * its change to the engine, not just that it wrote its own field. Moving the focus to a spare line
 * edit is how a test leaves a field.
 */
#include "controls_fixture.h"

#include "app/clock.h"
#include "gui/controls/cdv_combo_item_delegate.h"
#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_combo_edit.h"
#include "gui/controls/cdv_db_date_edit.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/controls/cdv_db_radio_group.h"
#include "gui/controls/cdv_label.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/controls/cdv_tab_sheet.h"
#include "gui/controls/mox_date_edit.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace raz;
using namespace raz::test;

namespace {

// Adds helpers for building a column of bound controls and for moving the focus away from one.
class ControlsTest : public ControlsFixture {
protected:
    // Controls in a column, each bound to the fixture's data source.
    template <class Control>
    Control* add(const QString& name, const QString& field)
    {
        // The window is the parent, so it deletes the control; the control is bound before it is
        // laid out.
        auto* c = new Control(&window);
        c->setObjectName(name);
        c->setDataSource(&source);
        c->setDataField(field);
        // The first add installs a vertical layout on the window; later adds reuse it.
        if (!window.layout())
            new QVBoxLayout(&window);
        window.layout()->addWidget(c);
        return c;
    }
    // Created on first use and added to the existing layout, so it needs a layout already in
    // place, as any earlier add provides.
    QLineEdit* other()
    {
        if (!m_other) {
            m_other = new QLineEdit(&window);
            m_other->setObjectName(QStringLiteral("other"));
            window.layout()->addWidget(m_other);
        }
        return m_other;
    }
    void leave(QWidget* from)
    {
        // Focusing the control first makes the following move a real focus-out from it, even when
        // it did not hold the focus.
        from->setFocus();
        other()->setFocus();
        // Lets events posted during the focus change run before the caller checks the result.
        QCoreApplication::processEvents();
    }
    // Base is the palette role a line edit fills behind its text; tests compare it with invalid().
    QColor background(QWidget* w) const { return w->palette().color(QPalette::Base); }
    void checkEditReporting(TCDVValidateType type, bool validWhileTyping);

    QLineEdit* m_other = nullptr;
};

// ------------------------------------------------------------------ edits

// Typing into a required edit: reported at once (valid while typing) or on leaving.
void ControlsTest::checkEditReporting(TCDVValidateType type, bool validWhileTyping)
{
    // Name is required and copied into Code, so Code fills only when the edit has reported its
    // text to the engine.
    setProfile(QStringLiteral("[INIT]\nactRequire=Name\nactCopyFromTo=Name,Code\n[END]\n"));
    auto* edit = add<TCDVDBEdit>(QStringLiteral("edtName"), QStringLiteral("Name"));
    edit->setValidateType(type);
    start();
    // The empty required Name is invalid from the start, before any typing.
    EXPECT_EQ(background(edit), invalid());

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("smith"));
    EXPECT_EQ(edit->text(), QStringLiteral("SMITH")); // typed in capitals
    EXPECT_EQ(value(QStringLiteral("Name")), QString()); // not in the dataset before leaving
    // With cvtImmediate each keystroke is validated, so the colour clears while typing; with
    // cvtOnExit it stays invalid until leaving.
    EXPECT_EQ(background(edit) == invalid(), !validWhileTyping);
    EXPECT_EQ(value(QStringLiteral("Code")), validWhileTyping ? QStringLiteral("SMITH") : QString());

    // On leaving, both modes write the text to Name and report it, so the copy reaches Code either
    // way.
    leave(edit);
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("SMITH"));
    EXPECT_EQ(value(QStringLiteral("Name")), QStringLiteral("SMITH"));
    EXPECT_NE(background(edit), invalid());
}

// This test and the next share one body and differ only in the mode and whether the report comes
// while typing.
TEST_F(ControlsTest, EditReportsEachChangeWhenImmediate)
{
    checkEditReporting(TCDVValidateType::cvtImmediate, true);
}

TEST_F(ControlsTest, EditReportsOnLeavingWhenOnExit)
{
    checkEditReporting(TCDVValidateType::cvtOnExit, false);
}

TEST_F(ControlsTest, EditShowsARefusedValueAndKeepsTheFocus)
{
    setProfile(QStringLiteral("[INIT]\n[END]\n"));
    auto* count = add<TCDVDBEdit>(QStringLiteral("edtCount"), QStringLiteral("Count"));
    start();
    count->setFocus();
    // Count is an integer column, so "12X" cannot be stored; leaving gives exactly one error
    // prompt, the text stays for correcting and the focus ends up back on the edit.
    QTest::keyClicks(count, QStringLiteral("12X"));
    leave(count);
    ASSERT_EQ(prompt.said().size(), 1);
    EXPECT_EQ(prompt.said()[0].kind, Prompt::Kind::Error);
    QCoreApplication::processEvents();
    EXPECT_TRUE(count->hasFocus());
    EXPECT_EQ(count->text(), QStringLiteral("12X"));

    // Escape puts back what the field holds.
    QTest::keyClick(count, Qt::Key_Escape);
    // Count was never written and is still null, so restoring it empties the text.
    EXPECT_EQ(count->text(), QString());
}

TEST_F(ControlsTest, ComboEditButtonFollowsTheEngine)
{
    auto* edit = add<TCDVDBComboEdit>(QStringLiteral("edtZip"), QStringLiteral("Name"));
    window.show();
    // Needs no profile or start: the button is visible once the window is shown, and showButton
    // switches it off.
    EXPECT_TRUE(edit->buttonAction()->isVisible());
    edit->showButton(false);
    EXPECT_FALSE(edit->buttonVisible());
    EXPECT_EQ(edit->kind(), cdvkind::Edit);
}

// ------------------------------------------------------------------ combo box

TEST_F(ControlsTest, ShowCodeComboDrawsItsDescriptionColumnAt37Pixels)
{
    auto* combo = add<TCDVDBComboBox>(QStringLiteral("cbKind"), QStringLiteral("Kind"));
    combo->setCDVComboType(TCDVComboType::cbtShowCode);
    combo->setItems({QStringLiteral("A"), QStringLiteral("ABC"), QStringLiteral("AB")});
    combo->setDescriptions({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")});
    // 'ABC' is the longest code and 'Second' the longest description, at 3 and 6 characters.
    EXPECT_EQ(combo->LongestCode(), 3);
    EXPECT_EQ(combo->LongestDescription(), 6);
    // 37 matches 9 × 3 + 10 for the three-character code, and the dividing line at 31 sits 6
    // pixels left of the second column.
    EXPECT_EQ(combo->columns().second, 37);
    EXPECT_EQ(combo->columns().line, 31);

    // The dividing line is drawn where the layout says.
    QImage image(200, 15, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        TCDVComboItemDelegate::drawItem(&p, *combo, image.rect(), 0, false, true, false);
    }
    int dark = 0;
    // Counts pixels darker than mid grey in column 31; all 15 being dark means an unbroken
    // vertical line at the x the layout gives.
    for (int y = 0; y < 15; ++y)
        dark += qGray(image.pixel(31, y)) < 128 ? 1 : 0;
    EXPECT_EQ(dark, 15);

    // A description-and-code list puts its line after the longest description.
    combo->setCDVComboType(TCDVComboType::cbtDescCode);
    // 9 × 6 + 10 = 64, with 6 the length of 'Second', the longest description.
    EXPECT_EQ(combo->columns().second, 9 * 6 + 10);
    combo->setCDVComboType(TCDVComboType::cbtNormal);
    // A plain list has no dividing line, which columns() gives as -1.
    EXPECT_EQ(combo->columns().line, -1);
}

TEST_F(ControlsTest, ComboTypingSearchesByPrefixAndZeroClears)
{
    // Kind is copied into Code, so Code shows what the combo reported; KindDesc receives the
    // description through setDescField.
    setProfile(QStringLiteral("[INIT]\nactCopyFromTo=Kind,Code\n[END]\n"));
    auto* combo = add<TCDVDBComboBox>(QStringLiteral("cbKind"), QStringLiteral("Kind"));
    combo->setDescField(QStringLiteral("KindDesc"));
    combo->setItems({QStringLiteral("0A"), QStringLiteral("B1"), QStringLiteral("B2")});
    combo->setDescriptions({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Bravo")});
    start();
    combo->setFocus();

    // B starts the prefix; the first match is B1 (Beta), written to Kind, with its description in
    // KindDesc and the copy in Code.
    QTest::keyClick(combo, Qt::Key_B);
    EXPECT_EQ(combo->currentCode(), QStringLiteral("B1"));
    EXPECT_EQ(value(QStringLiteral("Kind")), QStringLiteral("B1"));
    EXPECT_EQ(value(QStringLiteral("KindDesc")), QStringLiteral("Beta"));
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("B1"));
    // 'br' begins no code, so the move to B2 comes from its description, Bravo.
    QTest::keyClick(combo, Qt::Key_R);
    EXPECT_EQ(combo->currentCode(), QStringLiteral("B2"));
    EXPECT_EQ(combo->typedPrefix(), QStringLiteral("br"));
    QTest::keyClick(combo, Qt::Key_X); // no match: the selection stays
    EXPECT_EQ(combo->currentCode(), QStringLiteral("B2"));
    EXPECT_EQ(combo->typedPrefix(), QStringLiteral("br"));

    // "0" clears even though a code begins with 0.
    QTest::keyClicks(combo, QStringLiteral("0"));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(table.fieldByName(QStringLiteral("Kind"))->isNull());
    EXPECT_EQ(value(QStringLiteral("KindDesc")), QString());
    EXPECT_EQ(value(QStringLiteral("Code")), QString());
    EXPECT_EQ(combo->typedPrefix(), QString());

    // With the prefix reset, 'a' reaches 0A through its description Alpha, since the code itself
    // starts with 0.
    QTest::keyClick(combo, Qt::Key_A);
    EXPECT_EQ(combo->currentCode(), QStringLiteral("0A"));
    // Backspace over a one-letter prefix clears the selection again.
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(combo->currentIndex(), -1);
}

// The open list: it shows its current row (the value, or the first row when
// none), the first Down moves to the next row, letters typed search the
// descriptions (MARION, not the first county), and Enter picks the row.
TEST_F(ControlsTest, TheOpenListShowsItsRowAndSearchesWhatItShows)
{
    auto* combo = add<TCDVDBComboBox>(QStringLiteral("cbCounty"), QStringLiteral("Kind"));
    combo->setItems({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("48"), QStringLiteral("49"),
                     QStringLiteral("50")});
    combo->setDescriptions({QStringLiteral("ADAMS"), QStringLiteral("ALLEN"), QStringLiteral("MADISON"),
                            QStringLiteral("MARION"), QStringLiteral("MARSHALL")});
    start();
    window.show();
    combo->setFocus();
    QAbstractItemView* list = combo->view();

    combo->showPopup();
    EXPECT_EQ(list->currentIndex().row(), 0) << "no value: the first row is shown current";
    EXPECT_TRUE(list->selectionModel()->isRowSelected(0, QModelIndex()));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1) << "the first Down goes to the second row";

    // MADISON shares only 'MA', so 'MAR' lands on MARION at row 3; adding S moves to MARSHALL and
    // Backspace returns to MARION.
    QTest::keyClicks(list, QStringLiteral("MAR"));
    EXPECT_EQ(list->currentIndex().row(), 3);
    QTest::keyClicks(list, QStringLiteral("S"));
    EXPECT_EQ(list->currentIndex().row(), 4);
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->currentIndex().row(), 3);
    // Return picks row 3, whose code 49 is written to Kind once the popup's events have run.
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(combo->currentCode(), QStringLiteral("49"));
    EXPECT_EQ(value(QStringLiteral("Kind")), QStringLiteral("49"));

    // Opened again: the value is the current row, and the search starts afresh.
    combo->showPopup();
    EXPECT_EQ(list->currentIndex().row(), 3);
    // A fresh search: 'A' alone finds ADAMS at row 0 rather than extending the earlier 'MAR'.
    QTest::keyClicks(list, QStringLiteral("A"));
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClicks(list, QStringLiteral("M"));
    EXPECT_EQ(list->currentIndex().row(), 2) << "AM matches nothing: M starts a new search";
    combo->hidePopup();
}

TEST_F(ControlsTest, ComboSortsCodesWithTheirDescriptions)
{
    auto* combo = add<TCDVDBComboBox>(QStringLiteral("cbKind"), QStringLiteral("Kind"));
    // With cstCode the pairs come out ordered by code, each description moving with its code.
    combo->setSortType(TCDVComboSortType::cstCode);
    combo->setItems({QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")});
    combo->setDescriptions({QStringLiteral("Zulu"), QStringLiteral("Yankee"), QStringLiteral("Xray")});
    EXPECT_EQ(combo->codes(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(combo->descriptions(), (QStringList{"Yankee", "Xray", "Zulu"}));
    // Reordering by description gives Xray, Yankee, Zulu, so the codes become B, A, C.
    combo->SortByDesc();
    EXPECT_EQ(combo->codes(), (QStringList{"B", "A", "C"}));
    // D with Alpha comes first, so the new pair is placed in description order rather than at the
    // end.
    combo->AddItem(QStringLiteral("D"), QStringLiteral("Alpha"));
    EXPECT_EQ(combo->codes().first(), QStringLiteral("D"));
    // The field's code selects its entry wherever sorting put it.
    set(QStringLiteral("Kind"), QStringLiteral("C"));
    EXPECT_EQ(combo->descriptionAt(combo->currentIndex()), QStringLiteral("Zulu"));
}

// ------------------------------------------------------------------ check box, radio group

TEST_F(ControlsTest, CheckBoxReportsItsValuesNeverItsCaption)
{
    // Flag is copied into Code, so Code shows when the check box reports; cvtOnExit holds that
    // back until leaving.
    setProfile(QStringLiteral("[INIT]\nactCopyFromTo=Flag,Code\n[END]\n"));
    auto* check = add<TCDVDBCheckBox>(QStringLiteral("chkFlag"), QStringLiteral("Flag"));
    check->setText(QStringLiteral("Preload:"));
    // Flag stores these values, not the caption 'Preload:'.
    check->setValueChecked(QStringLiteral("Y"));
    check->setValueUnchecked(QStringLiteral("N"));
    check->setValidateType(TCDVValidateType::cvtOnExit);
    start();

    check->setFocus();
    // Clicks inside the widget near its left edge, at half its height; Flag takes 'Y' at once even
    // though the report waits.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_EQ(value(QStringLiteral("Flag")), QStringLiteral("Y"));
    EXPECT_EQ(value(QStringLiteral("Code")), QString()); // reported on leaving only
    leave(check);
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("Y"));
    check->setFocus();
    // A second click unchecks, and leaving reports the unchecked value 'N'.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    leave(check);
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("N"));

    // Caption from the engine.
    check->setCaption(QStringLiteral("Preload it:"));
    EXPECT_EQ(check->text(), QStringLiteral("Preload it:"));
}

TEST_F(ControlsTest, ChoiceControlsShowStateByBackgroundOrFont)
{
    setProfile(QStringLiteral("[INIT]\nactRequire=Flag\n[END]\n"));
    auto* check = add<TCDVDBCheckBox>(QStringLiteral("chkFlag"), QStringLiteral("Flag"));
    // The label is made for Flag and has the check box as its buddy, so both can show Flag's
    // state.
    auto* label = new TCDVLabel(QStringLiteral("Flag"), &window);
    label->setObjectName(QStringLiteral("lblFlag"));
    label->setBuddy(check);
    window.layout()->addWidget(label);
    start();
    const QColor buttonFace = colorFromWindows(wincolor::clBtnFace);

    // claNone: the check box's background; the label stays as it is.
    EXPECT_EQ(check->palette().color(QPalette::Window), invalid());
    EXPECT_TRUE(check->autoFillBackground());
    EXPECT_FALSE(label->font().bold());
    set(QStringLiteral("Flag"), QStringLiteral("Y"));
    // set only writes the row, so each check after it follows an explicit Refresh of the engine.
    engine.Refresh();
    EXPECT_EQ(check->palette().color(QPalette::Window), buttonFace);
    // A passing box is not filled: no grey strip on a lighter page.
    EXPECT_FALSE(check->autoFillBackground());

    // claBoldColor: fonts, coloured from the label colours.
    scheme.LabelAction = TCDVLabelAction::claBoldColor;
    set(QStringLiteral("Flag"), QVariant());
    engine.Refresh();
    EXPECT_TRUE(check->font().bold());
    EXPECT_EQ(check->palette().color(QPalette::WindowText), colorFromWindows(scheme.LabelColors.ColorInvalid));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), colorFromWindows(scheme.LabelColors.ColorInvalid));
    set(QStringLiteral("Flag"), QStringLiteral("N"));
    // 'N' is a non-empty value, so the required Flag passes and both fonts return to normal.
    engine.Refresh();
    EXPECT_FALSE(check->font().bold());
    EXPECT_FALSE(label->font().bold());

    // The label answers for the control it labels.
    EXPECT_EQ(label->validateField(), QStringLiteral("Flag"));
}

TEST_F(ControlsTest, HiddenAndDisabledStates)
{
    // INIT hides Name and disables Code; the disabled edit shows the button-face background.
    setProfile(QStringLiteral("[INIT]\nactHidden=Name\nactDisable=Code\n[END]\n"));
    auto* name = add<TCDVDBEdit>(QStringLiteral("edtName"), QStringLiteral("Name"));
    auto* code = add<TCDVDBEdit>(QStringLiteral("edtCode"), QStringLiteral("Code"));
    start();
    EXPECT_FALSE(name->isVisible());
    EXPECT_TRUE(code->isVisible());
    EXPECT_FALSE(code->isEnabled());
    EXPECT_EQ(background(code), colorFromWindows(wincolor::clBtnFace));
}

TEST_F(ControlsTest, RadioGroupReportsTheValueOfTheClickedItem)
{
    setProfile(QStringLiteral("[INIT]\nactCopyFromTo=Kind,Code\n[END]\n"));
    auto* group = add<TCDVDBRadioGroup>(QStringLiteral("rgKind"), QStringLiteral("Kind"));
    group->setItems({QStringLiteral("New"), QStringLiteral("Used")});
    group->setValues({QStringLiteral("N"), QStringLiteral("U")});
    start();
    // Clicks the second button, 'Used'; the field and its copy get its value 'U', not the caption.
    QTest::mouseClick(group->button(1), Qt::LeftButton, {}, QPoint(8, group->button(1)->height() / 2));
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("U"));
    EXPECT_EQ(value(QStringLiteral("Kind")), QStringLiteral("U"));
    set(QStringLiteral("Kind"), QStringLiteral("N"));
    // Setting the field moves the selection the other way: 'N' is the value at index 0.
    EXPECT_EQ(group->ItemIndex(), 0);
    group->setCaption(QStringLiteral("Condition"));
    EXPECT_EQ(group->title(), QStringLiteral("Condition"));
}

// ------------------------------------------------------------------ dates

TEST_F(ControlsTest, DateEditTypingRules)
{
    // Pins the clock so the C key gives 07/04/2024 whenever the test runs.
    ScopedClock clock(QDateTime(QDate(2024, 7, 4), QTime(10, 0)));
    setProfile(QStringLiteral("[INIT]\nactCopyFromTo=SDate,Code\n[END]\n"));
    auto* date = add<TCDVDBDateEdit>(QStringLiteral("edtDate"), QStringLiteral("SDate"));
    start();
    date->setFocus();
    date->setCursorPosition(0);

    // Typed separators give way to the mask's slashes, and the date is reported without leaving
    // the control.
    QTest::keyClicks(date, QStringLiteral("03-15.2024"));
    EXPECT_EQ(date->displayText(), QStringLiteral("03/15/2024"));
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("03/15/2024"));

    // C replaces the date with today's, taken from the pinned clock.
    QTest::keyClick(date, Qt::Key_C);
    EXPECT_EQ(date->displayText(), QStringLiteral("07/04/2024"));
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("07/04/2024"));

    // Blank, or not a date: reported empty.
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    // An empty box shows the mask's blanks, and what it reports is empty.
    EXPECT_EQ(date->displayText(), QStringLiteral("  /  /    "));
    EXPECT_EQ(date->reportedText(), QString());
    date->setCursorPosition(0);
    // Month 13 and day 45 make no date, so nothing is reported.
    QTest::keyClicks(date, QStringLiteral("13452024"));
    EXPECT_EQ(date->reportedText(), QString());

    // Leaving writes a string field as mm/dd/yyyy.
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("1231"));
    // The digits arrive in two runs, the cursor carrying on from the first; leaving then writes
    // the mm/dd/yyyy text into the string column SDate.
    QTest::keyClicks(date, QStringLiteral("2023"));
    leave(date);
    EXPECT_EQ(value(QStringLiteral("SDate")), QStringLiteral("12/31/2023"));

    // A click anywhere into an empty box keys the date from its first digit.
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    leave(date);
    // The click lands two thirds across, past the first position, yet the typed digits start at
    // the month.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() * 2 / 3, date->height() / 2));
    QTest::keyClicks(date, QStringLiteral("01151980"));
    EXPECT_EQ(date->displayText(), QStringLiteral("01/15/1980"));
}

TEST_F(ControlsTest, DatePickerReadsAndWritesDateFieldsAndRefusesAnEnforcedEmptyDate)
{
    setProfile(QStringLiteral("[INIT]\n[END]\n"));
    set(QStringLiteral("DDate"), QDate(2022, 2, 3));
    // The date is posted before the picker binds, so it shows on start.
    table.post();
    auto* picker = add<TCDVDBDateEdit>(QStringLiteral("edtDDate"), QStringLiteral("DDate"));
    picker->setShowCheckBox(true);
    picker->setEnforceRequired(true);
    start();
    EXPECT_EQ(picker->displayText(), QStringLiteral("02/03/2022"));
    // The check box shows while DDate is optional; it is hidden once the field is required.
    EXPECT_FALSE(picker->checkBox()->isHidden());

    // Escape after a change puts back the field's date.
    picker->setFocus();
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    // Escape after clearing restores the field's posted date.
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(picker->displayText(), QStringLiteral("02/03/2022"));

    // An empty date clears an optional field.
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    leave(picker);
    // An optional field is cleared to null with no prompt.
    EXPECT_TRUE(table.fieldByName(QStringLiteral("DDate"))->isNull());
    EXPECT_TRUE(prompt.said().isEmpty());

    // A required field: no check box, and the empty date is refused with the focus back.
    table.fieldByName(QStringLiteral("DDate"))->setRequired(true);
    set(QStringLiteral("DDate"), QDate(2022, 2, 3));
    // Marking the field required and setting it again hides the check box.
    EXPECT_TRUE(picker->checkBox()->isHidden());
    picker->setFocus();
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    leave(picker);
    // said() counts from the start of the test and was empty above, so the single entry is this
    // refusal; its text quotes the empty mask.
    ASSERT_EQ(prompt.said().size(), 1);
    EXPECT_EQ(prompt.said()[0].text, QStringLiteral("'  /  /    ' is not a valid date"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker->hasFocus());
    // The refused empty date is not written: the field keeps 2022-02-03.
    EXPECT_EQ(table.fieldByName(QStringLiteral("DDate"))->asDate(), QDate(2022, 2, 3));
}

TEST_F(ControlsTest, MoxDateEditMarksWeekends)
{
    // Built alone, without the fixture's engine or window.
    TMoxDateEdit edit;
    const QColor weekend = edit.calendarWidget()->weekdayTextFormat(Qt::Saturday).foreground().color();
    EXPECT_EQ(weekend, edit.calendarWidget()->weekdayTextFormat(Qt::Sunday).foreground().color());
    // Saturday and Sunday share one text colour that differs from a weekday's.
    EXPECT_NE(weekend, edit.calendarWidget()->weekdayTextFormat(Qt::Wednesday).foreground().color());
}

// ------------------------------------------------------------------ tab pages

TEST_F(ControlsTest, TabPagesCountInvalidFieldsAndHideWithTheirTabs)
{
    // Name is required; SHOW and HIDE are sections run on demand that show and hide the container
    // tsOwner.
    setProfile(QStringLiteral("[INIT]\nactRequire=Name\n[SHOW]\nactShowContainer=tsOwner\n[HIDE]\nactHideContainer=tsOwner\n[END]\n"));
    auto* pages = new TCDVPageControl(&window);
    // No add call here, so the window gets its layout directly.
    new QVBoxLayout(&window);
    window.layout()->addWidget(pages);
    auto* vehicle = new TCDVTabSheet;
    vehicle->setObjectName(QStringLiteral("tsVehicle"));
    auto* owner = new TCDVTabSheet;
    owner->setObjectName(QStringLiteral("tsOwner"));
    owner->setTag(1);
    pages->addTab(vehicle, QStringLiteral("&Vehicle"));
    pages->addTab(owner, QStringLiteral("&Owner"));
    // The edit lives on the owner page, so its invalid state belongs to that page.
    auto* name = new TCDVDBEdit(owner);
    name->setObjectName(QStringLiteral("edtName"));
    name->setDataSource(&source);
    name->setDataField(QStringLiteral("Name"));
    start();
    engine.AddContainer(vehicle, 0, 1);
    engine.AddContainer(owner, 0, 1);
    engine.Refresh();
    // The owner page's image index is 1, for its one invalid field, while the vehicle page has
    // none.
    EXPECT_EQ(pages->imageIndex(1), 1);
    EXPECT_EQ(pages->imageIndex(0), 0);
    set(QStringLiteral("Name"), QStringLiteral("X"));
    engine.Refresh();
    // Filling Name leaves no invalid field on the owner page, so its index drops to 0.
    EXPECT_EQ(pages->imageIndex(1), 0);

    // Owner is current when HIDE runs, so hiding its tab moves the current page to the vehicle
    // page.
    pages->setCurrentIndex(1);
    engine.ExecuteSection(QStringLiteral("HIDE"));
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_EQ(pages->currentIndex(), 0);
    engine.ExecuteSection(QStringLiteral("SHOW"));
    EXPECT_TRUE(pages->isTabVisible(1));
}

} // namespace
