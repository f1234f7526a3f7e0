/*
 * Holds the naming rules shared by backup and restore. collect lists the files on disk and names
 * each one by its path relative to the canonical data root. entryProblem checks an entry name
 * against three accepted shapes: a file directly in DATA, a file directly in "DATA/Company n", or
 * an .ndr file in that company's Printer folder. companyOfEntry reads n from those shapes.
 * readMasks and matches apply the DoNotBackup.txt exclusions as wildcards.
 */
#include "upkeep/backup_layout.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace raz {

namespace {

const QRegularExpression& companyEntry()
{
    // Company numbers run from 1 to 999999999: no leading zero and at most nine digits, so toInt
    // always fits. "Company 0" and "Company 01" do not match.
    static const QRegularExpression re(QStringLiteral("^DATA/Company ([1-9][0-9]{0,8})/([^/]+)$"));
    return re;
}

const QRegularExpression& printerEntry()
{
    // The .ndr extension is accepted in any mix of case, such as "x.NdR".
    static const QRegularExpression re(QStringLiteral("^DATA/Company ([1-9][0-9]{0,8})/Printer/([^/]+\\.[nN][dD][rR])$"));
    return re;
}

const QRegularExpression& dataEntry()
{
    static const QRegularExpression re(QStringLiteral("^DATA/([^/]+)$"));
    return re;
}

bool isJournal(const QString& fileName)
{
    // SQLite's WAL, shared-memory and rollback journal files are recognised by their suffix, in
    // any case.
    const QString n = fileName.toLower();
    return n.endsWith(QLatin1String("-wal")) || n.endsWith(QLatin1String("-shm")) || n.endsWith(QLatin1String("-journal"));
}

void addFolder(QList<BackupLayout::File>& out, const QString& dataRoot, const QString& folder, const QStringList& filters)
{
    QDir dir(folder);
    // Entries are built from canonical paths on both sides, so a root reached through a symbolic
    // link still yields names such as "DATA/raz.sqlite".
    const QString root = QDir(dataRoot).canonicalPath();
    // Symbolic links are not taken, hidden files are, and files come in name order. An empty
    // filter list takes every file.
    for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        if (isJournal(info.fileName()))
            continue;
        QString entry = QDir(root).relativeFilePath(info.canonicalFilePath());
        entry = QDir::cleanPath(entry);
        // Only a file named exactly raz.sqlite, in this case, is marked as a database to snapshot;
        // any other file is copied as it is.
        BackupLayout::File f{entry, info.absoluteFilePath(), info.fileName() == BackupLayout::DatabaseFile};
        // An entry added twice replaces the earlier one.
        bool replaced = false;
        // A file reached twice, for instance through a company folder listed twice, keeps a single
        // entry with the last source seen.
        for (auto& existing : out)
            if (existing.entry == f.entry) {
                existing = f;
                replaced = true;
            }
        if (!replaced)
            out << f;
    }
}

} // namespace

QList<BackupLayout::File> BackupLayout::collect(const QString& dataRoot, const QStringList& companyFolders)
{
    QList<File> out;
    // dataRoot must end with a separator, since "DATA/" is appended to it directly. The common
    // folder comes first, then each company folder and its Printer folder, in the given order.
    addFolder(out, dataRoot, dataRoot + QStringLiteral("DATA/"), {});
    for (const QString& company : companyFolders) {
        addFolder(out, dataRoot, company, {});
        addFolder(out, dataRoot, QDir(company).filePath(QStringLiteral("Printer")), {QStringLiteral("*.ndr"), QStringLiteral("*.NDR")});
    }
    return out;
}

QString BackupLayout::entryProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("an empty name");
    // Checks run in a fixed order, and the first problem found is the one returned.
    if (name.contains(QChar::ReplacementCharacter) || std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; }))
        return QStringLiteral("a name with unreadable or control characters");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("an absolute path");
    // "C:x" has ':' at index 1 and is refused as a drive letter before the general colon check.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return QStringLiteral("a drive letter");
    if (name.contains(QLatin1Char('\\')))
        return QStringLiteral("a backslash");
    if (name.contains(QLatin1Char(':')))
        return QStringLiteral("a colon");
    // A doubled or trailing "/" produces an empty part, so "DATA//x" and "DATA/x/" are both
    // refused.
    for (const QString& part : name.split(QLatin1Char('/')))
        if (part == QLatin1String("..") || part == QLatin1String(".") || part.isEmpty())
            return QStringLiteral("a \".\", \"..\" or empty part");
    // The manifest is the only accepted name outside DATA.
    if (name == ManifestName)
        return QString();
    if (isJournal(name))
        return QStringLiteral("a database journal file");
    // Only the three layout shapes pass: "DATA/Company 1/Sub/x.txt" matches none of them and is
    // refused.
    if (dataEntry().match(name).hasMatch() || companyEntry().match(name).hasMatch() || printerEntry().match(name).hasMatch())
        return QString();
    return QStringLiteral("a place outside the data and company folders");
}

int BackupLayout::companyOfEntry(const QString& name)
{
    // A name directly under DATA returns 0, as does any name matching neither company shape.
    if (const auto m = companyEntry().match(name); m.hasMatch())
        return m.captured(1).toInt();
    if (const auto m = printerEntry().match(name); m.hasMatch())
        return m.captured(1).toInt();
    return 0;
}

QStringList BackupLayout::readMasks(const QString& file)
{
    QStringList out;
    QFile f(file);
    // A missing or unreadable mask file gives no masks, so nothing is excluded.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

bool BackupLayout::matches(const QStringList& masks, const QString& name)
{
    // Each mask is tried against the last path part and against the whole name, so "*.log"
    // excludes "DATA/Company 1/run.log", and a table is tested as "<table>.db".
    const QString fileName = name.section(QLatin1Char('/'), -1);
    for (const QString& mask : masks) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(fileName).hasMatch() || re.match(name).hasMatch())
            return true;
    }
    return false;
}

} // namespace raz
