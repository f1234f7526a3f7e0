/*
 * Runs whole postings of a day against the suite's test host through AcctPostingTest. The tests
 * cover posting to the general ledger and posting again, the host's DMS error and JEX status
 * drills, and the Interface::Rr path. They also cover templates sent to the host and fetched back,
 * overnight posting, the blanking of unused header slots, and the purging and reporting of stored
 * statuses. The last test drives the command-line tool. One host serves the whole suite, so
 * registrations from earlier tests stay on it, and amounts that can include them are compared with
 * at-least checks. Results are read from the returned TAcctPostStatus::Row, from the shown texts
 * and from the files left in the HlinkPath folder.
 */
#include "acct_fixture.h"

#include "accounting/acct_exchange_file.h"
#include "accounting/acct_posting.h"
#include "accounting/acct_status_report.h"
#include "app/raz_error.h"
#include "accounting/acct_tables.h"
#include "app/zazavizavidivav.h"
#include "host/cache_values.h"
#include "host/gateway.h"
#include "support/cli_process.h"

#include <QDir>
#include <QTcpServer>
#include <QFile>

namespace raz::test {
namespace {

TEST_F(AcctPostingTest, DayIsPostedToTheGeneralLedgerAndPostingAgainKeepsOneRow)
{
    const double fees = completeTwoRegistrations();
    // A zero fee sum would let the debit and credit checks below pass without any amount being
    // posted.
    ASSERT_GT(fees, 0);
    TAcctTables tables = adpTables(QStringLiteral("P"));
    ASSERT_TRUE(tables.InterfaceEnabled());

    const TAcctPostStatus::Row row = post(tables);
    EXPECT_EQ(row.status, QStringLiteral("Posted to G/L")) << row.errorMessage.toStdString() << shown.join('\n').toStdString();
    // Amounts come back as text with two decimals. For example, fees of 123.4 give a debit of
    // "123.40" and a credit of "-123.40".
    EXPECT_EQ(row.debitAmount, QString::number(fees, 'f', 2));
    EXPECT_EQ(row.creditAmount, QStringLiteral("-") + QString::number(fees, 'f', 2));
    EXPECT_EQ(row.errorCount, 0);
    EXPECT_EQ(row.sourceCo, QStringLiteral("01"));
    // The reference is EVR plus the day as MMddyy, e.g. EVR121326 for 2026-12-13.
    EXPECT_EQ(row.reference, QStringLiteral("EVR") + Clock::today().toString(QStringLiteral("MMddyy")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Journal Entry ") + row.reference + QStringLiteral(" Updated on the DMS")))
        << shown.join('\n').toStdString();
    // The templates went to the host first, and count as sent (the settings
    // changed since: the user check gave the login name).
    for (Table t : {Table::Def, Table::Hdr, Table::Dtl})
        EXPECT_EQ(tables.version(t), tables.hostVersion(t)) << tableInfo(t).code;

    TAcctPostStatus::Row stored;
    // find reads today's row back from the database, which shows that PostDay stored the row it
    // returned.
    ASSERT_TRUE(TAcctPostStatus::find(today, &stored));
    EXPECT_EQ(stored.status, row.status);
    // The user check's request held the DMS password: it is gone, and no memo holds it.
    EXPECT_FALSE(QFile::exists(app().HlinkPath() + QStringLiteral("AI_VALID_USER_Request.xml")));
    // The send file is removed after posting, like the user check request.
    EXPECT_FALSE(QFile::exists(app().HlinkPath() + QStringLiteral("AI_ADP_Send.txt")));
    EXPECT_TRUE(tables.setting(Table::Adp, QStringLiteral("LoginName")).endsWith(QStringLiteral("*MOX")));

    // The same day again: still one row, only the changed templates are sent.
    shown.clear();
    // Posting the same day replaces the stored row instead of adding one, so statusRows stays at
    // 1.
    EXPECT_EQ(post(tables).status, QStringLiteral("Posted to G/L"));
    EXPECT_EQ(statusRows(), 1);
    // After the first post the template versions already match the host's, so the send message
    // does not appear again.
    EXPECT_FALSE(shown.contains(QStringLiteral("Successfully Sent Posting Template Definitions"))) << shown.join('\n').toStdString();
}

TEST_F(AcctPostingTest, DmsDrillsGiveTheirStatuses)
{
    // One set of registrations serves all four drills; each block builds its own tables and posts
    // the same day.
    completeTwoRegistrations();
    {
        // Journal lines with errors, kept on the DMS (silent counts as Yes).
        host().setSetting(QStringLiteral("dms_error"), QStringLiteral("detail"));
        // With option "S" and dms_error set to "detail", the host replies with two line errors.
        TAcctTables tables = adpTables(QStringLiteral("S"));
        const TAcctPostStatus::Row row = post(tables);
        EXPECT_EQ(row.status, QStringLiteral("Posted to WIP with Error(s)"));
        EXPECT_EQ(row.errorCount, 2);
        // The line messages are joined with a blank line between them.
        EXPECT_TRUE(row.errorMessage.contains(QStringLiteral("Line 1: account is closed to posting\n\nLine 2")))
            << row.errorMessage.toStdString();
        // Cleared here so the next block's outcome comes from the group alone.
        host().setSetting(QStringLiteral("dms_error"), QString());
    }
    {
        // A group the DMS does not know: the header is refused; the earlier row stays.
        TAcctTables tables = adpTables(QStringLiteral("S"), QStringLiteral("NOSUCHGROUP"));
        // The refused post returns the row already stored by the block above, so that earlier
        // result is not overwritten.
        EXPECT_EQ(post(tables).status, QStringLiteral("Posted to WIP with Error(s)"));
        TAcctPostStatus::Row kept;
        ASSERT_TRUE(TAcctPostStatus::find(today, &kept));
        EXPECT_EQ(kept.status, QStringLiteral("Posted to WIP with Error(s)"));
        // Deleting every stored row lets the next post report the group refusal itself.
        TDatabase::instance().exec(QStringLiteral("DELETE FROM %1.\"AIPostStatus\"").arg(TDatabase::instance().schema(QStringLiteral("dbCompany"))));
        const TAcctPostStatus::Row row = post(tables);
        EXPECT_EQ(row.status, QStringLiteral("Invalid Group or IP Address"));
        EXPECT_TRUE(row.errorMessage.contains(QStringLiteral("NOSUCHGROUP"))) << row.errorMessage.toStdString();
    }
    {
        // No DMS listening at the address: the user check cannot connect.
        TAcctTables tables = adpTables(QStringLiteral("S"));
        // Listening without a port picks a free one. Closing it right away leaves nothing
        // listening there, so the connection is refused.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        tables.setSetting(Table::Adp, QStringLiteral("PortNumber"), QString::number(port));
        const TAcctPostStatus::Row row = post(tables);
        EXPECT_EQ(row.status, QStringLiteral("MOX Connection Failure"));
        // The message names the configured host address but not the port.
        EXPECT_EQ(row.errorMessage, QStringLiteral("Could not connect to Host DMS IP Address 127.0.0.1"));
    }
    {
        // Validation only never asks to retain and never removes the entry.
        host().setSetting(QStringLiteral("dms_error"), QStringLiteral("detail"));
        TAcctTables tables = adpTables(QStringLiteral("V"));
        // With silent set to false, any question would reach prompt, so the check below shows that
        // no retain question was asked.
        const TAcctPostStatus::Row row = post(tables, false);
        EXPECT_EQ(row.status, QStringLiteral("Validated with Error(s)"));
        EXPECT_FALSE(prompt.texts().join('\n').contains(QStringLiteral("Retain the transaction"))) << prompt.texts().join('\n').toStdString();
        // Cleared so these prompt texts do not carry into later checks.
        prompt.clear();
    }
}

TEST_F(AcctPostingTest, RrPostsThroughJex)
{
    const double fees = completeTwoRegistrations();
    TAcctTables tables(QString::fromLatin1(Cmf), QStringLiteral("IN"), Interface::Rr);
    tables.OpenTables();
    // HostDmsIpAddress holds "JEX" here instead of an address; the jex_status drills below act on
    // this path.
    tables.setSettings(Table::Rr, {{QStringLiteral("HostDmsIpAddress"), QStringLiteral("JEX")},
                                   {QStringLiteral("ProcSysID"), QStringLiteral("RRDMS")},
                                   {QStringLiteral("BranchNo"), QStringLiteral("01")},
                                   {QStringLiteral("ClientID"), QStringLiteral("C1")}});
    // The test stops here if the starter template cannot be added, since posting needs an enabled
    // interface.
    ASSERT_TRUE(tables.addStarterTemplate());
    tables.RefreshEnabled();
    ASSERT_TRUE(tables.InterfaceEnabled());

    TAcctPostStatus::Row row = post(tables);
    EXPECT_EQ(row.status, QStringLiteral("Posted to DMS")) << row.errorMessage.toStdString() << shown.join('\n').toStdString();
    // The suite's host holds the day's registrations of the earlier tests too.
    EXPECT_GE(row.debitAmount.toDouble(), fees);
    EXPECT_EQ(row.creditAmount, QStringLiteral("-") + row.debitAmount);
    // Interface::Rr references are JV plus the day as yyMMdd, e.g. JV261213, not EVR plus MMddyy.
    EXPECT_EQ(row.reference, QStringLiteral("JV") + Clock::today().toString(QStringLiteral("yyMMdd")));
    // The request went without its "<Echo>" line.
    EXPECT_FALSE(QString::fromUtf8([&] {
        // If the request file cannot be opened, the lambda returns "<Echo>". The check then fails
        // instead of passing on an empty read.
        QFile f(app().HlinkPath() + QStringLiteral("AI_PST_START_Request.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<Echo>");
    }()).contains(QStringLiteral("<Echo>")));

    // With jex_status "700" the host still posts but reports one error.
    host().setSetting(QStringLiteral("jex_status"), QStringLiteral("700"));
    row = post(tables);
    EXPECT_EQ(row.status, QStringLiteral("Posted to DMS with Error(s)"));
    EXPECT_EQ(row.errorCount, 1);

    // With "fatal" the host stops processing, and the row carries the host's message as its error
    // text.
    host().setSetting(QStringLiteral("jex_status"), QStringLiteral("fatal"));
    row = post(tables);
    EXPECT_EQ(row.status, QStringLiteral("Processing Error Encountered"));
    EXPECT_EQ(row.errorMessage, QStringLiteral("Accounting period is closed"));
}

TEST_F(AcctPostingTest, TemplatesGoToTheHostAndComeBack)
{
    // Building the tables alone stores the settings; this test needs no registrations or posting.
    TAcctTables tables = adpTables(QStringLiteral("S"));
    // The DMS passwords are stored encrypted.
    auto& db = TDatabase::instance();
    // Reads the column directly to see the stored form, whereas tables.setting gives back the
    // plain password.
    const QString stored = db.scalar(QStringLiteral("SELECT LoginPassword FROM %1.\"AdpAcctgIntrfc\"").arg(db.schema(QStringLiteral("dbCompany")))).toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_NE(stored, QStringLiteral("dmsPass9"));
    EXPECT_EQ(tables.setting(Table::Adp, QStringLiteral("LoginPassword")), QStringLiteral("dmsPass9"));

    TAcctPosting posting(tables, *link, gateway.get(), app().HlinkPath());
    posting.setSilent(true);
    ASSERT_TRUE(posting.SendTemplates(false));
    // After sending, the detail table holds the starter template's two rows. Column 6 of the first
    // row is a definition id whose name lists the six fees.
    const QList<QStringList> details = tables.exchangeRows(Table::Dtl);
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(tables.DefinitionName(details[0][6]),
              QStringLiteral("Registration Fee, Excise Tax, County Surtax, Wheel Tax, Title Fee, Service Fee"));

    // Local changes are replaced by what the host holds.
    tables.appendRow(Table::Dtl, {{QStringLiteral("AccountNo"), 9}});
    tables.setSetting(Table::Adp, QStringLiteral("GroupName"), QStringLiteral("CHANGED"));
    // Fetching overwrites the local detail rows and settings with the host's copy. The extra row
    // and the changed group are gone, and the password still reads back plain.
    ASSERT_TRUE(posting.FetchTemplates(QStringLiteral("Demo Motors")));
    EXPECT_EQ(tables.exchangeRows(Table::Dtl).size(), 2);
    EXPECT_EQ(tables.setting(Table::Adp, QStringLiteral("GroupName")), QStringLiteral("ACCOUNTING"));
    EXPECT_EQ(tables.setting(Table::Adp, QStringLiteral("LoginPassword")), QStringLiteral("dmsPass9"));
    // The fetch also brings back the 27 definition rows.
    EXPECT_EQ(tables.exchangeRows(Table::Def).size(), 27);
    // The recover file is removed once it has been read.
    EXPECT_FALSE(QFile::exists(app().HlinkPath() + QStringLiteral("AI_ADP_Recover.txt")));

    // Used and protected definitions are refused.
    QString refusal;
    // Definition 1 is the version control entry and definition 8 is in use, so both are refused.
    // Definition 26 is neither and is deleted.
    EXPECT_FALSE(tables.deleteDefinition(1, &refusal));
    EXPECT_EQ(refusal, QStringLiteral("The version control entry cannot be deleted."));
    EXPECT_FALSE(tables.deleteDefinition(8, &refusal));
    EXPECT_EQ(refusal, QStringLiteral("Definition is currently in use and cannot be deleted."));
    EXPECT_TRUE(tables.deleteDefinition(26, &refusal));
}

TEST_F(AcctPostingTest, OvernightPostsTheBusinessDayOnlyWhenTheInterfacePostsOvernight)
{
    // Given a last business day, overnightDay returns it. Given a null day, it falls back to the
    // day before today, so 12/01/2026 gives 11/30/2026.
    EXPECT_EQ(TAcctPosting::overnightDay(QDate(2026, 12, 10), QDate(2026, 12, 13)), QDate(2026, 12, 10));
    EXPECT_EQ(TAcctPosting::overnightDay(QDate(), QDate(2026, 12, 1)), QDate(2026, 11, 30));
    completeTwoRegistrations();
    TAcctTables tables = adpTables(QStringLiteral("P"));
    TAcctPosting posting(tables, *link, gateway.get(), app().HlinkPath());
    tables.setSetting(Table::Adp, QStringLiteral("PostingTrigger"), QStringLiteral("M"));
    // With trigger "M" the overnight run posts nothing and returns false.
    EXPECT_FALSE(posting.PostOvernight(QDate(), Clock::today().addDays(1)));
    tables.setSetting(Table::Adp, QStringLiteral("PostingTrigger"), QStringLiteral("O"));
    TAcctPostStatus::Row row;
    // With trigger "O" and tomorrow as the current day, the null last day falls back to today,
    // which is the day that gets posted.
    ASSERT_TRUE(posting.PostOvernight(QDate(), Clock::today().addDays(1), &row));
    EXPECT_EQ(row.voucherDate, today);
    EXPECT_EQ(row.status, QStringLiteral("Posted to G/L"));
    // Overnight posting runs without questions, so nothing reaches prompt.
    EXPECT_TRUE(prompt.texts().isEmpty()) << "silent: " << prompt.texts().join('\n').toStdString();
}

TEST_F(AcctPostingTest, SwitchingRrToGeneralJournalBlanksTheCashDisbursementSlots)
{
    TAcctTables tables(QString::fromLatin1(Cmf), QStringLiteral("IN"), Interface::Rr);
    tables.OpenTables();
    tables.setSetting(Table::Rr, QStringLiteral("TransCode"), QStringLiteral("CDJ"));
    // Slots in the header's exchange row hold definition ids. After ClearUnusedSlots under CDJ,
    // slot 3 reads "2" and slot 8 reads "27".
    tables.appendRow(Table::Hdr, {{QStringLiteral("SourceCo"), 2}, {QStringLiteral("BankCode"), 27},
                                  {QStringLiteral("VendorNo"), 27}, {QStringLiteral("JournalNo"), 3}});
    const auto header = [&] { return tables.exchangeRows(Table::Hdr).value(0); };
    // A new header got the first month-13 definition.
    EXPECT_EQ(header().value(15), QStringLiteral("25"));
    tables.ClearUnusedSlots(Table::Hdr); // CDJ keeps bank, P.O. and vendor; month-13 goes
    EXPECT_EQ(header().value(8), QStringLiteral("27"));
    EXPECT_TRUE(header().value(15).isEmpty());
    const qint64 before = tables.version(Table::Hdr);
    // GEJ keeps none of the cash disbursement slots, so slots 8, 9 and 10 are blanked while the
    // source company in slot 3 stays.
    tables.setSetting(Table::Rr, QStringLiteral("TransCode"), QStringLiteral("GEJ"));
    tables.ClearUnusedSlots(Table::Hdr);
    EXPECT_TRUE(header().value(8).isEmpty());
    EXPECT_TRUE(header().value(9).isEmpty());
    EXPECT_TRUE(header().value(10).isEmpty());
    EXPECT_EQ(header().value(3), QStringLiteral("2"));
    EXPECT_EQ(tables.version(Table::Hdr), before + 1) << "the next sequence of the day";
    // Nothing left to blank: no new version.
    tables.ClearUnusedSlots(Table::Hdr);
    EXPECT_EQ(tables.version(Table::Hdr), before + 1);
}

TEST_F(AcctPostingTest, PurgeReadsDatesNotTexts)
{
    // "12/31/2025" sorts after "01/05/2026" as text; as dates it is the older one.
    const QDate now(2026, 1, 20);
    // Each row pairs a voucher day with a transaction date and says whether purge should keep it.
    const struct {
        const char* day;
        const char* done;
        bool kept;
    } rows[] = {{"12/31/2025", "12/31/2025", false}, {"01/05/2026", "01/05/2026", true}, {"11/01/2025", "bad date", true}};
    for (const auto& r : rows) {
        TAcctPostStatus::Row row;
        row.voucherDate = QString::fromLatin1(r.day);
        row.transactionDate = QString::fromLatin1(r.done);
        row.status = QStringLiteral("Posted to WIP");
        TAcctPostStatus::replace(row);
    }
    // Purging keeps 15 days back from 2026-01-20. 12/31/2025 is 20 days old and goes, while
    // 01/05/2026 is exactly 15 days old and stays. The row with an unreadable transaction date
    // stays although its voucher day is the oldest, so age is taken from the transaction date.
    // purge returns the number of rows removed.
    EXPECT_EQ(TAcctPostStatus::purge(15, now, app().companyPath()), 1);
    for (const auto& r : rows) {
        TAcctPostStatus::Row found;
        EXPECT_EQ(TAcctPostStatus::find(QString::fromLatin1(r.day), &found), r.kept) << r.day;
    }
}

// "Display" shows the chosen business days only, whatever else is stored.
TEST_F(AcctPostingTest, PostingStatusReportHoldsTheChosenDays)
{
    // Three days are stored, and the report below asks for two of them in reverse order.
    for (const char* day : {"12/01/2026", "12/02/2026", "12/03/2026"}) {
        TAcctPostStatus::Row row;
        row.voucherDate = QString::fromLatin1(day);
        row.transactionDate = QString::fromLatin1(day);
        row.status = QStringLiteral("Posted to G/L");
        row.reference = QStringLiteral("REF ") + QString::fromLatin1(day);
        TAcctPostStatus::replace(row);
    }
    const TReportJob job = postingStatusReport({QStringLiteral("12/03/2026"), QStringLiteral("12/01/2026")});
    EXPECT_EQ(job.layout.name, QStringLiteral("rptPostingStatus"));
    QStringList days;
    const std::unique_ptr<ReportRowSource> rows = job.rows();
    for (TReportRow r = rows->next(); !r.isNull(); r = rows->next())
        days << r.text(QStringLiteral("VoucherDate")) + QLatin1Char(' ') + r.text(QStringLiteral("Reference"));
    // Rows follow the requested order, 12/03 before 12/01, and 12/02 is left out.
    EXPECT_EQ(days, (QStringList{QStringLiteral("12/03/2026 REF 12/03/2026"), QStringLiteral("12/01/2026 REF 12/01/2026")}));
    // A day that is not a date makes postingStatusReport throw instead of returning an empty
    // report.
    EXPECT_THROW(postingStatusReport({QStringLiteral("soon")}), RazError);
}

TEST_F(AcctPostingTest, CliSetsUpAndPostsTheDay)
{
    const double fees = completeTwoRegistrations();
    // raz-cli runs as a separate process, so the link settings are saved before it starts.
    host().linkSettings().save();
    const QString raz = QStringLiteral(RAZ_BIN_DIR "/raz-cli");
    const QString dms = QStringLiteral("127.0.0.1:%1").arg(host().dmsPort());
    // The DMS password goes on standard input, not on the command line.
    const CliResult setup = runCli(raz, {QStringLiteral("acct"), QStringLiteral("setup"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf),
                                         QStringLiteral("--adp"), dms, QStringLiteral("--dms-user"), QStringLiteral("ACCT1"),
                                         QStringLiteral("--option"), QStringLiteral("P")},
                                   appRoot->path(), "dmsPass9\n");
    ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();
    // setup prints the settings as name=value lines with the password masked.
    EXPECT_TRUE(setup.out.contains(QStringLiteral("LoginPassword=****\n"))) << setup.out.toStdString();
    EXPECT_FALSE(setup.out.contains(QStringLiteral("dmsPass9")));
    const CliResult posted = runCli(raz, {QStringLiteral("acct"), QStringLiteral("post"), QStringLiteral("--cmf"), QString::fromLatin1(Cmf),
                                          QStringLiteral("--user"), user, QStringLiteral("--date"), today},
                                    appRoot->path(), Password.toUtf8() + '\n');
    EXPECT_EQ(posted.exitCode, 0) << posted.err.toStdString();
    EXPECT_TRUE(posted.out.startsWith(today + QStringLiteral("\tPosted to G/L\tEVR"))) << posted.out.toStdString();
    // The first output line has six tab-separated columns: the day, the status, a reference
    // starting with EVR, the debit in column 3 and the credit in column 4.
    const QStringList columns = posted.out.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
    ASSERT_EQ(columns.size(), 6) << posted.out.toStdString();
    // The debit is at least this test's fees, because the host keeps the registrations of earlier
    // tests.
    EXPECT_GE(columns[3].toDouble(), fees);
    EXPECT_EQ(columns[4], QStringLiteral("-") + columns[3]);
}

} // namespace
} // namespace raz::test
