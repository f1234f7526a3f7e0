/*
 * Builds the company tables for registrations (Regt, its archive RegtPg, RegtComm), inquiries
 * (Inquiry, its archive inqArc) and the one-row AddCo, and connects two rule engines to the
 * registration and inquiry tables. Open binds the engines to their tables and reloads company
 * facts; StartRegtRules and StartInqRules then run the init sections and activate them; Close
 * deactivates the engines and cancels pending edits. The engines call back here for map
 * translation, custom validation, VIN decoding and status reports, and those reports write the
 * status letter and MOXL1 text. Record numbers come from per-table caches seeded from the working
 * and archive tables, and the most recently constructed module is reachable through current().
 */
#include "transactions/dm_process.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/refused_chars.h"
#include "app/zazavizavidivav.h"
#include "data/cdv_enc_base.h"
#include "data/database.h"
#include "data/encrypted_columns.h"
#include "data/query.h"
#include "data/sql_transaction.h"
#include "data/table.h"
#include "maintenance/dm_ddv.h"
#include "maintenance/explode_zip.h"
#include "transactions/transaction_status.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_field.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_table.h"
#include "vin/form_active_vin_explosion.h"
#include "vin/vin_explosion_host.h"

namespace raz {

namespace {

// Last module constructed; the QPointer turns null once that object is destroyed, so current()
// then returns nullptr.
QPointer<TdmProcess> s_current;


// A missing column reads as an empty string, so callers need no null check.
QString text(TDataSet& ds, const char* column)
{
    TField* f = ds.findField(QString::fromLatin1(column));
    return f ? f->asString() : QString();
}

// Skips the write when the stored value already equals the new one; a missing column is ignored.
void setIfDifferent(TDataSet& ds, const char* column, const QVariant& value)
{
    TField* f = ds.findField(QString::fromLatin1(column));
    if (f && f->value() != value)
        f->setValue(value);
}

// Fills a default only when the user has left the column empty; a missing column is ignored.
void setWhenEmpty(TDataSet& ds, const char* column, const QString& value)
{
    TField* f = ds.findField(QString::fromLatin1(column));
    if (f && f->asString().isEmpty())
        f->setAsString(value);
}

// The table lives in the company database, encrypts the listed columns with enc, and is owned by
// parent.
TCDVTable* makeTable(QObject* parent, const char* name, const char* file, const QStringList& encrypted, TCDVEncBase* enc)
{
    auto* t = new TCDVTable(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setDatabaseName(QString::fromLatin1(TDatabase::dbCompany));
    t->setTableName(QString::fromLatin1(file));
    t->setEncryptFields(encrypted);
    t->setEncBase(enc);
    return t;
}

// Tables and key columns a delete may name; nothing else reaches the statement text.
bool deletable(const QString& table, const QString& key)
{
    // The check is the only guard on the table and key names, because DeleteRecord pastes both
    // into the statement text.
    static const QStringList tables = {QStringLiteral("Regt"), QStringLiteral("RegtPg"), QStringLiteral("Inquiry"),
                                       QStringLiteral("inqArc"), QStringLiteral("RegtComm"), QStringLiteral("AddCo")};
    static const QStringList keys = {QStringLiteral("Control"), QStringLiteral("Reference"), QStringLiteral("Id")};
    // Both lists match without case, e.g. ("regt", "CONTROL") passes while ("Regt", "Name") does
    // not.
    return tables.contains(table, Qt::CaseInsensitive) && keys.contains(key, Qt::CaseInsensitive);
}

} // namespace

// The tables exist before createEngines runs, but the engines are bound to them only in Open. Only
// Regt gets a before-post hook, so only registration posts are encrypted, numbered and given
// lessor names by BeforeRegtPost.
TdmProcess::TdmProcess(TCDVScheme* scheme, TCDVComboItemList* comboList, TCDVEncBase* encBase, QObject* parent)
    : QObject(parent), m_scheme(scheme), m_comboList(comboList), m_encBase(encBase)
{
    setObjectName(QStringLiteral("dmProcess"));
    m_regt = makeTable(this, "tblRegT", "Regt.db", encryptedcolumns::registration(), encBase);
    m_regtPg = makeTable(this, "tblRegtPg", "RegtPg.db", encryptedcolumns::registration(), encBase);
    m_regtComm = makeTable(this, "tblRegtComm", "RegtComm.db", encryptedcolumns::registration(), encBase);
    m_inquiry = makeTable(this, "tblInquiry", "Inquiry.db", encryptedcolumns::inquiry(), encBase);
    m_inqArc = makeTable(this, "tblInqArc", "inqArc.db", encryptedcolumns::inquiry(), encBase);
    // AddCo is a plain table with no encrypted columns, which fits the clear-text copy FillAddCo
    // makes into it.
    m_addCo = new TTable(QString::fromLatin1(TDatabase::dbCompany), QStringLiteral("AddCo.db"), this);
    m_addCo->setObjectName(QStringLiteral("tblAddCo"));
    m_regt->setBeforePost([this](TDataSet& ds) { BeforeRegtPost(ds); });
    createEngines();
    // A module constructed later replaces this one as current().
    s_current = this;
}

TdmProcess::~TdmProcess()
{
    // Close cancels pending edits instead of posting them, so destroying the module drops unsaved
    // changes.
    Close();
}

TdmProcess* TdmProcess::current()
{
    return s_current.data();
}

void TdmProcess::createEngines()
{
    m_ddvRegT = new TCDV(this);
    m_ddvRegT->setObjectName(QStringLiteral("ddvRegT"));
    m_ddvInq = new TCDV(this);
    m_ddvInq->setObjectName(QStringLiteral("ddvInq"));
    // Both engines share the scheme, the combo list and the ZIP explosion; they differ only in
    // hint set and callbacks.
    for (TCDV* e : {m_ddvRegT, m_ddvInq}) {
        e->setCDVScheme(m_scheme);
        e->setComboList(m_comboList);
        e->setOnZipExplosion([](TCDV&, const QString& zip, QStringList& cities, QString& state, QString& county,
                                int& index) { ExplodeZIP(zip, cities, state, county, index); });
    }
    m_ddvRegT->setHintSet(QStringLiteral("frmRegEntry HINTS"));
    m_ddvInq->setHintSet(QStringLiteral("frmInqEntry HINTS"));

    // Registration maps go through regtMapTranslate, which does not catch translator exceptions,
    // unlike the inquiry engine below.
    m_ddvRegT->setOnMapTranslate([this](TCDV& e, const QString& map, QString& value) { regtMapTranslate(e, map, value); });
    m_ddvRegT->setOnCustomValidation(
        [this](TCDV& e, const QString& name, bool& valid) { regtCustomValidation(e, name, valid); });
    m_ddvRegT->setOnVINExplosion([this](TCDV&, const QString& vin, QStringList& values) { regtVinExplosion(vin, values); });
    // The failure count of a whole-record validation becomes the status letter and MOXL1 text; a
    // report without a dataset is ignored.
    m_ddvRegT->setOnRecordValidationReport([](TCDV&, TDataSet* ds, int failCount) {
        if (ds)
            SetRegtStatus(*ds, failCount);
    });
    // The purchase date is looked at once more after a whole-record validation.
    m_ddvRegT->setOnAfterValidation([](TCDV& e) {
        if (TCDVField* f = e.findField(QStringLiteral("NotaryDate")))
            e.validateField(*f, true);
    });

    // The inquiry engine uses the same map context as the registration engine but its own
    // translator entry point.
    m_ddvInq->setOnMapTranslate([this](TCDV& e, const QString& map, QString& value) {
        try {
            value = TRegtMapTranslator::translateInquiry(map, value, mapContext(e));
        } catch (const std::exception&) {
            // The key stays as it was.
        }
    });
    // Same failure-count-to-status path as the registration engine, through SetInqStatus.
    m_ddvInq->setOnRecordValidationReport([](TCDV&, TDataSet* ds, int failCount) {
        if (ds)
            SetInqStatus(*ds, failCount);
    });
}

void TdmProcess::Open()
{
    loadCompanyFacts();
    // Resetting the caches makes the next number be read again from the tables, so rows added
    // while the module was closed are counted.
    m_regtIdCache = -1;
    m_inqIdCache = -1;
    m_ddvRegT->setTable(m_regt);
    m_ddvInq->setTable(m_inquiry);
}

void TdmProcess::Close()
{
    // The engines go inactive first, then each open table cancels any pending edit before closing.
    for (TCDV* e : {m_ddvRegT, m_ddvInq})
        if (e)
            e->setActive(false);
    for (TDataSet* t : std::initializer_list<TDataSet*>{m_regt, m_regtPg, m_regtComm, m_inquiry, m_inqArc, m_addCo})
        if (t && t->active()) {
            if (t->inEditMode())
                t->cancel();
            t->close();
        }
}

void TdmProcess::StartRegtRules()
{
    // A record that may no longer change is not written to by the rules.
    const bool locked = m_regt->active() && !m_regt->isEmpty() &&
                        !TTransactionStatus::isEditable(text(*m_regt, "TransactionStatus"));
    // The flag is raised only around the init sections and activation and then restored, so a
    // read-only setting the caller made survives.
    const bool wasReadOnly = m_ddvRegT->ReadOnly();
    if (locked)
        m_ddvRegT->setReadOnly(true);
    m_ddvRegT->ExecuteSection(QStringLiteral("INIT frmReguEntry"));
    // Company type 12 uses the second plate tag code list; every other type uses the first.
    m_ddvRegT->ExecuteSection(company().TypeNumber() == 12 ? QStringLiteral("PlateTagCodeList2")
                                                           : QStringLiteral("PlateTagCodeList1"));
    m_ddvRegT->setActive(true);
    if (locked)
        m_ddvRegT->setReadOnly(wasReadOnly);
}

void TdmProcess::StartInqRules()
{
    m_ddvInq->ExecuteSection(QStringLiteral("INIT frmInquEntry"));
    m_ddvInq->setActive(true);
}

// ---- record numbers -----------------------------------------------------------

int TdmProcess::nextId(int& cache, const QString& table, const QString& archive)
{
    // The cache is seeded once from the larger max(Id) of the working and archive tables. It is
    // then advanced and both tables are probed for each candidate, up to 50 candidates. Example:
    // Regt max 120 and RegtPg max 135 give a seed of 135 and a first candidate of 136; if 136
    // exists in either table, 137 is tried next. If all 50 are taken (136 to 185), the error is
    // logged and 185 is returned. The cache keeps the last number given, so numbers handed out but
    // never posted are skipped.
    TDatabase& db = TDatabase::instance();
    const QString company = db.schema(QString::fromLatin1(TDatabase::dbCompany));
    // Table names are schema-qualified and quoted identifiers.
    auto qualified = [&](const QString& t) { return company + QLatin1Char('.') + TDatabase::quoteIdent(t); };
    if (cache < 0) {
        const int a = db.scalar(QStringLiteral("select max(Id) from ") + qualified(table)).toInt();
        const int b = db.scalar(QStringLiteral("select max(Id) from ") + qualified(archive)).toInt();
        cache = qMax(a, b);
    }
    ++cache;
    const QString probeWorking = QStringLiteral("select Id from ") + qualified(table) + QStringLiteral(" where Id = ?");
    const QString probeArchive = QStringLiteral("select Id from ") + qualified(archive) + QStringLiteral(" where Id = ?");
    for (int probe = 1; probe <= 50; ++probe) {
        // A row found gives a valid variant; no row gives an invalid one, which means the number
        // is free.
        const bool taken = db.scalar(probeWorking, {cache}).isValid() || db.scalar(probeArchive, {cache}).isValid();
        if (!taken)
            return cache;
        if (probe == 50)
            break;
        ++cache;
    }
    app().LogError(QStringLiteral("Non-unique ID number"));
    return cache;
}

int TdmProcess::NextRegtId()
{
    // Registration ids are probed against both Regt and its archive RegtPg, so an archived id is
    // not handed out again.
    return nextId(m_regtIdCache, QStringLiteral("Regt"), QStringLiteral("RegtPg"));
}

int TdmProcess::NextInqId()
{
    return nextId(m_inqIdCache, QStringLiteral("Inquiry"), QStringLiteral("inqArc"));
}

// ---- new records ---------------------------------------------------------------

void TdmProcess::NewRegtRecord(const QString& control)
{
    // Puts the current Regt row into edit mode rather than appending one. Each call takes a new
    // number, so calling twice uses up two ids.
    TDataSet& r = *m_regt;
    if (!r.inEditMode())
        r.edit();
    const TCompany& co = company();
    const QString state = app().project().StateCode;
    r.fieldByName(QStringLiteral("Id"))->setValue(NextRegtId());
    r.fieldByName(QStringLiteral("Control"))->setAsString(control);
    // The project state code followed by "01"; inquiries use "02".
    r.fieldByName(QStringLiteral("StateCode"))->setAsString(state + QStringLiteral("01"));
    r.fieldByName(QStringLiteral("UserId"))->setAsString(app().UserName());
    r.fieldByName(QStringLiteral("CompanyId"))->setValue(co.Id());
    r.fieldByName(QStringLiteral("Dealer"))->setAsString(co.DMVCode());
    // MsgInd, InsType and OwnCheck keep any value already keyed; the other columns here are
    // overwritten.
    setWhenEmpty(r, "MsgInd", QStringLiteral("MANM"));
    setWhenEmpty(r, "InsType", QStringLiteral("N"));
    r.fieldByName(QStringLiteral("CompanyCode"))->setAsString(co.MOXCode());
    setWhenEmpty(r, "OwnCheck", QStringLiteral("N"));
    r.fieldByName(QStringLiteral("VehAxle"))->setAsString(QStringLiteral("N"));
    r.fieldByName(QStringLiteral("EmisInspInd"))->setAsString(QStringLiteral("N"));
    r.fieldByName(QStringLiteral("VehCond"))->clear();
    r.fieldByName(QStringLiteral("VehOdomStatus"))->setAsString(QStringLiteral("A"));
    // CompS1 set to "D" gives PRLM; loadCompanyFacts reads the same setting as centralInventory
    // being false.
    r.fieldByName(QStringLiteral("TransType"))
        ->setAsString(co.Setting(QStringLiteral("CompS1")) == QLatin1String("D") ? QStringLiteral("PRLM")
                                                                                : QStringLiteral("REGT"));
    r.fieldByName(QStringLiteral("Version"))->setAsString(app().ProductIdentTail());
    r.fieldByName(QStringLiteral("DMVDate"))->setValue(Clock::today());
}

// Mirrors NewRegtRecord for inquiries; a new inquiry starts as incomplete ("I" with the text
// "Incomplete").
void TdmProcess::NewInqRecord(const QString& reference, const QString& requestor)
{
    TDataSet& q = *m_inquiry;
    if (!q.inEditMode())
        q.edit();
    const TCompany& co = company();
    q.fieldByName(QStringLiteral("Id"))->setValue(NextInqId());
    q.fieldByName(QStringLiteral("Reference"))->setAsString(reference);
    q.fieldByName(QStringLiteral("Requestor"))->setAsString(requestor);
    q.fieldByName(QStringLiteral("StateCode"))->setAsString(app().project().StateCode + QStringLiteral("02"));
    q.fieldByName(QStringLiteral("UserId"))->setAsString(app().UserName());
    q.fieldByName(QStringLiteral("CompanyId"))->setValue(co.Id());
    q.fieldByName(QStringLiteral("CompanyCode"))->setAsString(co.MOXCode());
    q.fieldByName(QStringLiteral("TranType"))->setAsString(QStringLiteral("TINQ"));
    q.fieldByName(QStringLiteral("Version"))->setAsString(app().ProductIdentTail());
    q.fieldByName(QStringLiteral("DMVDate"))->setValue(Clock::today());
    q.fieldByName(QStringLiteral("TransferOption"))->setAsString(QStringLiteral("N"));
    q.fieldByName(QStringLiteral("TransStat"))->setAsString(QStringLiteral("I"));
    q.fieldByName(QStringLiteral("MOXL1"))->setAsString(QStringLiteral("Incomplete"));
    q.fieldByName(QStringLiteral("MOX1"))->setAsString(QStringLiteral("N"));
    q.fieldByName(QStringLiteral("MOX2"))->setAsString(QStringLiteral("N"));
}

TdmProcess::InsertResult TdmProcess::InsertByControl(const QString& control)
{
    InsertResult result;
    TDatabase& db = TDatabase::instance();
    const QString regt =
        db.schema(QString::fromLatin1(TDatabase::dbCompany)) + QLatin1Char('.') + TDatabase::quoteIdent(QStringLiteral("Regt"));
    // When the control already exists, the stored value is reported as found and nothing is
    // inserted.
    const QVariant existing = db.scalar(QStringLiteral("select Control from ") + regt + QStringLiteral(" where Control = ?"), {control});
    if (existing.isValid()) {
        result.found = true;
        result.control = existing.toString();
        return result;
    }
    // The new row holds only Id, Control and CompanyId; everything else is left to later editing.
    TQuery insert(QString::fromLatin1(TDatabase::dbCompany),
                  QStringLiteral("INSERT INTO \"REGT.DB\" (ID, CONTROL,COMPANYID) VALUES (:ID, :CONTROL,:COMPANYID)"));
    insert.setParam(QStringLiteral("ID"), NextRegtId());
    insert.setParam(QStringLiteral("CONTROL"), control);
    insert.setParam(QStringLiteral("COMPANYID"), company().Id());
    insert.execSql();
    result.control = control;
    // The refresh makes the inserted row visible in an open table.
    if (m_regt->active())
        m_regt->refresh();
    return result;
}

bool TdmProcess::DeleteRecord(const QString& table, const QString& keyColumn, const QVariant& key)
{
    try {
        // The names are checked before any statement is built; only the key value is bound as a
        // parameter.
        if (!deletable(table, keyColumn))
            throw RazError(QStringLiteral("Unknown table or key: %1.%2").arg(table, keyColumn));
        TQuery del(QString::fromLatin1(TDatabase::dbCompany),
                   QStringLiteral("Delete from %1 where %2 = :Key").arg(table, keyColumn));
        del.setParam(QStringLiteral("Key"), key);
        del.execSql();
    } catch (const RazError& e) {
        Prompt::current().error(QStringLiteral("There was an error deleting record.%1%2").arg(QStringLiteral("\n"), e.text()));
        return false;
    }
    // A table is refreshed when its object name without the "tbl" prefix matches, e.g. "tblInqArc"
    // gives "InqArc", which matches "inqArc". Tables in edit mode are skipped so pending edits are
    // kept. RegtComm and AddCo are not in this list.
    for (TDataSet* t : std::initializer_list<TDataSet*>{m_regt, m_regtPg, m_inquiry, m_inqArc})
        if (t->active() && !t->inEditMode() && t->objectName().mid(3).compare(table, Qt::CaseInsensitive) == 0)
            t->refresh();
    return true;
}

// ---- status ---------------------------------------------------------------------

void TdmProcess::SetRegtStatus(TDataSet& record, int failCount)
{
    // Only a record being edited gets a status, and rows whose status letter is T or X are left as
    // they are.
    if (!record.inEditMode())
        return;
    const QChar letter = TTransactionStatus::letter(text(record, "TransactionStatus"));
    if (letter == QLatin1Char('T') || letter == QLatin1Char('X'))
        return;
    // Zero failures give "R" with the ready-to-send text; three failures give "I" with
    // incomplete(3).
    setIfDifferent(record, "TransactionStatus", failCount == 0 ? QStringLiteral("R") : QStringLiteral("I"));
    setIfDifferent(record, "MOXL1",
                   failCount == 0 ? TTransactionStatus::readyToSend() : TTransactionStatus::incomplete(failCount));
}

void TdmProcess::SetInqStatus(TDataSet& record, int failCount)
{
    if (!record.inEditMode())
        return;
    const QString stat = text(record, "TransStat");
    const QChar letter = TTransactionStatus::letter(stat);
    // Inquiries also keep a status of "0" untouched.
    if (stat.trimmed() == QLatin1String("0") || letter == QLatin1Char('T') || letter == QLatin1Char('X'))
        return;
    setIfDifferent(record, "TransStat", failCount == 0 ? QStringLiteral("R") : QStringLiteral("I"));
    setIfDifferent(record, "MOXL1",
                   failCount == 0 ? TTransactionStatus::readyToSend() : TTransactionStatus::incomplete(failCount));
}

void TdmProcess::BeforeRegtPost(TDataSet& record)
{
    // Each registration column that holds a non-empty value not already in encrypted form is
    // encrypted, so posting a row twice does not encrypt it twice.
    if (m_encBase) {
        for (const QString& name : encryptedcolumns::registration()) {
            TField* f = record.findField(name);
            if (!f || f->isNull())
                continue;
            const QString stored = f->value().toString();
            if (!stored.isEmpty() && !TCDVEncBase::isEncrypted(stored))
                f->setValue(m_encBase->encryptText(stored));
        }
    }
    TField* id = record.findField(QStringLiteral("Id"));
    // Rows inserted without an Id get the next registration number.
    if (id && id->isNull())
        id->setValue(NextRegtId());
    // For a lease with OwnCheck "Y", owner 1's name follows the lessor name, the same rule
    // regtListColumns applies when listing.
    if (text(record, "PlateTagCode") == QLatin1String("L") && text(record, "OwnCheck") == QLatin1String("Y")) {
        setIfDifferent(record, "Own1LastName", record.fieldByName(QStringLiteral("InsAgent"))->value());
        setIfDifferent(record, "Own1FirstName", record.fieldByName(QStringLiteral("LeaseFirstName"))->value());
    }
}

// ---- editing ----------------------------------------------------------------------

void TdmProcess::keyValue(TCDV& engine, TDataSet& record, const QString& field, const QString& value)
{
    // Acts like keying into the window: the engine hears of the control change first. The field is
    // written and FieldChanged raised only when the text differs, so retyping the same value runs
    // no field rules.
    TField* f = record.fieldByName(field);
    if (!record.inEditMode())
        record.edit();
    engine.ControlChanged(f->fieldName(), value, false);
    if (f->text() != value) {
        f->setText(value);
        engine.FieldChanged(f, false);
    }
}

void TdmProcess::KeyRegtValue(const QString& field, const QString& value)
{
    keyValue(*m_ddvRegT, *m_regt, field, value);
}

void TdmProcess::KeyInqValue(const QString& field, const QString& value)
{
    keyValue(*m_ddvInq, *m_inquiry, field, value);
}

bool TdmProcess::LocateRegt(const QString& control)
{
    // The table is opened on demand; the result tells whether the control was found.
    if (!m_regt->active())
        m_regt->open();
    return m_regt->locate(QStringLiteral("Control"), {control});
}

void TdmProcess::ValidateRegt()
{
    TDataSet& r = *m_regt;
    // A record that may no longer change is validated with the engine read-only, so the rules
    // report on it without writing to it.
    const bool editable = TTransactionStatus::isEditable(text(r, "TransactionStatus"));
    const bool wasReadOnly = m_ddvRegT->ReadOnly();
    if (!editable)
        m_ddvRegT->setReadOnly(true);
    if (!r.inEditMode())
        r.edit();
    m_ddvRegT->ValidateRecord(true);
    if (!editable)
        m_ddvRegT->setReadOnly(wasReadOnly);
    // Whatever validation left in edit mode is posted, which runs BeforeRegtPost.
    if (r.inEditMode())
        r.post();
}

void TdmProcess::RevalidateImported()
{
    TDataSet& r = *m_regt;
    if (!r.active())
        r.open();
    // A pending edit is posted first because the loop moves the cursor away from it.
    if (r.inEditMode())
        r.post();
    const qint64 mark = r.bookmark();
    const int total = r.recordCount();
    std::unique_ptr<ProgressScope> progress;
    // The progress window appears only for six or more records; the step count includes the rows
    // that are skipped.
    if (total >= 6)
        progress = std::make_unique<ProgressScope>(QStringLiteral("Validating imported data..."), total);
    const QString keepOpen = m_openRegtControl;
    r.disableControls();
    try {
        // One transaction for the run; each record's post is a savepoint in it.
        TSqlTransaction batch;
        int n = 0;
        for (r.first(); !r.eof(); r.next()) {
            if (progress)
                progress->step(++n);
            // Only rows still marked as imported are validated; all others are passed over.
            if (text(r, "MOXL1") != TTransactionStatus::imported())
                continue;
            // Each imported record is validated under its own transaction type.
            m_openRegtControl = text(r, "Control");
            r.edit();
            m_ddvRegT->ValidateRecord(true);
            if (r.inEditMode())
                r.post();
        }
        // The commit is reached only when every imported record has posted.
        batch.commit();
    } catch (...) {
        m_openRegtControl = keepOpen;
        r.enableControls();
        throw;
    }
    m_openRegtControl = keepOpen;
    r.enableControls();
    r.gotoBookmark(mark);
}

// ---- AddCo ----------------------------------------------------------------------

QStringList TdmProcess::addCoMapping(int party)
{
    // Each entry is "AddCo column=Regt column"; "NA" marks an AddCo column with no Regt
    // counterpart, skipped in both directions. Party 0 uses the Own1 columns, 1 the Own2 columns
    // and 2 the lease columns; any other party throws.
    switch (party) {
    case 0:
        return QStringLiteral("RegCertFee=Own1Id,CompanyID=Own1Character,CompanyName=Own1LastName,"
                              "LegalAddress1=OwnAddress1,LegalAddress2=OwnDwellAddress1,LegalZip=OwnZip,"
                              "LegalCity=OwnCity,LegalState=OwnState,LegalCounty=OwnCounty")
            .split(QLatin1Char(','));
    case 1:
        return QStringLiteral("RegCertFee=Own2Id,CompanyID=Own2Character,CompanyName=Own2LastName,LegalAddress1=NA,"
                              "LegalAddress2=NA,LegalZip=Lien2MiddleName,LegalCity=NA,LegalState=NA,LegalCounty=NA")
            .split(QLatin1Char(','));
    case 2:
        return QStringLiteral("RegCertFee=Lease2Character,CompanyID=Lease1Character,CompanyName=InsAgent,"
                              "LegalAddress1=LeaseAddress,LegalAddress2=NA,LegalZip=LeaseZip,LegalCity=LeaseCity,"
                              "LegalState=LeaseState,LegalCounty=LeaseCounty")
            .split(QLatin1Char(','));
    default:
        throw RazError(QStringLiteral("Unknown party %1").arg(party));
    }
}

// Encrypted columns travel as their clear text both ways: the one-row table
// holds no encrypted values, and what comes back is encrypted again.
void TdmProcess::FillAddCo(int party)
{
    const QStringList mapping = addCoMapping(party);
    TDataSet& r = *m_regt;
    TTable& a = *m_addCo;
    if (!a.active())
        a.open();
    // The delete and refresh empty the table, so after append and post it holds exactly one row.
    TDatabase::instance().exec(QStringLiteral("delete from ") + a.qualifiedName());
    a.refresh();
    a.append();
    for (const QString& pair : mapping) {
        const QString target = pair.section(QLatin1Char('='), 0, 0);
        const QString source = pair.section(QLatin1Char('='), 1);
        if (source == QLatin1String("NA"))
            continue;
        TField* from = r.fieldByName(source);
        TField* to = a.fieldByName(target);
        // Encrypted registration columns are read with text(), the others with asString().
        QString value = encryptedcolumns::registration().contains(from->fieldName(), Qt::CaseInsensitive) ? from->text() : from->asString();
        // The county code is turned into its COUNTYCODE description; CopyAddCoBack turns it back
        // into a code.
        if (target == QLatin1String("LegalCounty") && m_comboList)
            value = m_comboList->description(QStringLiteral("COUNTYCODE"), value);
        to->setAsString(value);
    }
    a.post();
}

void TdmProcess::CopyAddCoBack(int party)
{
    const QStringList mapping = addCoMapping(party);
    TDataSet& r = *m_regt;
    TTable& a = *m_addCo;
    if (!a.active())
        a.open();
    // Only the first AddCo row is read; an empty table leaves the registration untouched.
    a.first();
    if (a.isEmpty())
        return;
    // The registration is put into edit mode but not posted here.
    if (!r.inEditMode())
        r.edit();
    for (const QString& pair : mapping) {
        const QString source = pair.section(QLatin1Char('='), 0, 0);
        const QString target = pair.section(QLatin1Char('='), 1);
        if (target == QLatin1String("NA"))
            continue;
        QString value = a.fieldByName(source)->asString();
        // Reverses the description lookup made in FillAddCo.
        if (source == QLatin1String("LegalCounty") && m_comboList)
            value = m_comboList->code(QStringLiteral("COUNTYCODE"), value);
        TField* to = r.fieldByName(target);
        if (encryptedcolumns::registration().contains(to->fieldName(), Qt::CaseInsensitive))
            to->setText(value);
        else
            to->setAsString(value);
    }
}

// ---- lists ----------------------------------------------------------------------

QString TdmProcess::regtListColumns()
{
    // Leased vehicles with OwnCheck "Y" list the lessor's name instead of owner 1's.
    return QStringLiteral("*, case when PlateTagCode = 'L' and OwnCheck = 'Y' then InsAgent else Own1LastName end as LastName,"
                          " case when PlateTagCode = 'L' and OwnCheck = 'Y' then LeaseFirstName else Own1FirstName end"
                          " as FirstName");
}

QString TdmProcess::inquiryListColumns()
{
    // Preload shows "No" only when TransferOption is "V".
    return QStringLiteral("*, case when TransferOption = 'V' then 'No' else 'Yes' end as Preload");
}

QString TdmProcess::regtListStatement(const QString& condition)
{
    // The same condition filters both halves; union all keeps rows from Regt and RegtPg even when
    // they are identical.
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition;
    const QString select = QStringLiteral("select ") + regtListColumns();
    return select + QStringLiteral(" from \"Regt.db\"") + where + QStringLiteral("\nunion all\n") + select
        + QStringLiteral(" from \"RegtPg.db\"") + where;
}

QString TdmProcess::regtLookupStatement()
{
    // Plain union drops a row that appears identically in both tables.
    return QStringLiteral("select *  from Regt where Control = :Control\nunion \nselect *  from RegtPg where Control = :Control");
}

// ---- hooks ----------------------------------------------------------------------

void TdmProcess::loadCompanyFacts()
{
    const TCompany& co = company();
    // True for any CompS1 value other than "D".
    m_facts.centralInventory = co.Setting(QStringLiteral("CompS1")) != QLatin1String("D");
    m_facts.companyType = co.TypeNumber();
    m_facts.docScanOption = app().DocScanOption();
    m_facts.emissionRequiredCounties = app().project().EmissionRequiredCounties;
}

TMapContext TdmProcess::mapContext(TCDV& engine) const
{
    // Starts from the company facts loaded in Open.
    TMapContext ctx = m_facts;
    TDataSet* ds = engine.Table();
    // Only the registration engine can see an open record, and only while its current Control
    // equals the one RevalidateImported has set.
    ctx.recordIsOpen = ds == m_regt && !m_openRegtControl.isEmpty() && ds->active() &&
                       text(*ds, "Control") == m_openRegtControl;
    // The lambda holds the engine by reference, so the context must not outlive the engine.
    ctx.column = [&engine](const QString& column) { return engine.valueOf(column); };
    return ctx;
}

void TdmProcess::regtMapTranslate(TCDV& engine, const QString& map, QString& value)
{
    // currentYear stays unset for every map except MapEmission.
    TMapContext ctx = mapContext(engine);
    // The windows let "_" and "@" through while the type last reported is a
    // motorcycle or multi-unit one.
    if (map.compare(QLatin1String("WhichRegtType"), Qt::CaseInsensitive) == 0)
        RefusedChars::setLastRegistrationType(value.trimmed());
    // Only the emission map asks for the year; reading the clock costs.
    if (map.compare(QLatin1String("MapEmission"), Qt::CaseInsensitive) == 0)
        ctx.currentYear = Clock::today().year();
    value = m_translator.translate(map, value, ctx);
}

// Counts Lien.db rows that match the name and all five address values, with null treated as empty
// on both sides.
bool TdmProcess::lienExists(TCDV& engine, int lien) const
{
    // Name, address lines, city, state and ZIP of the lienholder as the record
    // holds them; an empty value matches a lienholder without that value.
    const QStringList columns = lien == 1
        ? QStringList{QStringLiteral("Lien1LastName"), QStringLiteral("Lease1ID"), QStringLiteral("LeaseSupp2"),
                      QStringLiteral("Lien1City"), QStringLiteral("Lien1State"), QStringLiteral("Lien1Zip")}
        : QStringList{QStringLiteral("Lien2LastName"), QStringLiteral("Lease2FirstName"), QStringLiteral("LeaseMailAddress"),
                      QStringLiteral("Lien2City"), QStringLiteral("Lien2State"), QStringLiteral("Lien2Zip")};
    const QString name = engine.valueOf(columns[0]);
    TField* nameField = m_regt->findField(columns[0]);
    // A name that fills its column may have been cut: the lienholder's name starts with it.
    const bool full = nameField && nameField->size() > 0 && name.size() >= nameField->size();
    TQuery q(QString::fromLatin1(TDatabase::dbData),
             QStringLiteral("SELECT COUNT(*) RC FROM \"Lien.db\" WHERE ") +
                 (full ? QStringLiteral("Name Like :Name ESCAPE '\\'") : QStringLiteral("Name = :Name")) +
                 QStringLiteral(" AND coalesce(Address1, '') = coalesce(:Address1, '')"
                                " AND coalesce(Address2, '') = coalesce(:Address2, '')"
                                " AND coalesce(City, '') = coalesce(:City, '') AND coalesce(State, '') = coalesce(:State, '')"
                                " AND coalesce(Zip, '') = coalesce(:Zip, '')"));
    // The name is the start of the pattern: its own "%" and "_" match only themselves.
    QString start = name.trimmed();
    // Backslashes are escaped first so that the escapes added for "%" and "_" are not doubled.
    start.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    q.setParam(QStringLiteral("Name"), full ? start + QLatin1Char('%') : name);
    q.setParam(QStringLiteral("Address1"), engine.valueOf(columns[1]));
    q.setParam(QStringLiteral("Address2"), engine.valueOf(columns[2]));
    q.setParam(QStringLiteral("City"), engine.valueOf(columns[3]));
    q.setParam(QStringLiteral("State"), engine.valueOf(columns[4]));
    q.setParam(QStringLiteral("Zip"), engine.valueOf(columns[5]));
    q.open();
    // No result row counts as not found.
    const bool found = !q.isEmpty() && q.field(0)->asInteger() > 0;
    q.close();
    return found;
}

void TdmProcess::regtCustomValidation(TCDV& engine, const QString& name, bool& valid)
{
    // Names this method does not know always pass.
    valid = true;
    if (name.compare(QLatin1String("ValidateLien1"), Qt::CaseInsensitive) == 0) {
        valid = lienExists(engine, 1);
    } else if (name.compare(QLatin1String("ValidateLien2"), Qt::CaseInsensitive) == 0) {
        valid = lienExists(engine, 2);
    } else if (name.compare(QLatin1String("ValidateCMFNo"), Qt::CaseInsensitive) == 0) {
        // The CMF check applies only to company type 12; other types pass.
        if (company().TypeNumber() != 12)
            return;
        TQuery q(QString::fromLatin1(TDatabase::dbTbls), QStringLiteral("SELECT COUNT(*) RC FROM ZURCustomers.db WHERE CMF = :CMF"));
        // The value keyed in MotorHomeBody is looked up as a CMF number in ZURCustomers.
        q.setParam(QStringLiteral("CMF"), engine.valueOf(QStringLiteral("MotorHomeBody")));
        q.open();
        valid = !q.isEmpty() && q.field(0)->asInteger() > 0;
        q.close();
    }
}

void TdmProcess::regtVinExplosion(const QString& vin, QStringList& values)
{
    // Decoders are tried in order: an injected callback, then the maintenance module's current
    // TdmDDV, then a host of this module's own, created once and kept for later calls.
    if (m_vinExplosion) {
        m_vinExplosion(vin, values);
    } else if (TdmDDV* ddv = TdmDDV::current()) {
        ddv->ExplodeVIN(vin, values);
    } else {
        // Without the maintenance module (raz-cli, imports) the module decodes itself.
        if (!m_vinHost)
            m_vinHost = std::make_unique<VinExplosionHost>(VinExplosionHost::clientFactory(
                app().TblsPath(), TFormActiveVinExplosion::choiceFromSetting(app().VINDecoder())));
        m_vinHost->ExplodeVIN(vin, values);
    }
    // Results from every source are normalised the same way.
    RegtVinValues(values);
}

void TdmProcess::RegtVinValues(QStringList& values)
{
    // Each "key=value" line is rewritten in place; lines without "=" and unknown keys stay as they
    // are.
    for (QString& line : values) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QStringView key = QStringView(line).left(eq);
        const QString value = line.mid(eq + 1);
        // The key is matched without case; type values other than P, M and T are kept as they
        // came.
        if (key.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0) {
            // The registration keeps two-letter vehicle types.
            if (value == QLatin1String("P"))
                line = QStringLiteral("Type=PA");
            else if (value == QLatin1String("M"))
                line = QStringLiteral("Type=MC");
            else if (value == QLatin1String("T"))
                line = QStringLiteral("Type=TK");
        } else if (key.compare(QLatin1String("Weight"), Qt::CaseInsensitive) == 0) {
            // 9999 and 0 are how the decoders say they know no weight: the
            // field stays empty rather than holding the marker.
            if (value == QLatin1String("9999") || value == QLatin1String("0"))
                line = line.left(eq + 1);
        }
    }
}

} // namespace raz
