#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

// What a backup archive holds and how its entries are named: paths relative
// to the data root ("DATA/raz.sqlite", "DATA/Company 1/Recover.txt",
// "DATA/Company 1/Printer/x.ndr") plus a manifest. The same rules decide on a
// restore whether an entry may be written at all.
class BackupLayout {
public:
    static inline const QString ManifestName = QStringLiteral("manifest.txt");
    static inline const QString ManifestHeader = QStringLiteral("RAZ backup 1");
    static inline const QString DatabaseFile = QStringLiteral("raz.sqlite");
    // Largest entry and largest archive a restore accepts (uncompressed).
    static constexpr qint64 MaxEntrySize = qint64(16) << 30;
    static constexpr qint64 MaxTotalSize = qint64(64) << 30;
    static constexpr int MaxEntries = 100000;

    struct File {
        QString entry;  // name inside the archive
        QString source; // file on disk
        bool database = false;
    };

    // The files of one backup: every file directly in the common data folder,
    // in each company folder, and the "*.ndr" files of each company's
    // "Printer" folder; the database's journal files are never taken (the
    // database goes in as a snapshot).
    static QList<File> collect(const QString& dataRoot, const QStringList& companyFolders);

    // Why an entry name may not be restored, or empty when it may: absolute
    // paths, drive letters, backslashes, "." and ".." parts, journal files and
    // anything outside the data and company folders are refused.
    static QString entryProblem(const QString& name);
    // The company number of an entry under "DATA/Company n/", else 0.
    static int companyOfEntry(const QString& name);

    // Masks of "DoNotBackup.txt" (one a line, blank lines and surrounding
    // blanks ignored); a mask matches a file name, an entry name, or a table
    // as "<table>.db", without regard to case.
    static QStringList readMasks(const QString& file);
    static bool matches(const QStringList& masks, const QString& name);
};

} // namespace raz
