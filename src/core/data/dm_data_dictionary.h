#pragma once

#include "data/dictionary_schema.h"
#include "data/seed_loader.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

namespace raz {

class TCDVEncBase;

// The schema dictionary module. It keeps every table the system owns in line
// with its description in ddTables/ddFields (tables folder): creates missing
// tables, rebuilds tables whose structure changed or whose update file arrived
// in the updates folder, loads seed and update files, and carries the old rows
// across a rebuild. It also owns the encryption object cebDMD shared by every
// encrypted dataset.
//
// Each table is built in one SQLite transaction: a failure leaves the table
// as it was (and no "temp" behind), shows "Migration of table failed: ( ...",
// and the check goes on with the next table. A replaced table is kept as
// "old_<name>" (an earlier old_ table is dropped; the kept copy has no
// indexes). An update file is renamed ".old" only once its table is built.
class TdmDataDictionary : public QObject {
    Q_OBJECT
public:
    enum class Mode { None, New, Update, Restructure };

    // Uses the folders of the application object, which must exist.
    explicit TdmDataDictionary(QObject* parent = nullptr);
    ~TdmDataDictionary() override;
    // The module created last and still alive; nullptr when none.
    static TdmDataDictionary* current();

    // The start-up sequence: the key of cebDMD, the two dictionary tables,
    // the one-time migration when "OneTimeMigrationSQL.Ini" is present, then
    // CheckCompanyDBs and CheckBaseDBs.
    void startUp();
    // DATA tables in the data folder, COMPANY tables in each company's folder
    // (the current company's when the company table is empty) and in the base
    // company folder.
    void CheckCompanyDBs();
    // TBLS tables in the tables folder.
    void CheckBaseDBs();
    // Brings every table of one alias in one folder up to date.
    void checkAlias(const QString& alias, const QString& folder);

    // Loads a seed or update file into a table of a database (dbTbls, dbData,
    // dbCompany, dbBase or a dictionary alias).
    TSeedLoader::Result loadFromFile(const QString& filePath, const QString& databaseName, const QString& tableName);

    TCDVEncBase& cebDMD() { return *m_cebDMD; }

    // The folder of a dictionary alias (TBLS, DATA, COMMONTBLS, BASE); any
    // other alias gives the current company's folder.
    QString folderOfAlias(const QString& alias) const;
    // The folder of company n: DataPath + "Company " + n.
    static QString companyFolder(const QVariant& id);
    // The current company number, raised to 1 when below 2.
    static int currentCompanyNumber();

    // The dictionary as last read (after startUp or a check).
    const TDictionarySchema& dictionary() const { return m_dict; }

private:
    struct OneTime {
        QString iniName; // file name in the data root
        QString root;
        QString keyField;
        QVariant key;
    };

    void loadDictionaryTable(const QString& fileName, const QList<TFieldDef>& fields, const QList<TDictIndex>& indexes);
    void readDictionary();
    QString columnsTextOf(const TDictTable& table, const QList<TFieldDef>& defs);
    void checkTable(const TDictTable& table, const QString& folder, const QString& schema);
    void runOneTimeMigration(const QString& iniPath);
    QString oneTimeStatement(const QString& table, QMap<QString, QVariant>& params) const;
    QString oneTimeValue(const QString& section, const QString& key = QString()) const;
    QString replaceRoot(QString text) const;

    std::unique_ptr<TCDVEncBase> m_cebDMD;
    TDictionarySchema m_dict;
    QString m_dictSchema;
    QMap<QString, QString> m_aliases; // upper-case alias -> folder
    std::optional<OneTime> m_oneTime;
    // Of the folder being checked: CREATE statements by lower-case table
    // name, and the update files by lower-case file name.
    QHash<QString, QString> m_folderTables;
    QHash<QString, QString> m_updateFiles;
    // The column list each described layout is created with (see TTableBuilder).
    QHash<QString, QString> m_columnsText;
};

} // namespace raz
