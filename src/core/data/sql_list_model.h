#pragma once

#include "data/field_type.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>

namespace raz {

// The rows of a list grid, read from a statement as the grid shows them.
//
// Opening reads only the row keys of the statement in the chosen order (one
// integer per row); values are fetched in blocks when a row is first shown, so
// a list of 100,000 transactions opens at once. Sorting and the search filter
// run in SQL: a new order or search term reads the keys again.
//
// A statement that selects * from one table is keyed by rowid; any other
// statement is read whole when opened.
class TSqlListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Decryptor = std::function<QString(const QString& stored)>;

    explicit TSqlListModel(QObject* parent = nullptr);
    ~TSqlListModel() override;

    // The statement, in the program's Paradox-style notation, and the
    // database that qualifies its bare table names.
    void setDatabaseName(const QString& name) { m_databaseName = name; }
    QString databaseName() const { return m_databaseName; }
    void setStatement(const QString& sql) { m_statement = sql; }
    QString statement() const { return m_statement; }

    // The grid's columns (field names and titles); none = every column of the
    // statement, titled by name. A field the statement lacks shows empty.
    void setColumns(const QStringList& fields, const QStringList& titles = {});
    QStringList columnFields() const;
    QString columnTitle(int column) const;

    // Columns stored encrypted: shown, and searched, in clear.
    void setEncryptedColumns(const QStringList& fields, Decryptor decryptor);

    // Order by one column of the statement (empty: the statement's own order).
    // Names the statement lacks are ignored.
    void setOrder(const QString& field, bool descending);
    QString orderField() const { return m_orderField; }
    bool orderDescending() const { return m_orderDesc; }

    // Rows whose display text in the field contains the term (case-sensitive);
    // an empty term, or a field the statement lacks, passes every row.
    void setSearch(const QString& field, const QString& term);
    QString searchField() const { return m_searchField; }
    QString searchTerm() const { return m_searchTerm; }
    bool searchActive() const;

    // Runs the statement; RazError on a statement the database refuses.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Reads the keys again (after changes to the table), keeping columns and cache policy.
    void refresh();

    // Fields of the open statement, in its order.
    QStringList fields() const { return m_fieldNames; }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    int fieldIndex(const QString& name) const;
    TFieldType fieldType(const QString& name) const;

    // Values of a row (0-based) by field name.
    QVariant value(int row, const QString& field) const;
    QString displayText(int row, const QString& field) const;
    // The row's key (rowid of a one-table statement, else the row number); -1 outside.
    qint64 keyAt(int row) const;
    int rowOfKey(qint64 key) const;
    // Rows whose values were fetched so far (for tests and diagnostics).
    int fetchedRowCount() const { return int(m_cache.size()); }

    // Cells may be edited (a developer switch); only one-table statements store edits.
    void setEditable(bool editable) { m_editable = editable; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows fetched together when one is first shown.
    static constexpr int Block = 128;

Q_SIGNALS:
    // The rows were read again (open, order, search, refresh).
    void reloaded();

private:
    void readKeys();
    void fetchBlock(int row) const;
    QString searchExpression() const;
    QString displayOf(int fieldIdx, const QVariant& v) const;
    const QVector<QVariant>* rowValues(int row) const;

    QString m_databaseName;
    QString m_statement;
    QStringList m_columnFields;
    QStringList m_columnTitles;
    QSet<QString> m_encrypted; // lower-case names
    Decryptor m_decryptor;
    int m_decryptorId = 0;
    QString m_orderField;
    bool m_orderDesc = false;
    QString m_searchField;
    QString m_searchTerm;

    bool m_open = false;
    QString m_source;      // the translated statement, with "__rowid" first when keyed
    bool m_keyed = false;  // one-table statement keyed by rowid
    QString m_liveTable;   // its table, as the statement names it
    bool m_editable = false;
    QStringList m_fieldNames;
    QVector<TFieldDef> m_defs;
    QVector<bool> m_declared;
    QVector<int> m_columnMap; // grid column -> field index (-1: none)
    std::vector<qint64> m_keys;
    mutable QHash<qint64, QVector<QVariant>> m_cache;
    mutable QHash<qint64, int> m_rowOfKey;
    mutable bool m_rowOfKeyBuilt = false;
};

} // namespace raz
