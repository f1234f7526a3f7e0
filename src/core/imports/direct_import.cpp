/*
 * Runs the direct import road: the user requests deals by stock or deal number, the host gateway
 * returns them as comma-text lines, and each line is mapped into the staging table and then copied
 * into the registration table. fetch drives the gateway, and parseResultList stages all returned
 * deals inside one transaction, noting deals that throw instead of stopping. CopyAllStagedDeals
 * then walks the staged control numbers, asks before replacing an incomplete registration, and
 * copies each deal in its own transaction, removing handled deals from staging. table() opens the
 * staging table on first use, and both phases share it.
 */
#include "imports/direct_import.h"

#include "app/comma_text.h"
#include "app/company.h"
#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/field.h"
#include "data/sql_transaction.h"
#include "host/cis_params.h"
#include "host/gateway.h"
#include "imports/deal_buffer.h"
#include "imports/dm_import.h"
#include "imports/import_roads.h"
#include "imports/ruz_import_map.h"
#include "transactions/dm_process.h"
#include "transactions/transaction_status.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_table.h"

#include <QFile>
#include <QRegularExpression>

namespace raz {

namespace {

QString text(const TDataSet& ds, const char* name)
{
    // Trimmed, so a value made of spaces counts as empty in the checks below.
    return ds.fieldByName(QLatin1String(name))->asString().trimmed();
}

void set(TDataSet& ds, const char* name, const QString& value)
{
    ds.fieldByName(QLatin1String(name))->setAsString(value);
}

// An unreadable or missing file yields an empty list, so an absent message file adds no messages;
// CRs are chopped and blank lines dropped.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            out << line;
    }
    return out;
}

} // namespace

void runDirectRoad(TdmdImport& module)
{
    // The sorted control numbers of the copied deals become the module's imported deals.
    module.setImportedDeals(TDirectImport(module).RunDirectImport());
}

TDirectImport::TDirectImport(TdmdImport& module) : m_module(module) {}

TDirectImport::~TDirectImport() = default;

TCDVTable& TDirectImport::table()
{
    // Fetched once from the module and opened on first use.
    if (!m_table)
        m_table = m_module.stagingTable();
    if (!m_table->active())
        m_table->open();
    return *m_table;
}

QString TDirectImport::searchField()
{
    // The setting "DN" searches by deal number; any other value, including empty, searches by
    // stock number.
    return app().DirImpDefaultImportBy() == QLatin1String("DN") ? QStringLiteral("DealNumber") : QStringLiteral("StockNumber");
}

QString TDirectImport::checkNumbers(const QString& textIn, QString* numbers)
{
    // Lines are joined with commas, so "A1\r\nB2,C3" becomes "A1,B2,C3". Input that is empty or
    // holds only commas and spaces is refused. Each line may hold only ASCII letters, digits and
    // commas, so a space inside a line is refused. numbers is written only on success and may be
    // null.
    QStringList lines = textIn.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    const QString joined = lines.join(QLatin1Char(','));
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9,]*$"));
    if (joined.trimmed().isEmpty() || QString(joined).remove(QLatin1Char(',')).trimmed().isEmpty())
        return QStringLiteral("Stock/Deal Number(s) is not entered.");
    for (const QString& l : std::as_const(lines))
        if (!valid.match(l).hasMatch())
            return QStringLiteral("Stock/Deal Number(s) entered not valid.");
    if (numbers)
        *numbers = joined;
    return {};
}

QStringList TDirectImport::RunDirectImport()
{
    const QString field = searchField();
    // Errors from a fetch are shown to the user inside the callback rather than escaping it;
    // staged deals are copied only when directRequest returns true.
    const bool ok = m_module.dialogs().directRequest(field, [&](const TDirectImportRequest& request) {
        try {
            if (!fetch(request, request.progress))
                Prompt::current().error(QStringLiteral("Direct import Failed!"));
        } catch (const RazError& e) {
            Prompt::current().error(QStringLiteral("Direct import Failed!") + QStringLiteral("\r\n") + e.text());
        }
    });
    if (!ok)
        return {};
    QStringList copied = CopyAllStagedDeals();
    // Sorted for the result list; the copy itself follows staging order.
    copied.sort();
    return copied;
}

bool TDirectImport::fetch(const TDirectImportRequest& request, const std::function<void(int, int)>& progress)
{
    TGateway* gateway = m_module.gateway();
    // The RazError is caught by the request callback and shown as a failed import.
    if (!gateway)
        throw RazError(QStringLiteral("The direct import needs a sign-on to the host."));
    const QString cmf = company().MOXCode();
    const ZAZAVizavidivav::DirectImportSettings s = app().directImportSettings(cmf);
    TDealImportParams params;
    params.table = &table();
    params.searchField = request.searchField;
    params.numbers = request.numbers;
    params.cmf = cmf;
    params.enterpriseId = s.EnterpriseID;
    params.storeId = s.StoreID;
    params.dmsKind = s.CISIMPDMS;

    TCISParams cis(app().TempPath());
    cis.ShowXML = QStringLiteral("0");
    cis.TimeOut = params.product;
    cis.DMSKind = params.dmsKind;
    cis.EnterpriseID = params.enterpriseId;
    cis.StoreID = params.storeId;
    cis.CMF = params.cmf;
    cis.Source = params.source;
    cis.Direct = QStringLiteral("True");
    cis.Numbers = params.numbers;
    cis.SearchField = params.searchField;
    const bool success = gateway->RUZDealImport(cis) && cis.Success;
    // Reset per fetch, so the messages shown cover this request only.
    m_leftOut.clear();
    m_staged = 0;
    // A deal list is read only when the gateway call returns true and the parameters report
    // success.
    if (success)
        parseResultList(readLines(cis.resultListPath()), params.dmsKind, progress);
    // Host messages come first, then one line per left-out deal, all in one information prompt;
    // nothing is shown when both are empty.
    QStringList messages = readLines(cis.messageListPath());
    // A deal left out is named, not passed over.
    for (const QString& out : std::as_const(m_leftOut))
        messages << out;
    if (!messages.isEmpty())
        Prompt::current().information(messages.join(QStringLiteral("\r\n")));
    return success;
}

void TDirectImport::parseResultList(const QStringList& lines, const QString& dmsKind, const std::function<void(int, int)>& progress)
{
    // The shipped mapping is loaded again on each call.
    const TRuzImportMap map = TRuzImportMap::load(TRuzImportMap::shippedPath());
    TCDVTable& staging = table();
    // All deals of one fetch are staged in one transaction committed after the loop; each deal's
    // RazError is caught, so the commit is still reached.
    TSqlTransaction batch;
    const int n = int(lines.size());
    for (int i = 0; i < n; ++i) {
        QHash<QString, QString> deal;
        for (const QString& item : parseCommaText(lines[i], CommaRule::Blanks)) {
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            // The same key=value split as the deal buffer: the first '=' separates, keyless items
            // are dropped, and later duplicates win.
            if (eq > 0)
                deal.insert(item.left(eq), item.mid(eq + 1));
        }
        // The deal number names the deal in messages, falling back to the stock number.
        const QString number = deal.value(QStringLiteral("DealNumber"), deal.value(QStringLiteral("StockNumber")));
        try {
            const TRuzImportMap::Values values = map.map(deal);
            staging.append();
            for (const auto& [column, value] : values) {
                TField* f = staging.findField(column);
                if (!f)
                    continue;
                try {
                    // A value the column rejects leaves that column cleared instead of failing the
                    // deal.
                    f->setText(value);
                } catch (const RazError&) {
                    f->clear();
                }
            }
            directFill(staging, dmsKind);
            staging.post();
            ++m_staged;
        } catch (const RazError& e) {
            // A row left in edit mode by a failed fill or post is cancelled, so the next deal
            // starts a fresh row.
            if (staging.inEditMode())
                staging.cancel();
            m_leftOut << QStringLiteral("Deal %1 was left out: %2").arg(number, e.text());
        }
        // Reports deals done out of the total, for example 3 of 10 after the third line, whether
        // it was staged or left out.
        if (progress)
            progress(i + 1, n);
    }
    batch.commit();
}

void TDirectImport::directFill(TDataSet& row, const QString& dmsKind)
{
    TdmdImport::countLiens(row);
    // OwnCheck is cleared here and set to Y or N below. MsgInd becomes REYD for ReyBatch or
    // ReynoldsDirect, ADPD for QZN, and empty for any other kind. EmisStationNum is then replaced
    // by the VEHCOLOR code of its upper-cased text.
    row.fieldByName(QStringLiteral("OwnCheck"))->clear();
    set(row, "MsgInd",
        dmsKind == QLatin1String("ReyBatch") || dmsKind == QLatin1String("ReynoldsDirect") ? QStringLiteral("REYD")
        : dmsKind == QLatin1String("QZN")                                                  ? QStringLiteral("ADPD")
                                                                                            : QString());
    set(row, "EmisStationNum", m_module.combos().code(QStringLiteral("VEHCOLOR"), text(row, "EmisStationNum").toUpper()));
    // Owner type L copies the first lien holder's name and address into the lease columns, clears
    // the lease county, and becomes owner type C with OwnCheck Y; every other deal gets OwnCheck
    // N.
    if (text(row, "Own1Type") == QLatin1String("L")) {
        set(row, "OwnCheck", QStringLiteral("Y"));
        set(row, "LeaseNameType", QStringLiteral("C"));
        set(row, "InsAgent", text(row, "Lien1LastName"));
        set(row, "LeaseAddress", text(row, "Lease1ID"));
        set(row, "LeaseCity", text(row, "Lien1City"));
        set(row, "LeaseState", text(row, "Lien1State"));
        set(row, "LeaseZip", text(row, "Lien1ZIP"));
        set(row, "LeaseCounty", QString());
        set(row, "Own1Type", QStringLiteral("C"));
    } else {
        set(row, "OwnCheck", QStringLiteral("N"));
    }
    // The second owner's type follows from its names and overrides any mapped type: a first or
    // middle name gives I, a last name alone gives C, and no name clears it.
    if (!text(row, "Own2FirstName").isEmpty() || !text(row, "Own2MiddleName").isEmpty())
        set(row, "Own2Type", QStringLiteral("I"));
    else if (!text(row, "Own2LastName").isEmpty())
        set(row, "Own2Type", QStringLiteral("C"));
    else
        set(row, "Own2Type", QString());
    // Msg1 to Msg10 are cleared on every staged row.
    for (int i = 1; i <= 10; ++i)
        row.fieldByName(QStringLiteral("Msg%1").arg(i))->clear();
}

void TDirectImport::directPlateRule(TDataSet& regt)
{
    // A configured transaction type wins. Otherwise company type 3 gives LS, vehicle status U
    // gives W, a plate with any other status gives W and sets the status to U, and everything else
    // gives N. MOXL5 then takes the code's TRANSTYPES description.
    QString code = app().DirImpDefaultImportTransType().trimmed();
    if (code.isEmpty()) {
        if (company().TypeNumber() == 3)
            code = QStringLiteral("LS");
        else if (text(regt, "VehicleStatus") == QLatin1String("U"))
            code = QStringLiteral("W");
        else if (!text(regt, "Plate").isEmpty()) {
            code = QStringLiteral("W");
            set(regt, "VehicleStatus", QStringLiteral("U"));
        } else {
            code = QStringLiteral("N");
        }
    }
    set(regt, "PlateTagCode", code);
    set(regt, "MOXL5", m_module.combos().description(QStringLiteral("TRANSTYPES"), code));
}

QStringList TDirectImport::CopyAllStagedDeals()
{
    TCDVTable& staging = table();
    // Refreshed so that every row now in staging is copied, including rows left by earlier runs.
    staging.refresh();
    TdmProcess& p = m_module.process();
    TCDVTable& regt = p.tblRegT();
    // regt is opened when closed, refreshed when open and idle, and left alone while a record is
    // being edited.
    if (!regt.active())
        regt.open();
    else if (!regt.inEditMode())
        regt.refresh();
    QStringList controls;
    // Control numbers are collected first, so the loop works through a fixed list while it deletes
    // staged rows.
    for (staging.first(); !staging.eof(); staging.next())
        controls << text(staging, "Control");
    const int n = int(controls.size());
    QStringList copied;
    ProgressScope progress(QStringLiteral("Copying Imported Record ......"), n);
    const auto dropStaged = [&](const QString& control) {
        TDatabase& db = TDatabase::instance();
        // Deletes all staged rows with that control by SQL; coalesce lets an empty control also
        // match rows whose Control is NULL.
        db.exec(QStringLiteral("delete from %1.\"RegtImport\" where coalesce(Control, '') = ?").arg(db.schema(QStringLiteral("dbCompany"))),
                {control});
    };
    try {
        for (int i = 0; i < n; ++i) {
            const QString control = controls[i];
            Progress::current().setText(QStringLiteral("Importing %1 of %2 Deal(s)").arg(i + 1).arg(n) + QLatin1Char('\n')
                                        + QStringLiteral("Deal # : ") + control);
            progress.step(i + 1);
            // A staged row without a control number is only dropped, never copied.
            if (control.isEmpty()) {
                dropStaged(control);
                continue;
            }
            QString status;
            const bool exists = TdmdImport::controlExists(control, &status);
            // An existing registration is replaced only while its status counts as incomplete;
            // otherwise the deal is refused and dropped from staging.
            if (exists && !TTransactionStatus::isIncomplete(status)) {
                Prompt::current().information(QStringLiteral("Registration exists and cannot be replaced"));
                m_module.noteResult(control, QStringLiteral("Refused"));
                dropStaged(control);
                continue;
            }
            // For an incomplete registration the user decides; the prompt shows at most the first
            // 10 characters of the control.
            if (exists
                && !Prompt::current().confirm(QStringLiteral("(%1) Registration exists!, Replace it?").arg(control.left(10)))) {
                m_module.noteResult(control, QStringLiteral("Skipped"));
                dropStaged(control);
                continue;
            }
            // A control no longer found in staging is passed over without a result note and stays
            // out of the copied list.
            if (!staging.locate(QStringLiteral("Control"), {control}))
                continue;
            try {
                // Each deal has its own transaction, committed only after its registration is
                // posted.
                TSqlTransaction one;
                m_module.openRegistration(control);
                for (int c = 0; c < staging.fieldCount(); ++c) {
                    const TField* source = staging.field(c);
                    // Null source values and the Id column are not copied, and columns that regt
                    // lacks are passed over.
                    if (source->isNull() || source->fieldName().compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                        continue;
                    TField* target = regt.findField(source->fieldName());
                    if (!target)
                        continue;
                    try {
                        target->setValue(source->value());
                    } catch (const RazError&) {
                        // A column that rejects its value is reported, and the copy goes on with
                        // the next column.
                        Prompt::current().error(QStringLiteral("CopyRecord error: ") + source->fieldName());
                    }
                }
                // The plate rule and the VIN fill run after the copy, so their values take
                // precedence over copied ones.
                directPlateRule(regt);
                m_module.FillVehicleFromVIN(regt, true);
                TdmdImport::markImported(regt);
                regt.post();
                one.commit();
                copied << control;
                m_module.noteResult(control, QStringLiteral("Imported"));
                dropStaged(control);
            } catch (const RazError& e) {
                // A deal whose copy failed stays staged for the next run.
                if (regt.inEditMode())
                    regt.cancel();
                m_module.noteResult(control, QStringLiteral("Failed"));
                app().LogError(QStringLiteral("Staged deal %1 not copied: %2").arg(control, e.text()));
            }
        }
    } catch (...) {
        // On any error, staging is still flushed when the setting asks for it, and then the error
        // is rethrown to the caller.
        if (app().ImportFlushAfter())
            TdmdImport::flushStaging();
        throw;
    }
    if (app().ImportFlushAfter())
        TdmdImport::flushStaging();
    return copied;
}

} // namespace raz
