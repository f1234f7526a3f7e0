#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// A plain-text log that keeps the newest entry on its first line. Each entry is
// "date time" + two blanks (or three tabs without a stamp), the marker, a blank,
// the version, a blank and the text; lines end in CR LF.
class TLogFile {
public:
    // Marker indexes: 0 "A", 1 "E" (errors), 2 "I" (backup, restore, overnight), 3 and 4 blank.
    enum Marker { MarkerA = 0, MarkerE = 1, MarkerI = 2, MarkerBlank = 3, MarkerBlank2 = 4 };
    static QString markerText(int marker);

    TLogFile() = default;
    TLogFile(QString caption, QString fileName);

    const QString& LogFileCaption() const { return m_caption; }
    void setLogFileCaption(const QString& caption) { m_caption = caption; }
    const QString& LogFileName() const { return m_fileName; }
    void setLogFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& LogFileRoot() const { return m_root; }
    // Adds the trailing "/" when missing.
    void setLogFileRoot(const QString& root);
    const QString& AppVersion() const { return m_appVersion; }
    // A version of 8 or more characters keeps its first 7.
    void setAppVersion(const QString& version);
    bool isBusy() const { return m_busy; }

    // The file: LogFileName when it names a folder, else LogFileRoot + name;
    // ".LOG" added when the name has no extension. An empty name is a silent
    // abort ("No LogFileName").
    QString FilePath() const;

    // Puts one entry at the top of the file. Throws RazError("Unable to free Log.")
    // when an earlier write is still going on after 100 rounds of event
    // processing, or when the file cannot be written.
    void Write(const QString& text, int marker, bool withTimeStamp);
    // Deletes the file (nothing when it does not exist).
    void Clear();
    // The file's lines, newest first; empty when the file does not exist.
    QStringList lines() const;

private:
    QString m_caption;
    QString m_fileName;
    QString m_root;
    QString m_appVersion;
    bool m_busy = false;
};

} // namespace raz
