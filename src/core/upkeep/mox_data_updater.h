#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

class THostLink;
class TLogFile;
class TMoxIniFile;

// One column of a data file, from the description's field section.
struct TMoxFieldInfo {
    QString name;
    QString dataType; // STRING, BOOLEAN, CURRENCY, DATETIME, FLOAT, INTEGER; empty = Unassigned
    int length = 0;
    int startsAt = 1; // first character, from 1
    QString defaultValue;
    bool isKeyValue = false;
    QString bypassFieldName;
};

// A downloaded data file.
struct TMoxFileInfo {
    QString fileType;
    QDateTime serverDateTime;
    QDateTime lastUpdate;
    QString localPath;
};

// Keeps the lookup tables of the tables folder current from the maker's
// file-transfer server (reached through the host link). The local
// description "<state>_MOXFiles.ini" in the tables folder names each file
// type: where its file lies on the server, where it goes here, which table it
// fills and how its fixed-width columns read (section "<type>_Fields":
// Count, then NameN, DataTypeN, LengthN, StartsAtN, DefaultValueN,
// IsKeyValueN, BypassFieldNameN).
//
// A description from the server may name only dictionary tables of the
// tables folder and target folders "TBLS" or "UPDATES"; anything else is
// refused and logged. Each file installs in one transaction: a file that
// arrives cut short or does not read leaves its table as it was.
class TMoxDataUpdater {
public:
    TMoxDataUpdater(THostLink& link, TLogFile& log);
    ~TMoxDataUpdater();

    void setStateIdentifier(const QString& state) { m_state = state; }
    // true: download every file whatever its date (the first sign-on).
    void setOverrideFileDateTimeComparison(bool on) { m_override = on; }
    // Company type 12 fetches the ZUR customer file from "/ZUR/" instead of "/RAZ/".
    void setCompanyType(int type) { m_companyType = type; }

    QString descriptionFile() const;
    // Runs the update; true when nothing failed.
    bool Execute();
    const QList<TMoxFileInfo>& installed() const { return m_installed; }

    static inline const QString ProductionBase = QStringLiteral("/RAZ/prod/");
    static inline const QString TestBase = QStringLiteral("/RAZ/test/");
    static inline const QString ZurFileType = QStringLiteral("ZURCustomers");

    // Why a file type's section cannot be used, or empty.
    QString sectionProblem(const TMoxIniFile& ini, const QString& type) const;
    QList<TMoxFieldInfo> fields(const TMoxIniFile& ini, const QString& type) const;

private:
    void log(const QString& text);
    QString baseAddress(TMoxIniFile& ini);
    void refreshDescription(TMoxIniFile& local, const QString& base);
    bool download(TMoxIniFile& local, const QString& type, const QString& base, TMoxFileInfo& info);
    bool install(TMoxIniFile& local, const TMoxFileInfo& info);
    QString folderOf(const QString& targetPath) const;

    THostLink& m_link;
    TLogFile& m_log;
    QString m_state;
    bool m_override = false;
    int m_companyType = 0;
    QList<TMoxFileInfo> m_installed;
};

// The update run outside the overnight run (the first sign-on, raz-cli), for
// the active company, its lines in the overnight log ("OvrNight.Log") as the
// overnight run's are. all: every file whatever its date. True when nothing
// failed; installed (when given) gets the files installed.
bool updateDataFiles(THostLink& link, bool all, QList<TMoxFileInfo>* installed = nullptr);

} // namespace raz
