#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// The log of errors inside rule actions (and of combo-list lines that could
// not be loaded). One file per program run, named "MOXLOG", the date as
// yyyymmdd, the first free three-digit number from 000 and ".log", in the
// logs folder (the program's folder is not writable once installed). Each
// entry is "CDV: <label>: <error>"; the first entry of a run is followed by
// "LogStarted: mm/dd/yyyy hh:nn:ss"; newer entries go on top and the file is
// rewritten after every entry. Writing never fails outward.
class TCDVErrorLog {
public:
    static TCDVErrorLog& instance();

    // The folder of the log; empty: the application's LogsPath (the system's
    // temporary folder when there is no application). Choosing another folder
    // starts a new file.
    void setFolder(const QString& folder);
    // The file of this run, chosen on first need.
    QString filePath();
    void write(const QString& label, const QString& error);
    // The entries of this run, newest first (with the "LogStarted" line last).
    const QStringList& lines() const { return m_lines; }
    // Forgets the file and the entries, so the next entry starts a new file.
    void restart();

private:
    TCDVErrorLog() = default;
    QString m_folder;
    QString m_file;
    QStringList m_lines;
};

} // namespace raz
