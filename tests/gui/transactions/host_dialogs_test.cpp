/*
 * Tests the customer search and the add-company flow against the transmission fixture's host. The
 * fixture owns a TCustomerSearchDialog and counts each time it finishes, so a test can tell
 * whether a search put the window up at all. Each test adds a registration under a fresh control
 * from nextControl, locates it, runs the flow, then reads fields back by control. Modal steps are
 * answered through onNextDialog.
 */
#include "../../core/host/transmission_fixture.h"

#include "gui/controls/cdv_db_combo_box.h"
#include "next_dialog.h"
#include "gui/transactions/add_company_dialog.h"
#include "gui/transactions/customer_search_dialog.h"
#include "transactions/add_business_customer.h"
#include "transactions/customer_search.h"
#include "transactions/standalone_process.h"
#include "validation/cdv.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace raz::test {
namespace {

class HostDialogsTest : public TransmissionTest {
protected:
    void SetUp() override
    {
        TransmissionTest::SetUp();
        connect();
    }
    void connect()
    {
        // Each emission of finished, whether the window was accepted or cancelled, adds one to
        // shown.
        QObject::connect(&window, &QDialog::finished, [this] { ++shown; });
    }
    TCustomerSearchDialog window;
    // Counts how many times the search window has been closed since SetUp.
    int shown = 0;
};

TEST_F(HostDialogsTest, OneCustomerIsAppliedWithoutTheWindow)
{
    // A company owner identified by Own1Character matches one host customer. That result is
    // applied without the window (shown stays 0), and Own1LastName takes the host's name.
    const QString control = nextControl("GS");
    addRegistration(control, {{QStringLiteral("Own1Type"), QStringLiteral("C")},
                              {QStringLiteral("Own1Character"), QStringLiteral("351234567")},
                              {QStringLiteral("Own1FirstName"), QString()}});
    ASSERT_TRUE(locate(control));
    TCustomerSearch search(*dmHost, TransmissionSettings::fromApplication(), &window);
    ASSERT_TRUE(search.CustomerSearch(*regt, 0, false, true));
    search.ApplyCustomerResult(*regt, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("ACME AUTO LEASING"));
}

// The lessee search by name and ZIP returns several customers. With the no-choice flag the call
// fails and changes nothing. Otherwise the window lists 25 rows, and Enter on the third row
// selects the customer ApplyCustomerResult writes.
TEST_F(HostDialogsTest, SeveralCustomersAreOfferedUnlessTheCallerForbidsTheChoice)
{
    const QString control = nextControl("GS");
    addRegistration(control, {{QStringLiteral("Lease1Character"), QString()},
                              {QStringLiteral("InsAgent"), QStringLiteral("HOOSIER FLEET")},
                              {QStringLiteral("LeaseMiddleName"), QStringLiteral("46204")},
                              {QStringLiteral("Own1Type"), QStringLiteral("C")}});
    ASSERT_TRUE(locate(control));
    TCustomerSearch search(*dmHost, TransmissionSettings::fromApplication(), &window);

    // The no-choice flag: nothing is applied and nothing is shown.
    EXPECT_FALSE(search.CustomerSearch(*regt, 9, true, false));
    // No window was shown and Own1LastName still holds the name the row was added with.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("DOE"));

    // Otherwise the window lists them; Enter on the third row takes it.
    int rows = 0;
    QString title, zip;
    onNextDialog([&](QDialog* d) {
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("grdCustomers"));
        rows = grid->rowCount();
        title = d->windowTitle();
        zip = d->findChild<QLineEdit*>(QStringLiteral("edtZip"))->text();
        grid->selectRow(2);
        // Enter on the grid accepts the selected row without a click on a button.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    ASSERT_TRUE(search.CustomerSearch(*regt, 9, false, true));
    // The window was shown exactly once, for this search.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows, 25);
    EXPECT_EQ(title, QStringLiteral("Name Search"));
    EXPECT_EQ(zip, QStringLiteral("46204")); // what was asked shows beside the rows
    search.ApplyCustomerResult(*regt, 9);
    EXPECT_EQ(field(control, "Own1LastName"), QStringLiteral("HOOSIER FLEET SERVICES 03"));

    // Cancel chooses nothing.
    onNextDialog([](QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    // A cancelled window makes the search fail and leaves no result to apply.
    EXPECT_FALSE(search.CustomerSearch(*regt, 9, false, true));
    EXPECT_TRUE(search.result().isEmpty());
}

TEST_F(HostDialogsTest, AddCompanySendsTheRowAndCopiesTheHostsNumberBack)
{
    const QString control = nextControl("GA");
    // The FEIN is 37 followed by the low seven digits of the millisecond clock, zero-padded (for
    // example 37 and 0004521), so each run sends a number the host has not yet seen.
    const QString fein = QStringLiteral("37%1").arg(QDateTime::currentMSecsSinceEpoch() % 10000000, 7, 10, QLatin1Char('0'));
    addRegistration(control, {{QStringLiteral("Own1Type"), QStringLiteral("C")},
                              {QStringLiteral("Own1FirstName"), QString()},
                              {QStringLiteral("Own1LastName"), QStringLiteral("LAKESIDE HAULING LLC")},
                              {QStringLiteral("Own1Character"), fein}});
    ASSERT_TRUE(locate(control));
    // The standalone process supplies the scheme and combo list the add-company dialog validates
    // against.
    TStandaloneProcess module;
    auto t = transmission();
    TTable addCo(QStringLiteral("dbCompany"), QStringLiteral("AddCo"));
    TAddBusinessCustomer flow(*regt, addCo, *t);

    bool addEnabledAtFirst = true, addedEnabled = false, addHidden = false;
    QString closeText, mailCity, errors;
    onNextDialog([&](QDialog* d) {
        // The cast relies on the next dialog being the one AddBusinessCustomer opens.
        auto* dialog = static_cast<TAddCompanyDialog*>(d);
        addEnabledAtFirst = dialog->addButton()->isEnabled(); // type and country are still missing
        for (const char* name : {"CompanyType", "LegalCountry"}) {
            auto* combo = d->findChild<TCDVDBComboBox*>(QStringLiteral("cb") + QLatin1String(name));
            ASSERT_GT(combo->count(), 0) << name;
            // Each combo's first code is written straight into addCo, which fills the two fields
            // whose absence kept Add disabled.
            recordfields::set(addCo, QString::fromLatin1(name), combo->codeAt(0));
        }
        dialog->sameAddress()->click();
        mailCity = recordfields::text(addCo, QStringLiteral("MailCity"));
        addedEnabled = dialog->addButton()->isEnabled();
        errors = dialog->engine().errors().join(QLatin1Char('|'));
        dialog->addButton()->click();
        // After a successful add the Add button is hidden and the other button reads Close, and
        // clicking it ends the flow.
        addHidden = dialog->addButton()->isHidden();
        closeText = dialog->closeButton()->text();
        dialog->closeButton()->click();
    });
    EXPECT_TRUE(TAddCompanyDialog::AddBusinessCustomer(flow, addCo, 0, &module.scheme(), &module.comboList()));
    EXPECT_FALSE(addEnabledAtFirst);
    EXPECT_TRUE(addedEnabled) << errors.toStdString();
    EXPECT_EQ(mailCity, QStringLiteral("INDIANAPOLIS"));
    EXPECT_TRUE(addHidden);
    EXPECT_EQ(closeText, QStringLiteral("Close"));
    // The host's customer number is copied back into Own1ID, and OwnCounty holds the code 49.
    EXPECT_FALSE(field(control, "Own1ID").isEmpty());
    EXPECT_EQ(field(control, "OwnCounty"), QStringLiteral("49"));
}

} // namespace
} // namespace raz::test
