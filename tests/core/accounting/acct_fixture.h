/*
 * Starts the suite's test host with its DMS endpoint switched on and signs a user on for each
 * test. Its helpers complete registrations, build Interface::Adp tables pointing at that endpoint,
 * post the current day and count the stored posting statuses. A test usually calls
 * completeTwoRegistrations, then adpTables, then post. Each call to post builds a fresh
 * TAcctPosting, but all of them share the fixture's gateway, today and shown list. The host is
 * started once per suite, so any setting left on it carries into later tests unless TearDown
 * clears it.
 */
#pragma once

#include "../host/transmission_fixture.h"

#include "accounting/acct_posting.h"
#include "accounting/acct_tables.h"
#include "app/zazavizavidivav.h"
#include "host/cache_values.h"
#include "host/gateway.h"

namespace raz::test {

using namespace raz::acct;

// A day of registrations completed at the test host, then posted to the
// test host's ADP DMS stand-in or through its JEX service.
class AcctPostingTest : public TransmissionTest {
protected:
    static void SetUpTestSuite()
    {
        TestHostProcess::Options options = TestHostProcess::Options::quickSignOn();
        // Switching the DMS endpoint on gives host().dmsPort() a port, which adpTables writes as
        // PortNumber.
        options.dms = true;
        s_host = new TestHostProcess(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), options);
    }

    void SetUp() override
    {
        TransmissionTest::SetUp();
        TCacheValues::instance().signOn(QStringLiteral("IN"), QString::fromLatin1(Cmf), 1800, Password,
                                        THostLink::RegistryKey, user, QStringLiteral("RAZIN01000"));
        gateway = std::make_unique<TGateway>(*link, GatewaySettings(), logPath());
        // Posting and the status table key a day by this MM/dd/yyyy text, e.g. "12/13/2026" for
        // 2026-12-13.
        today = Clock::today().toString(QStringLiteral("MM/dd/yyyy"));
    }
    void TearDown() override
    {
        // The host outlives each test, so a drill left set here would change the posting outcome
        // of every later test in the suite.
        for (const char* drill : {"dms_error", "jex_status"})
            host().setSetting(QString::fromLatin1(drill), QString());
        // Released before the cache is cleared and the base state is torn down, the reverse of the
        // SetUp order.
        gateway.reset();
        TCacheValues::instance().clear();
        TransmissionTest::TearDown();
    }

    // Two registrations accepted today; gives the sum of their fees.
    double completeTwoRegistrations()
    {
        // Sums Fee1 to Fee6 of both registrations, twelve amounts in all, to compare with the
        // posted debit.
        double total = 0;
        for (int i = 0; i < 2; ++i) {
            const QString control = nextControl("AC");
            addRegistration(control);
            controls << control;
        }
        transmission()->SendRegistrations(controls);
        for (const QString& c : std::as_const(controls)) {
            EXPECT_EQ(field(c, "TransactionStatus"), QStringLiteral("T")) << c.toStdString();
            for (int f = 1; f <= 6; ++f)
                total += amount(c, QStringLiteral("Fee%1").arg(f).toLatin1().constData());
        }
        return total;
    }

    TAcctTables adpTables(const QString& option, const QString& group = QStringLiteral("ACCOUNTING"))
    {
        TAcctTables tables(QString::fromLatin1(Cmf), QStringLiteral("IN"), Interface::Adp);
        tables.OpenTables();
        tables.setSettings(Table::Adp, {{QStringLiteral("HostDmsIpAddress"), QStringLiteral("127.0.0.1")},
                                        {QStringLiteral("PortNumber"), QString::number(host().dmsPort())},
                                        {QStringLiteral("GroupName"), group},
                                        {QStringLiteral("UserID"), QStringLiteral("ACCT1")},
                                        {QStringLiteral("LoginPassword"), QStringLiteral("dmsPass9")},
                                        {QStringLiteral("PostingOption"), option}});
        tables.addStarterTemplate(); // once per company
        // Runs after the settings and the template are in place, so InterfaceEnabled reflects
        // both.
        tables.RefreshEnabled();
        return tables;
    }

    TAcctPostStatus::Row post(TAcctTables& tables, bool silent = true)
    {
        TAcctPosting posting(tables, *link, gateway.get(), app().HlinkPath());
        posting.setSilent(silent);
        // Every text shown during posting is appended to shown, which tests clear themselves
        // between posts.
        posting.onShow = [this](const QString&, const QString& text) { shown << text; };
        return posting.PostDay(today);
    }

    int statusRows()
    {
        auto& db = TDatabase::instance();
        // Counts every stored day, not only today's, in the company schema.
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1.\"AIPostStatus\"").arg(db.schema(QStringLiteral("dbCompany")))).toInt();
    }

    std::unique_ptr<TGateway> gateway;
    QString today;
    QStringList controls;
    QStringList shown;
};

} // namespace raz::test
