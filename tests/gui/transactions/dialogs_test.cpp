/*
 * Tests for the transaction dialogs, each either driven directly through its accessors or, when
 * the call under test blocks in a modal loop, answered from inside through onNextDialog. That
 * helper takes a callback that receives the next dialog shown, so a test can type, click and read
 * values while Execute, Ask or Confirm is still waiting. Most tests add rows with addRegt and
 * locate one in regt() before building a dialog over it, and the prompt recorder collects the
 * messages the dialogs raise. The maintenance-select tests first seed Lien rows and a saved grid
 * layout, and the customer-search window test needs no fixture.
 */
#include "transactions_fixture.h"

#include "app/mox_ini_file.h"
#include "app/raz_error.h"
#include "data/query.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/forms/grid_prefs.h"
#include "gui/transactions/address_verify_dialog.h"
#include "gui/transactions/backout_dialog.h"
#include "gui/transactions/control_number_dialog.h"
#include "gui/transactions/frm_user_consentform.h"
#include "gui/transactions/inv_confirm_dialog.h"
#include "gui/transactions/maint_select_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace raz::test {
namespace {

using DialogsTest = TransactionsGuiTest;

// Two rows hold OTHER1 and MINE1, and the cursor sits on MINE1. Typing the other row's number and
// pressing OK must raise ExistsMessage and leave the dialog up, and a later reject makes Execute
// return nothing, with the record's own Control untouched.
TEST_F(DialogsTest, ControlNumberCheckKeepsTheDialogOpenOnANumberAnotherRecordHolds)
{
    addRegt(QStringLiteral("OTHER1"), QStringLiteral("I"));
    addRegt(QStringLiteral("MINE1"), QStringLiteral("I"));
    ASSERT_TRUE(regt().locate(QStringLiteral("Control"), {QStringLiteral("MINE1")}));
    TChangeControlNumberDialog dialog(&regt());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Control Number"));
    EXPECT_FALSE(dialog.okButton()->isEnabled()); // nothing typed yet
    dialog.box()->setText(QStringLiteral("X"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    // Visibility is read inside the callback, after the OK click but before reject, because once
    // reject runs the dialog is hidden whatever OK did.
    bool stillOpen = false;
    onNextDialog([&](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>(QStringLiteral("edtControl"));
        box->setText(QStringLiteral("OTHER1"));
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        stillOpen = d->isVisible();
        d->reject();
    });
    // The argument is the record's current number, MINE1; a rejected dialog gives std::nullopt
    // rather than a string.
    EXPECT_EQ(dialog.Execute(QStringLiteral("MINE1")), std::nullopt);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(prompt.saw(TControlNumberDialog::ExistsMessage));
    EXPECT_EQ(recordfields::text(regt(), QStringLiteral("Control")), QStringLiteral("MINE1"));

    // The record's own number passes; a free number is written into the record at once.
    prompt.clear();
    // acceptNumber is called without the modal loop. The record's own number is not treated as a
    // clash, so MINE1 passes with no message.
    dialog.box()->setText(QStringLiteral("MINE1"));
    EXPECT_TRUE(dialog.acceptNumber());
    // A free number is upper-cased on the way in, so "new2" is stored as NEW2, and the table is
    // left in edit mode for the caller to post or cancel.
    dialog.box()->setText(QStringLiteral("new2"));
    EXPECT_TRUE(dialog.acceptNumber());
    EXPECT_EQ(regt().fieldByName(QStringLiteral("Control"))->asString(), QStringLiteral("NEW2"));
    EXPECT_TRUE(regt().inEditMode());
    EXPECT_TRUE(prompt.said().isEmpty());
}

// The recover dialog is built over no table, so there is no other record for a number to clash
// with.
TEST_F(DialogsTest, ControlNumberBoxTakesEightCapitals)
{
    TRecoverControlNumberDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Recover Control Number"));
    // Real keystrokes go through the box's own input rules: twelve characters are typed, only the
    // first eight are kept, and letters come out upper-case, so "abc123456789" reads back as
    // "ABC12345".
    QTest::keyClicks(dialog.box(), QStringLiteral("abc123456789"));
    EXPECT_EQ(dialog.box()->text(), QStringLiteral("ABC12345"));
    EXPECT_TRUE(dialog.acceptNumber()); // nothing to check against
}

// With UseInqAutoControl on and CompM2 at Q100, the dialog offers Q100 and moves the stored
// counter to Q101 while it is still open. Rejecting puts the counter back to Q100, while OK
// returns Q100 and leaves Q101 in place.
TEST_F(DialogsTest, OfferedCounterAdvancesAtOnceAndGoesBackOnCancel)
{
    setCompanyValue("UseInqAutoControl", 1);
    setCompanyValue("CompM2", QStringLiteral("Q100"));
    p().tblInquiry().append();
    {
        // The first dialog lives in its own block, so it is destroyed before the second one is
        // built over the same appended row.
        TInqControlNumberDialog dialog(&p().tblInquiry());
        QString shown, counterMeanwhile;
        onNextDialog([&](QDialog* d) {
            shown = d->findChild<QLineEdit*>(QStringLiteral("edtControl"))->text();
            // The counter is read from inside the callback because the test is about its value
            // while the dialog is still open.
            counterMeanwhile = company().CompM2();
            d->reject();
        });
        // The string passed in plays no part in what is shown; the offered value comes from the
        // counter.
        EXPECT_FALSE(dialog.Execute(QStringLiteral("IGNORED")));
        EXPECT_EQ(shown, QStringLiteral("Q100"));
        EXPECT_EQ(counterMeanwhile, QStringLiteral("Q101"));
        EXPECT_EQ(company().CompM2(), QStringLiteral("Q100"));
    }
    // Taken with OK, the counter stays advanced.
    TInqControlNumberDialog dialog(&p().tblInquiry());
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    EXPECT_EQ(dialog.Execute(QString()), std::optional<QString>(QStringLiteral("Q100")));
    EXPECT_EQ(company().CompM2(), QStringLiteral("Q101"));
    // The appended inquiry row is cancelled, but the counter has already been checked at Q101.
    p().tblInquiry().cancel();
}

// The two boxes start unticked and OK stays disabled until one is ticked. Ticking one unticks the
// other, and unticking the ticked one ticks the other, so after the first choice exactly one stays
// ticked.
TEST_F(DialogsTest, ConsentBoxesExcludeEachOtherAndOkNeedsOne)
{
    TfrmUserConsentform dialog;
    EXPECT_FALSE(dialog.authorize()->isChecked());
    EXPECT_FALSE(dialog.refuse()->isChecked());
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.authorize()->click();
    EXPECT_TRUE(dialog.authorize()->isChecked());
    EXPECT_FALSE(dialog.refuse()->isChecked());
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.refuse()->click();
    EXPECT_FALSE(dialog.authorize()->isChecked());
    EXPECT_TRUE(dialog.refuse()->isChecked());
    dialog.refuse()->click(); // unticking one ticks the other
    EXPECT_TRUE(dialog.authorize()->isChecked());
    EXPECT_TRUE(dialog.authorized());
}

// With PrevVehGrossWeight at SGR, Confirm puts the consent form up. Choosing chkNotAuthorize and
// OK returns true and writes N to Lien2Chg, and a rejected form returns false.
TEST_F(DialogsTest, ConsentIsStoredForSponsoredPlatesAndClearedForOthers)
{
    addRegt(QStringLiteral("SGR1"), QStringLiteral("R"), QStringLiteral("DOE"), {{QStringLiteral("PrevVehGrossWeight"), QStringLiteral("SGR")}});
    onNextDialog([](QDialog* d) {
        d->findChild<QCheckBox*>(QStringLiteral("chkNotAuthorize"))->click();
        d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    EXPECT_TRUE(TfrmUserConsentform::Confirm(regt()));
    EXPECT_EQ(recordfields::text(regt(), QStringLiteral("Lien2Chg")), QStringLiteral("N"));

    onNextDialog([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(TfrmUserConsentform::Confirm(regt()));

    // A plain plate asks nothing and forgets an old answer.
    recordfields::set(regt(), QStringLiteral("PrevVehGrossWeight"), QStringLiteral("PAS"));
    regt().post();
    // With PrevVehGrossWeight at PAS no dialog is queued, yet Confirm returns true and Lien2Chg
    // comes back empty.
    EXPECT_TRUE(TfrmUserConsentform::Confirm(regt()));
    EXPECT_EQ(recordfields::text(regt(), QStringLiteral("Lien2Chg")), QString());
}

// With the warehouse choice allowed, Continue needs three things: a disposition, a reason from the
// seven-entry list, and text that is not only spaces. The reason index maps to a code, so index 2
// reads back as C.
TEST_F(DialogsTest, BackoutContinueNeedsDispositionReasonAndText)
{
    TBackoutDialog dialog(true);
    EXPECT_EQ(dialog.reason()->count(), 7);
    EXPECT_FALSE(dialog.continueButton()->isEnabled());
    dialog.warehouse()->setChecked(true);
    dialog.reason()->setCurrentIndex(2);
    EXPECT_FALSE(dialog.continueButton()->isEnabled());
    // Whitespace alone does not count as text, so Continue stays disabled with "  ".
    dialog.text()->setPlainText(QStringLiteral("  "));
    EXPECT_FALSE(dialog.continueButton()->isEnabled());
    dialog.text()->setPlainText(QStringLiteral("Address was wrong"));
    EXPECT_TRUE(dialog.continueButton()->isEnabled());
    // Checking warehouse gives disposition 0. Index 2 of the reason list yields code C, and the
    // typed text is returned as typed.
    const auto c = dialog.choice();
    EXPECT_EQ(c.disposition, 0);
    EXPECT_EQ(c.reason, QStringLiteral("C"));
    EXPECT_EQ(c.text, QStringLiteral("Address was wrong"));

    // Without the warehouse choice the plate goes back to inventory and the group is hidden.
    TBackoutDialog plain(false);
    // Built with false, the dialog ticks inventory (disposition 1) and hides the group, so only a
    // reason and text are needed, and index 6 yields G.
    EXPECT_TRUE(plain.inventory()->isChecked());
    EXPECT_TRUE(plain.dispositionGroup()->isHidden());
    plain.reason()->setCurrentIndex(6);
    plain.text()->setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(plain.continueButton()->isEnabled());
    EXPECT_EQ(plain.choice().disposition, 1);
    EXPECT_EQ(plain.choice().reason, QStringLiteral("G"));

    onNextDialog([](QDialog* d) { d->reject(); });
    // A rejected Ask reports disposition 2, a value distinct from both the warehouse and the
    // inventory choice.
    EXPECT_EQ(plain.Ask().disposition, 2);
}

// For this info the dialog shows NEW ISSUE and ABC123, lists the two messages and offers three
// disposition buttons, with A chosen at the start. Button 1 with Continue returns SM, Cancel
// returns an empty string, and each plate kind in the loop below disables the disposition group.
TEST_F(DialogsTest, InventoryConfirmationShowsThePlateAndOffersThreeDispositions)
{
    TransmissionDialogs::InventoryConfirmation info{QStringLiteral("C1"), QStringLiteral("ABC123"), QStringLiteral("T77"),
                                                    QStringLiteral("12/31/2027"), QStringLiteral("N"),
                                                    {QStringLiteral("PLATE RESERVED"), QStringLiteral("FEES 21.35")}};
    TInvConfirmDialog dialog(info);
    EXPECT_EQ(dialog.box(QStringLiteral("edtRegType"))->text(), QStringLiteral("NEW ISSUE"));
    EXPECT_EQ(dialog.box(QStringLiteral("edtPlate"))->text(), QStringLiteral("ABC123"));
    EXPECT_EQ(dialog.messages()->count(), 2);
    EXPECT_EQ(dialog.dispositions()->buttons().size(), 3);
    EXPECT_TRUE(dialog.dispositionGroup()->isEnabled());
    EXPECT_EQ(dialog.chosenCode(), QStringLiteral("A"));
    dialog.dispositions()->button(1)->setChecked(true);
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnContinue"))->click(); });
    EXPECT_EQ(dialog.Ask(), QStringLiteral("SM"));
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    EXPECT_EQ(dialog.Ask(), QString());

    for (const char* kind : {"T", "W", "L", "LS", "LP", "LO"}) {
        info.plateKind = QString::fromLatin1(kind);
        // A fresh dialog is built per kind, so each check starts from the dialog's initial state.
        EXPECT_FALSE(TInvConfirmDialog(info).dispositionGroup()->isEnabled()) << kind;
    }
}

TEST_F(DialogsTest, OneTimeAddressMovesIntoTheMailingColumns)
{
    struct Case {
        const char* state;
        const char* expectedUsrCity;
    };
    // The two cases differ only in state: with IN the one-time city lands in UsrCity, and with OH
    // UsrCity is left empty.
    for (const Case& c : {Case{"IN", "INDIANAPOLIS"}, Case{"OH", ""}}) {
        const QString control = QStringLiteral("ADR") + QLatin1String(c.state);
        addRegt(control, QStringLiteral("I"), QStringLiteral("DOE"),
                {{QStringLiteral("Own1FirstName"), QStringLiteral("JANE")},
                 {QStringLiteral("Own1TimeAddress1"), QStringLiteral("12 ELM ST")},
                 {QStringLiteral("OwnLocAddress1"), QStringLiteral("APT 4")},
                 {QStringLiteral("Own1TimeZip"), QStringLiteral("46204")},
                 {QStringLiteral("Own1TimeCity"), QStringLiteral("INDIANAPOLIS")},
                 {QStringLiteral("Own1TimeState"), QString::fromLatin1(c.state)}});
        ASSERT_TRUE(regt().locate(QStringLiteral("Control"), {control}));
        TAddressVerifyDialog dialog(regt(), &module->scheme(), &module->comboList(), {QStringLiteral("INDIANAPOLIS")});
        EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("JANE DOE"));
        // The streamed error list says why Save is disabled if it is.
        EXPECT_TRUE(dialog.saveButton()->isEnabled()) << dialog.engine().errors().join('|').toStdString();
        dialog.nameBox()->setText(QStringLiteral("  JANE Q DOE "));
        dialog.Save();
        // Save writes into the record without posting it; the test posts so the values can be read
        // back as stored.
        regt().post();
        auto t = [&](const char* f) { return recordfields::text(regt(), QString::fromLatin1(f)); };
        EXPECT_EQ(t("UsrAddress1"), QStringLiteral("JANE Q DOE"));
        EXPECT_EQ(t("UsrAddress2"), QStringLiteral("12 ELM ST APT 4"));
        EXPECT_EQ(t("UsrCity"), QLatin1String(c.expectedUsrCity));
        for (const char* f : {"Own1TimeAddress1", "OwnLocAddress1", "Own1TimeZip", "Own1TimeCity", "Own1TimeState", "OwnExempt"})
            EXPECT_EQ(t(f), QString()) << f;
    }
}

// A record with no one-time address at all leaves Save disabled from the start. The dialog is
// rejected and the record cancelled so nothing is written.
TEST_F(DialogsTest, OneTimeAddressSaveWaitsForAValidAddress)
{
    addRegt(QStringLiteral("ADR0"), QStringLiteral("I"), QStringLiteral("DOE"));
    ASSERT_TRUE(regt().locate(QStringLiteral("Control"), {QStringLiteral("ADR0")}));
    TAddressVerifyDialog dialog(regt(), &module->scheme(), &module->comboList(), {});
    EXPECT_FALSE(dialog.saveButton()->isEnabled()); // the address is required
    dialog.reject();
    regt().cancel();
}

// SetUp inserts four Lien rows into the dbData schema with IDs 1 to 4, two of them favourites. One
// name contains a double quote, to test how the prefix filter handles it. It then stores a
// LienMaintSelect grid layout whose Name width, x, is not a number.
class MaintSelectTest : public TransactionsGuiTest {
protected:
    void SetUp() override
    {
        TransactionsGuiTest::SetUp();
        auto& db = TDatabase::instance();
        const QString data = db.schema(QStringLiteral("dbData"));
        int id = 0;
        for (const auto& [name, favourite] : {std::pair{"FIRST BANK", "N"}, std::pair{"FIFTH THIRD", "Y"},
                                              std::pair{"ZED CREDIT", "Y"}, std::pair{"FI\"NANCE", "N"}})
            db.exec(QStringLiteral("INSERT INTO %1.\"Lien\" (\"ID\", \"Name\", \"Favorite\") VALUES (?, ?, ?)").arg(data),
                    {++id, QString::fromLatin1(name), QString::fromLatin1(favourite)});
        auto ini = app().namedIni(QStringLiteral("userprefs.ini"));
        TGridPrefs::write(*ini, QStringLiteral("LienMaintSelect"), {QStringLiteral("Name=x;A;Lender;"), QStringLiteral("Favorite=5;;Fav;")});
    }
    // Collects column 0 of each grid row from top to bottom, so list order mirrors the grid's
    // sort.
    QStringList names(TMaintSelectDialog& d)
    {
        QStringList out;
        for (int r = 0; r < d.grid()->rowCount(); ++r)
            out << d.grid()->item(r, 0)->text();
        return out;
    }
};

// Kind 2 is the Lien list. Favourites come first and each group is sorted by name, so FIFTH THIRD
// and ZED CREDIT lead, then FI"NANCE before FIRST BANK, because the quote character sorts below R.
TEST_F(MaintSelectTest, FavouritesComeFirstColouredAndThePrefixFilterIsBound)
{
    TMaintSelectDialog dialog(2);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select a Lien"));
    // The stored width x cannot be read as a number, and the column comes up 10 wide.
    EXPECT_EQ(dialog.grid()->columnWidth(0), 10);
    EXPECT_EQ(names(dialog), (QStringList{QStringLiteral("FIFTH THIRD"), QStringLiteral("ZED CREDIT"), QStringLiteral("FI\"NANCE"),
                                          QStringLiteral("FIRST BANK")}));
    EXPECT_EQ(dialog.grid()->item(0, 0)->background().color(), TMaintSelectDialog::favouriteColour());
    EXPECT_NE(dialog.grid()->item(3, 0)->background().color(), TMaintSelectDialog::favouriteColour());

    // The typed quote must reach the query as a value, not as query text, so FI" matches only
    // FI"NANCE.
    dialog.filterBox()->setText(QStringLiteral("FI\""));
    EXPECT_EQ(names(dialog), QStringList{QStringLiteral("FI\"NANCE")});
    dialog.filterBox()->setText(QStringLiteral("FI"));
    // The prefix FI keeps three rows and drops ZED CREDIT.
    EXPECT_EQ(names(dialog).size(), 3);

    // The same title again reverses the order (favourites still first).
    dialog.sortByColumn(0);
    // In descending order the favourite FIFTH THIRD still leads the three rows left by the FI
    // filter, followed by FIRST BANK and then FI"NANCE.
    EXPECT_EQ(names(dialog), (QStringList{QStringLiteral("FIFTH THIRD"), QStringLiteral("FIRST BANK"), QStringLiteral("FI\"NANCE")}));

    // In the reversed, filtered grid row 1 is FIRST BANK, and that is what value("Name") returns
    // after OK.
    dialog.grid()->selectRow(1);
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.value(QStringLiteral("Name")).toString(), QStringLiteral("FIRST BANK"));
    // Closing writes each column back as width;;field;;F.
    const QStringList lines = app().namedIni(QStringLiteral("userprefs.ini"))->readSection(QStringLiteral("LienMaintSelect"));
    // Both the unreadable Name entry and the Favorite entry come back as width 10 with the real
    // field name, and the seeded titles are not kept.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Name=10;;Name;;F"), QStringLiteral("Favorite=10;;Favorite;;F")}));
}

// Kinds 1, 3 and 5 each get a title and an open query, and kind 4 makes the constructor throw
// RazError.
TEST_F(MaintSelectTest, EachKindReadsItsOwnTable)
{
    for (int kind : {1, 3, 5}) {
        TMaintSelectDialog dialog(kind);
        EXPECT_FALSE(dialog.windowTitle().isEmpty());
        EXPECT_TRUE(dialog.query().active()) << kind;
    }
    EXPECT_THROW(TMaintSelectDialog{4}, RazError);
}

} // namespace
} // namespace raz::test

#include "gui/transactions/customer_search_dialog.h"

#include <QLabel>

namespace raz::test {
namespace {

// One window is reloaded with each search kind in turn. Each load must set the title, the visible
// columns and boxes, the license column header and the type label to fit that kind, and column 4
// stays hidden every time.
TEST(CustomerSearchWindow, EachSearchShowsTheColumnsAndBoxesThatFitIt)
{
    using Search = CustomerChooser::Search;
    struct Case {
        Search search;
        const char* title;
        bool uid, name, license, fid, zip;
        const char* licenseTitle;
        const char* typeLabel;
    };
    const Case cases[] = {
        {Search::Customers, "Name Search", true, true, true, true, true, "License", "OwnerType:"},
        {Search::Addresses, "Experian Search", false, false, false, false, true, "License", "OwnerType:"},
        {Search::Liens, "Lien Search", false, true, true, false, false, "ELT Lien ID  ", "Lender Type:"},
    };
    TCustomerSearchDialog window;
    // Each row starts with its id, so selecting row 1 gives 9.
    const QList<CustomerChooser::Row> rows = {{7, QStringLiteral("1"), QStringLiteral("A")}, {9, QStringLiteral("2"), QStringLiteral("B")}};
    for (const Case& c : cases) {
        // The same criteria, two rows and one message are given for every kind, so only the search
        // kind changes what is shown.
        window.load(c.search, {QStringLiteral("351234567"), QStringLiteral("46204"), QStringLiteral("C")}, rows, {QStringLiteral("MORE")});
        EXPECT_EQ(window.windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(!window.grid()->isColumnHidden(0), c.uid) << c.title;
        EXPECT_EQ(!window.grid()->isColumnHidden(1), c.name) << c.title;
        EXPECT_EQ(!window.grid()->isColumnHidden(2), c.license) << c.title;
        EXPECT_TRUE(window.grid()->isColumnHidden(4)) << "Address Line 2";
        EXPECT_EQ(window.grid()->horizontalHeaderItem(2)->text(), QLatin1String(c.licenseTitle));
        EXPECT_EQ(window.label(QStringLiteral("lblType"))->text(), QLatin1String(c.typeLabel));
        EXPECT_EQ(!window.box(QStringLiteral("edtFid"))->isHidden(), c.fid) << c.title;
        EXPECT_EQ(!window.box(QStringLiteral("edtZip"))->isHidden(), c.zip) << c.title;
        EXPECT_TRUE(window.selectButton()->isEnabled());
        EXPECT_EQ(window.messageList()->count(), 1);
    }
    window.grid()->selectRow(1);
    EXPECT_EQ(window.selectedId(), 9);
    // Loaded with no rows, the window disables its select button.
    window.load(Search::Customers, {}, {}, {});
    EXPECT_FALSE(window.selectButton()->isEnabled());
}

} // namespace
} // namespace raz::test

namespace raz::test {
namespace {

// Typing a ZIP and then moving focus out of the box fills the one-time city and state and the
// UsrCounty code, after which Save is enabled.
TEST_F(DialogsTest, OneTimeAddressZipFillsCityStateAndCountyCode)
{
    addRegt(QStringLiteral("ZIP1"), QStringLiteral("I"), QStringLiteral("DOE"),
            {{QStringLiteral("Own1TimeAddress1"), QStringLiteral("12 ELM ST")}});
    ASSERT_TRUE(regt().locate(QStringLiteral("Control"), {QStringLiteral("ZIP1")}));
    TAddressVerifyDialog dialog(regt(), &module->scheme(), &module->comboList(), {});
    // The dialog is shown and exposed first, because focus only moves between widgets of a visible
    // window, and leaving the ZIP box is what starts the fill.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* zip = dialog.findChild<TCDVDBEdit*>(QStringLiteral("edtOwn1TimeZip"));
    ASSERT_NE(zip, nullptr);
    zip->setFocus();
    QTest::keyClicks(zip, QStringLiteral("46204"));
    // Moving focus to the name box is the step that leaves the ZIP box.
    dialog.nameBox()->setFocus();
    auto t = [&](const char* f) { return recordfields::text(regt(), QString::fromLatin1(f)); };
    EXPECT_EQ(t("Own1TimeCity"), QStringLiteral("INDIANAPOLIS"));
    EXPECT_EQ(t("Own1TimeState"), QStringLiteral("IN"));
    EXPECT_EQ(t("UsrCounty"), QStringLiteral("49"));
    EXPECT_TRUE(dialog.saveButton()->isEnabled()) << dialog.engine().errors().join('|').toStdString();
    dialog.reject();
    regt().cancel();
}

} // namespace
} // namespace raz::test

#include "gui/transactions/add_company_dialog.h"

namespace raz::test {
namespace {

// The add-company dialog runs over OfflineAddCompany's addCo table and flow. Leaving the legal ZIP
// fills LegalCity and stores the county as the name MARION rather than a code. The same-address
// button then copies ZIP, county and city into the Mail columns.
TEST_F(DialogsTest, AddCompanyZipKeepsTheCountyNameAndSameAddressCopiesIt)
{
    addRegt(QStringLiteral("AC1"), QStringLiteral("I"), QStringLiteral("LAKESIDE HAULING LLC"));
    ASSERT_TRUE(regt().locate(QStringLiteral("Control"), {QStringLiteral("AC1")}));
    OfflineAddCompany add(regt(), s_root->file(QStringLiteral("LOGS/HostLink.log")));
    TTable& addCo = add.addCo;
    TAddCompanyDialog dialog(addCo, add.flow, &module->scheme(), &module->comboList());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* zip = dialog.findChild<TCDVDBEdit*>(QStringLiteral("edtLegalZip"));
    zip->setFocus();
    QTest::keyClicks(zip, QStringLiteral("46204"));
    // Focus moves to the township box to leave the ZIP box; the dialog is shown for the same
    // reason as in the ZIP test above.
    dialog.findChild<TCDVDBEdit*>(QStringLiteral("edtLegalTownship"))->setFocus();
    auto t = [&](const char* f) { return recordfields::text(addCo, QString::fromLatin1(f)); };
    EXPECT_EQ(t("LegalCity"), QStringLiteral("INDIANAPOLIS"));
    EXPECT_EQ(t("LegalCounty"), QStringLiteral("MARION"));
    dialog.sameAddress()->click();
    EXPECT_EQ(t("MailZip"), QStringLiteral("46204"));
    EXPECT_EQ(t("MailCounty"), QStringLiteral("MARION"));
    EXPECT_EQ(t("MailCity"), QStringLiteral("INDIANAPOLIS"));
    dialog.reject();
    addCo.cancel();
}

} // namespace
} // namespace raz::test
