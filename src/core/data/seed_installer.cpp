/*
 * Copies the shipped seeds and templates into the tables folder, and copies replaced seeds of
 * tables-folder tables into the updates folder as well. tablesFolderSeeds reads the shipped
 * ddTables.csv once to learn which seeds those are. install then walks the shipped *.csv and *.zpp
 * files in name order and decides per file by modification time and SHA-256 content. Each copy
 * goes through copyWithTime, so a target is replaced only by a complete file.
 */
#include "data/seed_installer.h"

#include "app/raz_error.h"
#include "app/comma_text.h"
#include "data/file_ops.h"
#include "data/seed_loader.h"
#include "data/sql_translator.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace raz {

namespace {

QByteArray digest(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty digest.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

void copyWithTime(const QString& from, const QString& to)
{
    const QString part = to + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a stale ".part" left by an earlier run is removed
    // first; the target itself is replaced only by the move once the copy is whole.
    QFile::remove(part);
    if (!QFile::copy(from, part))
        throw RazError(QStringLiteral("Unable to copy %1 to %2").arg(from, to));
    QFile copy(part);
    if (copy.open(QIODevice::ReadWrite)) {
        // Taking the shipped file's time makes the next run see equal times and skip the file
        // until a newer one ships.
        copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
        copy.close();
    }
    // The owner write bit is added so a later run can replace the installed file.
    copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner);
    moveFileReplacing(part, to);
}

} // namespace

QStringList TSeedInstaller::tablesFolderSeeds(const QString& shippedFolder)
{
    // The two dictionary seeds always count; without a readable ddTables.csv they are the only
    // names returned.
    QStringList names = {QStringLiteral("ddfields.csv"), QStringLiteral("ddtables.csv")};
    QFile f(QDir(shippedFolder).filePath(QStringLiteral("ddTables.csv")));
    if (!f.open(QIODevice::ReadOnly))
        return names;
    // Column positions come from the first non-comment line, matched in any case; they stay -1
    // when a header lacks them.
    int idea = -1, alias = -1;
    bool header = true;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList items = parseCommaText(QString::fromUtf8(raw));
        if (items.isEmpty() || TSeedLoader::isCommentItem(items.first()))
            continue;
        if (header) {
            header = false;
            for (int i = 0; i < items.size(); ++i) {
                if (items[i].compare(QLatin1String("Table Idea"), Qt::CaseInsensitive) == 0)
                    idea = i;
                else if (items[i].compare(QLatin1String("Alias"), Qt::CaseInsensitive) == 0)
                    alias = i;
            }
            continue;
        }
        // A row counts only when both columns were found and the row reaches them; the alias is
        // trimmed, so a trailing carriage return does not stop the match.
        if (idea >= 0 && alias >= 0 && idea < items.size() && alias < items.size()
            && items[alias].trimmed().compare(QLatin1String("TBLS"), Qt::CaseInsensitive) == 0)
            names << (TSqlTranslator::tableNameOf(items[idea]) + QStringLiteral(".csv")).toLower();
    }
    return names;
}

QStringList TSeedInstaller::install(const QString& shippedFolder, const QString& tblsPath, const QString& updatesPath)
{
    QStringList installed;
    const QDir shipped(shippedFolder);
    if (!shipped.exists())
        return installed;
    const QStringList tablesFolder = tablesFolderSeeds(shippedFolder);
    for (const QString& name : shipped.entryList({QStringLiteral("*.csv"), QStringLiteral("*.zpp")}, QDir::Files, QDir::Name)) {
        const QString from = shipped.filePath(name);
        // An installed file is found whatever its letter case and keeps that existing name when
        // replaced.
        QString to = findFileNoCase(tblsPath, name);
        const bool existed = !to.isEmpty();
        if (existed) {
            // Skipped when the installed copy is at least as new, or when both have the same
            // content.
            if (QFileInfo(from).lastModified() <= QFileInfo(to).lastModified() || digest(from) == digest(to))
                continue;
        } else {
            to = QDir(tblsPath).filePath(name);
        }
        copyWithTime(from, to);
        installed << name;
        // Only a replaced seed goes to the updates folder; a seed installed for the first time
        // does not. The name is compared lower-case, matching how tablesFolderSeeds built its
        // list.
        if (existed && tablesFolder.contains(name.toLower())) {
            QString update = findFileNoCase(updatesPath, name);
            if (update.isEmpty())
                update = QDir(updatesPath).filePath(name);
            copyWithTime(from, update);
        }
    }
    return installed;
}

} // namespace raz
