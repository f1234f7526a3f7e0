/*
 * Brings deals into registrations through a converter plugin. ImportBufferedDeals asks for files
 * and converts each one into the company's deal buffer, moving each file to "Imported" or
 * "Failed". It then offers the buffered deals in a selection dialog. Rows chosen there reach
 * ImportSelectedDeals, which refreshes the registration table, opens one transaction and checks
 * each control for reuse and overwrite. ImportDealLine then fills a registration from the line's
 * key/value items, and postMapFill applies the ini's check and copy rules.
 */
#include "imports/converter_road.h"

#include "app/company.h"
#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "app/programmer_flags.h"
#include "data/database.h"
#include "data/field.h"
#include "data/sql_transaction.h"
#include "imports/converter_library.h"
#include "imports/dm_import.h"
#include "imports/import_dialogs.h"
#include "transactions/dm_process.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace raz {

namespace {

// A value into a column: dates and numbers that do not read stay empty
// instead of failing the deal.
void setImported(TField* field, const QString& value)
{
    // A null field, meaning a column that findField did not find, is ignored.
    if (!field)
        return;
    try {
        // Only RazError is caught here; any other exception still propagates.
        field->setText(value);
    } catch (const RazError&) {
        field->clear();
    }
}

// The selection dialog's rows over the buffer; "&Import" imports at once.
class BufferSelection : public TDealSelection {
public:
    explicit BufferSelection(TConverterRoad& road) : m_road(road)
    {
        for (const QString& line : road.buffer().lines()) {
            const QHash<QString, QString> v = TDealBuffer::items(line);
            Row row;
            row.control = v.value(QStringLiteral("imp_Control")).trimmed();
            row.name = v.value(QStringLiteral("imp_Buyer1LastName"));
            const QString first = v.value(QStringLiteral("imp_Buyer1FirstName"));
            // Last name "Smith" with first name "Ann" gives "Smith, Ann"; without a first name the
            // row shows "Smith".
            if (!first.isEmpty())
                row.name += QStringLiteral(", ") + first;
            row.vin = v.value(QStringLiteral("imp_VehVIN"));
            rows().append(row);
        }
    }

protected:
    QStringList importControls(const QStringList& controls) override { return m_road.ImportSelectedDeals(controls); }
    void deleteControls(const QStringList& controls) override
    {
        for (const QString& c : controls)
            m_road.buffer().removeControl(c);
    }

private:
    TConverterRoad& m_road;
};

} // namespace

// Moves the file into a subfolder of its own folder, so /in/a.txt becomes /in/Imported/a.txt. A
// non-empty reason is written beside it as a.txt.txt.
QString fileDealFile(const QString& path, const QString& folderName, const QString& reason)
{
    const QFileInfo info(path);
    QDir folder(info.dir());
    if (!folder.mkpath(folderName))
        throw RazError(QStringLiteral("Unable to create directory ") + folder.filePath(folderName));
    const QString target = folder.filePath(folderName + QLatin1Char('/') + info.fileName());
    // Any earlier file of the same name is removed first, since QFile::rename does not overwrite.
    QFile::remove(target);
    if (!QFile::rename(path, target))
        throw RazError(QStringLiteral("Unable to move %1 to %2").arg(path, target));
    if (!reason.isEmpty()) {
        QSaveFile why(target + QStringLiteral(".txt"));
        const QByteArray bytes = reason.toUtf8() + '\n';
        // Commits only when the whole text was written; otherwise the reason file is simply not
        // written.
        if (why.open(QIODevice::WriteOnly) && why.write(bytes) == bytes.size())
            why.commit();
    }
    return target;
}

TConverterRoad::TConverterRoad(TdmdImport& module)
    : m_module(module), m_buffer(TDealBuffer::pathIn(company().CompanyPath()))
{
}

void TConverterRoad::ImportBufferedDeals()
{
    const QStringList files = m_module.runFiles(QStringLiteral("Would you like to import more files?"));
    if (files.isEmpty())
        Prompt::current().information(QStringLiteral("No additional file was imported.") + QLatin1Char('\n')
                                      + QStringLiteral("Retrieving records previously imported."));
    // The ini is reloaded on each run, so edits to it apply without a restart.
    m_ini = TImportIni::load(TImportIni::shippedPath());
    convertFiles(files);
    // Without a buffer file there is nothing to offer.
    if (!QFileInfo::exists(m_buffer.pathIn(company().CompanyPath())))
        return;
    m_buffer.load();
    BufferSelection selection(*this);
    try {
        // The buffer is saved whether the dialog ends normally or throws, so rows removed during
        // it stay removed.
        m_module.dialogs().selectDeals(selection);
    } catch (...) {
        m_buffer.save();
        throw;
    }
    m_buffer.save();
}

void TConverterRoad::convertFiles(const QStringList& files)
{
    const QString code = m_module.dmsCode();
    // The plugin name comes from the ini, keyed by the DMS code.
    const QString prefix = m_ini.converterPrefix(code);
    TConverterLibrary library(prefix);
    if (!library.loaded()) {
        // Nothing is converted, and the clerk hears why; the buffer is still offered.
        if (!files.isEmpty())
            Prompt::current().error(QStringLiteral("The deal converter \"%1\" cannot be loaded: %2").arg(prefix, library.problem()));
        return;
    }
    const ZAZAVizavidivav& a = app();
    QStringList params = {
        QStringLiteral("DataPath=") + a.DataPath(),
        QStringLiteral("TblsPath=") + a.TblsPath(),
        QStringLiteral("CompPath=") + company().CompanyPath(),
        QStringLiteral("ImpPath=") + company().CompanyPath(),
        QStringLiteral("LogPath=") + a.LogsPath(),
        QStringLiteral("ImportCSVPath=")
            + a.shippedFile(QStringLiteral("import/") + a.project().StateCode + QLatin1Char('_') + code + QStringLiteral(".CSV")),
        QStringLiteral("DealFileKeyAddend=") + TdmdImport::dealFileKeyAddend(),
        QStringLiteral("DealFileKey=") + TdmdImport::dealFileKey(),
    };
    if (programmerFlag(QStringLiteral("DebugMode")))
        params << QStringLiteral("DebugMode=DEBUG");
    // With no files, the plugin is still called with the parameters alone, and a negative result
    // throws out of this call.
    if (files.isEmpty()) {
        library.importFiles({}, params);
        return;
    }
    // One file per call: a file that fails is set aside with its reason, the others go on.
    std::unique_ptr<ProgressScope> progress;
    // A progress window appears only for more than four files.
    if (files.size() > 4)
        progress = std::make_unique<ProgressScope>(QStringLiteral("Converting..."), int(files.size()));
    int n = 0;
    QStringList failed;
    for (const QString& file : files) {
        if (progress)
            progress->step(++n);
        try {
            library.importFiles({file}, params);
            // A file is moved to "Imported" only after the call returns without throwing.
            fileDealFile(file, QStringLiteral("Imported"));
        } catch (const RazError& e) {
            failed << QFileInfo(file).fileName() + QStringLiteral(": ") + e.text();
            // A failed move adds its own line instead of stopping the loop, so the remaining files
            // are still converted.
            try {
                fileDealFile(file, QStringLiteral("Failed"), e.text());
            } catch (const RazError& moveError) {
                failed << moveError.text();
            }
        }
    }
    if (!failed.isEmpty())
        Prompt::current().error(QStringLiteral("These deal files could not be converted and were moved to the folder \"Failed\":\n")
                                + failed.join(QLatin1Char('\n')));
}

QStringList TConverterRoad::ImportSelectedDeals(const QStringList& controls)
{
    QStringList imported;
    std::unique_ptr<ProgressScope> progress;
    if (controls.size() > 4)
        progress = std::make_unique<ProgressScope>(QStringLiteral("Importing..."), int(controls.size()));
    TdmProcess& p = m_module.process();
    TCDVTable& regt = p.tblRegT();
    // Other windows and stations change registrations too: read them afresh.
    if (!regt.active())
        regt.open();
    else if (!regt.inEditMode())
        regt.refresh();
    // One transaction for the run; each deal's post is a savepoint in it.
    TSqlTransaction batch;
    int n = 0;
    for (const QString& raw : controls) {
        if (progress)
            progress->step(++n);
        const QString control = raw.trimmed();
        // A control no longer in the buffer is skipped without a result note.
        const int index = m_buffer.indexOfControl(control);
        if (index < 0)
            continue;
        if (TdmdImport::controlExists(control)) {
            // The refusal comes before the question: a processed record is never offered for overwriting.
            if (m_module.refuseReuse(control)) {
                m_module.noteResult(control, QStringLiteral("Refused"));
                continue;
            }
            if (!m_module.AskOverwrite(control)) {
                m_module.noteResult(control, QStringLiteral("Skipped"));
                continue;
            }
        }
        // The line leaves the buffer only on success, so a failed deal can be tried again later.
        if (ImportDealLine(m_buffer.lines().at(index))) {
            m_buffer.removeControl(control);
            imported << control;
            m_module.noteResult(control, QStringLiteral("Imported"));
        } else {
            m_module.noteResult(control, QStringLiteral("Failed"));
        }
    }
    // Commit is reached only if the loop ends without an exception.
    batch.commit();
    if (app().ImportFlushAfter())
        TdmdImport::flushStaging();
    return imported;
}

bool TConverterRoad::ImportDealLine(const QString& line)
{
    const QHash<QString, QString> v = TDealBuffer::items(line);
    // Uppercased, so "ab12" becomes "AB12". An empty control or one longer than 8 characters is
    // rejected.
    const QString control = v.value(QStringLiteral("imp_Control")).trimmed().toUpper();
    if (control.isEmpty() || control.size() > 8)
        return false;
    // Checked here regardless of whether the caller found the control already present.
    if (m_module.refuseReuse(control))
        return false;
    TdmProcess& p = m_module.process();
    TCDVTable& regt = p.tblRegT();
    try {
        // The defaults of a new record first, then what the deal says.
        m_module.openRegistration(control);
        p.ddvRegT().RunSection(QStringLiteral("Regt Defaults"));
        regt.fieldByName(QStringLiteral("MsgInd"))->setAsString(m_module.sourceIndicator());
        regt.fieldByName(QStringLiteral("Control"))->setAsString(control);

        // Writes only the keys the line contains, so an absent key leaves the default that "Regt
        // Defaults" set.
        const auto fill = [&](DealKeyColumn::Group group) {
            for (const DealKeyColumn& k : dealKeyColumns()) {
                const QString key = QLatin1String(k.key);
                if (k.group == group && v.contains(key))
                    setImported(regt.findField(QLatin1String(k.column)), v.value(key));
            }
        };
        // Deal type "L" sets OwnCheck and fills the lessor columns.
        if (v.value(QStringLiteral("imp_DealType")).trimmed().toUpper() == QLatin1String("L")) {
            regt.fieldByName(QStringLiteral("OwnCheck"))->setAsString(QStringLiteral("Y"));
            fill(DealKeyColumn::Lessor);
        }
        // OwnCheck may be "Y" from the defaults or from the lease branch above. When it is, and
        // the default transaction type is "L", the owner columns are cleared instead of being
        // filled from the buyer.
        const bool leaseToDealer = regt.fieldByName(QStringLiteral("OwnCheck"))->asString() == QLatin1String("Y")
            && app().DefaultImportedTransactionType().trimmed() == QLatin1String("L");
        if (!leaseToDealer) {
            fill(DealKeyColumn::Buyer);
        } else {
            for (const QString& column : dealOwnerColumns())
                if (TField* f = regt.findField(column))
                    f->clear();
        }
        fill(DealKeyColumn::LienVehicle);
        // The ini map runs after the fixed columns and can overwrite them. Unlike fill(), a key
        // missing from the line passes an empty string.
        for (const auto& [column, key] : m_ini.importMap())
            setImported(regt.findField(column), v.value(key));
        postMapFill();
        TdmdImport::markImported(regt);
        // Posting happens only after all fills and checks have run.
        regt.post();
        return true;
    } catch (const RazError& e) {
        // Leaving edit mode here means the next deal opens its own record cleanly.
        if (regt.inEditMode())
            regt.cancel();
        // The reason is only logged; the caller notes the deal as "Failed".
        app().LogError(QStringLiteral("Deal %1 not imported: %2").arg(control, e.text()));
        return false;
    }
}

void TConverterRoad::postMapFill()
{
    TCDVTable& regt = m_module.process().tblRegT();
    for (const auto& [column, list] : m_ini.fieldsToCheck()) {
        TField* f = regt.findField(column);
        const TCDVComboItem* combo = m_module.combos().find(list);
        // A value that is not a code in the named list is cleared, for example "XX" in a list
        // without it.
        if (f && combo && !f->isNull() && combo->indexOfCode(f->asString().trimmed()) < 0)
            f->clear();
    }
    // The copies run after the check, so a source already cleared above copies as empty.
    for (const auto& [target, source] : m_ini.fieldsToCopy()) {
        TField* t = regt.findField(target);
        TField* s = regt.findField(source);
        if (t && s)
            setImported(t, s->asString());
    }
    // Runs after the map and the copies, so it sees the VIN as finally set.
    m_module.FillVehicleFromVIN(regt, false);
    TdmdImport::countLiens(regt);
    m_module.applyPlateTagCode(regt);
}

} // namespace raz
