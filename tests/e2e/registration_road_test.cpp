// The clerk's road through the real program: a test host process, a data
// root prepared by raz-cli, the desktop's start-up and sign-on, the
// registration entry window keyed through its widgets, a fee quote, the
// transmission and the completed record.
#include "app/company.h"
#include "app/company_directory.h"
#include "app/core_startup.h"
#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "gui/app/desktop_session.h"
#include "gui/app/dmd_hub.h"
#include "gui/app/frm_parent.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_radio_group.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/transactions/frm_inqu_entry.h"
#include "gui/transactions/frm_regu_entry.h"
#include "gui/transactions/frm_regu_list.h"
#include "data/sql_list_model.h"
#include "gui/forms/sql_grid.h"
#include "gui/transactions/transaction_module.h"
#include "maintenance/dm_ddv.h"
#include "gui/app/desktop_fixture.h"
#include "gui/transactions/keying.h"
#include "support/cli_process.h"
#include "support/scripted_prompt.h"
#include "support/suite_test_host.h"
#include "support/temp_root.h"
#include "transactions/dm_process.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"
#include "data/field.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>
#include <functional>

using namespace raz;
using raz::test::choose;
using raz::test::type;

namespace {

// Desktop fixture whose inherited members this file uses: signOn, session, onNextModal, child,
// waitFor, prompt and app; it adds only a page switcher.
class ClerkRoad : public test::DesktopFixture {
protected:
    // Brings the named tab to the front, found by object name through control(), so the fields
    // keyed next sit on the shown page as they would for a clerk.
    void showPage(TfrmReguEntry* w, const char* page) { w->pages()->setCurrentWidget(w->control(QString::fromLatin1(page))); }
};

} // namespace

// Walks one new issue end to end: the New Transaction dialog, five tabs keyed, Incomplete to Ready
// to Send, a fee quote, Send To ATC, transmission, and the Completed row in the list.
TEST_F(ClerkRoad, ANewIssueGoesFromIncompleteToCompletedWithTheHostsFeesAndNumbers)
{
    // Every later step needs a signed-on session, so a failed sign-on stops the test here rather
    // than letting the later steps run.
    ASSERT_TRUE(signOn());
    session->window().show();
    QApplication::setActiveWindow(&session->window());

    // New: the New Transaction dialog asks for the kind and the control number.
    onNextModal([](QWidget* dialog) {
        // The handler is registered before the action runs because the dialog appears during
        // hub().execute(); it picks kind N, keys the control number and presses OK.
        auto* kinds = child<TCDVDBComboBox>(dialog, QStringLiteral("cbTransType"));
        choose(kinds, QStringLiteral("N"));
        // Keyed in lower case; the CurrentControl() check below expects E2E1, so the entry path
        // upper-cases control numbers.
        type(child<QLineEdit>(dialog, QStringLiteral("edtControl")), QStringLiteral("e2e1"));
        QTest::mouseClick(child<QPushButton>(dialog, QStringLiteral("btnOK")), Qt::LeftButton);
    });
    session->hub().execute(QStringLiteral("actShowRegEntry"));
    auto* w = session->window().findChild<TfrmReguEntry*>();
    ASSERT_NE(w, nullptr);
    // The new transaction is the single work-list entry; waiting for count 1 keeps the reads below
    // from racing the window's loading.
    ASSERT_TRUE(waitFor([w] { return w->workList()->count() == 1; }));
    QApplication::setActiveWindow(&session->window());
    QApplication::processEvents();
    EXPECT_EQ(w->CurrentControl(), QStringLiteral("E2E1"));
    TdmProcess& p = TTransactionModule::current()->process();
    // The entry windows and the maintenance windows read one rule profile and one set of lists.
    EXPECT_EQ(&TTransactionModule::current()->scheme(), &TdmDDV::current()->CDVScheme());
    EXPECT_EQ(&TTransactionModule::current()->comboList(), &TdmDDV::current()->CDVComboItems());
    // Reads MOXL1 of the current registration record on each call, so every later check sees the
    // live value.
    auto status = [&p] { return p.tblRegT().fieldByName(QStringLiteral("MOXL1"))->asString(); };
    // A fresh record starts Incomplete, with text in parentheses after the word, and Transmit
    // stays disabled until validation passes.
    EXPECT_TRUE(waitFor([&] { return status().startsWith(QLatin1String("Incomplete (")); })) << status().toStdString();
    EXPECT_FALSE(w->actTransmit()->isEnabled());

    // The vehicle.
    showPage(w, "tsVehicle");
    // Text fields go through type and list fields through choose; each value must pass the
    // validation rules for the status to reach Ready to Send.
    type(w->control(QStringLiteral("edtVehVIN")), QStringLiteral("1N4AL3AP3JC231456"));
    type(w->control(QStringLiteral("edtVehYear")), QStringLiteral("2018"));
    choose(w->control(QStringLiteral("cbVehMake")), QStringLiteral("NISSAN"));
    type(w->control(QStringLiteral("edtVehModel")), QStringLiteral("ALTIMA"));
    choose(w->control(QStringLiteral("cbVehBody")), QStringLiteral("4D"));
    choose(w->control(QStringLiteral("cbVehType")), QStringLiteral("PA"));
    choose(w->control(QStringLiteral("cbVehicleStatus")), QStringLiteral("N"));
    choose(w->control(QStringLiteral("cbTradeYear")), QStringLiteral("1"));
    choose(w->control(QStringLiteral("cbEmisStationNum")), QStringLiteral("BLK"));
    type(w->control(QStringLiteral("edtVehOdom")), QStringLiteral("12"));
    choose(w->control(QStringLiteral("cbSafetyInspCode")), QStringLiteral("49"));
    type(w->control(QStringLiteral("cbOwnDwellZip")), QStringLiteral("CENTER"));
    // The owner.
    showPage(w, "tsOwner");
    choose(w->control(QStringLiteral("cbOwn1Type")), QStringLiteral("I"));
    type(w->control(QStringLiteral("edtOwn1Character")), QStringLiteral("123456789"));
    type(w->control(QStringLiteral("edtOwn1LastName")), QStringLiteral("DOE"));
    type(w->control(QStringLiteral("edtOwn1FirstName")), QStringLiteral("JANE"));
    type(w->control(QStringLiteral("edtOwnA1Suffix")), QStringLiteral("04/12/1975"));
    type(w->control(QStringLiteral("edtOwnAddress1")), QStringLiteral("100 N SENATE AVE"));
    type(w->control(QStringLiteral("edtOwnZIP")), QStringLiteral("46204"));
    // Keying ZIP 46204 alone fills OwnCity with INDIANAPOLIS, with nothing typed into the city
    // field.
    EXPECT_EQ(p.tblRegT().fieldByName(QStringLiteral("OwnCity"))->asString(), QStringLiteral("INDIANAPOLIS"))
        << "the ZIP explosion fills the city";
    // No lienholder, the insurance.
    showPage(w, "tsLien");
    choose(w->control(QStringLiteral("cbLienNames")), QStringLiteral("0"));
    type(w->control(QStringLiteral("edtInsCo")), QStringLiteral("STATE FARM"));
    type(w->control(QStringLiteral("edtInsPolicy")), QStringLiteral("P12345"));
    // The sale.
    showPage(w, "tsSales");
    // The notary date is yesterday in MM/dd/yyyy, computed from today so it is always in the past
    // whenever the test runs.
    type(w->control(QStringLiteral("edtNotaryDate")), QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy")));
    type(w->control(QStringLiteral("edtCost")), QStringLiteral("25000"));
    type(w->control(QStringLiteral("edtRepDecal")), QStringLiteral("26000"));
    // The plate.
    showPage(w, "tsPlate");
    choose(w->control(QStringLiteral("cbPrevVehGrossWeight")), QStringLiteral("PAS"));
    choose(w->control(QStringLiteral("cbRepPlateType")), QStringLiteral("49"));

    // With every tab filled the status is exactly Ready to Send; on failure the message lists the
    // validator's errors.
    EXPECT_EQ(status(), QStringLiteral("Ready to Send")) << p.ddvRegT().errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w->actTransmit()->isEnabled());

    // Quick Quote fills the fee grid from the host's fee quote.
    ASSERT_TRUE(w->actQuickQuote()->isEnabled()) << w->QuickQuoteFailures().join(QLatin1Char(',')).toStdString();
    w->actQuickQuote()->trigger();
    auto* grid = qobject_cast<QTableWidget*>(w->control(QStringLiteral("grdFees")));
    // More than one row means at least one fee line plus the TOTAL line that closes the grid; on
    // failure the prompts shown are printed.
    ASSERT_GT(grid->rowCount(), 1) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(grid->item(grid->rowCount() - 1, 0)->text(), QStringLiteral("TOTAL"));

    // Send To ATC hands the deal over and opens the address the service gives.
    QUrl opened;
    // The static opener is replaced to capture the URL instead of opening a browser, returning
    // true as a successful open, and it is cleared right after the send.
    TfrmReguEntry::setUrlOpener([&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    w->actSendToATC()->trigger();
    TfrmReguEntry::setUrlOpener({});
    EXPECT_TRUE(opened.scheme().startsWith(QLatin1String("http"))) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    // Sending to ATC leaves Lease2NameType set to Y and a non-empty entry for E2E1 and DEMO01 in
    // ATCTSConfig.INI.
    EXPECT_EQ(p.tblRegT().fieldByName(QStringLiteral("Lease2NameType"))->asString(), QStringLiteral("Y"));
    EXPECT_FALSE(app().namedIni(QStringLiteral("ATCTSConfig.INI"))->readText(QStringLiteral("E2E1"), {}, QStringLiteral("DEMO01")).isEmpty());

    // Transmit: the host accepts it; the window lets the record go.
    w->Save();
    ASSERT_EQ(w->tickedControls(), QStringList{QStringLiteral("E2E1")});
    w->actTransmit()->trigger();
    // The table is repositioned on E2E1 before its fields are read; the assert stops the test if
    // the record cannot be found.
    ASSERT_TRUE(p.LocateRegt(QStringLiteral("E2E1")));
    // Accepted by the host: TransactionStatus T, status Completed, a non-empty plate and title
    // number, and a positive EFT amount.
    EXPECT_EQ(p.tblRegT().fieldByName(QStringLiteral("TransactionStatus"))->asString(), QStringLiteral("T"))
        << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(status(), QStringLiteral("Completed"));
    EXPECT_FALSE(p.tblRegT().fieldByName(QStringLiteral("Plate"))->asString().isEmpty());
    EXPECT_FALSE(p.tblRegT().fieldByName(QStringLiteral("TitleNum"))->asString().isEmpty());
    EXPECT_GT(p.tblRegT().fieldByName(QStringLiteral("EFTAmount"))->asFloat(), 0.0);

    // The registration list shows it.
    session->hub().execute(QStringLiteral("actShowRegList"));
    auto* list = session->window().findChild<TfrmReguList*>();
    ASSERT_NE(list, nullptr);
    // Builds one Control=MOXL1 string per list row, for example E2E1=Completed, so a failure
    // message shows the whole list.
    auto shown = [list] {
        QStringList rows;
        for (int r = 0; r < list->model().rowCount(); ++r)
            rows << list->model().displayText(r, QStringLiteral("Control")) + QLatin1Char('=')
                        + list->model().displayText(r, QStringLiteral("MOXL1"));
        return rows;
    };
    EXPECT_TRUE(waitFor([&] { return shown().contains(QStringLiteral("E2E1=Completed")); }))
        << shown().join(QLatin1Char(',')).toStdString();
}

// An inquiry with transfer option V creates a registration under the inquiry's number; a second
// inquiry for that VIN with a title history request opens a local PDF.
TEST_F(ClerkRoad, AnInquiryWithAVehiclePreloadCreatesTheRegistrationItNames)
{
    ASSERT_TRUE(signOn());
    session->window().show();
    QApplication::setActiveWindow(&session->window());
    // The reference asker hook returns Q1 instead of asking; it is cleared once the window holds
    // its one work-list entry.
    TfrmInquEntry::setReferenceAsker([](QWidget*) { return QStringLiteral("Q1"); });
    session->hub().execute(QStringLiteral("actShowInqEntry"));
    auto* w = session->window().findChild<TfrmInquEntry*>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitFor([w] { return w->workList()->count() == 1; }));
    TfrmInquEntry::setReferenceAsker({});

    type(w->control(QStringLiteral("edtLicenseReq")), QStringLiteral("715JGC"));
    choose(w->control(QStringLiteral("cbPlateReq")), QStringLiteral("04"));
    auto* transfer = qobject_cast<TCDVDBRadioGroup*>(w->control(QStringLiteral("rgTransferOption")));
    ASSERT_NE(transfer, nullptr);
    // Steps through the buttons until button(i) returns null and clicks the one valued V, 6 pixels
    // from its left edge at half height rather than QTest's default centre.
    for (int i = 0; transfer->button(i); ++i)
        if (transfer->buttonValue(i) == QLatin1String("V"))
            QTest::mouseClick(transfer->button(i), Qt::LeftButton, {}, QPoint(6, transfer->button(i)->height() / 2));
    TdmProcess& p = TTransactionModule::current()->process();
    auto inquiry = [&p](const char* f) { return p.tblInquiry().fieldByName(QString::fromLatin1(f))->asString(); };
    EXPECT_EQ(inquiry("TransferOption"), QStringLiteral("V"));
    // Without automatic numbering the registration takes the inquiry's own number.
    EXPECT_EQ(inquiry("Requestor"), QStringLiteral("Q1"));
    w->Save();
    // After Save the inquiry's status must be Ready to Send and Transmit enabled; failures print
    // the validator's errors.
    EXPECT_EQ(inquiry("MOXL1"), QStringLiteral("Ready to Send")) << p.ddvInq().errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(w->actTransmit()->isEnabled());
    w->actTransmit()->trigger();

    ASSERT_TRUE(p.LocateRegt(QStringLiteral("Q1"))) << prompt.texts().join(QLatin1Char('\n')).toStdString();
    auto regt = [&p](const char* f) { return p.tblRegT().fieldByName(QString::fromLatin1(f))->asString(); };
    // The registration engine revalidated the record the transfer filled: its status is the engine's.
    EXPECT_EQ(regt("TransactionStatus"), QStringLiteral("R"));
    EXPECT_EQ(regt("MOXL1"), QStringLiteral("Ready to Send"));
    EXPECT_EQ(regt("VehicleStatus"), QStringLiteral("U"));
    EXPECT_EQ(regt("VehVIN").size(), 17);
    EXPECT_FALSE(regt("VehYear").isEmpty());
    EXPECT_FALSE(regt("LienA2MiddleName").isEmpty()); // the title number on file

    // A second inquiry for that VIN with a national title history report.
    const QString vin = regt("VehVIN");
    // Both static hooks are set before the next window opens: Q2 as the reference and a capturing
    // opener; both are cleared after transmit.
    TfrmInquEntry::setReferenceAsker([](QWidget*) { return QStringLiteral("Q2"); });
    QUrl opened;
    TfrmInquEntry::setOpener([&opened](const QUrl& url) {
        opened = url;
        return true;
    });
    // The sent inquiry left the work list, and the window closed with it.
    ASSERT_TRUE(waitFor([&] { return session->window().findChild<TfrmInquEntry*>() == nullptr; }));
    session->hub().execute(QStringLiteral("actShowInqEntry"));
    w = session->window().findChild<TfrmInquEntry*>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitFor([w] { return w->CurrentControl() == QLatin1String("Q2"); }));
    QApplication::setActiveWindow(&session->window());
    type(w->control(QStringLiteral("edtVINReq")), vin);
    choose(w->control(QStringLiteral("cbPlateReq")), QStringLiteral("04"));
    choose(w->control(QStringLiteral("cbMOX1")), QStringLiteral("Y"));
    w->Save();
    ASSERT_EQ(inquiry("MOXL1"), QStringLiteral("Ready to Send")) << p.ddvInq().errors().join(QLatin1Char('\n')).toStdString();
    w->actTransmit()->trigger();
    TfrmInquEntry::setReferenceAsker({});
    TfrmInquEntry::setOpener({});
    // The opener received a local file named NMVTIS_ and ending in the VIN's last four characters
    // plus .pdf, so a VIN ending 1456 gives a name ending 1456.pdf; the file must exist on disk.
    EXPECT_TRUE(opened.isLocalFile()) << opened.toString().toStdString() << prompt.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(opened.fileName().startsWith(QLatin1String("NMVTIS_"))) << opened.toString().toStdString();
    EXPECT_TRUE(opened.fileName().endsWith(vin.right(4) + QStringLiteral(".pdf")));
    EXPECT_TRUE(QFile::exists(opened.toLocalFile()));
}
