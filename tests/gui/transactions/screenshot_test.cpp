/*
 * Renders the transaction list windows and a set of transaction dialogs over seeded company
 * tables, and writes each one as a PNG. The Lists test seeds eight registrations and five
 * inquiries, then rewrites inquiry columns with SQL before it opens the two lists. The Dialogs
 * test seeds one registration that several dialogs read through regt(). It builds each dialog in
 * its own block, so each is destroyed before the next is made. The dialogs that work on regt() or
 * on an add-company table are rejected, and that table is cancelled before its block ends.
 */
#include "transactions_fixture.h"

#include "gui/forms/sql_grid.h"
#include "gui/transactions/add_company_dialog.h"
#include "gui/transactions/address_verify_dialog.h"
#include "gui/transactions/backout_dialog.h"
#include "gui/transactions/control_number_dialog.h"
#include "gui/transactions/customer_search_dialog.h"
#include "gui/transactions/frm_inqu_list.h"
#include "gui/transactions/frm_regu_list.h"
#include "gui/transactions/frm_user_consentform.h"
#include "gui/transactions/inv_confirm_dialog.h"
#include "gui/transactions/maint_select_dialog.h"
#include "support/screenshots.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace raz::test {
namespace {

// Pictures of the transaction lists and dialogs for people to look at:
// build/screenshots/transactions_*.png.
class TransactionsScreenshotTest : public TransactionsGuiTest {
protected:
    void SetUp() override
    {
        TransactionsGuiTest::SetUp();
        prepareScreenshots();
    }
    // The name gets a prefix, so "regu_list.png" is saved as "transactions_regu_list.png".
    static void save(QWidget* w, const char* name) { saveScreenshot(w, QStringLiteral("transactions_") + QLatin1String(name)); }
};

TEST_F(TransactionsScreenshotTest, Lists)
{
    // These three arrays run in parallel and are read at the same index i. For example, i=2 gives
    // owner "HOOSIER FLEET SERVICES", status "T" and MOXL1 "Completed". Each array must keep eight
    // entries to match the loop bound.
    const char* owners[] = {"DOE", "SMITH", "HOOSIER FLEET SERVICES", "JOHNSON", "LEE", "GARCIA", "MILLER", "DAVIS"};
    const char* statuses[] = {"I", "R", "T", "I", "R", "T", "E", "I"};
    const char* texts[] = {"Incomplete", "Ready to Send", "Completed", "Incomplete", "Ready to Send", "Completed", "Error", "Incomplete"};
    // Control numbers run from D1001 to D1008, and each VIN ends in 1450+i, so i=0 gives
    // "1N4AL3AP3JC231450".
    for (int i = 0; i < 8; ++i)
        addRegt(QStringLiteral("D%1").arg(1001 + i), QString::fromLatin1(statuses[i]), QString::fromLatin1(owners[i]),
                {{QStringLiteral("MOXL1"), QString::fromLatin1(texts[i])},
                 {QStringLiteral("PlateTagCode"), QStringLiteral("N")},
                 {QStringLiteral("VehYear"), QStringLiteral("2024")},
                 {QStringLiteral("VehMake"), QStringLiteral("NISSAN")},
                 {QStringLiteral("VehVIN"), QStringLiteral("1N4AL3AP3JC23%1").arg(1450 + i)}});
    // References run from Q2001 to Q2005. Odd i gets status "T" and even i gets "R". Only i==3
    // (Q2004) gets transfer option "V"; the others get an empty string.
    for (int i = 0; i < 5; ++i)
        addInquiry(QStringLiteral("Q%1").arg(2001 + i), i % 2 ? QStringLiteral("T") : QStringLiteral("R"),
                   i == 3 ? QStringLiteral("V") : QString());
    auto& db = TDatabase::instance();
    // The UPDATE has no WHERE clause, so it touches every inquiry row. Rows with status 'T' get
    // 'Completed', the rest get 'Ready to Send', and all rows share one VIN and one license.
    db.exec(QStringLiteral("UPDATE %1.\"Inquiry\" SET MOXL1 = CASE TransStat WHEN 'T' THEN 'Completed' ELSE 'Ready to Send' END, "
                           "VINReq = '1N4AL3AP3JC231456', LicenseReq = 'ABC123'")
                .arg(db.schema(QStringLiteral("dbCompany"))));
    {
        // This block destroys the registration list before the inquiry list is built.
        TfrmReguList list;
        list.resize(980, 420);
        // Selecting row 1 makes the screenshot show a highlighted row.
        list.grid()->selectRow(1);
        save(&list, "regu_list.png");
    }
    TfrmInquList list;
    list.resize(900, 360);
    save(&list, "inqu_list.png");
}

TEST_F(TransactionsScreenshotTest, Dialogs)
{
    // This single registration is the current regt() record for the control-number, address-verify
    // and add-company dialogs below.
    addRegt(QStringLiteral("D2001"), QStringLiteral("I"), QStringLiteral("DOE"),
            {{QStringLiteral("Own1FirstName"), QStringLiteral("JANE")}, {QStringLiteral("Own1TimeAddress1"), QStringLiteral("12 ELM ST")}});
    {
        TChangeControlNumberDialog d(&regt());
        d.box()->setText(QStringLiteral("D2002"));
        save(&d, "control_number.png");
    }
    {
        TfrmUserConsentform d;
        save(&d, "consent.png");
    }
    {
        TBackoutDialog d(true);
        d.reason()->setCurrentIndex(1);
        d.text()->setPlainText(QStringLiteral("Name misspelled on the title"));
        save(&d, "backout.png");
    }
    {
        TInvConfirmDialog d({QStringLiteral("D2001"), QStringLiteral("ABC123"), QStringLiteral("T0000456"), QStringLiteral("12/31/2027"),
                             QStringLiteral("N"), {QStringLiteral("PLATE ABC123 RESERVED"), QStringLiteral("TOTAL FEES 121.35")}});
        save(&d, "inv_confirm.png");
    }
    {
        TAddressVerifyDialog d(regt(), &module->scheme(), &module->comboList(), {QStringLiteral("INDIANAPOLIS")});
        save(&d, "address_verify.png");
        // After the capture, the dialog is rejected and the registration table is cancelled before
        // later blocks use regt() again.
        d.reject();
        regt().cancel();
    }
    {
        TCustomerSearchDialog d;
        QList<CustomerChooser::Row> rows;
        // The zero-padded arg makes i=3 give customer number "7100103", name "HOOSIER FLEET
        // SERVICES 03", number "351234563" and street "300 N MERIDIAN ST".
        for (int i = 1; i <= 6; ++i)
            rows << CustomerChooser::Row{i, QStringLiteral("71001%1").arg(i, 2, 10, QLatin1Char('0')),
                                         QStringLiteral("HOOSIER FLEET SERVICES %1").arg(i, 2, 10, QLatin1Char('0')),
                                         QStringLiteral("35123456%1").arg(i), QStringLiteral("%1 N MERIDIAN ST").arg(100 * i),
                                         QString(), QStringLiteral("INDIANAPOLIS"), QStringLiteral("IN"), QStringLiteral("46204")};
        d.load(CustomerChooser::Search::Customers, {QStringLiteral("351234567"), QStringLiteral("46204"), QStringLiteral("C")}, rows,
               {QStringLiteral("MORE THAN ONE CUSTOMER FOUND")});
        save(&d, "name_search.png");
    }
    {
        auto& db = TDatabase::instance();
        int id = 0;
        // The three Lien rows get IDs 1 to 3 from ++id, and only FIFTH THIRD (ID 2) is marked as a
        // favorite.
        for (const auto& [name, fav] : {std::pair{"FIRST BANK", "N"}, std::pair{"FIFTH THIRD", "Y"}, std::pair{"CHASE AUTO", "N"}})
            db.exec(QStringLiteral("INSERT INTO %1.\"Lien\" (\"ID\", \"Name\", \"City\", \"Favorite\") VALUES (?, ?, 'INDIANAPOLIS', ?)")
                        .arg(db.schema(QStringLiteral("dbData"))),
                    {++id, QString::fromLatin1(name), QString::fromLatin1(fav)});
        TMaintSelectDialog d(2);
        save(&d, "maint_select.png");
    }
    {
        OfflineAddCompany add(regt(), s_root->file(QStringLiteral("LOGS/HostLink.log")));
        TAddCompanyDialog d(add.addCo, add.flow, &module->scheme(), &module->comboList());
        save(&d, "add_company.png");
        d.reject();
        // The add-company table is cancelled once the dialog has been rejected.
        add.addCo.cancel();
    }
}

} // namespace
} // namespace raz::test
