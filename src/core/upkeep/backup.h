#pragma once

#include "upkeep/backup_layout.h"

#include <QStringList>
#include <functional>

namespace raz {

class BackupProgress;

// Packs the common data folder and company folders into one ZIP archive.
// Each database goes in as a snapshot taken through SQLite's online backup
// API (never the live file and its WAL), the other files as they are, with
// paths relative to the data root and a manifest. The archive is written as
// "<name>.tmp" and renamed over the target only when complete, so an earlier
// archive of the same name survives a failed run.
class TBackup {
public:
    struct Hooks {
        // Closes every other window; false when one stays open (nothing happens then).
        std::function<bool()> closeOtherWindows;
        // Closes the open datasets before and reopens them after the run.
        std::function<void()> closeDatasets;
        std::function<void()> reopenDatasets;
    };

    explicit TBackup(BackupProgress* progress = nullptr, Hooks hooks = {});

    // The company folders to archive; the active company's when none is set.
    void setCompanyFolders(const QStringList& folders) { m_companies = folders; }
    // Deflate level (0 stores the files as they are; 6 like zip's default).
    void setLevel(int level) { m_level = level; }
    // Writes to the backup log (on by default).
    void setLogging(bool on) { m_logging = on; }

    // True when the archive was written. Failures show through the prompt
    // ("Unable to create directory " + folder, or the error's text) and leave
    // the log with "Backup started" and no completion line.
    bool RunBackup(const QString& path);
    // The entries written by the last run, in order.
    const QStringList& entries() const { return m_written; }

private:
    void write(const QString& path);
    void log(const QString& text);

    BackupProgress* m_progress;
    Hooks m_hooks;
    QStringList m_companies;
    int m_level = 6;
    bool m_logging = true;
    QStringList m_written;
};

} // namespace raz
