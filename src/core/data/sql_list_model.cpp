/*
 * A table model over a translated SQL statement for list grids. When open finds a single live
 * table in the statement, it reads only the rowid keys in filter and sort order, and row values
 * are fetched on demand in aligned blocks into a cache keyed by rowid. Any other statement is read
 * whole, with row numbers as keys. Searches become an instr filter, through raz_text for typed or
 * encrypted columns, and cell edits become one UPDATE by rowid. setOrder and setSearch re-read
 * only after open.
 */
#include "data/sql_list_model.h"

#include "app/date_format.h"
#include "app/raz_error.h"
#include "data/database.h"
#include "data/query.h"
#include "data/sql_display_function.h"
#include "data/sql_translator.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace raz {

namespace {
// When keyed, this column comes first in m_source: open skips result column 0, and fetchBlock
// takes the key from 0 and the values from 1 on.
constexpr const char* RowIdColumn = "__rowid";
// Values kept in memory at most; the oldest blocks are dropped beyond it.
constexpr int CacheLimit = 20000;
} // namespace

TSqlListModel::TSqlListModel(QObject* parent) : QAbstractTableModel(parent) {}

TSqlListModel::~TSqlListModel()
{
    // Removing the registration drops the decryptor and its cached clear texts from the
    // process-wide table.
    if (m_decryptorId)
        TSqlDisplayFunction::removeDecryptor(m_decryptorId);
}

void TSqlListModel::setColumns(const QStringList& fields, const QStringList& titles)
{
    beginResetModel();
    m_columnFields = fields;
    m_columnTitles = titles;
    m_columnMap.clear();
    // Before open m_fieldNames is empty, so every entry is -1 here; open rebuilds the map once the
    // fields are known.
    for (const QString& f : m_columnFields)
        m_columnMap << fieldIndex(f);
    endResetModel();
}

QStringList TSqlListModel::columnFields() const
{
    // With no columns set, every field of the statement is shown, in result order.
    return m_columnFields.isEmpty() ? m_fieldNames : m_columnFields;
}

QString TSqlListModel::columnTitle(int column) const
{
    if (m_columnFields.isEmpty())
        return m_fieldNames.value(column);
    const QString title = m_columnTitles.value(column);
    // An empty or missing title falls back to the field name.
    return title.isEmpty() ? m_columnFields.value(column) : title;
}

void TSqlListModel::setEncryptedColumns(const QStringList& fields, Decryptor decryptor)
{
    m_encrypted.clear();
    for (const QString& f : fields)
        m_encrypted.insert(f.toLower());
    m_decryptor = std::move(decryptor);
    if (m_decryptorId)
        TSqlDisplayFunction::removeDecryptor(m_decryptorId);
    // A fresh id replaces the old one, so raz_text calls built with the old id fall back to plain
    // text.
    m_decryptorId = m_decryptor ? TSqlDisplayFunction::addDecryptor(m_decryptor) : 0;
}

void TSqlListModel::setOrder(const QString& field, bool descending)
{
    // The field compares in any case; the same field and direction cause no re-read.
    if (field.compare(m_orderField, Qt::CaseInsensitive) == 0 && descending == m_orderDesc)
        return;
    m_orderField = field;
    m_orderDesc = descending;
    if (m_open)
        refresh();
}

void TSqlListModel::setSearch(const QString& field, const QString& term)
{
    const bool wasActive = searchActive();
    const QString oldField = m_searchField;
    const QString oldTerm = m_searchTerm;
    m_searchField = field;
    m_searchTerm = term;
    if (!m_open)
        return;
    // Nothing to read again when the filter passes the same rows as before.
    if (!wasActive && !searchActive())
        return;
    // Same field and exact same term: the filter passes the same rows, so nothing is read again.
    // The term compares case-sensitively, as instr does.
    if (wasActive && searchActive() && oldField.compare(field, Qt::CaseInsensitive) == 0 && oldTerm == term)
        return;
    refresh();
}

bool TSqlListModel::searchActive() const
{
    // Before open only the term is checked; once open the search field must also exist, otherwise
    // the rows are read unfiltered. The term is trimmed only for this test.
    return !m_searchTerm.trimmed().isEmpty() && (!m_open || hasField(m_searchField));
}

int TSqlListModel::fieldIndex(const QString& name) const
{
    // Names match in any case and the first match wins; an empty or unknown name gives -1.
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TFieldType TSqlListModel::fieldType(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? TFieldType::Unknown : m_defs[i].type;
}

void TSqlListModel::open()
{
    auto& db = TDatabase::instance();
    // Registered before any statement runs, because readKeys may call raz_text in its filter.
    TSqlDisplayFunction::ensureRegistered(db);
    const QString schema = m_databaseName.isEmpty() ? QString() : db.schema(m_databaseName);
    const QString translated = TSqlTranslator::standard().translate(m_statement, schema);
    const QString live = TQuery::liveTableOf(translated);
    // Only a statement over a single live table gets row keys; it alone can fetch rows on demand
    // and take edits.
    m_keyed = !live.isEmpty();
    m_liveTable = live;
    m_source = m_keyed ? TQuery::withRowId(translated) : translated;

    // Columns of the statement, without reading a row.
    QSqlQuery probe = db.exec(QStringLiteral("SELECT * FROM (%1) LIMIT 0").arg(m_source));
    const QSqlRecord rec = probe.record();
    // Declared types come from the live table by lower-case name; computed or joined columns stay
    // Unknown and are shown and stored as read.
    const QHash<QString, TFieldDef> declared = TQuery::declaredColumns(live);
    beginResetModel();
    m_fieldNames.clear();
    m_defs.clear();
    m_declared.clear();
    // The rowid column is skipped, so field indices match the statement's own columns.
    for (int c = m_keyed ? 1 : 0; c < rec.count(); ++c) {
        TFieldDef d;
        d.name = rec.fieldName(c);
        const auto it = declared.find(d.name.toLower());
        m_declared << (it != declared.end());
        if (it != declared.end())
            d = *it;
        else
            d.type = TFieldType::Unknown;
        m_fieldNames << d.name;
        m_defs << d;
    }
    m_columnMap.clear();
    // Field indices may differ from the previous open, so the shown columns are mapped again.
    for (const QString& f : m_columnFields)
        m_columnMap << fieldIndex(f);
    // Set before readKeys so searchActive checks the search field against the new fields.
    m_open = true;
    try {
        readKeys();
    } catch (...) {
        m_open = false;
        m_keys.clear();
        endResetModel();
        throw;
    }
    endResetModel();
    Q_EMIT reloaded();
}

void TSqlListModel::close()
{
    beginResetModel();
    m_open = false;
    m_keys.clear();
    m_cache.clear();
    m_rowOfKey.clear();
    m_rowOfKeyBuilt = false;
    endResetModel();
}

// When open, only rows are read again; the fields probed by open stay, so a changed statement
// needs close and open.
void TSqlListModel::refresh()
{
    if (!m_open) {
        open();
        return;
    }
    beginResetModel();
    try {
        readKeys();
    } catch (...) {
        // A failed re-read leaves the model open but with no rows.
        m_keys.clear();
        endResetModel();
        throw;
    }
    endResetModel();
    Q_EMIT reloaded();
}

QString TSqlListModel::searchExpression() const
{
    // Called only while searchActive, so the field index is valid here.
    const int i = fieldIndex(m_searchField);
    const QString column = TDatabase::quoteIdent(m_fieldNames[i]);
    // Encrypted columns are searched on their clear text, through the registered decryptor.
    if (m_encrypted.contains(m_fieldNames[i].toLower()) && m_decryptorId)
        return QStringLiteral("%1(%2, %3, %4)").arg(QLatin1String(TSqlDisplayFunction::Name), column).arg(int(m_defs[i].type)).arg(m_decryptorId);
    const TFieldType t = m_defs[i].type;
    // Text and undeclared columns are searched as stored; other declared types pass through
    // raz_text with decryptor 0, so a date is matched on its displayed form.
    if (!m_declared[i] || t == TFieldType::String || t == TFieldType::Memo)
        return column;
    return QStringLiteral("%1(%2, %3, 0)").arg(QLatin1String(TSqlDisplayFunction::Name), column).arg(int(t));
}

void TSqlListModel::readKeys()
{
    // Keys, cache and the key-to-row map belong to one reading and are all dropped before the
    // next.
    m_cache.clear();
    m_rowOfKey.clear();
    m_rowOfKeyBuilt = false;
    m_keys.clear();

    QString where;
    QVariantList params;
    if (searchActive()) {
        where = QStringLiteral(" WHERE instr(%1, ?) > 0").arg(searchExpression());
        params << m_searchTerm;
    }
    QString order;
    // An unknown or empty order field adds no ORDER BY.
    if (const int i = fieldIndex(m_orderField); i >= 0)
        order = QStringLiteral(" ORDER BY ") + TDatabase::quoteIdent(m_fieldNames[i]) + (m_orderDesc ? QStringLiteral(" DESC") : QString());

    auto& db = TDatabase::instance();
    if (m_keyed) {
        // Only keys are read here; values come later through fetchBlock.
        QSqlQuery q = db.exec(QStringLiteral("SELECT \"%1\" FROM (%2)%3%4").arg(QLatin1String(RowIdColumn), m_source, where, order), params);
        while (q.next())
            m_keys.push_back(q.value(0).toLongLong());
        return;
    }
    // A statement without row keys is read whole; its keys are row numbers.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM (%1)%2%3").arg(m_source, where, order), params);
    qint64 n = 0;
    while (q.next()) {
        QVector<QVariant> values(m_defs.size());
        for (int c = 0; c < m_defs.size(); ++c)
            values[c] = m_declared[c] ? fromStorage(m_defs[c].type, q.value(c)) : q.value(c);
        m_keys.push_back(++n);
        m_cache.insert(n, std::move(values));
    }
}

void TSqlListModel::fetchBlock(int row) const
{
    if (!m_keyed)
        return;
    // The block holding row starts at the multiple of Block at or below it, and the last block is
    // cut at the key count.
    const int start = row - row % Block;
    const int end = std::min<int>(start + Block, int(m_keys.size()));
    QVariantList params;
    QStringList marks;
    for (int r = start; r < end; ++r) {
        // Only keys not yet cached are fetched, so a partly cached block costs one smaller query.
        if (m_cache.contains(m_keys[r]))
            continue;
        params << m_keys[r];
        marks << QStringLiteral("?");
    }
    if (params.isEmpty())
        return;
    // When the fetch would pass CacheLimit, the whole cache is emptied before reading.
    if (m_cache.size() + params.size() > CacheLimit)
        m_cache.clear();
    QSqlQuery q = TDatabase::instance().exec(
        QStringLiteral("SELECT * FROM (%1) WHERE \"%2\" IN (%3)").arg(m_source, QLatin1String(RowIdColumn), marks.join(QLatin1Char(','))), params);
    while (q.next()) {
        QVector<QVariant> values(m_defs.size());
        for (int c = 0; c < m_defs.size(); ++c) {
            const QVariant v = q.value(c + 1);
            values[c] = m_declared[c] ? fromStorage(m_defs[c].type, v) : v;
        }
        // A key whose row was deleted since the keys were read simply returns nothing.
        m_cache.insert(q.value(0).toLongLong(), std::move(values));
    }
}

const QVector<QVariant>* TSqlListModel::rowValues(int row) const
{
    // Rows out of range give nullptr.
    if (row < 0 || row >= int(m_keys.size()))
        return nullptr;
    auto it = m_cache.constFind(m_keys[row]);
    if (it == m_cache.constEnd()) {
        fetchBlock(row);
        it = m_cache.constFind(m_keys[row]);
        if (it == m_cache.constEnd())
            return nullptr; // deleted since the keys were read
    }
    return &*it;
}

// Returns the typed value, not its display text; an unknown field or a missing row gives an
// invalid QVariant.
QVariant TSqlListModel::value(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    const QVector<QVariant>* values = f < 0 ? nullptr : rowValues(row);
    return values ? values->at(f) : QVariant();
}

QString TSqlListModel::displayOf(int f, const QVariant& v) const
{
    // NULL shows as empty for every column kind.
    if (v.isNull())
        return QString();
    if (m_decryptor && m_encrypted.contains(m_fieldNames[f].toLower())) {
        try {
            // Decrypting here gives the same text raz_text searches on, with the same fallback to
            // the stored text.
            return m_decryptor(v.toString());
        } catch (const std::exception&) {
            return v.toString();
        }
    }
    return m_declared[f] ? formatFieldValue(m_defs[f].type, v) : v.toString();
}

QString TSqlListModel::displayText(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    const QVector<QVariant>* values = f < 0 ? nullptr : rowValues(row);
    return values ? displayOf(f, values->at(f)) : QString();
}

qint64 TSqlListModel::keyAt(int row) const
{
    // Gives -1 out of range; for an unkeyed statement the key is the row number plus 1.
    return row >= 0 && row < int(m_keys.size()) ? m_keys[row] : -1;
}

int TSqlListModel::rowOfKey(qint64 key) const
{
    // Built lazily on the first call after readKeys resets it; an absent key gives -1.
    if (!m_rowOfKeyBuilt) {
        m_rowOfKey.clear();
        m_rowOfKey.reserve(int(m_keys.size()));
        for (int r = 0; r < int(m_keys.size()); ++r)
            m_rowOfKey.insert(m_keys[r], r);
        m_rowOfKeyBuilt = true;
    }
    return m_rowOfKey.value(key, -1);
}

Qt::ItemFlags TSqlListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only a keyed statement can be edited, since the UPDATE needs a rowid.
    if (m_editable && m_keyed && index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool TSqlListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_editable || !m_keyed || role != Qt::EditRole || !index.isValid())
        return false;
    // With shown columns set, the view column is mapped to its field; a column the statement lacks
    // refuses the edit.
    const int f = m_columnFields.isEmpty() ? index.column() : m_columnMap.value(index.column(), -1);
    if (f < 0)
        return false;
    const qint64 key = keyAt(index.row());
    // Empty text is stored as NULL.
    QVariant typed = value.toString().isEmpty() ? QVariant() : value;
    if (m_declared[f] && !typed.isNull()) {
        // Typed text is read as the column's kind; what does not read is refused.
        const TFieldType t = m_defs[f].type;
        if (t == TFieldType::Date || t == TFieldType::DateTime) {
            // Dates are parsed from the displayed form; text that does not parse refuses the edit.
            // A Date column keeps only the date part.
            const QDateTime dt = parseDateTime(value.toString());
            if (!dt.isValid())
                return false;
            typed = t == TFieldType::Date ? QVariant(dt.date()) : QVariant(dt);
        }
    }
    const QVariant stored = m_declared[f] ? toStorage(m_defs[f].type, typed) : typed;
    TDatabase::instance().exec(
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(m_liveTable, TDatabase::quoteIdent(m_fieldNames[f])),
        {stored, key});
    // Only this row's cached values are dropped, so the next data call fetches it again with its
    // block. Keys are not re-read, so the row stays in place even when the new value no longer
    // fits the filter or the order.
    m_cache.remove(key);
    Q_EMIT dataChanged(index, index);
    return true;
}

int TSqlListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

int TSqlListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnFields().size());
}

QVariant TSqlListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Edit role also gets the display text, so an editor starts from what the grid shows.
    if (m_columnFields.isEmpty())
        return displayText(index.row(), m_fieldNames.value(index.column()));
    const int f = m_columnMap.value(index.column(), -1);
    if (f < 0)
        return QVariant();
    const QVector<QVariant>* values = rowValues(index.row());
    return values ? displayOf(f, values->at(f)) : QVariant();
}

QVariant TSqlListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Vertical headers number rows from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return columnTitle(section);
}

} // namespace raz
