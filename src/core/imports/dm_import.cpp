/*
 * Holds the import module's run control and the rules that every import road shares. RunImport
 * chooses the direct, XML or converter road from the station settings and shows any RazError from
 * the road or from revalidation as an error. It then stores the folder's change time and its deal
 * file set, so that tick, which the 1000 ms timer of setAutomatic drives, reacts only to names
 * that were not there before. m_running blocks a second run, and m_overwrite starts each run from
 * the standing answer. The helpers open registrations, build the staging table, ask the overwrite
 * question, fill vehicles from the VIN and set the marks a record needs before it is posted.
 */
#include "imports/dm_import.h"

#include "app/company.h"
#include "app/mox_ini_file.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/field.h"
#include "imports/converter_road.h"
#include "imports/import_roads.h"
#include "imports/deal_buffer.h"
#include "imports/import_dialogs.h"
#include "transactions/dm_process.h"
#include "transactions/transaction_status.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_combo_item_list.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimer>

namespace raz {

namespace {

// Trimmed, so that the callers' empty checks and code comparisons ignore surrounding spaces.
QString text(const TDataSet& record, const char* name)
{
    return record.fieldByName(QLatin1String(name))->asString().trimmed();
}

// Writes only into a null field, so a value the deal already gave is kept.
void setWhereNull(TDataSet& record, const char* name, const QString& value)
{
    TField* f = record.fieldByName(QLatin1String(name));
    if (f->isNull())
        f->setAsString(value);
}

// Hidden and System files are listed as deal files too; only files count, so a folder whose name
// ends in the extension is never taken.
QDir::Filters dealFileFilters()
{
    return QDir::Files | QDir::Hidden | QDir::System;
}

} // namespace

// An empty code or folder gives no files instead of a bare "*." filter. For example, code " adp "
// gives the filter "*.adp", and the matches come back as full paths sorted by name without regard
// to case.
QStringList dealFilesIn(const QString& folder, const QString& dmsCode)
{
    if (dmsCode.trimmed().isEmpty() || folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.") + dmsCode.trimmed()});
    dir.setFilter(dealFileFilters());
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList out;
    const QStringList names = dir.entryList();
    out.reserve(names.size());
    for (const QString& name : names)
        out << dir.filePath(name);
    return out;
}

// Wraps the fixed references in lambdas; the caller must keep both objects alive as long as this
// module.
TdmdImport::TdmdImport(TdmProcess& process, TCDVComboItemList& combos, QObject* parent)
    : TdmdImport([p = &process]() -> TdmProcess& { return *p; }, [c = &combos]() -> TCDVComboItemList& { return *c; }, parent)
{
}

// Each process() or combos() call goes through these functions, so modules rebuilt after a company
// change are reached.
TdmdImport::TdmdImport(std::function<TdmProcess&()> process, std::function<TCDVComboItemList&()> combos, QObject* parent)
    : QObject(parent), m_process(std::move(process)), m_combos(std::move(combos))
{
    setObjectName(QStringLiteral("dmdImport"));
}

TdmdImport::~TdmdImport() = default;

// Dialogs set from outside take precedence; otherwise automatic dialogs are created on first use
// and kept.
ImportDialogs& TdmdImport::dialogs()
{
    if (m_dialogs)
        return *m_dialogs;
    if (!m_automaticDialogs)
        m_automaticDialogs = std::make_unique<AutomaticImportDialogs>();
    return *m_automaticDialogs;
}

// ---- run control ------------------------------------------------------------------

QStringList TdmdImport::dealFiles() const
{
    return dealFilesIn(app().ImportDir(), app().ImportExtension());
}

QSet<QString> TdmdImport::dealFileSet() const
{
    // As they come: no sorting, only which names are there matters.
    QSet<QString> files;
    // An empty code or folder gives an empty set, so tick never finds anything new.
    const QString code = app().ImportExtension().trimmed();
    if (code.isEmpty() || app().ImportDir().isEmpty())
        return files;
    for (QDirIterator it(app().ImportDir(), {QStringLiteral("*.") + code}, dealFileFilters()); it.hasNext();)
        files.insert(it.next());
    return files;
}

bool TdmdImport::hasDealFile() const
{
    // Stops at the first matching file instead of listing the whole folder.
    const QString code = app().ImportExtension().trimmed();
    if (code.isEmpty())
        return false;
    QDirIterator it(app().ImportDir(), {QStringLiteral("*.") + code}, dealFileFilters());
    return it.hasNext();
}

bool TdmdImport::HasPendingImport() const
{
    // The direct road always counts as pending; the file roads need a deal buffer in the company
    // folder or a deal file.
    if (app().ImportTypeFileOrDirect() == QLatin1String("D"))
        return true;
    if (QFileInfo::exists(TDealBuffer::pathIn(company().CompanyPath())))
        return true;
    return hasDealFile();
}

bool TdmdImport::importEnabled() const
{
    // ADP web-suite stations enable the action even when no file is waiting.
    if (app().ImportExtension().compare(QLatin1String("ADP"), Qt::CaseInsensitive) == 0 && app().ADPWebSuite())
        return true;
    return HasPendingImport();
}

bool TdmdImport::xmlRoadChosen() const
{
    const QString xml = app().ImportXMLFile();
    const QString xslt = app().ImportXSLTFile();
    // Both paths must be set and both files must exist; otherwise the converter road is used.
    return !xml.isEmpty() && !xslt.isEmpty() && QFileInfo::exists(xml) && QFileInfo::exists(xslt);
}

QString TdmdImport::dmsCode() const
{
    const QString code = app().ImportExtension().trimmed().toUpper();
    // For example, an empty ImportExtension with the given file "deal.xyz" gives "XYZ".
    if (code.isEmpty() && !m_givenFiles.isEmpty())
        return QFileInfo(m_givenFiles.first()).suffix().toUpper();
    return code;
}

QString TdmdImport::sourceIndicator() const
{
    const QString code = dmsCode();
    if (code.isEmpty() || code == QLatin1String("M"))
        return QStringLiteral("MANM");
    // Only the XSLT setting decides the letter: "ADP" with an XSLT file set gives "ADPX", without
    // one "ADPC".
    return code + (app().ImportXSLTFile().isEmpty() ? QStringLiteral("C") : QStringLiteral("X"));
}

bool TdmdImport::RunImport()
{
    // Returns false at once during a run, and nothing of that run is reset.
    if (m_running)
        return false;
    m_running = true;
    // The timer is stopped for the run and started again at the end only if it was running before.
    const bool wasAutomatic = automatic();
    if (m_timer)
        m_timer->stop();
    // Per-run state: the overwrite answer goes back to the standing answer, and the lists of this
    // run's deals and results start empty.
    resetOverwrite();
    m_importedDeals.clear();
    m_results.clear();
    const bool direct = app().ImportTypeFileOrDirect() == QLatin1String("D");
    // Only RazError is caught here; the run still goes on to revalidation and returns true.
    try {
        if (direct) {
            runDirectRoad(*this);
        } else {
            if (app().ImportExtension().compare(QLatin1String("ADP"), Qt::CaseInsensitive) == 0 && app().ADPWebSuite()
                && m_offerAdpRecovery)
                m_offerAdpRecovery();
            if (xmlRoadChosen())
                runXmlRoad(*this);
            else
                TConverterRoad(*this).ImportBufferedDeals();
        }
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    // Revalidation runs even when the road failed, so records imported before the failure are
    // revalidated too.
    try {
        m_lastRevalidated = revalidateImported();
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    // The files still there are not new to the timer.
    m_seenFolderTime = QFileInfo(app().ImportDir()).lastModified();
    m_seenFiles = dealFileSet();
    m_running = false;
    if (wasAutomatic)
        setAutomatic(true);
    Q_EMIT importedRecords(m_lastRevalidated);
    // Only the direct road reports its control numbers; the file roads send an empty list.
    Q_EMIT runFinished(direct ? m_importedDeals : QStringList());
    return true;
}

void TdmdImport::setAutomatic(bool on)
{
    if (!on) {
        if (m_timer)
            m_timer->stop();
        return;
    }
    // The timer is created once, parented to this object, and reused by later calls.
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, &TdmdImport::tick);
    }
    m_timer->start();
}

bool TdmdImport::automatic() const
{
    return m_timer && m_timer->isActive();
}

bool TdmdImport::tick()
{
    // No automatic run during a run, on the direct road, or when files are hand-picked.
    if (m_running || app().ImportTypeFileOrDirect() == QLatin1String("D") || app().ImportFileSelect())
        return false;
    const QString code = app().ImportExtension().trimmed();
    if (code.isEmpty() || (code.compare(QLatin1String("ADP"), Qt::CaseInsensitive) == 0 && app().ADPWebSuite()))
        return false;
    // Only a change of the folder can bring a new file; most ticks end here.
    const QDateTime folderTime = QFileInfo(app().ImportDir()).lastModified();
    // An invalid time, such as for a missing folder, does not stop the check; the file set
    // comparison decides.
    if (folderTime.isValid() && folderTime == m_seenFolderTime)
        return false;
    m_seenFolderTime = folderTime;
    QSet<QString> files = dealFileSet();
    // Only a name not seen before counts as fresh; files that were removed or stayed only update
    // the remembered set.
    bool fresh = false;
    for (const QString& f : std::as_const(files))
        if (!m_seenFiles.contains(f)) {
            fresh = true;
            break;
        }
    if (!fresh) {
        m_seenFiles = std::move(files);
        return false;
    }
    // A start handler replaces RunImport; when it declines, clearing the time makes the next tick
    // compare the files again.
    if (m_autoStart) {
        if (m_autoStart())
            return true;
        m_seenFolderTime = QDateTime(); // look again at the next tick
        return false;
    }
    return RunImport();
}

// ---- shared rules -------------------------------------------------------------------

void TdmdImport::openRegistration(const QString& control)
{
    TdmProcess& p = process();
    TCDVTable& regt = p.tblRegT();
    // An existing registration is edited, not duplicated; its Id is read before NewRegtRecord and
    // written back afterwards.
    const bool found = p.LocateRegt(control);
    QVariant keptId;
    if (found) {
        keptId = regt.fieldByName(QStringLiteral("Id"))->value();
        regt.edit();
    } else {
        regt.append();
    }
    p.NewRegtRecord(control);
    if (found)
        regt.fieldByName(QStringLiteral("Id"))->setValue(keptId);
}

std::unique_ptr<TCDVTable> TdmdImport::stagingTable() const
{
    auto table = std::make_unique<TCDVTable>();
    // Opened on "RegtImport.db" in dbCompany with the registrations' encrypted columns and base,
    // so staged rows are stored the way Regt stores them.
    table->setDatabaseName(QStringLiteral("dbCompany"));
    table->setTableName(QStringLiteral("RegtImport.db"));
    // The same encrypted columns and encryption as the registrations themselves.
    table->setEncryptFields(process().tblRegT().EncryptFields());
    table->setEncBase(process().tblRegT().EncBase());
    table->open();
    return table;
}

QString TdmdImport::dealFileKeyAddend()
{
    // Read from the "Project" section of the project settings; a missing key gives an empty text.
    return app().ProjectIni().readText(QStringLiteral("DealFileKeyAddend"), QString(), QStringLiteral("Project"));
}

QString TdmdImport::dealFileKey()
{
    return app().ProjectIni().readText(QStringLiteral("DealFileKey"), QString(), QStringLiteral("Project"));
}

void TdmdImport::flushStaging()
{
    TDatabase& db = TDatabase::instance();
    // Deletes every row of RegtImport in the company schema, with no condition.
    db.exec(QStringLiteral("delete from %1.\"RegtImport\"").arg(db.schema(QStringLiteral("dbCompany"))));
}

QStringList TdmdImport::runFiles(const QString& moreQuestion)
{
    // Precedence: files given beforehand, then the whole folder when hand-picking is off, then
    // picks until a pick comes back empty or moreQuestion is declined.
    if (!m_givenFiles.isEmpty())
        return m_givenFiles;
    const QString code = dmsCode();
    if (!app().ImportFileSelect())
        return dealFilesIn(app().ImportDir(), code);
    QStringList files;
    for (;;) {
        const QStringList picked = dialogs().pickFiles(app().ImportDir(), code);
        if (picked.isEmpty())
            break;
        files << picked;
        if (!Prompt::current().confirm(moreQuestion))
            break;
    }
    return files;
}

bool TdmdImport::AskOverwrite(const QString& control)
{
    // A "to all" answer is kept until resetOverwrite at the start of the next run; the question's
    // default button is No.
    if (m_overwrite == Overwrite::YesToAll)
        return true;
    if (m_overwrite == Overwrite::NoToAll)
        return false;
    const Prompt::Button answer = Prompt::current().ask(
        Prompt::Kind::Information,
        QStringLiteral("Control ") + control + QStringLiteral(" already exists.  Would you like to overwrite this record?"),
        Prompt::Yes | Prompt::No | Prompt::NoToAll | Prompt::YesToAll, Prompt::No);
    if (answer == Prompt::YesToAll)
        m_overwrite = Overwrite::YesToAll;
    else if (answer == Prompt::NoToAll)
        m_overwrite = Overwrite::NoToAll;
    return answer == Prompt::Yes || answer == Prompt::YesToAll;
}

bool TdmdImport::controlExists(const QString& control, QString* status)
{
    TDatabase& db = TDatabase::instance();
    const QString co = db.schema(QStringLiteral("dbCompany"));
    // Looks in Regt first and then RegtPg; the first hit reports its TransactionStatus.
    for (const char* table : {"Regt", "RegtPg"}) {
        QSqlQuery q = db.exec(QStringLiteral("select TransactionStatus from %1.%2 where Control = ?")
                                  .arg(co, TDatabase::quoteIdent(QLatin1String(table))),
                              {control});
        if (q.next()) {
            if (status)
                *status = q.value(0).toString();
            return true;
        }
    }
    return false;
}

bool TdmdImport::refuseReuse(const QString& control)
{
    QString status;
    // No refusal when the control number is new or its status allows reimport.
    if (!controlExists(control, &status) || TTransactionStatus::isReimportable(status))
        return false;
    Prompt::current().error(QStringLiteral("You can not re-use control number [") + control
                            + QStringLiteral("] that has been processed.") + QLatin1Char('\n')
                            + QStringLiteral("Record is skipped."));
    return true;
}

void TdmdImport::FillVehicleFromVIN(TDataSet& record, bool overwrite)
{
    const QString vin = text(record, "VehVIN");
    if (vin.isEmpty())
        return;
    QStringList lines;
    try {
        process().ExplodeVIN(vin, lines);
    } catch (const RazError& e) {
        app().LogError(QStringLiteral("VIN %1 not decoded for an imported deal: %2").arg(vin, e.text()));
        return;
    }
    QHash<QString, QString> v;
    for (const QString& line : std::as_const(lines)) {
        // Lines without '=' or starting with it are skipped; "Make = X" stores key "Make" with
        // value "X".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            v.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    // RepDecal is written whenever a numeric Price comes back, whatever the overwrite flag says.
    if (!v.value(QStringLiteral("Price")).isEmpty()) {
        bool ok = false;
        const double price = v.value(QStringLiteral("Price")).toDouble(&ok);
        if (ok)
            record.fieldByName(QStringLiteral("RepDecal"))->setValue(price);
    }
    const struct {
        const char* column;
        const char* key;
    } fills[] = {{"VehMake", "Make"}, {"VehFuel", "Fuel"}, {"VehYear", "Year"}, {"VehBody", "Body"}, {"VehModel", "Model"}};
    for (const auto& f : fills) {
        TField* field = record.fieldByName(QLatin1String(f.column));
        // With overwrite set, a key the decoder did not return writes an empty text over the
        // column.
        if (overwrite || field->isNull())
            field->setAsString(v.value(QLatin1String(f.key)));
    }
    const QString type = v.value(QStringLiteral("Type"));
    // Single letters and two-letter codes map to PA, MC or TK; any other type leaves VehType as it
    // was.
    if (type == QLatin1String("P") || type == QLatin1String("PA"))
        record.fieldByName(QStringLiteral("VehType"))->setAsString(QStringLiteral("PA"));
    else if (type == QLatin1String("M") || type == QLatin1String("MC"))
        record.fieldByName(QStringLiteral("VehType"))->setAsString(QStringLiteral("MC"));
    else if (type == QLatin1String("T") || type == QLatin1String("TK"))
        record.fieldByName(QStringLiteral("VehType"))->setAsString(QStringLiteral("TK"));
}

void TdmdImport::countLiens(TDataSet& record)
{
    // LienNames counts the lien last names that are filled, from 0 to 2.
    const int liens = (text(record, "Lien1LastName").isEmpty() ? 0 : 1) + (text(record, "Lien2LastName").isEmpty() ? 0 : 1);
    record.fieldByName(QStringLiteral("LienNames"))->setValue(liens);
    setWhereNull(record, "OwnCheck", QStringLiteral("N"));
    setWhereNull(record, "EmisInspInd", QStringLiteral("N"));
    setWhereNull(record, "VehAxle", QStringLiteral("N"));
}

void TdmdImport::applyPlateTagCode(TDataSet& record)
{
    QString code = app().DefaultImportedTransactionType().trimmed();
    // Without a station default, a used vehicle ("U") gets "W" and every other vehicle "N".
    if (code.isEmpty())
        code = text(record, "VehicleStatus") == QLatin1String("U") ? QStringLiteral("W") : QStringLiteral("N");
    record.fieldByName(QStringLiteral("PlateTagCode"))->setAsString(code);
    // MOXL5 gets the code's description from the TRANSTYPES list.
    record.fieldByName(QStringLiteral("MOXL5"))->setAsString(combos().description(QStringLiteral("TRANSTYPES"), code));
}

void TdmdImport::markImported(TDataSet& record)
{
    // This MOXL1 mark is what revalidateImported counts and revalidates.
    record.fieldByName(QStringLiteral("MOXL1"))->setAsString(TTransactionStatus::imported());
    record.fieldByName(QStringLiteral("TransactionStatus"))->setAsString(QStringLiteral("I"));
    setWhereNull(record, "VehOdomStatus", QStringLiteral("A"));
}

int TdmdImport::revalidateImported()
{
    TDatabase& db = TDatabase::instance();
    // Counts the Regt rows still marked Imported; when there are none, the rules engine is neither
    // started nor run.
    const int count = db.scalar(QStringLiteral("select count(*) from %1.\"Regt\" where MOXL1 = ?")
                                    .arg(db.schema(QStringLiteral("dbCompany"))),
                                {TTransactionStatus::imported()})
                          .toInt();
    if (count > 0) {
        // The rules run only in an engine that has started (raz-cli and the
        // timer may come before any registration window did).
        if (!process().ddvRegT().Active())
            process().StartRegtRules();
        process().RevalidateImported();
    }
    return count;
}

} // namespace raz
