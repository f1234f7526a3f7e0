/*
 * Copies the rows chosen by a statement into a target table, skipping rows the target already
 * holds. carry reads the target's columns, opens the statement as a TQuery and matches columns by
 * name regardless of case. It records the target's existing rows as signatures, along with the
 * largest ID and AutoInc values. Each new source row is converted to the target's kinds, encrypted
 * where the lookup asks, given fresh ID and AutoInc numbers when needed, and inserted through one
 * prepared statement.
 */
#include "data/row_carrier.h"

#include "app/progress.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/cdv_enc_base.h"
#include "data/field.h"
#include "data/query.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace raz {

namespace {

// Joins the first count values into one comparable string, each followed by 0x1f, with null
// written as "\x01" so it differs from empty text. For example, ("a", null) gives "a", 0x1f, 0x01,
// 0x1f.
QString signature(const QVector<QVariant>& values, int count)
{
    QString s;
    for (int i = 0; i < count; ++i) {
        const QVariant& v = values[i];
        s += v.isNull() ? QStringLiteral("\x01") : v.toString();
        s += QChar(0x1f);
    }
    return s;
}

bool isDateKind(TFieldType t)
{
    return t == TFieldType::Date || t == TFieldType::Time || t == TFieldType::DateTime;
}

// A source value in the target field's kind; raises RazError when it does not convert.
QVariant convert(const QVariant& value, const TField& target)
{
    if (value.isNull())
        return QVariant();
    // Text arriving for a date-kind field is first read as stored ISO text; when that yields null,
    // coerce gets the value instead.
    if (isDateKind(target.dataType()) && value.typeId() == QMetaType::QString) {
        const QVariant stored = fromStorage(target.dataType(), value); // ISO text as stored
        if (!stored.isNull())
            return stored;
    }
    return target.coerce(value);
}

int indexOfName(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

TRowCarrier::TRowCarrier(EncryptedLookup encrypted, const TCDVEncBase& enc) : m_encrypted(std::move(encrypted)), m_enc(enc) {}

int TRowCarrier::carry(const Request& r)
{
    auto& db = TDatabase::instance();
    const QList<TDatabase::Column> dest = db.columns(r.targetSchema, r.targetTable);
    const QString target = r.targetSchema + QLatin1Char('.') + TDatabase::quoteIdent(r.targetTable);
    QStringList destNames;
    std::vector<TField> destFields;
    destFields.reserve(size_t(dest.size()));
    for (int c = 0; c < dest.size(); ++c) {
        destNames << dest[c].name;
        destFields.emplace_back(nullptr, c, dest[c].def);
    }

    TQuery src;
    src.setSql(r.statement);
    for (auto it = r.params.cbegin(); it != r.params.cend(); ++it)
        src.setParam(it.key(), it.value());
    src.open();
    const QStringList srcNames = src.fieldNames();

    QList<int> sourceOf; // per target column
    for (const QString& name : destNames)
        sourceOf << indexOfName(srcNames, name);
    int destAuto = -1, srcAuto = -1;
    // Only the first AutoInc column on each side is used.
    for (int c = 0; c < dest.size() && destAuto < 0; ++c)
        if (dest[c].def.type == TFieldType::AutoInc)
            destAuto = c;
    for (int s = 0; s < src.fieldCount() && srcAuto < 0; ++s)
        if (src.field(s)->dataType() == TFieldType::AutoInc)
            srcAuto = s;
    // When the source declares no AutoInc column, the source column with the same name as the
    // target's AutoInc supplies the number, if there is one.
    if (destAuto >= 0 && srcAuto < 0)
        srcAuto = sourceOf[destAuto];
    const bool idFirst = !dest.isEmpty() && dest.first().name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
    const int srcId = indexOfName(srcNames, QStringLiteral("Id"));
    // An explicit flag in the request wins; otherwise the flag depends on whether the source has a
    // Migration column.
    const bool sourceHasMigration = r.sourceHasMigration.value_or(indexOfName(srcNames, QStringLiteral("Migration")) >= 0);
    // Signatures compare columns by position, not by name, over the shorter side; a 5-column
    // source against a 7-column target compares the first 5.
    const int compared = std::min(int(src.fieldCount()), int(dest.size()));
    const QSet<int> encrypted = [&] {
        QSet<int> out;
        for (int c = 0; c < dest.size(); ++c)
            if ((dest[c].def.type == TFieldType::String || dest[c].def.type == TFieldType::Memo) && m_encrypted && m_encrypted(dest[c].name))
                out.insert(c);
        return out;
    }();

    // What the target holds already (rows of an update file).
    QSet<QString> present;
    QSet<qint64> ids;
    qint64 maxId = 0, maxAuto = 0;
    {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ") + target);
        while (q.next()) {
            QVector<QVariant> values(dest.size());
            for (int c = 0; c < dest.size(); ++c)
                values[c] = fromStorage(dest[c].def.type, q.value(c));
            present.insert(signature(values, compared));
            if (idFirst && !values[0].isNull()) {
                ids.insert(values[0].toLongLong());
                maxId = std::max(maxId, values[0].toLongLong());
            }
            if (destAuto >= 0)
                maxAuto = std::max(maxAuto, values[destAuto].toLongLong());
        }
    }

    QStringList cols, marks;
    for (const QString& name : destNames) {
        cols << TDatabase::quoteIdent(name);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db.connection());
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(target, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
        throw RazError(insert.lastError().text());

    const int total = src.recordCount();
    std::optional<ProgressScope> progress;
    if (total >= 10)
        progress.emplace(QStringLiteral("Updating ") + r.caption, total);

    int carried = 0;
    int done = 0;
    for (src.first(); !src.eof(); src.next()) {
        if (progress)
            progress->step(++done);
        QVector<QVariant> row(src.fieldCount());
        for (int s = 0; s < src.fieldCount(); ++s)
            row[s] = src.field(s)->value();
        // A row whose signature matches an existing row, or one already carried, is skipped.
        if (present.contains(signature(row, compared)))
            continue;
        // When the source has no Migration column, a row whose Id already exists in the target is
        // also skipped.
        if (idFirst && srcId >= 0 && !sourceHasMigration && !row[srcId].isNull() && ids.contains(row[srcId].toLongLong()))
            continue;

        QVector<QVariant> values(dest.size());
        for (int c = 0; c < dest.size(); ++c) {
            const int s = sourceOf[c];
            // Unmatched columns stay null; the AutoInc column is filled below.
            if (s < 0 || c == destAuto)
                continue;
            try {
                QVariant v = convert(row[s], destFields[size_t(c)]);
                if (encrypted.contains(c) && !v.isNull())
                    v = m_enc.encrypt(v.toString());
                values[c] = v;
            } catch (const RazError&) {
                Prompt::current().error(QStringLiteral("Error copy record - DestField: ") + dest[c].name
                                        + QStringLiteral(" SourceField: ") + srcNames[s] + QStringLiteral(" Index: ")
                                        + QString::number(c));
            }
        }
        if (destAuto >= 0) {
            bool ok = false;
            const qint64 v = srcAuto >= 0 ? row[srcAuto].toLongLong(&ok) : 0;
            // For example, with maxAuto at 10, a source value of 12 is kept, while 7 or a
            // non-number becomes 11.
            values[destAuto] = ok && v > maxAuto ? v : maxAuto + 1;
        }
        if (idFirst) {
            bool ok = false;
            const qint64 v = srcId >= 0 && !row[srcId].isNull() ? row[srcId].toLongLong(&ok) : 0;
            // An ID is kept only when it exceeds the current maximum; otherwise the row gets maxId
            // + 1.
            values[0] = ok && v > maxId ? v : maxId + 1;
        }
        for (int c = 0; c < dest.size(); ++c)
            insert.bindValue(c, toStorage(dest[c].def.type, values[c]));
        if (!insert.exec())
            throw RazError(insert.lastError().text());
        // finish releases the statement before it is bound and executed for the next row.
        insert.finish();
        ++carried;
        // The inserted row is added to the signatures, so later duplicates within the source are
        // skipped as well.
        present.insert(signature(values, compared));
        if (idFirst) {
            ids.insert(values[0].toLongLong());
            maxId = std::max(maxId, values[0].toLongLong());
        }
        if (destAuto >= 0)
            maxAuto = std::max(maxAuto, values[destAuto].toLongLong());
    }
    src.close();

    // With no Id in the source, every ID in the target, including those of rows that were there
    // before, is cleared and then renumbered 1, 2, 3 in rowid order.
    if (idFirst && srcId < 0) {
        const QString id = TDatabase::quoteIdent(dest.first().name);
        QList<qint64> rowids;
        QSqlQuery q = db.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(target));
        while (q.next())
            rowids << q.value(0).toLongLong();
        q.finish();
        db.exec(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(target, id));
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(target, id);
        for (int i = 0; i < rowids.size(); ++i)
            db.execCached(sql, {i + 1, rowids[i]});
    }
    // Counts only inserted rows, not the ones skipped.
    return carried;
}

} // namespace raz
