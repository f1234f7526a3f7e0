// The transaction module's records: numbering, defaults, status, the rules
// before a registration is written, business customers, lists and the
// revalidation of imported records.

#include "process_fixture.h"

#include "app/clock.h"
#include "app/lease_owner_names.h"
#include "app/progress.h"
#include "app/raz_error.h"
#include "app/refused_chars.h"
#include "data/cdv_enc_base.h"
#include "data/dm_data_dictionary.h"
#include "data/query.h"
#include "transactions/transaction_status.h"
#include "validation/cdv_combo_item_list.h"

#include <QFile>

namespace {

using raz::TDatabase;
using raz::TTransactionStatus;

class DmProcess : public raz::test::ProcessFixture {
protected:
    // Writes straight to the company schema, bypassing the process. An empty status or description
    // is stored as NULL, which the import test checks with isNull.
    void insertRow(const char* table, int id, const QString& control, const QString& status = QString(),
                   const QString& description = QString())
    {
        auto& db = TDatabase::instance();
        db.exec(QStringLiteral("insert into %1.\"%2\" (Id, Control, TransactionStatus, MOXL1) values (?, ?, ?, ?)")
                    .arg(db.schema(QStringLiteral("dbCompany")), QString::fromLatin1(table)),
                {id, control, status.isEmpty() ? QVariant() : status, description.isEmpty() ? QVariant() : description});
    }
    // Reads storage, not the working table's buffer; when no row matches, the result is an invalid
    // QVariant, as the delete test expects.
    QVariant stored(const QString& control, const char* column)
    {
        auto& db = TDatabase::instance();
        return db.scalar(QStringLiteral("select \"%1\" from %2.\"Regt\" where Control = ?")
                             .arg(QString::fromLatin1(column), db.schema(QStringLiteral("dbCompany"))),
                         {control});
    }
    // Returns the whole Error.log text, or an empty string if the file cannot be opened.
    QString errorLog() const
    {
        QFile f(raz::app().LogsPath() + QStringLiteral("Error.log"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(DmProcess, FirstRecordInEmptyTablesIsNumberOneAndNumbersSkipTheArchive)
{
    // Trace: empty tables give 1. With id 3 only in RegtPg, the next calls give 2 and then 4,
    // because the archive is checked when a number is picked.
    EXPECT_EQ(p().NextRegtId(), 1);
    insertRow("RegtPg", 3, QStringLiteral("OLD3"));
    EXPECT_EQ(p().NextRegtId(), 2);
    EXPECT_EQ(p().NextRegtId(), 4) << "3 is in the archive";
    EXPECT_EQ(p().NextInqId(), 1) << "inquiries count on their own";
}

TEST_F(DmProcess, FiftyTakenNumbersAreLoggedAndTheLastProbeIsUsed)
{
    EXPECT_EQ(p().NextRegtId(), 1);
    // After id 1, ids 2 through 51 are taken in the archive, so each of the fifty probes from 2 to
    // 51 hits. The error is logged, and the last probe, 51, is still returned.
    for (int id = 2; id <= 51; ++id)
        insertRow("RegtPg", id, QStringLiteral("P%1").arg(id));
    EXPECT_EQ(p().NextRegtId(), 51);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Non-unique ID number")));
}

TEST_F(DmProcess, NewRecordsTakeTheirDefaults)
{
    // NewRegtRecord writes this user name into UserId.
    raz::app().setUserName(QStringLiteral("CLERK1"));
    regt().append();
    p().NewRegtRecord(QStringLiteral("R100"));
    const std::pair<const char*, const char*> expected[] = {
        {"Id", "1"},          {"Control", "R100"},       {"StateCode", "IN01"}, {"UserId", "CLERK1"},
        {"CompanyId", "1"},   {"Dealer", "D1234"},       {"MsgInd", "MANM"},    {"InsType", "N"},
        {"CompanyCode", "ACME0001"}, {"OwnCheck", "N"},  {"VehAxle", "N"},      {"EmisInspInd", "N"},
        {"VehCond", ""},      {"VehOdomStatus", "A"},    {"TransType", "REGT"}, {"Version", "01000"},
    };
    for (const auto& [field, v] : expected)
        EXPECT_EQ(value(field), v) << field;
    // DMVDate takes Clock::today().
    EXPECT_EQ(regt().fieldByName(QStringLiteral("DMVDate"))->asDate(), raz::Clock::today());
    regt().post();

    // Dealer-inventory companies send a preliminary transaction first.
    auto& db = TDatabase::instance();
    // With CompS1 set to 'D' and the company selected again, a new record starts as PRLM instead
    // of REGT. The row is then cancelled and CompS1 set back to 'C'.
    db.exec(QStringLiteral("update %1.\"Company\" set CompS1 = 'D' where Id = 1").arg(db.schema(QStringLiteral("dbData"))));
    useCompany(kDealer);
    regt().append();
    p().NewRegtRecord(QStringLiteral("R101"));
    EXPECT_EQ(value("TransType"), "PRLM");
    regt().cancel();
    db.exec(QStringLiteral("update %1.\"Company\" set CompS1 = 'C' where Id = 1").arg(db.schema(QStringLiteral("dbData"))));

    raz::TCDVTable& inq = p().tblInquiry();
    inq.append();
    // Inquiries take ids apart from registrations, and the second argument becomes the Requestor.
    p().NewInqRecord(QStringLiteral("Q1"), QStringLiteral("R100"));
    const std::pair<const char*, const char*> inquiry[] = {
        {"Id", "1"},         {"Reference", "Q1"}, {"Requestor", "R100"}, {"StateCode", "IN02"}, {"TranType", "TINQ"},
        {"TransferOption", "N"}, {"TransStat", "I"}, {"MOXL1", "Incomplete"}, {"MOX1", "N"}, {"MOX2", "N"},
        {"CompanyCode", "ACME0001"},
    };
    for (const auto& [field, v] : inquiry)
        EXPECT_EQ(inq.fieldByName(QString::fromLatin1(field))->asString().toStdString(), v) << field;
}

TEST_F(DmProcess, InsertByControlReportsAnExistingRecord)
{
    // The first call inserts a row with company 1 and id 1 and reports found as false. The second
    // call finds that row and reports it with its control.
    raz::TdmProcess::InsertResult r = p().InsertByControl(QStringLiteral("NEW1"));
    EXPECT_FALSE(r.found);
    EXPECT_EQ(stored(QStringLiteral("NEW1"), "CompanyId").toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("NEW1"), "Id").toInt(), 1);
    r = p().InsertByControl(QStringLiteral("NEW1"));
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.control, QStringLiteral("NEW1"));
    EXPECT_TRUE(p().LocateRegt(QStringLiteral("NEW1"))) << "the working table sees the new row";
}

TEST_F(DmProcess, DeleteRemovesByKeyAndReportsFailures)
{
    insertRow("Regt", 1, QStringLiteral("D1"));
    insertRow("Regt", 2, QStringLiteral("D'2"));
    // The quote in D'2 is part of a bound key, so only that row is deleted and D1 stays.
    EXPECT_TRUE(p().DeleteRecord(QStringLiteral("Regt"), QStringLiteral("Control"), QStringLiteral("D'2")));
    EXPECT_FALSE(stored(QStringLiteral("D'2"), "Id").isValid());
    EXPECT_TRUE(stored(QStringLiteral("D1"), "Id").isValid());
    // A table name with extra statement text makes the call return false and the prompt show the
    // error text, and D1 is still stored.
    EXPECT_FALSE(p().DeleteRecord(QStringLiteral("Regt; drop table Regt"), QStringLiteral("Control"), QStringLiteral("D1")));
    ASSERT_FALSE(prompt.said().isEmpty());
    EXPECT_TRUE(prompt.said().last().text.startsWith(QStringLiteral("There was an error deleting record.\n")));
    EXPECT_TRUE(stored(QStringLiteral("D1"), "Id").isValid());
}

TEST_F(DmProcess, IdentifiersAreEncryptedOnceBeforeTheRecordIsWritten)
{
    raz::TCDVEncBase& enc = *regt().EncBase();
    // One value is encrypted beforehand to check that post does not encrypt it again; the other is
    // set in clear, as an import leaves it.
    const QString already = enc.encryptText(QStringLiteral("987654321"));
    regt().append();
    p().NewRegtRecord(QStringLiteral("E1"));
    regt().fieldByName(QStringLiteral("Own1Character"))->setValue(already);
    regt().fieldByName(QStringLiteral("Own2Character"))->setValue(QStringLiteral("123456789")); // as an import stores it
    regt().post();
    EXPECT_EQ(stored(QStringLiteral("E1"), "Own1Character").toString(), already);
    const QString second = stored(QStringLiteral("E1"), "Own2Character").toString();
    // The test takes '=' as a sign that the stored text is not clear, and decryptText confirms
    // that it round-trips.
    EXPECT_TRUE(second.contains(QLatin1Char('=')));
    EXPECT_EQ(enc.decryptText(second), QStringLiteral("123456789"));
    EXPECT_EQ(value("Own2Character"), "123456789") << "read back in clear";
}

TEST_F(DmProcess, TitleOnlyLeaseListsTheLesseeAsOwner)
{
    regt().append();
    p().NewRegtRecord(QStringLiteral("LL1"));
    // A lease, PlateTagCode L, with OwnCheck Y: on post, InsAgent and LeaseFirstName become owner
    // 1's last and first names.
    for (const auto& [f, v] : {std::pair{"PlateTagCode", "L"}, {"OwnCheck", "Y"}, {"InsAgent", "LEASE CO"},
                               {"LeaseFirstName", "PAT"}, {"Own1LastName", "SMITH"}})
        regt().fieldByName(QString::fromLatin1(f))->setAsString(QString::fromLatin1(v));
    regt().post();
    EXPECT_EQ(stored(QStringLiteral("LL1"), "Own1LastName").toString(), QStringLiteral("LEASE CO"));
    EXPECT_EQ(stored(QStringLiteral("LL1"), "Own1FirstName").toString(), QStringLiteral("PAT"));
}

TEST_F(DmProcess, CompletedRecordKeepsItsStatusAndItsValues)
{
    insertRow("Regt", 1, QStringLiteral("T1"), QStringLiteral("T"), QStringLiteral("Completed"));
    // This update goes straight to storage, so refresh is needed before LocateRegt sees it in the
    // working table.
    TDatabase::instance().exec(QStringLiteral("update %1.\"Regt\" set PlateTagCode = 'N', Plate = 'ABC123'")
                                   .arg(TDatabase::instance().schema(QStringLiteral("dbCompany"))));
    regt().refresh();
    ASSERT_TRUE(p().LocateRegt(QStringLiteral("T1")));
    p().setOpenRegtControl(QStringLiteral("T1"));
    // The rules run and report failures, yet nothing is written back for a T record marked
    // Completed: its status, description and plate keep their stored values.
    p().StartRegtRules();
    p().ValidateRegt();
    EXPECT_FALSE(p().ddvRegT().errors().isEmpty()) << "the rules still fail";
    EXPECT_EQ(stored(QStringLiteral("T1"), "TransactionStatus").toString(), QStringLiteral("T"));
    EXPECT_EQ(stored(QStringLiteral("T1"), "MOXL1").toString(), QStringLiteral("Completed"));
    EXPECT_EQ(stored(QStringLiteral("T1"), "Plate").toString(), QStringLiteral("ABC123"))
        << "a new issue disables the plate, but a completed record is not written to";
}

TEST_F(DmProcess, StatusFollowsTheValidationReport)
{
    struct Case {
        const char* before;
        int failCount;
        const char* letter;
        const char* description;
    };
    const Case cases[] = {
        {"", 0, "R", "Ready to Send"},  {"I", 3, "I", "Incomplete (3)"}, {"R", 1, "I", "Incomplete (1)"},
        {"T", 2, "T", "Completed"},     {"X", 0, "X", "Void"},           {"F", 0, "R", "Ready to Send"},
    };
    for (const Case& c : cases) {
        regt().append();
        regt().fieldByName(QStringLiteral("TransactionStatus"))->setAsString(QString::fromLatin1(c.before));
        // T and X rows start with their description already set, since the check covers whether
        // that description is kept.
        regt().fieldByName(QStringLiteral("MOXL1"))
            ->setAsString(c.before == std::string("T") ? QStringLiteral("Completed")
                          : c.before == std::string("X") ? QStringLiteral("Void") : QString());
        raz::TdmProcess::SetRegtStatus(regt(), c.failCount);
        EXPECT_EQ(value("TransactionStatus"), c.letter) << c.before;
        EXPECT_EQ(value("MOXL1"), c.description) << c.before;
        // Cancel drops each appended row, so the next case starts from a fresh one.
        regt().cancel();
    }
    // An inquiry the host accepted keeps its status.
    raz::TCDVTable& inq = p().tblInquiry();
    inq.append();
    inq.fieldByName(QStringLiteral("TransStat"))->setAsString(QStringLiteral("0"));
    raz::TdmProcess::SetInqStatus(inq, 2);
    EXPECT_EQ(inq.fieldByName(QStringLiteral("TransStat"))->asString(), QStringLiteral("0"));
    inq.fieldByName(QStringLiteral("TransStat"))->setAsString(QStringLiteral("I"));
    raz::TdmProcess::SetInqStatus(inq, 0);
    EXPECT_EQ(inq.fieldByName(QStringLiteral("TransStat"))->asString(), QStringLiteral("R"));
    EXPECT_EQ(inq.fieldByName(QStringLiteral("MOXL1"))->asString(), QStringLiteral("Ready to Send"));
    inq.cancel();
}

TEST_F(DmProcess, StatusPredicatesAndListFilters)
{
    struct Case {
        const char* status;
        bool completed, ready, incomplete, editable, reimportable;
    };
    // A leading space still reads as incomplete. A blank status is only editable, E is only
    // reimportable, and V, X and F pass none of the predicates.
    const Case cases[] = {
        {"", false, false, false, true, false},  {" I", false, false, true, true, true},
        {"R", false, true, false, true, true},   {"T", true, false, false, false, false},
        {"V", false, false, false, false, false}, {"X", false, false, false, false, false},
        {"F", false, false, false, false, false}, {"E", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const QString s = QString::fromLatin1(c.status);
        EXPECT_EQ(TTransactionStatus::isCompleted(s), c.completed) << c.status;
        EXPECT_EQ(TTransactionStatus::isReady(s), c.ready) << c.status;
        EXPECT_EQ(TTransactionStatus::isIncomplete(s), c.incomplete) << c.status;
        EXPECT_EQ(TTransactionStatus::isEditable(s), c.editable) << c.status;
        EXPECT_EQ(TTransactionStatus::isReimportable(s), c.reimportable) << c.status;
    }

    // Three statuses in Regt plus a completed row in the RegtPg archive, so each list shows what
    // its filter takes from both tables.
    insertRow("Regt", 1, QStringLiteral("A"), QStringLiteral("I"));
    insertRow("Regt", 2, QStringLiteral("B"), QStringLiteral("T"));
    insertRow("Regt", 3, QStringLiteral("C"), QStringLiteral("X"));
    insertRow("RegtPg", 4, QStringLiteral("D"), QStringLiteral("T"));
    auto controls = [](TTransactionStatus::ListFilter filter) {
        raz::TQuery q(QStringLiteral("dbCompany"),
                      raz::TdmProcess::regtListStatement(TTransactionStatus::filterCondition(filter)) +
                          QStringLiteral("\norder by Control"));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("Control"))->asString();
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(controls(TTransactionStatus::ListFilter::All), QStringLiteral("A,B,C,D"));
    EXPECT_EQ(controls(TTransactionStatus::ListFilter::Incomplete), QStringLiteral("A"));
    // X falls under the Complete filter even though isCompleted is false for it, and archived D is
    // listed along with the rest.
    EXPECT_EQ(controls(TTransactionStatus::ListFilter::Complete), QStringLiteral("B,C,D"));

    raz::TQuery lookup(QStringLiteral("dbCompany"), raz::TdmProcess::regtLookupStatement());
    lookup.setParam(QStringLiteral("Control"), QStringLiteral("D"));
    lookup.open();
    EXPECT_EQ(lookup.recordCount(), 1) << "a control number is found in the archive too";
}

TEST_F(DmProcess, BusinessCustomerTravelsThroughTheAddCompanyRow)
{
    regt().append();
    p().NewRegtRecord(QStringLiteral("B1"));
    for (const auto& [f, v] : {std::pair{"Own1LastName", "ACME HOLDINGS"}, {"OwnAddress1", "1 MAIN ST"},
                               {"OwnZip", "46201"}, {"OwnCity", "INDIANAPOLIS"}, {"OwnState", "IN"}, {"OwnCounty", "49"}})
        regt().fieldByName(QString::fromLatin1(f))->setAsString(QString::fromLatin1(v));
    // FillAddCo(0) later copies this identifier into CompanyID in clear.
    regt().fieldByName(QStringLiteral("Own1Character"))->setText(QStringLiteral("351234567"));
    // Party 0 is owner 1: its name, address and identifier fill the single AddCo row, and county
    // code 49 shows there as MARION.
    p().FillAddCo(0);
    raz::TTable& addCo = p().tblAddCo();
    EXPECT_EQ(addCo.fieldByName(QStringLiteral("CompanyID"))->asString(), QStringLiteral("351234567")) << "in clear";
    EXPECT_EQ(addCo.fieldByName(QStringLiteral("CompanyName"))->asString(), QStringLiteral("ACME HOLDINGS"));
    EXPECT_EQ(addCo.fieldByName(QStringLiteral("LegalCounty"))->asString(), QStringLiteral("MARION"));
    EXPECT_EQ(addCo.recordCount(), 1);

    // The host's customer number comes back into the owner's UID.
    addCo.edit();
    // On this row RegCertFee holds the host's customer number. CopyAddCoBack writes it to Own1ID
    // and turns the county name back into a code, HAMILTON into 29.
    addCo.fieldByName(QStringLiteral("RegCertFee"))->setAsString(QStringLiteral("C778899"));
    addCo.fieldByName(QStringLiteral("LegalCity"))->setAsString(QStringLiteral("CARMEL"));
    addCo.fieldByName(QStringLiteral("LegalCounty"))->setAsString(QStringLiteral("HAMILTON"));
    addCo.post();
    p().CopyAddCoBack(0);
    EXPECT_EQ(value("Own1ID"), "C778899");
    EXPECT_EQ(value("OwnCity"), "CARMEL");
    EXPECT_EQ(value("OwnCounty"), "29");
    EXPECT_EQ(value("Own1Character"), "351234567");

    // Party 2 fills from the lessee; unmapped columns stay empty.
    p().FillAddCo(2);
    EXPECT_TRUE(p().tblAddCo().fieldByName(QStringLiteral("LegalAddress2"))->asString().isEmpty());
    EXPECT_EQ(p().tblAddCo().recordCount(), 1) << "the table is emptied before use";
    // Party 3 has no mapping, so addCoMapping throws RazError.
    EXPECT_THROW(raz::TdmProcess::addCoMapping(3), raz::RazError);
}

// Records what a long job reports.
class RecordingProgress : public raz::Progress {
public:
    // Keeps each caption and the maximum; the third argument is not used.
    void start(const QString& caption, int maximum, bool) override
    {
        captions << caption;
        this->maximum = maximum;
    }
    void setText(const QString&) override {}
    void setValue(int v) override { last = v; }
    // Never cancels, so a recorded job runs to its end.
    bool cancelled() const override { return false; }
    void finish() override {}
    QStringList captions;
    int maximum = 0, last = 0;
};

TEST_F(DmProcess, ImportedRecordsAreRevalidatedUnderTheirOwnType)
{
    auto& db = TDatabase::instance();
    const QString co = db.schema(QStringLiteral("dbCompany"));
    // Seven rows in status I. IMP7 alone gets no description, so it is not marked as imported.
    for (int i = 1; i <= 7; ++i)
        insertRow("Regt", i, QStringLiteral("IMP%1").arg(i), QStringLiteral("I"), i == 7 ? QString() : QStringLiteral("Imported"));
    // IMP1 is a complete duplicate registration; the others lack everything.
    db.exec(QStringLiteral("update %1.\"Regt\" set PlateTagCode = 'D', Plate = 'ABC123', Own1Type = 'C', "
                           "Own1LastName = 'ACME', Own1Character = '123456789' where Control = 'IMP1'").arg(co));
    db.exec(QStringLiteral("update %1.\"Regt\" set PlateTagCode = 'N' where Control <> 'IMP1'").arg(co));
    regt().refresh();
    p().StartRegtRules();
    // The cursor is parked on IMP4 so the test can check that it is put back after the run.
    ASSERT_TRUE(p().LocateRegt(QStringLiteral("IMP4")));

    RecordingProgress progress;
    // install swaps in the recorder and returns the progress it replaced, which is put back right
    // after the run.
    raz::Progress* previous = raz::Progress::install(&progress);
    p().RevalidateImported();
    raz::Progress::install(previous);

    EXPECT_EQ(progress.captions, QStringList(QStringLiteral("Validating imported data...")));
    // The maximum is 7, the number of rows in the table, IMP7 included, though IMP7 keeps its NULL
    // description.
    EXPECT_EQ(progress.maximum, 7);
    EXPECT_EQ(value("Control"), "IMP4") << "the cursor comes back";
    EXPECT_EQ(stored(QStringLiteral("IMP1"), "MOXL1").toString(), QStringLiteral("Ready to Send"));
    EXPECT_TRUE(stored(QStringLiteral("IMP2"), "MOXL1").toString().startsWith(QStringLiteral("Incomplete (")));
    EXPECT_EQ(stored(QStringLiteral("IMP2"), "TransactionStatus").toString(), QStringLiteral("I"));
    EXPECT_TRUE(stored(QStringLiteral("IMP7"), "MOXL1").isNull()) << "only imported records are revalidated";
}

TEST_F(DmProcess, InquiryEngineSetsTheInquiryStatus)
{
    raz::TCDVTable& inq = p().tblInquiry();
    inq.append();
    p().NewInqRecord(QStringLiteral("Q7"), QString());
    p().StartInqRules();
    // PlateReq 03 alone leaves three rule failures, shown as Incomplete (3); once a VIN is keyed,
    // TransStat becomes R.
    p().KeyInqValue(QStringLiteral("PlateReq"), QStringLiteral("03"));
    p().ddvInq().ValidateRecord(true);
    EXPECT_EQ(inq.fieldByName(QStringLiteral("MOXL1"))->asString(), QStringLiteral("Incomplete (3)"))
        << p().ddvInq().errors().join(QLatin1Char('\n')).toStdString();
    p().KeyInqValue(QStringLiteral("VINReq"), QStringLiteral("1HGCM82633A004352"));
    p().ddvInq().ValidateRecord(true);
    EXPECT_EQ(inq.fieldByName(QStringLiteral("TransStat"))->asString(), QStringLiteral("R"))
        << p().ddvInq().errors().join(QLatin1Char('\n')).toStdString();
    inq.post();
}

} // namespace

namespace {

TEST_F(DmProcess, TheTypeLastKeyedLetsUnderscoreAndAtThroughForMotorcyclesAndMultiUnits)
{
    regt().append();
    p().NewRegtRecord(QStringLiteral("MC1"));
    p().setOpenRegtControl(QStringLiteral("MC1"));
    p().StartRegtRules();
    // RefusedChars reads the registration type last keyed, which is held statically across tests.
    // MC and MU let _ and @ through, while N and T refuse them.
    const raz::RefusedChars taboo(QStringLiteral("_@"));
    const std::pair<const char*, bool> cases[] = {{"MC", true}, {"N", false}, {"MU", true}, {"T", false}};
    for (const auto& [kind, passes] : cases) {
        p().KeyRegtValue(QStringLiteral("PlateTagCode"), QString::fromLatin1(kind));
        EXPECT_EQ(raz::RefusedChars::lastRegistrationType(), QLatin1String(kind));
        EXPECT_EQ(taboo.refuses(QLatin1Char('_')), !passes) << kind;
        EXPECT_EQ(taboo.refuses(QLatin1Char('@')), !passes) << kind;
    }
    regt().cancel();
    // Clears the static so later tests do not inherit the last keyed type.
    raz::RefusedChars::setLastRegistrationType(QString());
}

} // namespace

namespace {

// Registrations written before leases named the lessee as owner 1.
void insertLease(const QString& schema, int id, const QString& control, const char* kind, const char* ownCheck)
{
    // The owner and lease names are fixed in the statement, so a moved row reads as the lessee's
    // names and an unmoved row as the first owner's.
    TDatabase::instance().exec(
        QStringLiteral("insert into %1.\"Regt\" (Id, Control, PlateTagCode, OwnCheck, InsAgent, LeaseFirstName,"
                       " Own1LastName, Own1FirstName) values (?, ?, ?, ?, 'ACME LEASING', 'FLEET', 'SMITH', 'JOHN')")
            .arg(schema),
        {id, control, QString::fromLatin1(kind), QString::fromLatin1(ownCheck)});
}

} // namespace

TEST_F(DmProcess, LeasesOfEveryCompanyNameTheLesseeAsOwnerOneOnce)
{
    auto& db = TDatabase::instance();
    const QString active = db.schema(QStringLiteral("dbCompany"));
    // Only L1 qualifies in this company: L2 has OwnCheck N, and N1 is not a lease.
    insertLease(active, 1, QStringLiteral("L1"), "L", "Y");
    insertLease(active, 2, QStringLiteral("L2"), "L", "N");
    insertLease(active, 3, QStringLiteral("N1"), "N", "Y");
    // The other company's table, not bound now.
    const QString otherFolder = raz::TdmDataDictionary::companyFolder(kZur);
    // schemaForFolder attaches the other company's tables. Its rows are cleared and one lease
    // added, and the schema is released before Migrate runs.
    const QString other = db.schemaForFolder(otherFolder);
    db.exec(QStringLiteral("delete from %1.\"Regt\"").arg(other));
    insertLease(other, 1, QStringLiteral("Z1"), "L", "Y");
    db.release(other);

    // Two rows move: L1 here and Z1 in the other company.
    EXPECT_EQ(raz::TLeaseOwnerNames::Migrate(), 2);
    const auto names = [&](const QString& schema, const char* control) {
        return db.scalar(QStringLiteral("select Own1LastName || '/' || Own1FirstName from %1.\"Regt\" where Control = ?").arg(schema),
                         {QString::fromLatin1(control)})
            .toString();
    };
    EXPECT_EQ(names(active, "L1"), QStringLiteral("ACME LEASING/FLEET"));
    EXPECT_EQ(names(active, "L2"), QStringLiteral("SMITH/JOHN"));
    EXPECT_EQ(names(active, "N1"), QStringLiteral("SMITH/JOHN"));
    // The other company is attached again to read back what Migrate wrote there.
    const QString again = db.schemaForFolder(otherFolder);
    EXPECT_EQ(names(again, "Z1"), QStringLiteral("ACME LEASING/FLEET"));
    db.release(again);
    EXPECT_EQ(raz::TLeaseOwnerNames::Migrate(), 0); // nothing left to move
}

TEST_F(DmProcess, ListsShowTheCalculatedNamesAndPreload)
{
    auto& db = TDatabase::instance();
    // L1 and N1 store the same owner names. The list's LastName and FirstName show the lessee for
    // the L1 lease and the stored owner for N1.
    insertLease(db.schema(QStringLiteral("dbCompany")), 1, QStringLiteral("L1"), "L", "Y");
    insertLease(db.schema(QStringLiteral("dbCompany")), 2, QStringLiteral("N1"), "N", "Y");
    raz::TQuery list(QStringLiteral("dbCompany"), raz::TdmProcess::regtListStatement() + QStringLiteral("\norder by Control"));
    list.open();
    QStringList rows;
    for (list.first(); !list.eof(); list.next())
        rows << list.fieldByName(QStringLiteral("LastName"))->asString() + QLatin1Char('/')
                    + list.fieldByName(QStringLiteral("FirstName"))->asString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("ACME LEASING/FLEET"), QStringLiteral("SMITH/JOHN")}));

    // The list windows' statements stay live (one table): their rows can still be edited in place.
    EXPECT_EQ(raz::TQuery::liveTableOf(QStringLiteral("select ") + raz::TdmProcess::regtListColumns()
                                       + QStringLiteral(" from main.\"Regt\" where Control = 'L1'")),
              QStringLiteral("main.\"Regt\""));

    // Each inquiry id is its reference without the Q, so Q2 gives 2. TransferOption V shows
    // Preload No, while B and N show Yes.
    for (const auto& [reference, option, preload] : {std::tuple{"Q1", "V", "No"}, {"Q2", "B", "Yes"}, {"Q3", "N", "Yes"}})
        db.exec(QStringLiteral("insert into %1.\"Inquiry\" (Id, Reference, TransferOption) values (?, ?, ?)")
                    .arg(db.schema(QStringLiteral("dbCompany"))),
                {QString::fromLatin1(reference).mid(1).toInt(), QString::fromLatin1(reference), QString::fromLatin1(option)});
    raz::TQuery inquiries(QStringLiteral("dbCompany"), QStringLiteral("select ") + raz::TdmProcess::inquiryListColumns()
                                                            + QStringLiteral(" from \"Inquiry.db\" order by Reference"));
    inquiries.open();
    QStringList preloads;
    for (inquiries.first(); !inquiries.eof(); inquiries.next())
        preloads << inquiries.fieldByName(QStringLiteral("Preload"))->asString();
    EXPECT_EQ(preloads, (QStringList{QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("Yes")}));
}
