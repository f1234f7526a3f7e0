/*
 * Keeps the deal buffer as a list of raw lines plus a parallel list of each line's trimmed
 * imp_Control value, so lookups by control number need not reparse every line. load fills both
 * lists from the file, indexOfControl and removeControl work on them in memory, and save writes
 * the remaining lines back or deletes the file once nothing is left. Removals last only once save
 * is called. The two free functions build fixed tables once, on their first call, and hand every
 * caller the same instance.
 */
#include "imports/deal_buffer.h"

#include "app/comma_text.h"
#include "app/raz_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace raz {

TDealBuffer::TDealBuffer(QString path) : m_path(std::move(path)) {}

QString TDealBuffer::pathIn(const QString& companyFolder)
{
    // QDir::filePath joins the folder and the fixed file name with the right separator.
    return QDir(companyFolder).filePath(QLatin1String(FileName));
}

// Splits the line with parseCommaText, then splits each item at its first '=', so a value may
// itself contain '='. QHash::insert replaces, so for "a=1,a=2" the result maps a to 2.
QHash<QString, QString> TDealBuffer::items(const QString& line)
{
    QHash<QString, QString> out;
    for (const QString& item : parseCommaText(line, CommaRule::Blanks)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // eq > 0 drops items with no '=' (index -1) and items that start with '=' (index 0, an
        // empty key).
        if (eq > 0)
            out.insert(item.left(eq), item.mid(eq + 1));
    }
    return out;
}

void TDealBuffer::load()
{
    // Both lists are cleared first so a reload never keeps stale lines; a missing file then leaves
    // an empty buffer rather than an error.
    m_lines.clear();
    m_controls.clear();
    QFile file(m_path);
    if (!file.exists())
        return;
    // A file that exists but cannot be opened throws, unlike a missing one.
    if (!file.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Unable to open %1").arg(m_path));
    // The whole file is decoded as UTF-8 and split at LF; the CR left by CRLF endings is chopped
    // per line, so either ending reads the same.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank and whitespace-only lines are skipped, so they disappear at the next save.
        if (line.trimmed().isEmpty())
            continue;
        m_lines << line;
        // A line without imp_Control still gets an entry (empty), keeping m_controls index-aligned
        // with m_lines.
        m_controls << items(line).value(QStringLiteral("imp_Control")).trimmed();
    }
}

void TDealBuffer::save() const
{
    // An empty buffer is removed rather than written as an empty file; a file already absent is
    // not an error.
    if (m_lines.isEmpty()) {
        if (QFile::exists(m_path) && !QFile::remove(m_path))
            throw RazError(QStringLiteral("Unable to delete %1").arg(m_path));
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous buffer in place.
    QSaveFile file(m_path);
    // Lines are rejoined with CRLF plus a final CRLF, whichever ending load read.
    const QByteArray bytes = (m_lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // A short write counts as a failure, and short-circuit evaluation means commit is reached only
    // after a complete write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw RazError(QStringLiteral("Unable to write %1").arg(m_path));
}

int TDealBuffer::indexOfControl(const QString& control) const
{
    // The wanted number is trimmed like the cached ones, so " 123 " finds a line whose imp_Control
    // is "123"; otherwise the match is exact and case-sensitive, and the first matching line wins.
    const QString wanted = control.trimmed();
    for (int i = 0; i < m_lines.size(); ++i) {
        // The control numbers are cached per line; a line changed since is read again.
        if (i < m_controls.size() ? m_controls[i] == wanted
                                  : items(m_lines[i]).value(QStringLiteral("imp_Control")).trimmed() == wanted)
            return i;
    }
    return -1;
}

void TDealBuffer::removeControl(const QString& control)
{
    const int i = indexOfControl(control);
    // An unknown control number is ignored.
    if (i < 0)
        return;
    m_lines.removeAt(i);
    // The cached control at the same index is removed only when the cache reaches that far.
    if (i < m_controls.size())
        m_controls.removeAt(i);
}

// Each entry pairs a buffer key with a registration column and the group it belongs to; the table
// is built on first call and returned by reference.
const QList<DealKeyColumn>& dealKeyColumns()
{
    using G = DealKeyColumn::Group;
    static const QList<DealKeyColumn> table = {
        {"imp_Buyer1Type", "Own1Type", G::Buyer},
        {"imp_Buyer1Id", "Own1Character", G::Buyer},
        {"imp_Buyer1DOB", "OwnA1Suffix", G::Buyer},
        {"imp_Buyer1LastName", "Own1LastName", G::Buyer},
        {"imp_Buyer1FirstName", "Own1FirstName", G::Buyer},
        {"imp_Buyer1MiddleName", "Own1MiddleName", G::Buyer},
        {"imp_BuyerAddress1", "OwnAddress1", G::Buyer},
        {"imp_BuyerAddress2", "OwnDwellAddress1", G::Buyer},
        {"imp_BuyerZip", "OwnZip", G::Buyer},
        {"imp_BuyerCity", "OwnCity", G::Buyer},
        {"imp_BuyerState", "OwnState", G::Buyer},
        {"imp_BuyerCounty", "OwnCounty", G::Buyer},
        {"imp_Buyer2Type", "Own2Type", G::Buyer},
        {"imp_Buyer2Id", "Own2Character", G::Buyer},
        {"imp_Buyer2DOB", "OwnA2Suffix", G::Buyer},
        {"imp_Buyer2LastName", "Own2LastName", G::Buyer},
        {"imp_Buyer2FirstName", "Own2FirstName", G::Buyer},
        {"imp_Buyer2MiddleName", "Own2MiddleName", G::Buyer},
        {"imp_Buyer2Zip", "Lien2MiddleName", G::Buyer},
        {"imp_LessorType", "LeaseNameType", G::Lessor},
        {"imp_LessorName", "InsAgent", G::Lessor},
        {"imp_LessorFirstName", "LeaseFirstName", G::Lessor},
        {"imp_LessorMiddleName", "LeaseMiddleName", G::Lessor},
        {"imp_LessorAddress1", "LeaseAddress", G::Lessor},
        {"imp_LessorAddress2", "Lease1Id", G::Lessor},
        {"imp_LessorZip", "LeaseZip", G::Lessor},
        {"imp_LessorCity", "LeaseCity", G::Lessor},
        {"imp_LessorState", "LeaseState", G::Lessor},
        {"imp_LessorCounty", "LeaseCounty", G::Lessor},
        {"imp_LessorId", "Lease1Character", G::Lessor},
        {"imp_Lien1Date", "Lien1Date", G::LienVehicle},
        {"imp_Lien1LastName", "Lien1LastName", G::LienVehicle},
        {"imp_Lien1Address1", "Lease1ID", G::LienVehicle},
        {"imp_Lien1Address2", "LeaseSupp2", G::LienVehicle},
        {"imp_Lien1ZIP", "Lien1Zip", G::LienVehicle},
        {"imp_Lien1City", "Lien1City", G::LienVehicle},
        {"imp_Lien1State", "Lien1State", G::LienVehicle},
        {"imp_Lien2Date", "Lien2Date", G::LienVehicle},
        {"imp_Lien2LastName", "Lien2LastName", G::LienVehicle},
        {"imp_Lien2Address1", "Lien2FirstName", G::LienVehicle},
        {"imp_Lien2Address2", "LeaseMailAddress", G::LienVehicle},
        {"imp_Lien2ZIP", "Lien2Zip", G::LienVehicle},
        {"imp_Lien2City", "Lien2City", G::LienVehicle},
        {"imp_Lien2State", "Lien2State", G::LienVehicle},
        {"imp_Lien2County", "LienA2MiddleName", G::LienVehicle},
        {"imp_VehStatus", "VehicleStatus", G::LienVehicle},
        {"imp_VehVIN", "VehVIN", G::LienVehicle},
        {"imp_VehOdomStatus", "VehOdomStatus", G::LienVehicle},
        {"imp_VehOdomReading", "VehOdom", G::LienVehicle},
        {"imp_PurchaseDate", "NotaryDate", G::LienVehicle},
        {"imp_PurchasePrice", "Cost", G::LienVehicle},
    };
    return table;
}

const QStringList& dealOwnerColumns()
{
    // Built once on first call and returned by reference; the list never changes afterwards.
    static const QStringList columns = {
        QStringLiteral("Own1Type"),       QStringLiteral("OwnA1Suffix"),      QStringLiteral("Own1Sex"),
        QStringLiteral("Own1LastName"),   QStringLiteral("Own1MiddleName"),   QStringLiteral("Own1FirstName"),
        QStringLiteral("OwnAddress1"),    QStringLiteral("OwnDwellAddress1"), QStringLiteral("OwnZip"),
        QStringLiteral("OwnCity"),        QStringLiteral("OwnState"),         QStringLiteral("OwnCounty"),
        QStringLiteral("Own1Id"),         QStringLiteral("Own1Character"),    QStringLiteral("Own2Type"),
        QStringLiteral("OwnA2Suffix"),    QStringLiteral("Own2Sex"),          QStringLiteral("Own2LastName"),
        QStringLiteral("Own2MiddleName"), QStringLiteral("Own2FirstName"),    QStringLiteral("Lien2MiddleName"),
        QStringLiteral("Own2Id"),         QStringLiteral("Own2Character")};
    return columns;
}

} // namespace raz
