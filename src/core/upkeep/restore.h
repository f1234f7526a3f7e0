#pragma once

#include "upkeep/backup.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace raz {

class BackupProgress;

// Puts a backup archive back. Nothing is written until the whole archive has
// passed: every entry must be a plain file under the data or company folders
// (no absolute paths, drive letters, backslashes, "..", links, duplicates or
// oversize entries) and listed in the manifest; the databases are extracted
// to the temporary folder, must pass SQLite's integrity check and are brought
// to the current table structure. Then a pre-restore snapshot of the live
// folders is kept, and the archived tables replace the live ones in one
// transaction (tables the archive does not hold stay as they are); the other
// files follow.
class TRestore {
public:
    // The same as a backup's: other windows closed, datasets closed and reopened.
    using Hooks = TBackup::Hooks;

    explicit TRestore(BackupProgress* progress = nullptr, Hooks hooks = {});

    // True when the archive was restored; a refusal or failure is shown
    // through the prompt and changes nothing.
    bool RunRestore(const QString& path);
    // The snapshot of the live folders taken by the last run (empty when none was needed).
    const QString& preRestoreArchive() const { return m_preRestore; }
    // The entries restored by the last run, in order.
    const QStringList& restored() const { return m_restored; }

    // The problem that keeps an archive from being restored, or empty (checks the
    // entries and the manifest only; used before anything is extracted).
    static QString refusal(const QString& path);

private:
    void restore(const QString& path);
    void log(const QString& text);

    BackupProgress* m_progress;
    Hooks m_hooks;
    QString m_preRestore;
    QStringList m_restored;
};

} // namespace raz
