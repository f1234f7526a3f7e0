/*
 * Loads a comma-text seed file into a table through one prepared INSERT, bound and run once per
 * data line. The header is matched against the table's columns. Auto-increment columns take
 * counters starting from the table's highest value, and an ID first column is numbered from the
 * line's distance to the header. A failing line is counted, logged and shown while loading goes
 * on; a missing table or an unpreparable statement raises RazError instead.
 */
#include "data/seed_loader.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "app/comma_text.h"
#include "data/database.h"
#include "data/field.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

namespace raz {

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Unable to read ") + path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 byte makes the whole file be read again as Latin-1, not just the bad part.
    if (utf8.hasError()) // older files are in the Windows code page
        text = QString::fromLatin1(bytes);
    return text;
}

void logDetail(const QString& text)
{
    // Details go to the error log only when ZAZAVizavidivav::exists() is true; otherwise only the
    // prompt shows the failure.
    if (ZAZAVizavidivav::exists())
        app().LogError(text);
}

} // namespace

bool TSeedLoader::isCommentItem(const QString& firstItem)
{
    // Only the first character is checked; an empty item is not a comment.
    return firstItem.startsWith(QLatin1Char('*')) || firstItem.startsWith(QLatin1Char('/'))
        || firstItem.startsWith(QLatin1Char('-')) || firstItem.startsWith(QLatin1Char('\''));
}

TSeedLoader::Result TSeedLoader::load(const QString& filePath, const QString& schema, const QString& table)
{
    Result result;
    if (!QFile::exists(filePath)) {
        // A missing file sets missing and returns without raising, so the caller can go on with
        // other tables.
        result.missing = true;
        Prompt::current().error(QStringLiteral("Missing file ") + filePath);
        return result;
    }
    auto& db = TDatabase::instance();
    const QList<TDatabase::Column> columns = db.columns(schema, table);
    if (columns.isEmpty())
        throw RazError(QStringLiteral("Table does not exist: %1").arg(table));

    const QStringList lines = readText(filePath).split(QLatin1Char('\n'));
    int headerLine = -1;
    QList<int> targets; // per header item: column index, or -1 when skipped
    // targets holds one entry per header item, in header order, so a data item at position k goes
    // to targets[k]. Header names are trimmed before matching, which also drops a carriage return.
    for (int i = 0; i < lines.size() && headerLine < 0; ++i) {
        const QStringList items = parseCommaText(lines[i]);
        if (items.isEmpty() || isCommentItem(items.first()))
            continue;
        headerLine = i;
        for (const QString& name : items) {
            int target = -1;
            // Every column is checked and the last match wins; auto-increment columns never match,
            // so their header values are ignored.
            for (int c = 0; c < columns.size(); ++c)
                if (columns[c].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0 && columns[c].def.type != TFieldType::AutoInc)
                    target = c;
            targets << target;
        }
    }
    if (headerLine < 0)
        return result;

    const bool idFirst = columns.first().name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
    // The columns written: the header's known ones, and ID when it is numbered.
    QList<int> written;
    // For example, header "Name,Code" on a table (ID, Code, Name) gives targets [2, 1] and written
    // [0, 2, 1]. A column named twice is written once, with the later item's value.
    for (int t : targets)
        if (t >= 0 && !written.contains(t))
            written << t;
    // When ID is in the header its read value is overwritten by the line numbering anyway.
    if (idFirst && !written.contains(0))
        written.prepend(0);
    if (written.isEmpty())
        return result;
    // Auto-increment fields count on from the table's highest value.
    QList<QPair<int, qint64>> counters;
    for (int c = 0; c < columns.size(); ++c) {
        // Auto-increment columns are appended after the header's columns; an ID first column that
        // is auto-increment is already in written and so gets no counter.
        if (columns[c].def.type != TFieldType::AutoInc || written.contains(c))
            continue;
        written << c;
        counters.append({c, db.scalar(QStringLiteral("SELECT ifnull(max(%1), 0) FROM %2.%3")
                                          .arg(TDatabase::quoteIdent(columns[c].name), schema, TDatabase::quoteIdent(table)))
                                .toLongLong()});
    }
    std::vector<TField> coercers;
    coercers.reserve(size_t(columns.size()));
    for (int c = 0; c < columns.size(); ++c)
        coercers.emplace_back(nullptr, c, columns[c].def);

    QStringList cols, marks;
    for (int c : written) {
        cols << TDatabase::quoteIdent(columns[c].name);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db.connection());
    const QString sql = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                            .arg(schema, TDatabase::quoteIdent(table), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (!insert.prepare(sql))
        throw RazError(insert.lastError().text());

    for (int i = headerLine + 1; i < lines.size(); ++i) {
        QString line = lines[i];
        // Only data lines drop a trailing carriage return here; header items are trimmed instead.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList items = parseCommaText(line);
        if (items.isEmpty() || isCommentItem(items.first()))
            continue;
        QVector<QVariant> values(columns.size());
        try {
            for (int k = 0; k < targets.size(); ++k) {
                const int c = targets[k];
                if (c < 0)
                    continue;
                // A line shorter than the header gives empty text for its missing items.
                const QString text = k < items.size() ? items[k] : QString();
                const TFieldDef& def = columns[c].def;
                // Only strings with a positive size are checked; a longer value fails the row
                // rather than being cut.
                if (def.type == TFieldType::String && def.size > 0 && text.size() > def.size)
                    throw RazError(QStringLiteral("'%1' is longer than the %2 characters of field %3").arg(text).arg(def.size).arg(def.name));
                values[c] = coercers[size_t(c)].coerce(text);
            }
            // The ID counts from the header line, including comment lines: with the header at
            // index 2, the line at index 5 gets ID 3.
            if (idFirst)
                values[0] = i - headerLine;
            for (const auto& [c, last] : counters)
                values[c] = last + 1;
            for (int w = 0; w < written.size(); ++w)
                insert.bindValue(w, toStorage(columns[written[w]].def.type, values[written[w]]));
            if (!insert.exec())
                throw RazError(insert.lastError().text());
            insert.finish();
            // Counters advance only after a successful insert, so a failing row uses up no number.
            for (auto& counter : counters)
                ++counter.second;
            ++result.loaded;
        } catch (const RazError& e) {
            // finish releases the statement's pending result so the same prepared query can be
            // bound again.
            insert.finish();
            ++result.failed;
            logDetail(QStringLiteral("%1, line %2: %3").arg(filePath).arg(i + 1).arg(e.text()));
            Prompt::current().error(QStringLiteral("Error saving record: ") + toCommaText(items));
        }
    }
    return result;
}

} // namespace raz
