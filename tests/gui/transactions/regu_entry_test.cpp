/*
 * Tests for the registration entry window. The fixture creates the window, and open() appends a
 * record of a given type to the registration table, sets the listed columns, posts it, and loads
 * it into the window's work list unticked. Tests read columns of the current record through
 * field(), find controls by name through w(), and drive them with type(), mouse and key clicks, or
 * the window's public methods. They then check the record, the controls' state and the prompt
 * texts. TearDown deletes the window and clears the static row picker, so a picker set by one test
 * never reaches the next.
 */
#include "app/clock.h"
#include "entry_fixture.h"

#include "app/raz_error.h"
#include "data/database.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/imaging/frame_doc_imaging.h"
#include "gui/transactions/frm_regu_entry.h"

#include <QScrollArea>
#include <QSet>
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

using namespace raz;
using namespace raz::test;

namespace {

class ReguEntryTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        window = new TfrmReguEntry;
        window->show();
        // The focus checks in type() and in the unconvertible-value test need the window active,
        // so that setFocus makes a box the focus widget.
        QApplication::setActiveWindow(window);
    }
    void TearDown() override
    {
        // If the window has already been destroyed, the QPointer's data() is null and deleting it
        // does nothing.
        delete window.data();
        // The row picker is static and outlives the window, so it is cleared explicitly.
        TfrmReguEntry::setRowPicker({});
        EntryFixture::TearDown();
    }
    // A registration of a type on file, opened in the window.
    void open(const QString& control, const QString& type, const QList<QPair<QString, QString>>& values = {})
    {
        // The table is opened on first use. Each call appends a new row, so a second open() in one
        // test adds a second record and loads it in place of the first.
        TCDVTable& t = tp().tblRegT();
        if (!t.active())
            t.open();
        t.append();
        tp().NewRegtRecord(control);
        t.fieldByName(QStringLiteral("PlateTagCode"))->setAsString(type);
        // Extra values go in through setText, that is in their displayed form, so dates are given
        // as typed.
        for (const auto& [f, v] : values)
            t.fieldByName(f)->setText(v);
        t.post();
        // "=FALSE" loads the record unticked. Save() ticks it once the record is ready.
        window->LoadWorkList(QStringList{control + QStringLiteral("=FALSE")});
    }
    // Reads the text of the table's current record, which is the record the window shows.
    QString field(const char* name) { return tp().tblRegT().fieldByName(QString::fromLatin1(name))->text(); }
    // Returns nullptr when the window has no control of that name.
    QWidget* w(const char* name) { return window->control(QString::fromLatin1(name)); }

    QPointer<TfrmReguEntry> window;
};

} // namespace

// The captions include their & mnemonics. Every data-aware control except those on Control and
// MOXL1 must name a column the table has, and more than 150 such controls are expected.
TEST_F(ReguEntryTest, EightPagesAndEveryControlIsBoundToAColumnOfTheRecord)
{
    QStringList captions;
    for (int i = 0; i < window->pages()->count(); ++i)
        captions << window->pages()->tabText(i);
    EXPECT_EQ(captions, (QStringList{"&Vehicle", "&Owner", "Lie&n", "&Sales", "Pl&ate", "&Renewal", "C&ustomer", "Docu&ments"}));
    int bound = 0;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        auto* data = dynamic_cast<TCDVDataControl*>(child);
        if (!data || data->DataField() == QLatin1String("Control") || data->DataField() == QLatin1String("MOXL1"))
            continue;
        ++bound;
        SCOPED_TRACE(child->objectName().toStdString());
        EXPECT_NE(tp().tblRegT().findField(data->DataField()), nullptr) << data->DataField().toStdString();
    }
    EXPECT_GT(bound, 150);
}

// The Renewal tab, index 5, is made visible and current first. type() asserts that the box is
// enabled and takes the focus.
TEST_F(ReguEntryTest, TheRenewalPageKeysThePlateInOnePlace)
{
    open(QStringLiteral("R2"), QStringLiteral("S"), {});
    window->pages()->setTabVisible(5, true);
    window->pages()->setCurrentIndex(5);
    QCoreApplication::processEvents();
    auto* shown = qobject_cast<QLineEdit*>(w("edtRenPlate"));
    auto* keyed = qobject_cast<QLineEdit*>(w("edtRenPlate2"));
    ASSERT_TRUE(shown && keyed);
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_FALSE(keyed->isReadOnly());
    type(keyed, QStringLiteral("204MLB"));
    // Only the second box is keyed. Leaving it writes the Plate column, and the read-only box then
    // shows the same value.
    EXPECT_EQ(tp().tblRegT().fieldByName(QStringLiteral("Plate"))->asString(), QStringLiteral("204MLB"));
    EXPECT_EQ(shown->text(), QStringLiteral("204MLB"));
    // The host's amounts are shown, never keyed.
    for (const char* name : {"edtRenEFTAmount", "edtRenLien1MiddleName"})
        EXPECT_TRUE(qobject_cast<QLineEdit*>(w(name))->isReadOnly()) << name;
}

// A renewal's owner is keyed on the Renewal page (its Owner page is hidden):
// the page's owner group binds every column the Owner page's does, and its
// buttons do what the Owner page's do.
TEST_F(ReguEntryTest, TheRenewalOwnerGroupHasTheOwnerPagesFieldsAndButtons)
{
    // The two owner groups are compared as sets of bound column names, so control order and
    // duplicates do not matter. OwnChg1 starts at Y so the button's clearing can be seen.
    open(QStringLiteral("R3"), QStringLiteral("S"), {{"OwnChg1", "Y"}});
    auto columnsOf = [](QWidget* group) {
        QSet<QString> out;
        for (QWidget* child : group->findChildren<QWidget*>())
            if (auto* data = dynamic_cast<TCDVDataControl*>(child))
                out.insert(data->DataField());
        return out;
    };
    ASSERT_NE(w("gbPrimaryOwner"), nullptr);
    ASSERT_NE(w("gbRenOwner"), nullptr);
    EXPECT_EQ(columnsOf(w("gbRenOwner")), columnsOf(w("gbPrimaryOwner")));
    for (const char* name : {"btnRenUseBMVData", "btnRenAddMailingData", "btnRenAddCompany", "btnRenOwn1UIDSearch"})
        EXPECT_NE(w(name), nullptr) << name;
    // "Use BMV Data" from the Renewal page clears the address state as the Owner page's does.
    window->pages()->setTabVisible(5, true);
    window->pages()->setCurrentIndex(5);
    QCoreApplication::processEvents();
    QTest::mouseClick(qobject_cast<QPushButton*>(w("btnRenUseBMVData")), Qt::LeftButton);
    EXPECT_EQ(field("OwnChg1"), QString());
}

TEST_F(ReguEntryTest, VinsDatesAndLongListTextsAreShownWhole)
{
    open(QStringLiteral("R1"), QStringLiteral("W"),
         {{"VehVIN", "1HGCM82633A004352"}, {"Lien2FirstName", "2HGFA16598H512345"}, {"NotaryDate", "05/01/2024"},
          {"VehOdomStatus", "A"}});
    // Each case names the tab index to show and the control to check on it.
    const struct {
        int page;
        const char* control;
    } cases[] = {{0, "edtVehVIN"}, {0, "cbVehOdomStatus"}, {3, "edtNotaryDate"}, {3, "edtLien2FirstName"}, {5, "edtRenVehVIN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        window->pages()->setTabVisible(c.page, true);
        window->pages()->setCurrentIndex(c.page);
        QCoreApplication::processEvents();
        // Combo boxes are checked on the description of their current item, line edits on their
        // text, which must not be blank.
        if (auto* combo = qobject_cast<TCDVDBComboBox*>(w(c.control))) {
            EXPECT_TRUE(showsWholeText(combo)) << combo->descriptionAt(combo->currentIndex()).toStdString();
        } else {
            auto* edit = qobject_cast<QLineEdit*>(w(c.control));
            ASSERT_TRUE(edit);
            ASSERT_FALSE(edit->text().trimmed().isEmpty());
            EXPECT_TRUE(showsWholeText(edit)) << edit->text().toStdString();
        }
    }
}

// With these columns set, a type L record still lacks two fields, the odometer and the cost, and
// shows "Incomplete (2)". Keying both makes it "Ready to Send" and turns Transmit on.
TEST_F(ReguEntryTest, TypingTheMissingFieldsMakesTheRecordReadyAndTransmitComesOn)
{
    open(QStringLiteral("R1"), QStringLiteral("L"),
         {{"VehVIN", "1HGCM82633A004352"}, {"VehYear", "2003"}, {"VehMake", "HONDA"}, {"VehModel", "ACCORD"}, {"VehBody", "4D"},
          {"VehType", "PA"}, {"VehicleStatus", "U"}, {"TradeYear", "1"}, {"EmisStationNum", "BLK"}, {"Own1Type", "I"},
          {"Own1LastName", "SMITH"}, {"Own1FirstName", "JOHN"}, {"Own1Character", "1234567890"}, {"OwnA1Suffix", "01/15/1980"},
          {"OwnAddress1", "100 MAIN ST"}, {"OwnZIP", "46201"}, {"OwnCity", "INDIANAPOLIS"}, {"OwnState", "IN"},
          {"OwnCounty", "49"}, {"SafetyInspCode", "49"}, {"LienNames", "0"}, {"NotaryDate", "05/01/2024"}});
    // On failure, the validation errors are printed, so the missing fields can be seen.
    EXPECT_EQ(field("MOXL1"), QStringLiteral("Incomplete (2)")) << tp().ddvRegT().errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(window->actTransmit()->isEnabled());

    window->pages()->setCurrentIndex(0);
    type(w("edtVehOdom"), QStringLiteral("120000"));
    window->pages()->setCurrentWidget(w("tsSales"));
    type(w("edtCost"), QStringLiteral("15000"));
    EXPECT_EQ(field("MOXL1"), QStringLiteral("Ready to Send")) << tp().ddvRegT().errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->actTransmit()->isEnabled());
    // Leaving the price worked out the net price and the tax (7 %).
    EXPECT_EQ(field("RepPlate").remove(QLatin1Char(',')).toDouble(), 15000.0);
    EXPECT_EQ(field("Fee4").remove(QLatin1Char(',')).toDouble(), 1050.0);
    // Saving a ready record ticks its work-list item.
    window->Save();
    EXPECT_EQ(window->workList()->item(0)->checkState(), Qt::Checked);
}

// Each pair names the target column and the value expected there. That value is the one set on the
// matching source column. For example, OwnAddress1 "5 ELM ST" goes to Own1TimeAddress1. Switching
// back to false empties all ten targets.
TEST_F(ReguEntryTest, MailingAddressSameAsLegalCopiesAndClearsTheTenFields)
{
    open(QStringLiteral("M1"), QStringLiteral("MC"),
         {{"OwnAddress1", "5 ELM ST"}, {"OwnDwellAddress1", "APT 2"}, {"OwnZIP", "46201"}, {"OwnCity", "INDIANAPOLIS"},
          {"OwnState", "IN"}, {"SafetyInspCode", "49"}, {"OwnDwellZIP", "CENTER"}, {"Lien2Supp", "INDIANAPOLIS"},
          {"LeaseChg1", "U"}, {"Lien1Chg", "Y"}});
    window->MailingSameAsLegal(true);
    const std::pair<const char*, const char*> copies[] = {
        {"Own1TimeAddress1", "5 ELM ST"}, {"OwnLocAddress1", "APT 2"}, {"LeaseZIP", "46201"}, {"LeaseCity", "INDIANAPOLIS"},
        {"LeaseState", "IN"},            {"VehGrossCombWeight", "49"}, {"Own1TimeZIP", "CENTER"}, {"InsPolicy", "INDIANAPOLIS"},
        {"LeaseChg2", "U"},              {"OwnExempt", "Y"}};
    for (const auto& [column, expected] : copies)
        EXPECT_EQ(field(column), QLatin1String(expected)) << column;
    window->MailingSameAsLegal(false);
    for (const auto& [column, expected] : copies)
        EXPECT_EQ(field(column), QString()) << column;
}

TEST_F(ReguEntryTest, AnEltLienIdWithoutALienNameCannotBeTransmitted)
{
    // LienNames is 1 and a lien ID is present, but there is no lien name, so the check fails with
    // the lien search message.
    open(QStringLiteral("E1"), QStringLiteral("N"), {{"LienNames", "1"}, {"OwnSupp2", "ELT0001"}});
    EXPECT_FALSE(window->CheckLiensBeforeTransmit());
    EXPECT_TRUE(prompt.saw(QStringLiteral("Please perform Lien Search for Lien1")));
    // Without an ELT lien ID a ticked "ELT:" goes back to "N".
    open(QStringLiteral("E2"), QStringLiteral("N"), {{"LienNames", "1"}, {"Lease1Sex", "Y"}});
    EXPECT_TRUE(window->CheckLiensBeforeTransmit());
    EXPECT_EQ(field("Lease1Sex"), QStringLiteral("N"));
}

// Section9 holds '|'-separated name=value pairs, and each FeeLine value is "description;amount".
// The two lines plus a TOTAL row make 3 rows, with 15.00 + 21.35 = 36.35. The Renewal page's fee
// grid fills the same way.
TEST_F(ReguEntryTest, TheFeeGridShowsTheHostsFeesWithATotal)
{
    open(QStringLiteral("F1"), QStringLiteral("N"),
         {{"Section9", "RegCombinedName=SMITH JOHN|FeeLine01=Title fee;15.00|FeeLine02=Plate fee;21.35|FeeTotal=36.35"}});
    auto* grid = qobject_cast<QTableWidget*>(w("grdFees"));
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Title fee"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("TOTAL"));
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("36.35"));
    EXPECT_EQ(qobject_cast<QTableWidget*>(w("grdRenFees"))->rowCount(), 3);

    // A record with no Section9 empties the grid, and the fees preview then says there is nothing
    // to show.
    open(QStringLiteral("F2"), QStringLiteral("N"));
    EXPECT_EQ(grid->rowCount(), 0);
    window->FeesPreview();
    EXPECT_TRUE(prompt.saw(QStringLiteral("No data found in fees grid")));
}

TEST_F(ReguEntryTest, APickedLienholderIsCopiedByTheProjectMapAndNotRememberedAsTyped)
{
    open(QStringLiteral("P1"), QStringLiteral("N"), {{"LienNames", "1"}});
    // The picker is asked for the table name "Lien". Its second argument is ignored here.
    TfrmReguEntry::setRowPicker([](const QString& table, const QString&) -> std::optional<QVariantMap> {
        EXPECT_EQ(table, QStringLiteral("Lien"));
        return QVariantMap{{"Name", "FIRST BANK"}, {"Address1", "1 BANK PLAZA"}, {"Address2", ""}, {"City", "INDIANAPOLIS"},
                           {"State", "IN"},        {"Zip", "46204"},             {"LienCode", ""}};
    });
    window->pages()->setCurrentWidget(w("tsLien"));
    // Typing into the lienholder box marks Lien1 as typed in.
    type(w("edtLien1LastName"), QStringLiteral("FIRST"));
    EXPECT_TRUE(window->typedIn(TfrmReguEntry::Lien1));
    w("edtLien1LastName")->setFocus();
    // The box is emptied and Down is pressed. That runs the picker, and the returned row is copied
    // through the window's map: Name into Lien1LastName, Address1 into Lease1Id and Zip into
    // Lien1ZIP. It also clears the typed-in mark.
    QTest::keyClick(w("edtLien1LastName"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w("edtLien1LastName"), Qt::Key_Delete);
    QTest::keyClick(w("edtLien1LastName"), Qt::Key_Down);
    EXPECT_EQ(field("Lien1LastName"), QStringLiteral("FIRST BANK"));
    EXPECT_EQ(field("Lease1Id"), QStringLiteral("1 BANK PLAZA"));
    EXPECT_EQ(field("Lien1ZIP"), QStringLiteral("46204"));
    EXPECT_FALSE(window->typedIn(TfrmReguEntry::Lien1));
    // A map naming a column the row does not have stops with the field error.
    EXPECT_THROW(window->ApplyPickMap(QStringLiteral("LIEN TO LIEN1"), QVariantMap{{"Name", "X"}}), RazError);
}

TEST_F(ReguEntryTest, ATypedLienholderNotInTheTableIsAddedOnYes)
{
    open(QStringLiteral("Q1"), QStringLiteral("N"), {{"LienNames", "1"}});
    window->pages()->setCurrentWidget(w("tsLien"));
    // The scripted Yes answers the question the window asks when a typed lienholder is not in the
    // table.
    prompt.answer(QStringLiteral("ADD A LIENHOLDER"), Prompt::Yes);
    type(w("edtLien1LastName"), QStringLiteral("NEW CREDIT UNION"));
    w("edtInsPolicy")->setFocus(); // leaves the lien group
    // Lets the focus change run, so the window handles leaving the lien group before the table is
    // read.
    QApplication::processEvents();
    auto& db = TDatabase::instance();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Migration FROM %1.\"Lien\" WHERE Name = ?").arg(db.schema(QStringLiteral("dbData"))),
                        {QStringLiteral("NEW CREDIT UNION")})
                  .toString(),
              QStringLiteral("Y"));
}

TEST_F(ReguEntryTest, QuickQuoteListsTheFailingFields)
{
    // A record with only a type set fails the quick-quote checks. Calling QuickQuote anyway ends
    // with a message naming an invalid field.
    open(QStringLiteral("Q2"), QStringLiteral("N"));
    EXPECT_FALSE(window->QuickQuoteEnabled());
    window->QuickQuote();
    ASSERT_FALSE(prompt.texts().isEmpty());
    EXPECT_TRUE(prompt.texts().last().contains(QLatin1String(" is invalid")));
}

TEST_F(ReguEntryTest, CompletedCustomerTransactionsCannotBeBackedOut)
{
    // A completed type MC record disables Delete, and asking CanDeleteRecord shows the refusal. An
    // incomplete type N record may be deleted.
    open(QStringLiteral("MC1"), QStringLiteral("MC"), {{"TransactionStatus", "T"}, {"MOXL1", "Completed"}});
    EXPECT_FALSE(window->actDelete()->isEnabled());
    EXPECT_FALSE(window->CanDeleteRecord());
    EXPECT_TRUE(prompt.saw(QStringLiteral("BACKOUT is not available for this type of transactions")));
    open(QStringLiteral("N1"), QStringLiteral("N"), {{"TransactionStatus", "I"}});
    EXPECT_TRUE(window->CanDeleteRecord());
}

TEST_F(ReguEntryTest, ADealerOwnerOnATransferKeepsExemptCode9)
{
    open(QStringLiteral("X1"), QStringLiteral("T"), {{"Own1Type", "D"}, {"ExemptCode", "9"}});
    auto* exempt = qobject_cast<TCDVDBComboBox*>(w("cbExemptCode"));
    ASSERT_NE(exempt, nullptr);
    window->pages()->setCurrentWidget(w("tsSales"));
    // The change is tried only when the box is enabled. Either way, the column must still hold 9.
    if (exempt->isEnabled()) {
        const int other = int(exempt->codes().indexOf(QStringLiteral("1")));
        ASSERT_GE(other, 0);
        exempt->setFocus();
        exempt->setCurrentIndex(other);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted to act as the clerk's pick.
        Q_EMIT exempt->activated(other);
        EXPECT_TRUE(prompt.saw(QStringLiteral("You are not allowed to change Exempt Code for Owner type Dealer")));
    }
    EXPECT_EQ(field("ExemptCode"), QStringLiteral("9"));
}

TEST_F(ReguEntryTest, SpeedTitleSetsTheDeliveryMethodAndTellsOnce)
{
    open(QStringLiteral("S1"), QStringLiteral("N"));
    window->pages()->setCurrentWidget(w("tsSales"));
    auto* speed = qobject_cast<QCheckBox*>(w("chkVehAxle"));
    // The click lands near the box's left edge, at mid height. The first click sets VINOverride to
    // N, the second empties it, and the third ticks the box again. The message about the shorter
    // period must appear once across both ticks.
    QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(6, speed->height() / 2));
    EXPECT_EQ(field("VINOverride"), QStringLiteral("N"));
    QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(6, speed->height() / 2));
    EXPECT_EQ(field("VINOverride"), QString());
    QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(6, speed->height() / 2));
    EXPECT_EQ(prompt.texts().count(QStringLiteral("The title will be processed in a period of time that is substantially "
                                                   "shorter than the normal processing period.")),
              1);
}

TEST_F(ReguEntryTest, TheDocumentsPageLoadsItsControlAndSubmitWaitsForSavedImages)
{
    open(QStringLiteral("DOC1"), QStringLiteral("N"), {{QStringLiteral("TransactionStatus"), QStringLiteral("T")}});
    auto* frame = window->findChild<TframeDocImaging*>(QStringLiteral("frameDocImaging"));
    ASSERT_TRUE(frame);
    QAction* submit = window->findChild<QAction*>(QStringLiteral("actSubmitDocs"));
    ASSERT_TRUE(submit);
    // Before any image is saved, Submit is off and its tooltip says why.
    EXPECT_FALSE(submit->isEnabled());
    EXPECT_EQ(submit->toolTip(), QStringLiteral("Save the images on the Documents page first."));

    // Showing the page loads the record's documents (later, once the record has settled).
    window->pages()->setTabVisible(7, true);
    window->pages()->setCurrentIndex(7);
    // QTRY_COMPARE polls, because the page loads the record's documents after it is shown, not
    // during setCurrentIndex.
    QTRY_COMPARE(frame->loadedControl(), QStringLiteral("DOC1"));

    // A page from a file; this station has no host link set up, so Save says why it cannot.
    const QString file = s_root->file(QStringLiteral("page.png"));
    // A plain white 200×260 greyscale page is written to a file, and the chooser is made to return
    // that file without a dialog.
    QImage page(200, 260, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    ASSERT_TRUE(page.save(file, "PNG"));
    frame->setFileChooser([file](QWidget*) { return file; });
    frame->AddFile();
    auto* save = frame->findChild<QToolButton*>(QStringLiteral("btnSaveImages"));
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(save->toolTip().contains(QStringLiteral("cannot be reached"))) << save->toolTip().toStdString();
    EXPECT_FALSE(submit->isEnabled());
}

// A value the column cannot hold is said once, in one message; the box takes
// the focus back with the typed text, the record keeps what it had, and
// Escape gives the box the record's value again, after which it is left in
// silence. A mistyped date likewise, with no lienholder question on the way.
TEST_F(ReguEntryTest, AnUnconvertibleValueIsSaidOnceAndEscapeTakesItBack)
{
    // The cost starts at 100 and the notary date at yesterday, in MM/dd/yyyy form, so the record
    // has values that must survive the bad input.
    open(QStringLiteral("Q9"), QStringLiteral("N"),
         {{"Cost", "100"}, {"NotaryDate", Clock::today().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"))}});
    window->pages()->setCurrentWidget(w("tsSales"));
    struct Case {
        const char* box;
        const char* column;
        QString typed;
        QString said;
    };
    // The date box shows typed digits with slashes, so "13452026" is reported as '13/45/2026', and
    // month 13 is not a valid date.
    const QList<Case> cases = {
        {"edtCost", "Cost", QStringLiteral("ABC"), QStringLiteral("'ABC' is not a valid floating point value")},
        {"edtNotaryDate", "NotaryDate", QStringLiteral("13452026"), QStringLiteral("'13/45/2026' is not a valid date")},
    };
    for (const Case& c : cases) {
        const QString before = field(c.column);
        QWidget* box = w(c.box);
        QApplication::processEvents();
        box->setFocus();
        QApplication::processEvents();
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
        // Prompts are cleared before typing, so the check can require exactly one message.
        prompt.clear();
        QTest::keyClicks(box, c.typed);
        // Moving the focus to another box is what makes the box check its value.
        w("edtRepDecal")->setFocus(); // the clerk clicks into another box
        QApplication::processEvents();
        EXPECT_EQ(prompt.texts(), QStringList{c.said}) << c.box << ": " << prompt.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), box) << c.box << " does not have the focus back";
        EXPECT_EQ(field(c.column), before) << c.box;
        prompt.clear();
        // Escape puts the record's value back into the box. Leaving it then shows nothing and
        // leaves the column as it was.
        QTest::keyClick(box, Qt::Key_Escape);
        w("edtRepDecal")->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(prompt.texts().isEmpty()) << c.box << ": " << prompt.texts().join('\n').toStdString();
        EXPECT_EQ(field(c.column), before) << c.box;
    }
}

// Every page of fields sits in a scroll area, so the window fits a 1366x768
// screen beside the navigation pane and a small window scrolls rather than
// drawing its fields over one another; Tab never stops on the scroll area.
TEST_F(ReguEntryTest, EachPageScrollsAndTheWindowFitsASmallScreen)
{
    // Every page except Documents must have a scroll area that takes no focus, so at least 7 pages
    // are counted. The window's minimum size must fit within 1166 by 648, which is 1366 by 768
    // less 200 and 120.
    open(QStringLiteral("S1"), QStringLiteral("N"));
    int scrolled = 0;
    for (int i = 0; i < window->pages()->count(); ++i) {
        QWidget* page = window->pages()->widget(i);
        if (page->objectName() == QLatin1String("tsDocuments"))
            continue;
        auto* scroll = page->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr) << page->objectName().toStdString();
        EXPECT_EQ(scroll->focusPolicy(), Qt::NoFocus) << page->objectName().toStdString();
        ++scrolled;
    }
    EXPECT_GE(scrolled, 7);
    const QSize least = window->minimumSizeHint();
    EXPECT_LE(least.width(), 1366 - 200) << least.width();
    EXPECT_LE(least.height(), 768 - 120) << least.height();
}

// The owner's county is shown by its name, on the Owner and Renewal pages.
TEST_F(ReguEntryTest, TheOwnersCountyShowsItsName)
{
    // The county column holds 49, and both county boxes must show MARION for it.
    open(QStringLiteral("C4"), QStringLiteral("N"), {{"OwnCounty", "49"}});
    for (const char* name : {"cbOwnCounty", "cbRenOwnCounty"}) {
        auto* box = qobject_cast<TCDVDBComboBox*>(w(name));
        ASSERT_NE(box, nullptr) << name;
        ASSERT_GE(box->currentIndex(), 0) << name;
        EXPECT_EQ(box->descriptionAt(box->currentIndex()), QStringLiteral("MARION")) << name;
    }
}
