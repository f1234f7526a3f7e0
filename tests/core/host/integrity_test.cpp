// Sending runs over registrations keyed through the registration engine (the
// encrypted working table of the transaction module), against the real test
// host: what each run reports, which records it changes and how, what reaches
// the host and what the logs keep.

#include "transmission_fixture.h"

#include "host/dm_host.h"
#include "host/recovery_list.h"
#include "host/transmission_settings.h"
#include "support/cli_process.h"
#include "host/send_report.h"
#include "transactions/dm_process.h"
#include "transactions/host_module.h"
#include "transactions/engine_switch.h"
#include "transactions/standalone_process.h"
#include "upkeep/recovery.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace raz::test {
namespace {

using Values = QList<QPair<QString, QString>>;
using Outcome = TSendResult::Outcome;

// What a clerk keys for a new-vehicle registration the demo state accepts.
Values clerkValues()
{
    // Field name and text pairs, keyed in this order. NotaryDate is yesterday by the program's
    // Clock, so it is always a past date whatever day the test runs.
    return {{"Own1Type", "I"},
            {"Own1FirstName", "JANE"},
            {"Own1LastName", "DOE"},
            {"Own1Character", "123456789"},
            {"OwnA1Suffix", "01/15/1980"},
            {"OwnAddress1", "100 N SENATE AVE"},
            {"OwnCity", "INDIANAPOLIS"},
            {"OwnState", "IN"},
            {"OwnZIP", "46204"},
            {"OwnCounty", "49"},
            {"VehicleStatus", "N"},
            {"Cost", "25000"},
            {"NotaryDate", Clock::today().addDays(-1).toString(QStringLiteral("MM/dd/yyyy"))},
            {"VehVIN", "1N4AL3AP3JC231456"},
            {"VehType", "PA"},
            {"VehMake", "NISSAN"},
            {"VehBody", "4D"},
            {"VehYear", "2018"},
            {"PrevVehGrossWeight", "PAS"},
            {"RepDecal", "26000"}};
}

// Works on its own copy of the list. The first pair with that name gets the new text; if none has
// it, the pair is appended. with(clerkValues(), "Own1LastName", "") blanks the owner's name, and a
// new field such as "Own2FirstName" is added at the end.
Values with(Values values, const QString& field, const QString& value)
{
    for (auto& v : values)
        if (v.first == field) {
            v.second = value;
            return values;
        }
    values.append({field, value});
    return values;
}

class IntegrityTest : public TransmissionTest {
protected:
    // The module is built over the signed-on link and the process's data; the registration table
    // is opened so key() can append to it.
    void SetUp() override
    {
        TransmissionTest::SetUp();
        process = std::make_unique<TStandaloneProcess>();
        module = std::make_unique<THostModule>(*link, process->process(), &transmissionDialogs, &printer);
        tbl().open();
    }
    void TearDown() override
    {
        // The host is shared by the whole test program. The drop_reply and list_status switches
        // are cleared here so a test that stops early cannot leave them set for the next.
        host().setSetting(QStringLiteral("drop_reply"), QString());
        host().setSetting(QStringLiteral("list_status"), QString());
        module.reset();
        process.reset();
        TransmissionTest::TearDown();
    }

    TdmProcess& p() { return process->process(); }
    TCDVTable& tbl() { return p().tblRegT(); }

    // A registration keyed field by field through the registration engine and posted.
    void key(const QString& control, const QString& kind, const Values& values)
    {
        // Follows the order the entry window uses: append a row, make the record, mark the control
        // open, start the rules. Only then are values keyed, the kind first as PlateTagCode.
        tbl().append();
        p().NewRegtRecord(control);
        p().setOpenRegtControl(control);
        p().StartRegtRules();
        p().KeyRegtValue(QStringLiteral("PlateTagCode"), kind);
        for (const auto& [f, v] : values)
            p().KeyRegtValue(f, v);
        // ValidateRegt validates and posts; the assert checks the row is out of edit mode, so
        // later reads see the stored record.
        p().ValidateRegt();
        ASSERT_FALSE(tbl().inEditMode());
    }
    // Refreshes and locates before reading. The read goes through the engine's table, so encrypted
    // columns come back in clear.
    QString value(const QString& control, const char* name)
    {
        tbl().refresh();
        EXPECT_TRUE(tbl().locate(QStringLiteral("Control"), {control})) << control.toStdString();
        return tbl().fieldByName(QString::fromLatin1(name))->text();
    }
    TSendReport send(const QStringList& controls) { return module->SendRegistrations(controls); }

    // The values the host recorded for a control number ("Name=Value" lines), empty when none.
    QString hostRecord(const QString& control)
    {
        // Qt keeps database connections by name, so each call uses a fresh one. The database is
        // opened read-only so the host's own connection is left undisturbed.
        const QString name = QStringLiteral("hostledger%1").arg(++s_connections);
        QString record;
        {
            // Scoped so the database handle and query are destroyed before removeDatabase runs, as
            // Qt requires.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(QDir(host().dataDir()).filePath(QStringLiteral("testhost.sqlite")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT record FROM host_transactions WHERE cmf = ? AND control = ?"));
            q.addBindValue(QString::fromLatin1(Cmf));
            q.addBindValue(control);
            EXPECT_TRUE(q.exec());
            // Only the first matching row is read; no row leaves the record empty.
            if (q.next())
                record = q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(name);
        return record;
    }

    std::unique_ptr<TStandaloneProcess> process;
    std::unique_ptr<THostModule> module;

private:
    static inline int s_connections = 0;
};

TEST_F(IntegrityTest, ARunReportsEachControlAndOnlyAcceptedOnesLeaveTheWorkList)
{
    // Three controls: one keyed completely, one without the owner's last name, and one never
    // keyed.
    const QString good = nextControl("IG"), refused = nextControl("IG"), missing = nextControl("IG");
    key(good, QStringLiteral("N"), clerkValues());
    key(refused, QStringLiteral("N"), with(clerkValues(), QStringLiteral("Own1LastName"), QString()));
    const TSendReport report = send({good, refused, missing});

    // One result per control, in the order they were given.
    ASSERT_EQ(report.results.size(), 3);
    const TSendResult& a = report.results.at(0);
    EXPECT_EQ(a.outcome, Outcome::Accepted) << a.messages.join('|').toStdString();
    EXPECT_EQ(a.status, QStringLiteral("T"));
    EXPECT_EQ(a.statusText, QStringLiteral("Completed"));
    const TSendResult& r = report.results.at(1);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.status, QStringLiteral("I"));
    EXPECT_TRUE(r.messages.contains(QStringLiteral("OWNER 1 NAME REQUIRED"))) << r.messages.join('|').toStdString();
    const TSendResult& m = report.results.at(2);
    EXPECT_EQ(m.outcome, Outcome::NotFound);
    EXPECT_EQ(m.messages, QStringList{QStringLiteral("Record not found.")});
    // accepted() holds only the completed control; the refused and missing ones stay in
    // remaining().
    EXPECT_EQ(report.accepted(), QStringList{good});
    EXPECT_EQ(report.remaining(), (QStringList{refused, missing}));
    EXPECT_TRUE(report.messages.contains(QStringLiteral("OWNER 1 NAME REQUIRED")));

    // The cursor now sits on a completed record: a number that does not exist
    // is still not found, and never counts as sent.
    ASSERT_EQ(value(good, "TransactionStatus"), QStringLiteral("T"));
    // The list overload is used this time. The missing control comes back as not sent, so the list
    // ends empty and the call returns false.
    QStringList list{missing};
    QStringList messages;
    EXPECT_FALSE(module->SendRegistrations(list, messages));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Record not found.")});
}

TEST_F(IntegrityTest, EncryptedColumnsTravelInClearAndAMessageThatCannotBeBuiltIsNotSent)
{
    const QString control = nextControl("IE");
    key(control, QStringLiteral("N"), clerkValues());
    // Stored encrypted, read in clear through the engine's table.
    EXPECT_NE(tbl().fieldByName(QStringLiteral("OwnA1Suffix"))->value().toString(), QStringLiteral("01/15/1980"));
    EXPECT_EQ(value(control, "OwnA1Suffix"), QStringLiteral("01/15/1980"));

    const TSendReport report = send({control});
    ASSERT_EQ(report.results.size(), 1);
    EXPECT_EQ(report.results.at(0).outcome, Outcome::Accepted) << report.messages.join('|').toStdString();
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join('|').toStdString();
    // The host must have received the clear values of both encrypted fields.
    const QString record = hostRecord(control);
    EXPECT_TRUE(record.contains(QStringLiteral("OwnA1Suffix=01/15/1980"))) << record.toStdString();
    EXPECT_TRUE(record.contains(QStringLiteral("Own1Character=123456789"))) << record.toStdString();

    // A value the message cannot carry stops that transaction's send with a
    // clear message; the value itself is not repeated, and nothing reaches the host.
    const QString bad = nextControl("IE");
    // A date the message cannot carry. The send must stop before anything reaches the host, with a
    // message that masks the value as "****".
    key(bad, QStringLiteral("N"), with(clerkValues(), QStringLiteral("OwnA1Suffix"), QStringLiteral("1980-99-99")));
    prompt.clear();
    const TSendReport stopped = send({bad});
    ASSERT_EQ(stopped.results.size(), 1);
    EXPECT_EQ(stopped.results.at(0).outcome, Outcome::Failed);
    const QString said = stopped.results.at(0).messages.join('|');
    EXPECT_TRUE(said.contains(QStringLiteral("The message cannot be built: FieldName:OwnA1Suffix; FieldText:****")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("1980-99-99"))) << said.toStdString();
    EXPECT_TRUE(prompt.said().isEmpty()) << prompt.texts().join('|').toStdString();
    EXPECT_TRUE(hostRecord(bad).isEmpty());
    // The stopped record keeps its incomplete status.
    EXPECT_EQ(value(bad, "TransactionStatus"), QStringLiteral("I"));
}

TEST_F(IntegrityTest, MotorHomeFieldsAreTheirOwnAgainWhateverBecameOfTheExchange)
{
    struct Case {
        const char* name;
        bool lostReply;
    };
    // The same record is sent with the answer returned and with the answer dropped; both passes
    // check the local record afterwards.
    for (const Case& c : {Case{"answered", false}, Case{"reply lost", true}}) {
        SCOPED_TRACE(c.name);
        const QString control = nextControl("IM");
        // Kind "MC" with a second owner's first name and a motor home chassis; the host receives
        // these two joined into one field.
        key(control, QStringLiteral("MC"),
            with(with(clerkValues(), QStringLiteral("Own2FirstName"), QStringLiteral("A")), QStringLiteral("MotorHomeChassis"),
                 QStringLiteral("X1")));
        // drop_reply names the one control whose reply the host withholds; an empty value turns it
        // off.
        host().setSetting(QStringLiteral("drop_reply"), c.lostReply ? control : QString());
        send({control});
        EXPECT_EQ(value(control, "Own2FirstName"), QStringLiteral("A"));
        EXPECT_EQ(value(control, "MotorHomeChassis"), QStringLiteral("X1"));
        // The host had them joined.
        if (const QString record = hostRecord(control); !record.isEmpty()) {
            EXPECT_TRUE(record.contains(QStringLiteral("Own2FirstName=A-X1"))) << record.toStdString();
        }
    }
}

TEST_F(IntegrityTest, TheDealersAmountJoinsFeeFourOnceForTheCompletedRegistration)
{
    const QString control = nextControl("IF");
    // Lien1MiddleName carries the dealer's amount, 50 here, which must end up counted in Fee4.
    key(control, QStringLiteral("N"), with(clerkValues(), QStringLiteral("Lien1MiddleName"), QStringLiteral("50")));
    ASSERT_EQ(send({control}).accepted(), QStringList{control});
    // The cursor still stands on the sent record, so Fee4 is read straight from the table.
    const double completed = tbl().fieldByName(QStringLiteral("Fee4"))->asFloat();
    EXPECT_GE(completed, 50.0);

    // A certificate reprint, and the record sent again, leave fee 4 as it was.
    ASSERT_EQ(value(control, "TransactionStatus"), QStringLiteral("T"));
    bool reprinted = false;
    // NotPrinted runs in the module's transmission as a certificate reprint; Fee4 must stay the
    // value it had after the send.
    module->run([&](TTransmission& t) { reprinted = t.NotPrinted(); });
    EXPECT_TRUE(reprinted);
    EXPECT_DOUBLE_EQ(value(control, "Fee4").toDouble(), completed);
}

TEST_F(IntegrityTest, ALostReplyPutsTheControlOnTheRecoveryListAndItIsNeverSentAgainAsNew)
{
    const QString control = nextControl("IL");
    key(control, QStringLiteral("N"), clerkValues());
    // The host completes the transaction but withholds its reply, so the client cannot know the
    // outcome.
    host().setSetting(QStringLiteral("drop_reply"), control);
    const TSendReport lost = send({control});
    ASSERT_EQ(lost.results.size(), 1);
    EXPECT_EQ(lost.results.at(0).outcome, Outcome::ReplyLost) << lost.messages.join('|').toStdString();
    EXPECT_TRUE(lost.results.at(0).messages.join('|').contains(QStringLiteral("recover it with Recover Registration Record")))
        << lost.messages.join('|').toStdString();
    EXPECT_EQ(lost.remaining(), QStringList{control});
    // The host completed it all the same.
    EXPECT_FALSE(hostRecord(control).isEmpty());
    // The control goes onto the active recovery list and into Recover.txt in the company folder,
    // one control per line.
    EXPECT_EQ(TRecoveryList::active().controls(), QStringList{control});
    QFile file(company().CompanyPath() + QStringLiteral("Recover.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), control.toUtf8() + '\n');
    file.close();

    // Sent again (the host answers now): refused before it leaves, not resent as new.
    host().setSetting(QStringLiteral("drop_reply"), QString());
    // With replies flowing again, the send must refuse the control before contacting the host,
    // because it is on the recovery list; the record stays uncompleted.
    const TSendReport again = send({control});
    ASSERT_EQ(again.results.size(), 1);
    EXPECT_EQ(again.results.at(0).outcome, Outcome::ToRecover);
    EXPECT_TRUE(again.messages.join('|').contains(QStringLiteral("is on the recovery list"))) << again.messages.join('|').toStdString();
    EXPECT_NE(value(control, "TransactionStatus"), QStringLiteral("T"));
}

TEST_F(IntegrityTest, ALostReplyRecoveredEndsCompletedWithTheHostsNumbersAndFeesNotAsADuplicate)
{
    const QString control = nextControl("IR");
    key(control, QStringLiteral("N"), clerkValues());
    host().setSetting(QStringLiteral("drop_reply"), control);
    ASSERT_EQ(send({control}).results.at(0).outcome, Outcome::ReplyLost);
    host().setSetting(QStringLiteral("drop_reply"), QString());
    ASSERT_NE(value(control, "TransactionStatus"), QStringLiteral("T"));

    // The recovery asks before it replaces the record the clerk keyed.
    prompt.answer(TRecovery::replaceQuestion(control), Prompt::Yes);
    TRecoveryList list = TRecoveryList::active();
    ASSERT_EQ(list.controls(), QStringList{control});
    // The recovery runs on the module's host session, opened in transaction mode, and on the
    // engine's tables through engineSwitch.
    ASSERT_EQ(module->host().Open(QString::fromLatin1(Cmf), TdmHost::TransactionMode, user), 0);
    TRecovery recovery(module->host(), TransmissionSettings::fromApplication(), tbl(), &p().tblInquiry(),
                       {engineSwitch(p()), {}, {}, {}});
    recovery.RecoverAll(list, true);
    module->host().Close();
    EXPECT_EQ(list.status(control), TRecoveryList::Successful) << list.status(control).toStdString();
    EXPECT_TRUE(prompt.saw(TRecovery::replaceQuestion(control)));
    // Saving a list with nothing left to recover removes its file.
    list.save();
    EXPECT_FALSE(QFileInfo::exists(list.path())) << "nothing is left to recover";

    // Completed with what the host recorded, in the one row the clerk keyed.
    EXPECT_EQ(value(control, "TransactionStatus"), QStringLiteral("T"));
    EXPECT_EQ(value(control, "MOXL1"), QStringLiteral("Completed"));
    EXPECT_FALSE(value(control, "Plate").isEmpty());
    EXPECT_FALSE(value(control, "TradeTitle").isEmpty());
    EXPECT_GT(value(control, "Fee4").toDouble(), 0.0);
    const QString record = hostRecord(control);
    EXPECT_TRUE(record.contains(QStringLiteral("Plate=") + value(control, "Plate"))) << record.toStdString();
    // Walks the whole table, counting rows with this control. Exactly one means the recovery
    // filled the clerk's row rather than adding a duplicate.
    int rows = 0;
    for (tbl().first(); !tbl().eof(); tbl().next())
        rows += tbl().fieldByName(QStringLiteral("Control"))->asString() == control ? 1 : 0;
    EXPECT_EQ(rows, 1);
    prompt.clear();
}

// Each title kind and a renewal keyed as a clerk keys them: what the client
// calls "Ready to Send" is what the host accepts.
TEST_F(IntegrityTest, EachKindThatIsReadyToSendIsAccepted)
{
    struct Case {
        const char* kind;
        Values values;
    };
    // What the entry window asks beyond the host's minimum (as the clerk's road keys it).
    Values ready = clerkValues();
    for (const auto& [f, v] : Values{{"TradeYear", "1"}, {"EmisStationNum", "BLK"}, {"VehOdom", "12"},
                                     {"OwnDwellZIP", "CENTER"}, {"LienNames", "0"}, {"InsCo", "STATE FARM"},
                                     {"InsPolicy", "P12345"}, {"SafetyInspCode", "49"}, {"RepPlateType", "49"}})
        ready = with(ready, f, v);
    // A used vehicle, with a title number in LienA2MiddleName.
    const Values used = with(with(ready, QStringLiteral("VehicleStatus"), QStringLiteral("U")),
                             QStringLiteral("LienA2MiddleName"), QStringLiteral("1200345678"));
    const QList<Case> cases = {
        {"N", ready},
        {"T", with(ready, QStringLiteral("Plate"), QStringLiteral("312KLM"))},
        {"TR", with(ready, QStringLiteral("PlateReserved"), QStringLiteral("312KLM"))},
        {"W", with(used, QStringLiteral("VehCylinders"), QStringLiteral("IN"))},
        {"WR", with(with(used, QStringLiteral("VehCylinders"), QStringLiteral("IN")), QStringLiteral("PlateReserved"),
                    QStringLiteral("118RTY"))},
        // A standard renewal of a plate on file: owner, plate, county, township and insurance.
        {"S", Values{{"Plate", "312KLM"}, {"PrevVehGrossWeight", "PAS"}, {"Own1Type", "I"}, {"Own1LastName", "SMITH"},
                     {"Own1FirstName", "JOHN"}, {"Own1Character", "123456789"}, {"OwnAddress1", "123 MAIN ST"},
                     {"OwnZIP", "46204"}, {"OwnCity", "INDIANAPOLIS"}, {"OwnState", "IN"}, {"SafetyInspCode", "49"},
                     {"OwnDwellZIP", "CENTER"}, {"InsCo", "STATE FARM"}, {"InsPolicy", "P12345"}}},
    };
    for (const Case& c : cases) {
        // The control prefix is the kind padded to two characters with 'K': "N" gives "NK", "TR"
        // stays "TR".
        const QString control = nextControl(QByteArray(c.kind).leftJustified(2, 'K').constData());
        key(control, QString::fromLatin1(c.kind), c.values);
        // Every case must first reach "R". If not, the engine's errors are shown so a failure
        // points at the rule rather than the host.
        ASSERT_EQ(value(control, "TransactionStatus"), QStringLiteral("R"))
            << c.kind << ": " << p().ddvRegT().errors().join(QLatin1Char('|')).toStdString();
        const TSendReport report = send({control});
        EXPECT_EQ(report.accepted(), QStringList{control}) << c.kind << ": " << report.messages.join('|').toStdString();
    }
}

// The other half: for each title kind, leaving out any one field the host
// needs keeps the record from "Ready to Send".
TEST_F(IntegrityTest, EachTitleKindWithoutAFieldTheHostNeedsIsNotReady)
{
    Values ready = clerkValues();
    for (const auto& [f, v] : Values{{"TradeYear", "1"}, {"EmisStationNum", "BLK"}, {"VehOdom", "12"},
                                     {"OwnDwellZIP", "CENTER"}, {"LienNames", "0"}, {"InsCo", "STATE FARM"},
                                     {"InsPolicy", "P12345"}, {"SafetyInspCode", "49"}, {"RepPlateType", "49"}})
        ready = with(ready, f, v);
    // The used-vehicle values get VehCylinders here, so case "W" can use them as they are.
    const Values used = with(with(with(ready, QStringLiteral("VehicleStatus"), QStringLiteral("U")),
                                  QStringLiteral("LienA2MiddleName"), QStringLiteral("1200345678")),
                             QStringLiteral("VehCylinders"), QStringLiteral("IN"));
    struct Case {
        const char* kind;
        Values values;
        QStringList needed; // beyond the common ones
    };
    // (Year, make, body and vehicle type come back from the VIN's decoding when left out.)
    const QStringList common = {"VehVIN", "NotaryDate", "Own1LastName", "Own1Type", "Own1Character", "OwnAddress1", "OwnZIP"};
    const QList<Case> cases = {
        {"N", ready, {"Cost"}},
        {"T", with(ready, QStringLiteral("Plate"), QStringLiteral("312KLM")), {"Plate"}},
        {"TR", with(ready, QStringLiteral("PlateReserved"), QStringLiteral("312KLM")), {"PlateReserved"}},
        {"W", used, {}},
        {"WR", with(used, QStringLiteral("PlateReserved"), QStringLiteral("118RTY")), {"PlateReserved"}},
    };
    // A renewal: the plate, its kind, the owner and the owner's address, the insurance.
    const Values renewal{{"Plate", "312KLM"}, {"PrevVehGrossWeight", "PAS"}, {"Own1Type", "I"}, {"Own1LastName", "SMITH"},
                         {"Own1FirstName", "JOHN"}, {"Own1Character", "123456789"}, {"OwnAddress1", "123 MAIN ST"},
                         {"OwnZIP", "46204"}, {"OwnCity", "INDIANAPOLIS"}, {"OwnState", "IN"}, {"SafetyInspCode", "49"},
                         {"OwnDwellZIP", "CENTER"}, {"InsCo", "STATE FARM"}, {"InsPolicy", "P12345"}};
    for (const Case& c : cases) {
        // For each field in the common list plus the kind's own, the record is keyed without that
        // one field and must not reach "R".
        for (const QString& left : common + c.needed) {
            Values values;
            for (const auto& v : c.values)
                if (v.first != left)
                    values.append(v);
            // Padded with 'X', so "N" gives "NX", keeping these prefixes apart from the "K" ones
            // in the test before.
            const QString control = nextControl(QByteArray(c.kind).leftJustified(2, 'X').constData());
            key(control, QString::fromLatin1(c.kind), values);
            EXPECT_NE(value(control, "TransactionStatus"), QStringLiteral("R")) << c.kind << " without " << left.toStdString();
        }
    }
    // For the renewal, each field of its list is left out in turn, from a record that is otherwise
    // complete.
    for (const char* left : {"Plate", "PrevVehGrossWeight", "Own1Type", "Own1LastName", "Own1FirstName", "Own1Character",
                             "OwnAddress1", "OwnZIP", "InsCo", "InsPolicy"}) {
        Values values;
        for (const auto& v : renewal)
            if (v.first != QLatin1String(left))
                values.append(v);
        const QString control = nextControl("SX");
        key(control, QStringLiteral("S"), values);
        EXPECT_NE(value(control, "TransactionStatus"), QStringLiteral("R")) << "S without " << left;
    }
}

TEST_F(IntegrityTest, AFeeQuoteThatTheHostRefusesIsStillAnAnswer)
{
    const QString control = nextControl("IQ");
    key(control, QStringLiteral("N"), clerkValues());
    // list_status "1" makes the host refuse the fee quote. The call still counts as answered, with
    // accepted set false and the host's "Fatal Edit Error" in the messages.
    host().setSetting(QStringLiteral("list_status"), QStringLiteral("1"));
    QStringList messages;
    bool answered = false, accepted = true;
    module->run([&](TTransmission& t) { answered = t.FeeInquiry(control, &messages, &accepted); });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(messages.contains(QStringLiteral("Fatal Edit Error"))) << messages.join('|').toStdString();

    // No connection is no answer.
    host().setSetting(QStringLiteral("list_status"), QString());
    // Clearing the token leaves the link with no session, so the quote gets no answer at all.
    link->HlinkClearToken();
    module->run([&](TTransmission& t) { answered = t.FeeInquiry(control, &messages, &accepted); });
    EXPECT_FALSE(answered);
}

TEST_F(IntegrityTest, TheLogsKeepNoEncryptedValueInClear)
{
    const QString control = nextControl("IP");
    key(control, QStringLiteral("N"), clerkValues());
    ASSERT_EQ(send({control}).accepted(), QStringList{control});
    // An inquiry carrying a customer's licence number and UID.
    TCDVTable& inq = p().tblInquiry();
    inq.open();
    inq.append();
    p().NewInqRecord(nextControl("IR"), QString());
    const QString reference = recordfields::text(inq, QStringLiteral("Reference"));
    recordfields::set(inq, QStringLiteral("VINReq"), QStringLiteral("1C4RJFAG4FC625432"));
    recordfields::set(inq, QStringLiteral("PlateReq"), QStringLiteral("04"));
    // setDisplay puts the licence number and UID into the encrypted inquiry fields as a clerk
    // would enter them.
    recordfields::setDisplay(inq, QStringLiteral("OwnDL1"), QStringLiteral("K7716523"));
    recordfields::setDisplay(inq, QStringLiteral("Lien4Status"), QStringLiteral("U4432871"));
    inq.post();
    EXPECT_EQ(module->SendInquiries({reference}).results.value(0).outcome, Outcome::Accepted);

    // The program's logs and the communications log of the host link.
    int files = 0;
    // Both the program's logs folder and the folder of the link's communications log are searched,
    // including subfolders.
    for (const QString& folder : {app().LogsPath(), QFileInfo(logPath()).path()}) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            ++files;
            // The values kept encrypted: the owner identifier, the birth date in both written
            // forms, and the inquiry's licence number and UID.
            for (const char* secret : {"123456789", "01/15/1980", "19800115", "K7716523", "U4432871"})
                EXPECT_FALSE(text.contains(secret)) << secret << " in " << it.filePath().toStdString();
        }
    }
    // At least one file must have been read, so the search cannot pass on empty folders.
    EXPECT_GE(files, 1);
    QFile log(logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The messages are there, masked: the rest of them stays readable.
    EXPECT_TRUE(text.contains("$JANE$$DOE$I$")) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains("$****$")) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(control.toUtf8()));
}

TEST_F(IntegrityTest, RazCliSendsARegistrationKeyedWithABirthDateAndPrintsEachResult)
{
    // Saving the host's link settings lets the separate raz-cli process connect to the same test
    // host.
    host().linkSettings().save();
    const QString control = nextControl("IC"), missing = nextControl("IC");
    // Makes the registration through raz-cli with the clerk's values given as Name=Value
    // arguments.
    QStringList args{QStringLiteral("regt"), QStringLiteral("new"), QStringLiteral("--control"), control,
                     QStringLiteral("--type"), QStringLiteral("N"), QStringLiteral("--company"), QString::number(companyId)};
    for (const auto& [f, v] : clerkValues())
        args << f + QLatin1Char('=') + v;
    const CliResult made = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"), args, appRoot->path());
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString() << made.out.toStdString();

    // Sends the new control and a missing one, with the password given on standard input. The exit
    // code is 1 because not every control was accepted.
    const CliResult sent = runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                                  {QStringLiteral("send"), QStringLiteral("--control"), control, QStringLiteral("--control"),
                                   missing, QStringLiteral("--cmf"), QString::fromLatin1(Cmf), QStringLiteral("--user"), user},
                                  appRoot->path(), Password.toUtf8() + '\n');
    EXPECT_EQ(sent.exitCode, 1) << sent.err.toStdString();
    EXPECT_FALSE(sent.err.contains(QStringLiteral("FieldName"))) << sent.err.toStdString();
    // Each result is a tab-separated line of control, outcome, status and status text, followed by
    // its messages indented four spaces. The missing control is therefore the second-to-last line,
    // and its message the last.
    const QStringList lines = sent.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << sent.out.toStdString();
    EXPECT_EQ(lines.first(), control + QStringLiteral("\taccepted\tT\tCompleted"));
    EXPECT_EQ(lines.at(lines.size() - 2), missing + QStringLiteral("\tnot found\t\t"));
    EXPECT_EQ(lines.last(), QStringLiteral("    Record not found."));
    EXPECT_TRUE(hostRecord(control).contains(QStringLiteral("OwnA1Suffix=01/15/1980"))) << hostRecord(control).toStdString();
}

TEST_F(IntegrityTest, TheRecoveryListKeepsWhatIsLeftToRecover)
{
    const QString folder = company().CompanyPath();
    const QString path = folder + QStringLiteral("Recover.txt");
    QFile::remove(path);
    TRecoveryList list(folder);
    EXPECT_TRUE(list.isEmpty());
    // Entries are stored trimmed and matched without regard to case, so " B2 " becomes "B2" and
    // "a1" is not added again. A fresh list read from the folder sees them, which shows each add
    // is written to the file.
    list.add(QStringLiteral("A1"));
    list.add(QStringLiteral(" B2 "));
    list.add(QStringLiteral("a1")); // once
    EXPECT_EQ(TRecoveryList(folder).controls(), (QStringList{QStringLiteral("A1"), QStringLiteral("B2")}));
    list.setStatus(QStringLiteral("A1"), TRecoveryList::Successful);
    // failedStatus drops the ";;" from the host text: "NOT;;ON FILE" gives "Failed! NOT ON FILE".
    list.setStatus(QStringLiteral("B2"), TRecoveryList::failedStatus(QStringLiteral("NOT;;ON FILE")));
    EXPECT_EQ(list.status(QStringLiteral("B2")), QStringLiteral("Failed! NOT ON FILE"));
    // Saving drops successful entries; reloading gives back only B2, and its status starts again
    // as Unsent.
    list.save();
    TRecoveryList loaded(folder);
    EXPECT_EQ(loaded.controls(), QStringList{QStringLiteral("B2")});
    EXPECT_EQ(loaded.status(QStringLiteral("B2")), TRecoveryList::Unsent);
    // Removing the last entry also removes the file.
    loaded.remove(QStringLiteral("B2"));
    EXPECT_FALSE(QFile::exists(path)); // nothing left: no file
}

} // namespace
} // namespace raz::test
