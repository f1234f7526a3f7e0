/*
 * Implements the dataset cursor over rows that a subclass loads through openCursor into m_rows,
 * fetching row values lazily in blocks through fetchRows. Navigation moves m_cur and the bof/eof
 * flags. Edits go into m_buffer, and post writes them through insertRow or updateRow inside a
 * TSqlTransaction before m_rows is updated. Locate, lookup and filtering point m_cur at candidate
 * rows while forcing Browse state, so field reads come from that row rather than the buffer, and
 * then put the cursor back. Cached text-key indexes speed up exact locates; they are kept by post
 * and dropped by any reload or delete.
 */
#include "data/dataset.h"

#include "app/raz_error.h"
#include "data/insert_write.h"
#include "data/sql_transaction.h"
#include <utility>

namespace raz {

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

TDataSet::~TDataSet() = default;

void TDataSet::requireActive() const
{
    if (m_state == State::Inactive)
        throw RazError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TDataSet::requireEditMode() const
{
    if (!inEditMode())
        throw RazError(QStringLiteral("Dataset not in edit or insert mode"));
}

// Only a real change emits, and while controls are disabled the signal is dropped here;
// enableControls emits stateChanged once the last disable is undone.
void TDataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (!controlsDisabled())
        Q_EMIT stateChanged();
}

// While controls are disabled the change is only remembered; the signal comes from enableControls
// once the count reaches zero.
void TDataSet::notifyDataChanged()
{
    if (controlsDisabled()) {
        m_pendingNotify = true;
        return;
    }
    Q_EMIT dataChanged();
}

// Disable/enable pairs nest. Only the call that takes the count from 1 to 0 emits, and it then
// sends both signals whatever happened meanwhile; calls at zero do nothing.
void TDataSet::enableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0) {
        m_pendingNotify = false;
        Q_EMIT stateChanged();
        Q_EMIT dataChanged();
    }
}

void TDataSet::buildFields(const QList<TFieldDef>& defs)
{
    // Fields keep their handlers across a reopen when the structure is the same.
    if (int(m_fields.size()) == defs.size()) {
        // Fields are compared by position, name ignoring case, and type. A column renamed only in
        // case keeps the old TField objects, while any changed type rebuilds every field.
        bool same = true;
        for (int i = 0; i < defs.size() && same; ++i)
            same = m_fields[size_t(i)]->fieldName().compare(defs[i].name, Qt::CaseInsensitive) == 0
                && m_fields[size_t(i)]->dataType() == defs[i].type;
        if (same)
            return;
    }
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < defs.size(); ++i) {
        m_fields.push_back(std::make_unique<TField>(this, i, defs[i]));
        // Names are case-folded here as in findField, so lookups ignore case; with two equal names
        // the later field replaces the earlier one in the hash.
        m_fieldIndex.insert(defs[i].name.toCaseFolded(), m_fields.back().get());
    }
}

void TDataSet::open()
{
    // Opening an open dataset does nothing, so BeforeOpen never runs twice.
    if (active())
        return;
    run(m_beforeOpen, *this);
    QList<TFieldDef> defs;
    m_rows.clear();
    // Key indexes hold row positions, so every reload must drop them.
    dropKeyIndexes();
    openCursor(defs, m_rows);
    buildFields(defs);
    m_buffer.clear();
    m_modified = false;
    // Rejected rows are removed from m_rows, so recordCount and navigation see only the kept rows.
    if (m_filtered && m_onFilterRecord)
        applyFilter();
    // State is set directly, not through setState, so stateChanged is emitted once below, after
    // AfterOpen has run.
    m_state = State::Browse;
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    if (m_cur >= 0)
        ensureFetched(m_cur);
    doAfterOpen();
    run(m_afterOpen, *this);
    if (!controlsDisabled())
        Q_EMIT stateChanged();
    notifyDataChanged();
    doAfterScroll();
}

void TDataSet::applyFilter()
{
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    // fieldValue returns the edit buffer in Edit or Insert state; forcing Browse makes the handler
    // read each row instead.
    const State saved = m_state;
    m_state = State::Browse;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        // Every row is fetched, so filtering loads the whole result. m_cur is left at the last
        // tested row; open and refresh set it afterwards.
        ensureFetched(i);
        m_cur = i;
        if (m_onFilterRecord(*this))
            kept.push_back(std::move(m_rows[size_t(i)]));
    }
    m_state = saved;
    m_rows = std::move(kept);
}

// On an open dataset the change takes effect at once through refresh.
void TDataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    m_filtered = filtered;
    if (active())
        refresh();
}

void TDataSet::close()
{
    if (!active())
        return;
    // If BeforeClose throws, the dataset stays open.
    run(m_beforeClose, *this);
    doBeforeClose();
    closeCursor();
    m_rows.clear();
    dropKeyIndexes();
    m_buffer.clear();
    m_cur = -1;
    m_eof = m_bof = true;
    m_modified = false;
    setState(State::Inactive);
    run(m_afterClose, *this);
    notifyDataChanged();
}

void TDataSet::refresh()
{
    requireActive();
    // Pending edits are posted or cancelled first, so the bookmark names a stored row (or -1 when
    // there is none).
    checkBrowseMode();
    const qint64 key = bookmark();
    const int oldIndex = m_cur;
    QList<TFieldDef> defs;
    m_rows.clear();
    dropKeyIndexes();
    closeCursor();
    openCursor(defs, m_rows);
    buildFields(defs);
    if (m_filtered && m_onFilterRecord)
        applyFilter();
    m_cur = -1;
    // The cursor goes back to the row with the same key. If that row is gone, the old position is
    // clamped to the new range: old index 7 with 5 rows left gives index 4.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)].key == key) {
            m_cur = i;
            break;
        }
    if (m_cur < 0 && !m_rows.empty())
        m_cur = std::clamp(oldIndex, 0, int(m_rows.size()) - 1);
    // Unlike open, refresh fires no scroll events and does not emit stateChanged.
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    if (m_cur >= 0)
        ensureFetched(m_cur);
    notifyDataChanged();
}

TField* TDataSet::findField(const QString& name) const
{
    return m_fieldIndex.value(name.toCaseFolded(), nullptr);
}

TField* TDataSet::fieldByName(const QString& name) const
{
    if (TField* f = findField(name))
        return f;
    throw RazError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList TDataSet::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->fieldName();
    return names;
}

// Doing nothing is enough for sources that fill every row in openCursor; ensureFetched then pads
// any empty row with nulls.
void TDataSet::fetchRows(std::vector<Row>&, int, int) {}

// Writes are refused unless a subclass overrides them; append, edit and remove check canModify
// before any write is attempted.
qint64 TDataSet::insertRow(QVector<QVariant>&)
{
    throw RazError(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDataSet::updateRow(qint64, const QVector<QVariant>&, const QVector<bool>&)
{
    throw RazError(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDataSet::deleteRow(qint64)
{
    throw RazError(QStringLiteral("Cannot modify a read-only dataset"));
}

// These base versions run the event handlers, so an override that does not call them suppresses
// the event.
void TDataSet::doBeforeScroll()
{
    run(m_beforeScroll, *this);
}

void TDataSet::doAfterScroll()
{
    run(m_afterScroll, *this);
}

void TDataSet::doBeforePost()
{
    run(m_beforePost, *this);
}

void TDataSet::doAfterOpen() {}

void TDataSet::doBeforeClose() {}

void TDataSet::ensureFetched(int index)
{
    // A row counts as fetched once its values are non-empty; indexes outside the rows are ignored.
    if (index < 0 || index >= int(m_rows.size()) || !m_rows[size_t(index)].values.isEmpty())
        return;
    // A block of 64 rows starting here is requested, so sequential reads fetch once per block. A
    // row the subclass leaves empty is padded with nulls, so it is not requested again.
    fetchRows(m_rows, index, 64);
    if (m_rows[size_t(index)].values.isEmpty())
        m_rows[size_t(index)].values.resize(fieldCount());
}

QVariant TDataSet::fieldValue(int index) const
{
    // In Edit or Insert the buffer is the current record; an index past its end yields an invalid
    // QVariant.
    if (inEditMode())
        return m_buffer.value(index);
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        return QVariant();
    const_cast<TDataSet*>(this)->ensureFetched(m_cur);
    return m_rows[size_t(m_cur)].values.value(index);
}

void TDataSet::setFieldValue(int index, const QVariant& value)
{
    requireActive();
    requireEditMode();
    TField* f = field(index);
    if (f->readOnly())
        throw RazError(QStringLiteral("Field '%1' cannot be modified").arg(f->fieldName()));
    const QVariant old = m_buffer[index];
    // Equal values with different nullness, such as a null and an empty string, still count as a
    // change.
    if (old == value && old.isNull() == value.isNull())
        return;
    m_buffer[index] = value;
    // The value is placed in the buffer before validate runs and restored if validate throws, so a
    // rejected value leaves the buffer, m_changed and m_modified as they were.
    try {
        f->validate();
    } catch (...) {
        m_buffer[index] = old;
        throw;
    }
    // m_changed is passed to updateRow with the values when the edit is posted.
    m_changed[index] = true;
    m_modified = true;
    f->notifyChanged();
    if (!controlsDisabled())
        Q_EMIT fieldChanged(f);
}

void TDataSet::moveTo(int index)
{
    requireActive();
    checkBrowseMode();
    if (m_rows.empty()) {
        m_bof = m_eof = true;
        return;
    }
    // The target is clamped, so -5 goes to the first row and a too-large index to the last. No
    // scroll events fire when the row does not change, and bof/eof are left to the callers.
    const int target = std::clamp(index, 0, int(m_rows.size()) - 1);
    if (target != m_cur) {
        doBeforeScroll();
        m_cur = target;
        ensureFetched(m_cur);
        notifyDataChanged();
        doAfterScroll();
    }
}

void TDataSet::first()
{
    moveTo(0);
    // bof is set even when the cursor did not move.
    m_bof = true;
    m_eof = m_rows.empty();
}

void TDataSet::last()
{
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

void TDataSet::next()
{
    requireActive();
    checkBrowseMode();
    // At the last row the cursor stays and eof turns true, so a loop that processes a row and then
    // calls next ends after the last row.
    if (m_cur + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    moveTo(m_cur + 1);
    m_bof = false;
    m_eof = false;
}

void TDataSet::prior()
{
    requireActive();
    checkBrowseMode();
    if (m_cur <= 0) {
        m_bof = true;
        return;
    }
    moveTo(m_cur - 1);
    m_bof = false;
    m_eof = false;
}

void TDataSet::moveBy(int distance)
{
    // Moves one record at a time, so scroll events fire at each step, and stops at eof or bof.
    // moveBy(3) from the second of three rows moves once, then sets eof.
    for (int i = 0; i < distance && !m_eof; ++i)
        next();
    for (int i = 0; i > distance && !m_bof; --i)
        prior();
}

void TDataSet::setRecNo(int recNo)
{
    // recNo is 1-based and moveTo clamps it, so setRecNo(0) goes to the first row.
    moveTo(recNo - 1);
    m_bof = m_eof = false;
}

qint64 TDataSet::bookmark() const
{
    if (m_cur < 0 || m_cur >= int(m_rows.size()))
        return -1;
    return m_rows[size_t(m_cur)].key;
}

bool TDataSet::gotoBookmark(qint64 bookmark)
{
    // Linear search by storage key; on a miss the cursor stays where it was.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[size_t(i)].key == bookmark) {
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

void TDataSet::append()
{
    requireActive();
    if (!canModify())
        throw RazError(QStringLiteral("Cannot modify a read-only dataset"));
    checkBrowseMode();
    run(m_beforeInsert, *this);
    doBeforeScroll();
    // The current row is remembered for cancel. m_cur does not move during Insert; the new row is
    // added to the end only by post.
    m_insertReturn = m_cur;
    m_buffer = QVector<QVariant>(fieldCount());
    m_changed = QVector<bool>(fieldCount(), false);
    m_modified = false;
    setState(State::Insert);
    // eof marks the new record as lying past the last stored row.
    m_eof = true;
    // If OnNewRecord throws, the insert is abandoned and the state returns to Browse before the
    // exception goes on; AfterInsert does not run.
    try {
        run(m_onNewRecord, *this);
    } catch (...) {
        m_buffer.clear();
        setState(State::Browse);
        throw;
    }
    notifyDataChanged();
    run(m_afterInsert, *this);
    doAfterScroll();
}

void TDataSet::edit()
{
    requireActive();
    if (inEditMode())
        return;
    if (!canModify())
        throw RazError(QStringLiteral("Cannot modify a read-only dataset"));
    // Editing an empty dataset becomes an append.
    if (m_rows.empty()) {
        append();
        return;
    }
    run(m_beforeEdit, *this);
    ensureFetched(m_cur);
    m_buffer = m_rows[size_t(m_cur)].values;
    m_original = m_buffer;
    m_changed = QVector<bool>(fieldCount(), false);
    m_modified = false;
    setState(State::Edit);
    run(m_afterEdit, *this);
}

void TDataSet::post()
{
    requireActive();
    if (!inEditMode())
        return;
    doBeforePost();
    // Only an insert asks for an InsertWriteStep; when one exists, the transaction opens in
    // Immediate mode instead of Deferred.
    const InsertWriteStep* insertWrite = m_state == State::Insert ? insertWriteStep(*this) : nullptr;
    // The buffer is copied so that a failed insert can restore it: the write step and insertRow
    // (which takes the values by reference) may change them.
    const QVector<QVariant> before = m_buffer;
    QVector<QVariant> values;
    {
        TSqlTransaction tx(insertWrite ? TSqlTransaction::Mode::Immediate : TSqlTransaction::Mode::Deferred);
        if (m_state == State::Insert) {
            qint64 key = 0;
            try {
                if (insertWrite)
                    (*insertWrite)(*this);
                values = m_buffer;
                key = insertRow(values);
                tx.commit();
            } catch (...) {
                m_buffer = before; // a failed post leaves the record as it was keyed
                throw;
            }
            // The row joins m_rows only after the commit and becomes the current record, whatever
            // position the insert started from; the existing key indexes gain it instead of being
            // dropped.
            m_rows.push_back(Row{key, values});
            m_cur = int(m_rows.size()) - 1;
            keepKeyIndexes(m_cur, nullptr);
        } else {
            // If updateRow or the commit throws, m_rows and the buffer are untouched and the
            // dataset stays in Edit.
            values = m_buffer;
            const qint64 key = m_rows[size_t(m_cur)].key;
            updateRow(key, values, m_changed);
            tx.commit();
            // The old values are swapped out so keepKeyIndexes can tell whether any indexed key
            // changed.
            const QVector<QVariant> old = std::exchange(m_rows[size_t(m_cur)].values, values);
            keepKeyIndexes(m_cur, &old);
        }
    }
    // An exception inside the transaction scope skips this cleanup, so a failed post stays in Edit
    // or Insert with its buffer.
    m_buffer.clear();
    m_modified = false;
    m_eof = m_bof = false;
    setState(State::Browse);
    notifyDataChanged();
    run(m_afterPost, *this);
}

void TDataSet::cancel()
{
    if (!inEditMode())
        return;
    run(m_beforeCancel, *this);
    const bool wasInsert = m_state == State::Insert;
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    if (wasInsert) {
        // After a cancelled insert the cursor goes to the row recorded by append, clamped to the
        // rows; only an insert fires the scroll event below.
        m_cur = m_rows.empty() ? -1 : std::clamp(m_insertReturn, 0, int(m_rows.size()) - 1);
        m_eof = m_rows.empty();
    }
    notifyDataChanged();
    run(m_afterCancel, *this);
    if (wasInsert)
        doAfterScroll();
}

void TDataSet::remove()
{
    requireActive();
    // An insert that was never posted is simply discarded.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        throw RazError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!canModify())
        throw RazError(QStringLiteral("Cannot modify a read-only dataset"));
    run(m_beforeDelete, *this);
    {
        TSqlTransaction tx;
        deleteRow(m_rows[size_t(m_cur)].key);
        tx.commit();
    }
    // A pending Edit on the deleted row is discarded, not posted.
    m_buffer.clear();
    m_modified = false;
    setState(State::Browse);
    // Positions after the deleted row shift, so key indexes are dropped. The cursor keeps its
    // index, which now holds the next row, or moves back to the new last row: deleting index 4 of
    // 5 rows leaves index 3.
    m_rows.erase(m_rows.begin() + m_cur);
    dropKeyIndexes();
    if (m_cur >= int(m_rows.size()))
        m_cur = int(m_rows.size()) - 1;
    m_eof = m_rows.empty();
    m_bof = m_cur <= 0;
    if (m_cur >= 0)
        ensureFetched(m_cur);
    notifyDataChanged();
    run(m_afterDelete, *this);
    doAfterScroll();
}

void TDataSet::checkBrowseMode()
{
    if (!inEditMode())
        return;
    if (m_modified)
        post();
    else
        cancel();
}

QList<const TField*> TDataSet::keyFieldsOf(const QString& keyFields) const
{
    QList<const TField*> out;
    // Empty segments are skipped, so "A;;B" names two fields; an unknown name throws.
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << fieldByName(name);
    return out;
}

bool TDataSet::matches(const QList<const TField*>& keys, const QVariantList& values, int options) const
{
    for (int k = 0; k < keys.size(); ++k) {
        const TField* f = keys[k];
        const QVariant want = values.value(k);
        const QVariant have = f->value();
        // A null wanted value, or an empty string, matches only a field whose isNull is true.
        if (want.isNull() || (want.typeId() == QMetaType::QString && want.toString().isEmpty())) {
            if (!f->isNull())
                return false;
            continue;
        }
        if (have.isNull())
            return false;
        // Text comparison is used when the field is String or Memo or the wanted value is text;
        // the case and partial options apply only here.
        if (f->dataType() == TFieldType::String || f->dataType() == TFieldType::Memo
            || want.typeId() == QMetaType::QString) {
            const QString h = f->asString();
            const QString w = want.toString();
            const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            if (options & PartialKey) {
                if (!h.startsWith(w, cs))
                    return false;
            } else if (h.compare(w, cs) != 0) {
                // For a typed field, text that differs literally gets a second chance: it is
                // converted with the field's coerce and compared with the stored value.
                if (f->dataType() == TFieldType::String || f->dataType() == TFieldType::Memo)
                    return false;
                // A typed field compared with text: compare as that type.
                if (f->coerce(w) != have)
                    return false;
            }
        } else if (f->coerce(want) != have) {
            return false;
        }
    }
    return true;
}

QString TDataSet::rowKey(const Row& row, const QList<int>& fields) const
{
    // Formatted values are joined with the 0x1F separator; a null value in any key field gives an
    // empty key, which is never indexed.
    QString key;
    for (int f : fields) {
        const QVariant v = row.values.value(f);
        if (v.isNull())
            return QString();
        if (!key.isEmpty())
            key += QChar(0x1F);
        key += formatFieldValue(m_fields[size_t(f)]->dataType(), v);
    }
    return key;
}

int TDataSet::indexedRow(const QString& keyFields, const QList<const TField*>& keys, const QVariantList& values,
                         int options)
{
    // -2 means a scan is needed: any option, a key field that is not String or Memo, or an empty
    // wanted value. Otherwise the result is a row index, or -1 for a definite miss.
    if (options != 0)
        return -2;
    QString wanted;
    QList<int> fields;
    for (int k = 0; k < keys.size(); ++k) {
        const TFieldType type = keys[k]->dataType();
        const QString w = values.value(k).toString();
        if ((type != TFieldType::String && type != TFieldType::Memo) || w.isEmpty())
            return -2;
        if (k > 0)
            wanted += QChar(0x1F);
        wanted += w;
        fields << keys[k]->index();
    }
    // Indexes are cached under the exact keyFields text, so "A;B" and "a;b" build separate
    // indexes. Building fetches every row.
    auto it = m_keyIndexes.find(keyFields);
    if (it == m_keyIndexes.end()) {
        KeyIndex index{fields, {}};
        index.rows.reserve(int(m_rows.size()));
        for (int i = 0; i < int(m_rows.size()); ++i) {
            ensureFetched(i);
            const QString key = rowKey(m_rows[size_t(i)], fields);
            if (!key.isEmpty() && !index.rows.contains(key))
                index.rows.insert(key, i); // the first row with a key wins, as in a scan
        }
        it = m_keyIndexes.insert(keyFields, std::move(index));
    }
    return it->rows.value(wanted, -1);
}

void TDataSet::keepKeyIndexes(int row, const QVector<QVariant>* oldValues)
{
    for (auto it = m_keyIndexes.begin(); it != m_keyIndexes.end();) {
        const QString key = rowKey(m_rows[size_t(row)], it->fields);
        // When an update changes this row's key text, the whole index is dropped, since an old
        // entry may point here and another row may hold the new key first.
        if (oldValues && rowKey(Row{0, *oldValues}, it->fields) != key) {
            it = m_keyIndexes.erase(it); // a key moved: rebuilt on the next locate
            continue;
        }
        // A key is added only when absent, which keeps the first-row rule.
        if (!key.isEmpty() && !it->rows.contains(key))
            it->rows.insert(key, row);
        ++it;
    }
}

bool TDataSet::locate(const QString& keyFields, const QVariantList& values, int options)
{
    requireActive();
    // Pending edits are settled first, because locate moves the cursor.
    checkBrowseMode();
    if (m_rows.empty())
        return false;
    const QList<const TField*> keys = keyFieldsOf(keyFields);
    const int indexed = indexedRow(keyFields, keys, values, options);
    if (indexed == -1)
        return false;
    const int saved = m_cur;
    const State savedState = m_state;
    // An index hit is checked with matches; if that fails, the full scan below runs.
    if (indexed >= 0) {
        // Checked as a scan would check it (two keys may join to the same text).
        m_cur = indexed;
        m_state = State::Browse;
        const bool same = matches(keys, values, options);
        m_cur = saved;
        m_state = savedState;
        if (same) {
            moveTo(indexed);
            m_bof = m_eof = false;
            return true;
        }
    }
    // Rows are scanned in order and the first match wins. The cursor and state are restored before
    // moveTo, so scroll events see the old position.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        ensureFetched(i);
        m_cur = i;
        m_state = State::Browse;
        if (matches(keys, values, options)) {
            m_cur = saved;
            m_state = savedState;
            moveTo(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    m_cur = saved;
    m_state = savedState;
    return false;
}

// Unlike locate, this settles no pending edits and fires no scroll events. It saves the cursor,
// state and buffer, checks rows in Browse state with no options, reads the result field from the
// found row, then restores all three. When nothing matches it returns an invalid QVariant.
QVariant TDataSet::lookup(const QString& keyFields, const QVariantList& values, const QString& resultField)
{
    requireActive();
    if (m_rows.empty())
        return QVariant();
    const QList<const TField*> keys = keyFieldsOf(keyFields);
    const int saved = m_cur;
    const State savedState = m_state;
    const QVector<QVariant> savedBuffer = m_buffer;
    QVariant result;
    m_state = State::Browse;
    const int indexed = indexedRow(keyFields, keys, values, 0);
    bool found = false;
    if (indexed >= 0) {
        m_cur = indexed;
        found = matches(keys, values, 0);
    }
    for (int i = 0; indexed != -1 && !found && i < int(m_rows.size()); ++i) {
        ensureFetched(i);
        m_cur = i;
        found = matches(keys, values, 0);
    }
    if (found)
        result = fieldByName(resultField)->value();
    m_cur = saved;
    m_state = savedState;
    m_buffer = savedBuffer;
    return result;
}

} // namespace raz
