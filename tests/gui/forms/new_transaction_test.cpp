/*
 * Drives the new-transaction dialog against the process fixture's registration table, checking how
 * it proposes, validates and commits control numbers and inquiry references. Each test starts with
 * automatic numbering on, counters A100 and Q500, and a freshly appended registration record. The
 * dialog is built from a Module that points at the fixture's tables and wraps its record-creation
 * calls. Tests either call prepare and accept_ directly or show the dialog and drive it with keys
 * and clicks, then read the outcome through record fields, company counters and the prompt log.
 * The static PrepareNewRegistration path runs modally, so a zero-delay timer presses a button once
 * its event loop is running.
 */
#include "core/transactions/process_fixture.h"

#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/forms/frm_new_transaction.h"
#include "transactions/host_requests.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace raz;
using namespace raz::test;

namespace {

// Each test gets a registration record in append mode, so the dialog fills a new record rather
// than an existing one.
class NewTransactionTest : public ProcessFixture {
protected:
    void SetUp() override
    {
        // Base setup runs first so the database and company row exist before the counters are
        // written.
        ProcessFixture::SetUp();
        // Registrations number from A100 and inquiries from Q500; the tests compare against these
        // starting values.
        numberAutomatically(QStringLiteral("A100"), QStringLiteral("Q500"));
        regt().append();
    }
    void TearDown() override
    {
        // Clears the inquiry-send hook that the preload test installs, since that hook captures a
        // list local to the test.
        THostRequests::setInquirySend({});
        // Discards the appended record if no test posted or left it, so nothing is left pending
        // for the base teardown.
        if (regt().inEditMode())
            regt().cancel();
        ProcessFixture::TearDown();
    }

    // Switches both auto-numbering flags on for the dealer's company row and sets the next
    // registration (CompM1) and inquiry (CompM2) numbers, then reloads the company record so
    // company() reports the new counters.
    static void numberAutomatically(const QString& regtCounter, const QString& inqCounter)
    {
        auto& db = TDatabase::instance();
        db.exec(QStringLiteral("UPDATE %1.\"Company\" SET \"UseAutoControl\" = 1, \"UseInqAutoControl\" = 1, \"CompM1\" = ?, \"CompM2\" = ? WHERE \"Id\" = ?")
                    .arg(db.schema(QStringLiteral("dbData"))),
                {regtCounter, inqCounter, kDealer});
        company().Load(kDealer);
    }
    // Inserts a bare registration row with only Id, control number and status, enough for the
    // dialog's existence checks to find it.
    static void storeRegt(int id, const QString& control, const QString& status)
    {
        auto& db = TDatabase::instance();
        db.exec(QStringLiteral("INSERT INTO %1.\"Regt\" (\"Id\", \"Control\", \"TransactionStatus\") VALUES (?, ?, ?)")
                    .arg(db.schema(QStringLiteral("dbCompany"))),
                {id, control, status});
    }

    // Builds the dialog's dependencies from the fixture: both tables, the module's scheme and
    // combo lists, and callbacks that create records through p(); the lambdas capture this, so the
    // Module is only usable while the fixture lives.
    TFrmNewTransaction::Module moduleOf()
    {
        TFrmNewTransaction::Module m;
        m.regt = &regt();
        m.inquiry = &p().tblInquiry();
        m.scheme = &module->scheme();
        m.comboList = &module->comboList();
        m.newRegtRecord = [this](const QString& control) { p().NewRegtRecord(control); };
        m.newInqRecord = [this](const QString& reference, const QString& requestor) { p().NewInqRecord(reference, requestor); };
        return m;
    }

    // Finds a named child widget of type T; a miss fails the test with the widget's name but still
    // returns null to the caller.
    template <class T>
    static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

// A100 and A101 exist (one finished, one incomplete), so the proposal skips to A102 and the
// company counter moves there at once; accepting takes A102 as a new record and advances the
// counter to A103.
TEST_F(NewTransactionTest, OffersTheCounterPastNumbersInUseAndAdvancesItOnOk)
{
    storeRegt(901, QStringLiteral("A100"), QStringLiteral("T"));
    storeRegt(902, QStringLiteral("A101"), QStringLiteral("I"));
    TFrmNewTransaction dialog(moduleOf());
    dialog.prepare();
    EXPECT_EQ(value("Control"), "A102");
    EXPECT_EQ(company().CompM1(), QStringLiteral("A102"));
    EXPECT_EQ(value("VehCond"), "N");
    auto* types = child<TCDVDBComboBox>(&dialog, "cbTransType");
    EXPECT_EQ(types->currentCode(), QStringLiteral("N")); // LastRegtType 0: the first kind
    EXPECT_EQ(value("MOXL5"), "NEW ISSUE");

    ASSERT_TRUE(dialog.accept_());
    EXPECT_EQ(dialog.CurrentControl(), QStringLiteral("A102"));
    EXPECT_FALSE(dialog.openedExisting());
    EXPECT_EQ(company().CompM1(), QStringLiteral("A103"));
    EXPECT_EQ(value("StateCode"), "IN01"); // the new record's defaults
    EXPECT_EQ(value("TransType"), "REGT");
}

// The message names DONE1 although done1 was typed, so the entry is upper-cased before the lookup;
// moving focus to Cancel runs the exit check, which prompts once, clears the field and leaves OK
// disabled.
TEST_F(NewTransactionTest, LeavingControlNumberThatExistsIsRefusedWhateverItsStatus)
{
    storeRegt(901, QStringLiteral("DONE1"), QStringLiteral("T"));
    TFrmNewTransaction dialog(moduleOf());
    dialog.show();
    // Focus changes only deliver focus events inside the active window, so the dialog is made
    // active before typing.
    QApplication::setActiveWindow(&dialog);
    auto* control = child<TCDVDBEdit>(&dialog, "edtControl");
    control->setFocus();
    control->selectAll();
    QTest::keyClicks(control, QStringLiteral("done1"));
    child<QPushButton>(&dialog, "btnCancel")->setFocus();
    // Lets the queued focus-out handling run before the prompt log is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.texts(), QStringList{TFrmNewTransaction::existsMessage(QStringLiteral("DONE1"))});
    EXPECT_EQ(TFrmNewTransaction::existsMessage(QStringLiteral("DONE1")),
              QStringLiteral("Control : DONE1 already exists for company ACME MOTORS."));
    EXPECT_EQ(value("Control"), "");
    EXPECT_FALSE(child<QPushButton>(&dialog, "btnOK")->isEnabled()); // Control is required
}

// prepare proposes A100 as free; the row inserted afterwards with status R makes accept_ find it,
// and since that status counts as editable the dialog opens record 950 instead of creating a
// second A100, leaving the table out of edit mode.
TEST_F(NewTransactionTest, ANumberThatAppearedMeanwhileIsOpenedWhenStillEditable)
{
    TFrmNewTransaction dialog(moduleOf());
    dialog.prepare();
    ASSERT_EQ(value("Control"), "A100");
    // The race: the number comes into existence after the check.
    storeRegt(950, QStringLiteral("A100"), QStringLiteral("R"));
    ASSERT_TRUE(dialog.accept_());
    EXPECT_TRUE(dialog.openedExisting());
    EXPECT_EQ(value("Id"), "950");
    EXPECT_FALSE(regt().inEditMode());
}

// Ticking Preload sets VehCond to Y and takes the next inquiry number Q500 into MOX2; accepting
// appends an inquiry row with that reference, sends it once through the hook, advances CompM2 to
// Q501 and stores the Print choice as 2 in PreloadPrint.
TEST_F(NewTransactionTest, PreloadAppendsTheInquiryAndSendsItAtOnce)
{
    QStringList sent;
    // Replaces the host send with a recorder so the test sees which references would go out.
    THostRequests::setInquirySend([&](const QString& reference) { sent << reference; });
    TFrmNewTransaction dialog(moduleOf());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* preload = child<TCDVDBCheckBox>(&dialog, "chkPreload");
    ASSERT_TRUE(preload->isEnabled());
    // A real mouse click inside the box, rather than setChecked, so the control's own click
    // handling runs.
    QTest::mouseClick(preload, Qt::LeftButton, {}, QPoint(preload->width() - 8, preload->height() / 2));
    EXPECT_EQ(value("VehCond"), "Y");
    EXPECT_EQ(value("MOX2"), "Q500");
    auto* plate = child<TCDVDBEdit>(&dialog, "edtPlate");
    ASSERT_TRUE(plate->isEnabled());
    plate->setFocus();
    // The lower-case entry is stored as ABC123 in LicenseReq, as checked below.
    QTest::keyClicks(plate, QStringLiteral("abc123"));
    // "Print" is the inquiry result chosen, and the next dialog offers it again.
    auto* print = child<QRadioButton>(&dialog, "rbPrint");
    ASSERT_TRUE(print->isEnabled());
    print->click();
    // Moves focus off the plate and lets pending events run, so OK's enabled state reflects the
    // edits.
    child<TCDVDBEdit>(&dialog, "edtControl")->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(child<QPushButton>(&dialog, "btnOK")->isEnabled()) << errors();

    ASSERT_TRUE(dialog.accept_());
    EXPECT_EQ(app().PreloadPrint(), 2);
    EXPECT_EQ(sent, QStringList{QStringLiteral("Q500")});
    EXPECT_EQ(company().CompM2(), QStringLiteral("Q501"));
    TCDVTable& inq = p().tblInquiry();
    ASSERT_TRUE(inq.locate(QStringLiteral("Reference"), {QStringLiteral("Q500")}));
    EXPECT_EQ(inq.fieldByName(QStringLiteral("Requestor"))->asString(), QStringLiteral("A100"));
    EXPECT_EQ(inq.fieldByName(QStringLiteral("TransferOption"))->asString(), QStringLiteral("V"));
    EXPECT_EQ(inq.fieldByName(QStringLiteral("LicenseReq"))->asString(), QStringLiteral("ABC123"));
    EXPECT_EQ(inq.fieldByName(QStringLiteral("PlateReq"))->asString(), QStringLiteral("E"));
    EXPECT_EQ(inq.fieldByName(QStringLiteral("ReasonCode"))->asString(), QStringLiteral("N"));
    EXPECT_EQ(inq.fieldByName(QStringLiteral("TranType"))->asString(), QStringLiteral("TINQ"));
    {
        TFrmNewTransaction next(moduleOf());
        next.show();
        EXPECT_TRUE(child<QRadioButton>(&next, "rbPrint")->isChecked());
    }
}

// A Defaults row named FLEET serves as template; the dialog opened by PrepareNewRegistration
// preselects it from LastTemplate, and on OK its field values reach the new record while its Id
// and Control do not: the record gets A100 and a different Id.
TEST_F(NewTransactionTest, NewRegistrationCopiesTheChosenTemplate)
{
    auto& db = TDatabase::instance();
    db.exec(QStringLiteral("INSERT INTO %1.\"Defaults\" (\"Id\", \"MOXL3\", \"Control\", \"VehMake\", \"InsCo\") VALUES (77, 'FLEET', 'TPL', 'FORD', 'STATE FARM')")
                .arg(db.schema(QStringLiteral("dbCompany"))));
    app().setLastTemplate(QStringLiteral("FLEET"));
    // PrepareNewRegistration blocks in a modal dialog, so the zero-delay timer fires inside that
    // dialog's event loop to check it and press OK.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TFrmNewTransaction*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->templateName(), QStringLiteral("FLEET"));
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    ASSERT_TRUE(TFrmNewTransaction::PrepareNewRegistration(moduleOf(), nullptr));
    EXPECT_EQ(value("Control"), "A100");
    EXPECT_EQ(value("VehMake"), "FORD");
    EXPECT_EQ(value("InsCo"), "STATE FARM");
    EXPECT_NE(value("Id"), "77");
    EXPECT_EQ(value("VehCond"), "");
    EXPECT_EQ(value("MOXL5"), "NEW ISSUE");
}

// Cancel makes PrepareNewRegistration return false and leaves the registration counter at A100, so
// no number is taken.
TEST_F(NewTransactionTest, CancelRefusesTheNewRegistration)
{
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    EXPECT_FALSE(TFrmNewTransaction::PrepareNewRegistration(moduleOf(), nullptr));
    EXPECT_EQ(company().CompM1(), QStringLiteral("A100"));
}

} // namespace
