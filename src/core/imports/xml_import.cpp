/*
 * Runs the XML road of a deal import. Each chosen file is decoded, reshaped, translated into XML
 * and transformed by XSLT, and its REGT records are staged as rows of the staging table.
 * RunXmlImport drives the order ConvertDealFile, selectionStep, CopyStagedDeals, and the last of
 * these copies the chosen staged deals into the registration table. ImportFileName decides where
 * logError writes, and SelectedControls carries the comma list of chosen controls from the
 * selection step to the copy step.
 */
#include "imports/xml_import.h"

#include "app/clock.h"
#include "app/comma_text.h"
#include "app/company.h"
#include "app/date_format.h"
#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/field.h"
#include "data/field_type.h"
#include "data/sql_transaction.h"
#include "imports/converter_road.h"
#include "imports/deal_buffer.h"
#include "imports/deal_scrambler.h"
#include "imports/deal_translator.h"
#include "imports/dm_import.h"
#include "imports/import_dialogs.h"
#include "imports/import_roads.h"
#include "imports/xslt_transform.h"
#include "transactions/dm_process.h"
#include "validation/cdv_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>

namespace raz {

namespace {

const QString kStripped = QStringLiteral("!@#$%^*()[]{}\";:<>?`~-_+=|/\\");

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Unable to open import file: ") + path);
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or failed commit leaves any earlier file in place and throws.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw RazError(QStringLiteral("Unable to write ") + path);
}

// The header layout: "HEADER:" lines give the value put before the deals that
// follow (between the line's third and fourth double quote); deal lines begin
// with "DEAL DATA:"; other lines are dropped.
QByteArray rewriteHeaderLayout(const QByteArray& content)
{
    const QList<QByteArray> lines = content.split('\n');
    // Files whose first line lacks the HEADER: marker pass through untouched.
    if (lines.isEmpty() || !lines.first().startsWith("HEADER:"))
        return content;
    QByteArray out;
    QByteArray prefix;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("HEADER:")) {
            QList<int> quotes;
            for (int i = 0; i < line.size() && quotes.size() < 4; ++i)
                if (line[i] == '"')
                    quotes << i;
            // From HEADER: "A" "B" the prefix is "B,". A header line with fewer than four quotes
            // clears the prefix, so the deal lines after it get none.
            prefix = quotes.size() == 4 ? line.mid(quotes[2] + 1, quotes[3] - quotes[2] - 1) + ',' : QByteArray();
        } else if (line.startsWith("DEAL DATA:")) {
            // Each deal line loses its ten-character marker, gains the current prefix and ends in
            // CRLF.
            out += prefix + line.mid(10) + "\r\n";
        }
    }
    return out;
}

// Inside each double-quoted field a comma becomes a blank; then every double quote goes.
QString cleanQuotes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            // Quotes toggle the state and are dropped. A line break resets the state, so an
            // unbalanced quote cannot spill into the next line: a,"b,c",d becomes a,b c,d.
            inQuotes = !inQuotes;
            continue;
        }
        if (c == QLatin1Char('\n'))
            inQuotes = false;
        out += (inQuotes && c == QLatin1Char(',')) ? QLatin1Char(' ') : c;
    }
    return out;
}

QString companySchemaTable(const char* table)
{
    TDatabase& db = TDatabase::instance();
    return db.schema(QStringLiteral("dbCompany")) + QLatin1Char('.') + TDatabase::quoteIdent(QLatin1String(table));
}

// The deal list over the staged rows: "&Import" only collects the control numbers.
class StagedSelection : public TDealSelection {
public:
    // The column list setting needs seven entries; only positions 0, 2, 3 and 6 are read here, as
    // control, last name, first name and VIN.
    StagedSelection(TCDVTable& table, QString& selected) : m_selected(selected)
    {
        QStringList items = parseCommaText(app().ImportDialogSelection(), CommaRule::Plain);
        if (items.size() < 7)
            items = parseCommaText(QStringLiteral("Control,Own1Type,Own1LastName,Own1FirstName,Own1LastName,Own1FirstName,VehVin"),
                                   CommaRule::Plain);
        const auto value = [&](const QString& column) {
            const TField* f = table.findField(column);
            return f ? f->text().trimmed() : QString();
        };
        for (table.first(); !table.eof(); table.next()) {
            Row row;
            row.control = value(items[0]);
            const QString last = value(items[2]);
            const QString first = value(items[3]);
            // "Last, First" when both exist, otherwise whichever one is not empty.
            row.name = !last.isEmpty() && !first.isEmpty() ? last + QStringLiteral(", ") + first : last.isEmpty() ? first : last;
            row.vin = value(items[6]);
            rows().append(row);
        }
    }

protected:
    QStringList importControls(const QStringList& controls) override
    {
        // Chosen controls are appended to the caller's string, which must outlive this object. All
        // of them are reported as imported, so every chosen row shows Successful.
        if (!controls.isEmpty())
            m_selected += (m_selected.isEmpty() ? QString() : QStringLiteral(",")) + toCommaText(controls);
        return controls;
    }
    void deleteControls(const QStringList&) override {}

private:
    QString& m_selected;
};

} // namespace

void runXmlRoad(TdmdImport& module)
{
    TXMLImport(module).RunXmlImport();
}

TXMLImport::TXMLImport(TdmdImport& module) : m_module(module)
{
    m_workFolder = app().TempPath() + QStringLiteral("DealImport/");
}

TXMLImport::~TXMLImport() = default;

TCDVTable& TXMLImport::table()
{
    // The staging table is fetched once, but reopened on each call if something closed it.
    if (!m_table)
        m_table = m_module.stagingTable();
    if (!m_table->active())
        m_table->open();
    return *m_table;
}

void TXMLImport::logError(const QString& message)
{
    // The log sits beside the current import file, or in the import folder when that path is
    // empty. If the log cannot be opened, the message is dropped.
    const QString folder = QFileInfo(ImportFileName).absolutePath();
    QFile log(QDir(folder.isEmpty() ? app().ImportDir() : folder).filePath(QStringLiteral("ImpError.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((QFileInfo(ImportFileName).fileName() + QLatin1Char(' ') + formatDateTime(Clock::now()) + QLatin1Char(' ')
                   + message + QStringLiteral("\r\n"))
                      .toUtf8());
}

void TXMLImport::RunXmlImport()
{
    const QStringList files = m_module.runFiles(QStringLiteral("Select More File"));
    NoOfFiles = int(files.size());
    // With no new files, the rows staged by earlier runs are still offered for selection. The
    // empty last-file name skips control number generation.
    if (files.isEmpty()) {
        Prompt::current().information(QStringLiteral("No additional file was imported.") + QLatin1Char('\n')
                                      + QStringLiteral("Retrieving records previously imported."));
        selectionStep(QString());
    } else {
        bool allDone = true;
        for (int i = 0; i < files.size(); ++i) {
            ClearLoggingDir = i == 0;
            try {
                ConvertDealFile(files[i]);
                fileDealFile(files[i], QStringLiteral("Imported"));
            } catch (const RazError& e) {
                // A failing file is logged, announced and moved as Failed. A failure of that move
                // is only logged, so the remaining files still run.
                allDone = false;
                logError(e.text());
                Prompt::current().information(QStringLiteral("Import File Convert Error: ") + files[i]);
                try {
                    fileDealFile(files[i], QStringLiteral("Failed"), e.text());
                } catch (const RazError& moveError) {
                    logError(moveError.text());
                }
            }
        }
        // A run in which a file failed selects nothing; the staged rows wait for the next run.
        if (allDone)
            selectionStep(files.last());
    }
    // Copying runs in both branches; after a failed file it works from whatever SelectedControls
    // already held.
    CopyStagedDeals(SelectedControls);
}

void TXMLImport::ConvertDealFile(const QString& path)
{
    // ImportFileName is set first so logError names this file even when the checks below throw.
    ImportFileName = path;
    const QString code = m_module.dmsCode();
    Encrypted = code == QLatin1String("REY") || code == QLatin1String("ADP");
    if (!QFileInfo::exists(path))
        throw RazError(QStringLiteral("Import file not found: ") + path);
    if (!QDir().mkpath(m_workFolder))
        throw RazError(QStringLiteral("Unable to create directory ") + m_workFolder);
    const QString name = QFileInfo(path).fileName();
    const QString base = QFileInfo(path).completeBaseName();
    const QString work = m_workFolder + name;

    // Logging: the folder goes when logging is off, and comes before the first copy.
    const QString logging = QDir(app().ImportDir()).filePath(QStringLiteral("Logging"));
    const bool keepLogs = app().ImportXMLLogging();
    // QDir::rmdir removes only an empty folder, so a Logging folder that holds files stays.
    if (!keepLogs && QFileInfo(logging).isDir())
        QDir().rmdir(logging);
    const auto keep = [&](const QString& file) {
        if (!keepLogs)
            return;
        QDir().mkpath(logging);
        const QString copy = QDir(logging).filePath(QFileInfo(file).fileName());
        // QFile::copy does not overwrite, so the older copy is removed first.
        QFile::remove(copy);
        QFile::copy(file, copy);
    };

    QByteArray content = readFile(path);
    if (Encrypted) {
        // Descrambling comes before the header rewrite and quote cleaning, which both work on
        // plain text.
        content = DealScrambler(DealScrambler::keysFrom(TdmdImport::dealFileKeyAddend(), TdmdImport::dealFileKey())).apply(content, name);
    }
    content = rewriteHeaderLayout(content);
    const QString cleaned = cleanQuotes(QString::fromUtf8(content));
    writeFile(work, cleaned.toUtf8());
    keep(work);

    // Cleanup removes the three work files on every exit from this function, including a throw
    // from any later step.
    struct Cleanup {
        QStringList files;
        ~Cleanup()
        {
            for (const QString& f : files)
                QFile::remove(f);
        }
    } cleanup{{work, m_workFolder + base + QStringLiteral(".xml"), m_workFolder + base + QStringLiteral("XSLT.xml")}};

    QByteArray translated;
    try {
        translated = TDealTranslator::load(app().ImportXMLFile()).translate(cleaned);
    } catch (const RazError& e) {
        Prompt::current().information(QStringLiteral("Error translating"));
        // The message is shown here and the error is rethrown, so RunXmlImport still logs the
        // error and moves the file.
        throw;
    }
    writeFile(cleanup.files[1], translated);
    keep(cleanup.files[1]);
    const QByteArray transformed = TXsltTransform::apply(translated, app().ImportXSLTFile());
    writeFile(cleanup.files[2], transformed);
    keep(cleanup.files[2]);

    TCDVTable& staging = table();
    QXmlStreamReader xml(transformed);
    Record record;
    QString element;
    QString text;
    TSqlTransaction batch;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A start tag names the current element and starts its text afresh. Text events accumulate
        // because a value may arrive in pieces.
        if (token == QXmlStreamReader::StartElement) {
            element = xml.name().toString();
            text.clear();
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = xml.name().toString();
            // The end of REGT closes one deal, and its collected pairs become a staging row.
            if (name == QLatin1String("REGT")) {
                stageRow(record);
                record.clear();
            } else if (name == element && !text.trimmed().isEmpty()) {
                auto it = std::find_if(record.begin(), record.end(), [&](const auto& p) { return p.first == name; });
                if (it != record.end())
                    it->second = text;
                else
                    record.append({name, text});
            }
            text.clear();
        }
    }
    if (xml.hasError()) {
        Prompt::current().error(QStringLiteral("XML Scanner could not initialized "));
        throw RazError(QStringLiteral("The transformed deal file cannot be read: %1").arg(xml.errorString()));
    }
    batch.commit();
    staging.refresh();
}

QVariant TXMLImport::columnValue(int fieldType, const QString& raw, bool* ok)
{
    *ok = true;
    const QString t = raw.trimmed();
    switch (TFieldType(fieldType)) {
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word: {
        // A literal NaN leaves the integer column unset, while other unreadable text stores 0:
        // "12a" gives 0.
        if (t.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0) {
            *ok = false;
            return {};
        }
        bool number = false;
        const qlonglong n = t.toLongLong(&number);
        return number ? n : 0;
    }
    case TFieldType::Float:
    case TFieldType::Currency: {
        QString digits = t;
        digits.remove(QLatin1Char('$')).remove(QLatin1Char(','));
        bool number = false;
        const double d = digits.toDouble(&number);
        return number ? d : 0.0;
    }
    case TFieldType::Date:
    case TFieldType::DateTime:
    case TFieldType::Time: {
        // An ISO date is read as it stands; anything else by the date rule.
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
        // Only the first ten characters of an ISO value are read, so a trailing time is ignored.
        QDate d = iso.match(t).hasMatch() ? QDate::fromString(t.left(10), Qt::ISODate) : QDate();
        if (!d.isValid()) {
            // Otherwise punctuation is stripped and dateRule reshapes the digits. 010203 gives
            // 01/02/03, and year 3 becomes 2003 when it is at most this year's last two digits,
            // else 1903.
            const QStringList parts = dateRule(stripped(t)).split(QLatin1Char('/'));
            bool okM = false, okD = false, okY = false;
            if (parts.size() == 3) {
                int year = parts[2].toInt(&okY);
                if (okY && parts[2].size() <= 2)
                    year += year <= Clock::today().year() % 100 ? 2000 : 1900;
                d = QDate(year, parts[0].toInt(&okM), parts[1].toInt(&okD));
                // Four digits 1203 give 12/03/ with an empty year, which fails here and leaves the
                // column unset.
                if (!okM || !okD || !okY)
                    d = QDate();
            }
        }
        if (!d.isValid()) {
            *ok = false; // an unreadable date stays empty
            return {};
        }
        return d;
    }
    default:
        return stripped(t).remove(QLatin1Char('\''));
    }
}

void TXMLImport::stageRow(const Record& record)
{
    TCDVTable& staging = table();
    // The control is stripped, trimmed and upper-cased. It serves the replacement delete and the
    // log, while the column itself gets columnValue's result without upper-casing.
    QString control;
    for (const auto& [name, value] : record)
        if (name.compare(QLatin1String("control"), Qt::CaseInsensitive) == 0)
            control = stripped(value).trimmed().toUpper();
    // With the selection dialog in use, a re-imported control replaces its earlier staged row
    // instead of adding a second one.
    if (app().ImportDialogSetting() && !control.isEmpty()) {
        TDatabase::instance().exec(QStringLiteral("delete from %1 where Control = ?").arg(companySchemaTable("RegtImport")), {control});
        staging.refresh();
    }
    staging.append();
    for (const auto& [name, value] : record) {
        TField* f = staging.findField(name);
        // An unknown column is logged and skipped; the rest of the row is still staged.
        if (!f) {
            logError(QStringLiteral("Field '%1' not found").arg(name));
            continue;
        }
        try {
            bool ok = false;
            const QVariant v = columnValue(int(f->dataType()), value, &ok);
            if (!ok)
                continue;
            const bool encrypted = staging.EncryptFields().contains(f->fieldName(), Qt::CaseInsensitive);
            if (!encrypted) {
                f->setValue(v);
            } else if (!v.toString().isEmpty()) {
                const bool birthDate = f->fieldName().compare(QLatin1String("OwnA1Suffix"), Qt::CaseInsensitive) == 0
                    || f->fieldName().compare(QLatin1String("OwnA2Suffix"), Qt::CaseInsensitive) == 0;
                // Dates of birth are stored as month/day/year, encrypted.
                bool isDate = false;
                // For the two suffix columns, a readable date is stored formatted; anything else
                // falls back to the plain text.
                const QVariant dob = birthDate ? columnValue(int(TFieldType::Date), value, &isDate) : QVariant();
                f->setText(isDate ? formatDate(dob.toDate()) : v.toString());
            }
        } catch (const RazError& e) {
            logError(e.text());
        }
    }
    if (control.isEmpty() && staging.findField(QStringLiteral("Control")))
        control = staging.fieldByName(QStringLiteral("Control"))->asString();
    try {
        staging.post();
    } catch (const RazError& e) {
        logError(QStringLiteral("Control: ") + control + QLatin1Char(' ') + e.text());
        // A rejected row is cancelled so the next append does not find the table still editing it.
        if (staging.inEditMode())
            staging.cancel();
    }
}

QString TXMLImport::stripped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value)
        if (!kStripped.contains(c))
            out += c;
    return out;
}

QString TXMLImport::dateRule(const QString& digits)
{
    const QString d = digits.trimmed();
    if (d.isEmpty())
        return {};
    // Under seven characters the text is cut as 2/2/rest: "123456" gives 12/34/56.
    if (d.size() < 7)
        return d.mid(0, 2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 4);
    // Longer text is read from the right: four year digits, two day digits, then up to two month
    // digits, so "1234567" gives 1/23/4567.
    const QString year = d.right(4);
    const QString day = d.mid(d.size() - 6, 2);
    const QString month = d.left(d.size() - 6).right(2);
    return month + QLatin1Char('/') + day + QLatin1Char('/') + year;
}

QString TXMLImport::GenerateControlNumber(const QDateTime& moment)
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    // Days since the fixed epoch, with the fraction kept; the date and time are rebuilt so both
    // sides share a time spec. Scaling by ten million makes one unit 8.64 ms.
    const double days = double(epoch.msecsTo(QDateTime(moment.date(), moment.time()))) / 86400000.0;
    qint64 t = qint64(std::llround(days * 10000000.0));
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString out;
    qint64 power = 1;
    for (int i = 0; i < 7; ++i)
        power *= 36;
    // Eight base-36 digits are produced, most significant first, from 36^7 down to 36^0, so only t
    // modulo 36^8 shows.
    for (int n = 7; n >= 1; --n) {
        out += QLatin1Char(digits[(t / power) % 36]);
        t %= power;
        power /= 36;
    }
    out += QLatin1Char(digits[t % 36]);
    return out;
}

void TXMLImport::generateControlNumbers()
{
    TCDVTable& staging = table();
    TDatabase& db = TDatabase::instance();
    const QStringList tables = {companySchemaTable("Regt"), companySchemaTable("RegtPg"), companySchemaTable("RegtImport")};
    // A number counts as taken if any of the three tables already holds it.
    const auto taken = [&](const QString& control) {
        for (const QString& t : tables)
            if (db.scalar(QStringLiteral("select 1 from %1 where Control = ?").arg(t), {control}).isValid())
                return true;
        return false;
    };
    QDateTime moment = Clock::now();
    QSet<QString> used;
    TSqlTransaction batch;
    for (staging.first(); !staging.eof(); staging.next()) {
        TField* control = staging.fieldByName(QStringLiteral("Control"));
        if (!control->isNull())
            continue;
        // Each number steps on from the last (8.64 ms per unit) past any that is taken.
        QString number = GenerateControlNumber(moment);
        while (used.contains(number) || taken(number)) {
            // The 9 ms step exceeds one 8.64 ms unit, so after rounding each retry and each next
            // row gets a different number.
            moment = moment.addMSecs(9);
            number = GenerateControlNumber(moment);
        }
        used.insert(number);
        moment = moment.addMSecs(9);
        staging.edit();
        control->setAsString(number);
        staging.post();
    }
    batch.commit();
}

void TXMLImport::selectionStep(const QString& lastFile)
{
    TCDVTable& staging = table();
    // Control numbers are generated only after a run whose last file has the ILX suffix.
    if (QFileInfo(lastFile).suffix().compare(QLatin1String("ILX"), Qt::CaseInsensitive) == 0)
        generateControlNumbers();
    if (app().ImportDialogSetting()) {
        StagedSelection selection(staging, SelectedControls);
        m_module.dialogs().selectDeals(selection);
        return;
    }
    QStringList controls;
    for (staging.first(); !staging.eof(); staging.next())
        controls << staging.fieldByName(QStringLiteral("Control"))->asString().trimmed();
    SelectedControls = toCommaText(controls);
}

QStringList TXMLImport::CopyStagedDeals(const QString& controlText)
{
    const QStringList controls = parseCommaText(controlText, CommaRule::Plain);
    std::unique_ptr<ProgressScope> progress;
    if (controls.size() > 4)
        progress = std::make_unique<ProgressScope>(QStringLiteral("Importing..."), int(controls.size()));
    TCDVTable& staging = table();
    TCDVTable& regt = m_module.process().tblRegT();
    // The registration table is refreshed only when it is not being edited, so pending edits are
    // kept.
    if (!regt.active())
        regt.open();
    else if (!regt.inEditMode())
        regt.refresh();
    QStringList copied;
    try {
        TSqlTransaction batch;
        int n = 0;
        for (const QString& control : controls) {
            if (progress)
                progress->step(++n);
            // locate leaves the staging cursor on this deal, which copyDeal reads. Unknown or
            // empty controls are skipped.
            if (control.isEmpty() || !staging.locate(QStringLiteral("Control"), {control}))
                continue;
            // An existing control is either refused outright or copied only after the user agrees
            // to overwrite.
            if (TdmdImport::controlExists(control)) {
                if (m_module.refuseReuse(control)) {
                    m_module.noteResult(control, QStringLiteral("Refused"));
                    continue;
                }
                if (!m_module.AskOverwrite(control)) {
                    m_module.noteResult(control, QStringLiteral("Skipped"));
                    continue;
                }
            }
            if (copyDeal(control)) {
                copied << control;
                m_module.noteResult(control, QStringLiteral("Imported"));
            } else {
                m_module.noteResult(control, QStringLiteral("Failed"));
            }
        }
        batch.commit();
    } catch (...) {
        // On any exception the staging data is still flushed when the setting asks, and then the
        // error goes on.
        if (app().ImportFlushAfter())
            TdmdImport::flushStaging();
        throw;
    }
    // After a normal run the flush is followed by a refresh so the table shows what remains.
    if (app().ImportFlushAfter()) {
        TdmdImport::flushStaging();
        staging.refresh();
    }
    return copied;
}

bool TXMLImport::copyDeal(const QString& control)
{
    TdmProcess& p = m_module.process();
    TCDVTable& regt = p.tblRegT();
    TCDVTable& staging = table();
    try {
        m_module.openRegistration(control);
        // When OwnCheck is Y and the default imported transaction type is L, the deal-owner
        // columns are not copied.
        const bool leaseToDealer = staging.fieldByName(QStringLiteral("OwnCheck"))->asString() == QLatin1String("Y")
            && app().DefaultImportedTransactionType().trimmed() == QLatin1String("L");
        for (int i = 0; i < staging.fieldCount(); ++i) {
            const TField* source = staging.field(i);
            // Null values and the Id column are never copied, so the registration keeps its own
            // key and whatever it held where staging is empty.
            if (source->isNull() || source->fieldName().compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
                continue;
            if (leaseToDealer && dealOwnerColumns().contains(source->fieldName(), Qt::CaseInsensitive))
                continue;
            if (TField* target = regt.findField(source->fieldName()))
                target->setValue(source->value());
        }
        regt.fieldByName(QStringLiteral("MsgInd"))->setAsString(m_module.sourceIndicator());
        m_module.FillVehicleFromVIN(regt, false);
        TdmdImport::countLiens(regt);
        m_module.applyPlateTagCode(regt);
        TdmdImport::markImported(regt);
        regt.post();
        // The staging row is removed only after the registration posts, so a failed deal stays
        // staged for another try.
        staging.remove();
        return true;
    } catch (const RazError& e) {
        // A failure cancels the open registration edit and returns false, and the caller notes the
        // deal as Failed.
        if (regt.inEditMode())
            regt.cancel();
        logError(QStringLiteral("Control: ") + control + QLatin1Char(' ') + e.text());
        return false;
    }
}

} // namespace raz
