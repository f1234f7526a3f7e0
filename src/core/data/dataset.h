#pragma once

#include "data/field.h"

#include <QObject>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace raz {

// A cursor over rows with the states of a Delphi dataset (inactive, browse,
// edit, insert), fields, navigation, locate, filtering, append/edit/post/
// cancel/delete and before/after events. Subclasses supply the rows (a table,
// a query). A post is one SQLite transaction; a post that fails leaves the
// stored rows unchanged and the dataset in its edit state.
class TDataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
    using Handler = std::function<void(TDataSet&)>;
    using FilterHandler = std::function<bool(TDataSet&)>;

    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // Opening and closing.
    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    // Re-reads the rows, keeping the current record where it still exists.
    void refresh();
    State state() const { return m_state; }
    bool inEditMode() const { return m_state == State::Edit || m_state == State::Insert; }

    // Fields of the open dataset.
    int fieldCount() const { return int(m_fields.size()); }
    TField* field(int index) const { return m_fields.at(index).get(); }
    TField* findField(const QString& name) const;
    // Raises "Field 'NAME' not found" when absent.
    TField* fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // Navigation.
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty() && m_state != State::Insert; }
    int recordCount() const { return int(m_rows.size()); }
    // 1-based number of the current record; 0 when there is none.
    int recNo() const { return m_cur + 1; }
    void setRecNo(int recNo);
    // A position that survives refreshes (the row's storage key).
    qint64 bookmark() const;
    bool gotoBookmark(qint64 bookmark);

    // Changes.
    void append();
    void insert() { append(); }
    void edit();
    void post();
    void cancel();
    void remove(); // Delete
    // Posts when modified, cancels otherwise (the step taken before moving).
    void checkBrowseMode();
    bool modified() const { return m_modified; }
    bool canModify() const { return m_readOnly ? false : supportsModify(); }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Search: key fields separated by ';'.
    bool locate(const QString& keyFields, const QVariantList& values, int options = 0);
    QVariant lookup(const QString& keyFields, const QVariantList& values, const QString& resultField);

    // Rows accepted by OnFilterRecord when filtered is on (applied when opening).
    void setOnFilterRecord(FilterHandler handler) { m_onFilterRecord = std::move(handler); }
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }

    // Controls attached through data sources are not notified while disabled.
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // Events (one handler each). A handler that throws aborts the step.
    void setBeforeOpen(Handler h) { m_beforeOpen = std::move(h); }
    void setAfterOpen(Handler h) { m_afterOpen = std::move(h); }
    void setBeforeClose(Handler h) { m_beforeClose = std::move(h); }
    void setAfterClose(Handler h) { m_afterClose = std::move(h); }
    void setBeforeInsert(Handler h) { m_beforeInsert = std::move(h); }
    void setAfterInsert(Handler h) { m_afterInsert = std::move(h); }
    void setOnNewRecord(Handler h) { m_onNewRecord = std::move(h); }
    void setBeforeEdit(Handler h) { m_beforeEdit = std::move(h); }
    void setAfterEdit(Handler h) { m_afterEdit = std::move(h); }
    void setBeforePost(Handler h) { m_beforePost = std::move(h); }
    void setAfterPost(Handler h) { m_afterPost = std::move(h); }
    void setBeforeCancel(Handler h) { m_beforeCancel = std::move(h); }
    void setAfterCancel(Handler h) { m_afterCancel = std::move(h); }
    void setBeforeDelete(Handler h) { m_beforeDelete = std::move(h); }
    void setAfterDelete(Handler h) { m_afterDelete = std::move(h); }
    void setBeforeScroll(Handler h) { m_beforeScroll = std::move(h); }
    void setAfterScroll(Handler h) { m_afterScroll = std::move(h); }

    // Field access used by TField.
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);

Q_SIGNALS:
    void stateChanged();
    // The current record moved or the rows were re-read.
    void dataChanged();
    // One field of the current record changed.
    void fieldChanged(raz::TField* field);

protected:
    struct Row {
        qint64 key = 0;              // storage key (rowid); unique per row
        QVector<QVariant> values;    // empty until fetched
    };

    // Row source. openCursor fills the field definitions and the rows (values
    // may stay empty and are then fetched through fetchRows).
    virtual void openCursor(QList<TFieldDef>& defs, std::vector<Row>& rows) = 0;
    virtual void closeCursor() {}
    // Fills values of rows[from .. from+count) that are empty.
    virtual void fetchRows(std::vector<Row>& rows, int from, int count);
    virtual bool supportsModify() const { return false; }
    // Storage writes, each inside the post's transaction. insertRow returns the new key.
    virtual qint64 insertRow(QVector<QVariant>& values);
    virtual void updateRow(qint64 key, const QVector<QVariant>& values, const QVector<bool>& changed);
    virtual void deleteRow(qint64 key);

    // Hooks around the events for subclasses that add behaviour of their own.
    virtual void doBeforeScroll();
    virtual void doAfterScroll();
    virtual void doBeforePost();
    virtual void doAfterOpen();
    virtual void doBeforeClose();

    const std::vector<Row>& rows() const { return m_rows; }
    void notifyDataChanged();

private:
    void ensureFetched(int index);
    void setState(State state);
    void moveTo(int index);
    void requireActive() const;
    void requireEditMode() const;
    void buildFields(const QList<TFieldDef>& defs);
    void applyFilter();
    // The fields of a ";"-separated key list (throws for an unknown name).
    QList<const TField*> keyFieldsOf(const QString& keyFields) const;
    bool matches(const QList<const TField*>& keys, const QVariantList& values, int options) const;
    // Exact locates on text keys look the row up in an index of the loaded
    // rows, built on first use and kept by post; any other change to the rows
    // drops the indexes. Returns -2 when the index cannot answer the search.
    int indexedRow(const QString& keyFields, const QList<const TField*>& keys, const QVariantList& values,
                   int options);
    QString rowKey(const Row& row, const QList<int>& fields) const;
    void keepKeyIndexes(int row, const QVector<QVariant>* oldValues);
    void dropKeyIndexes() { m_keyIndexes.clear(); }
    static void run(const Handler& h, TDataSet& ds)
    {
        if (h)
            h(ds);
    }

    std::vector<std::unique_ptr<TField>> m_fields;
    QHash<QString, TField*> m_fieldIndex; // case-folded name -> field
    std::vector<Row> m_rows;
    struct KeyIndex {
        QList<int> fields;        // field positions of the key
        QHash<QString, int> rows; // joined key text -> first row holding it
    };
    QHash<QString, KeyIndex> m_keyIndexes; // by the key-field list
    QVector<QVariant> m_buffer;     // the current record being edited or inserted
    QVector<QVariant> m_original;   // values before edit
    QVector<bool> m_changed;
    State m_state = State::Inactive;
    int m_cur = -1;
    int m_insertReturn = -1;        // record to go back to when an insert is cancelled
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_filtered = false;
    int m_disableCount = 0;
    bool m_pendingNotify = false;
    FilterHandler m_onFilterRecord;
    Handler m_beforeOpen, m_afterOpen, m_beforeClose, m_afterClose, m_beforeInsert, m_afterInsert, m_onNewRecord,
        m_beforeEdit, m_afterEdit, m_beforePost, m_afterPost, m_beforeCancel, m_afterCancel, m_beforeDelete,
        m_afterDelete, m_beforeScroll, m_afterScroll;
};

} // namespace raz
