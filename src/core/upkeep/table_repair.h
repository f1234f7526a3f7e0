#pragma once

#include <QString>
#include <QStringList>

namespace raz {

class SqliteFile;

// Checks and repairs the tables of one folder's database against the
// reference tables of another (a company folder against the base folder).
//  - A snapshot of the database goes into the backup folder first.
//  - PRAGMA quick_check, and when it finds anything integrity_check: damage
//    confined to indexes is mended by REINDEX; anything else (a broken table
//    page) by the sqlite3 tool's ".recover" into a new file (or, where the
//    tool cannot, a salvage of every readable row, table by table), which
//    must pass the integrity check before it replaces the damaged one (kept
//    beside the snapshot).
//  - A table missing from the folder is made from its reference; a table whose
//    structure differs is rebuilt inside a savepoint in the reference
//    structure from its readable rows; rows that break a key or a NOT NULL
//    rule are kept aside in "KeyViol.sqlite" of the folder, never dropped;
//    missing indexes are made again.
// Tables whose name begins with "OLD_" and tables without a reference are
// left alone. The caller makes sure no connection holds the file (see
// TDatabase::suspend).
class TTableRepair {
public:
    static inline const QString KeyViolFile = QStringLiteral("KeyViol.sqlite");

    // A folder that does not exist raises "Invalid directory %s in %s".
    void setSourceDirectory(const QString& folder);
    void setAltSourceDirectory(const QString& folder);
    // Relative to the source folder unless absolute; default "Repair/" there.
    void setBackupDirectory(const QString& folder);
    // Created when missing, emptied when it exists.
    void setRepairTempPath(const QString& folder);

    const QString& SourceDirectory() const { return m_source; }
    const QString& AltSourceDirectory() const { return m_alt; }
    QString BackupDirectory() const;

    // Repairs every table; stops at the first that fails. True when none
    // failed; the temporary and backup folders are emptied then. Raises
    // "Source or Alt Source Directory missing in FixAll" without folders.
    bool FixAll();
    // One table by name; false with the reason in errors().
    bool RepairTable(const QString& name);

    // What was done, one line each ("REINDEX Regt_Name", "rebuilt Regt: 12 rows, 1 kept aside", ...).
    const QStringList& actions() const { return m_actions; }
    const QStringList& errors() const { return m_errors; }

private:
    QString databaseFile() const;
    QString referenceFile() const;
    void emptyFolder(const QString& folder) const;
    void snapshot();
    bool mendFile();
    bool recoverFile();
    bool salvage(const QString& recovered);
    bool repairStructure(SqliteFile& db, SqliteFile& reference, const QString& table);
    void rebuild(SqliteFile& db, SqliteFile& reference, const QString& table);

    QString m_source;
    QString m_alt;
    QString m_backup;
    QString m_temp;
    QStringList m_actions;
    QStringList m_errors;
    bool m_fileChecked = false;
};

} // namespace raz
