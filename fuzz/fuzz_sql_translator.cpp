// libFuzzer target for TSqlTranslator (the Paradox-style statements of the
// definition files turned into SQLite SQL). An input is one statement in
// UTF-8; its last byte chooses the default schema. The translator may refuse a
// statement (an unknown path token) but must never change what is a value:
//   - every string literal of the result is a literal of the statement,
//     unchanged and in the same order (only whole literals naming a table
//     file become identifiers);
//   - the result has as many "?" parameters as the statement;
//   - a statement whose quotes and comments are closed gives a result whose
//     quotes and comments are closed.
#include "app/raz_error.h"
#include "data/sql_translator.h"
#include "fuzz_check.h"
#include "sql_tokens.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace raz::fuzz {

// The pieces of a statement as SQLite reads them.
struct SqlLexed {
    QStringList literals; // '...' with their quotes
    int parameters = 0;   // "?" outside literals, identifiers and comments
    bool closed = true;   // every quote and comment is closed
};

inline SqlLexed lexSql(const QString& s)
{
    SqlLexed out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) {
                    out.closed = false;
                    break;
                }
                if (s[j] == close) {
                    if (close != QLatin1Char(']') && j + 1 < n && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (c == QLatin1Char('\''))
                out.literals << s.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                out.closed = false;
                i = n;
            } else {
                i = end + 2;
            }
        } else {
            if (c == QLatin1Char('?'))
                ++out.parameters;
            ++i;
        }
    }
    return out;
}

inline bool isSubsequence(const QStringList& part, const QStringList& whole)
{
    qsizetype at = 0;
    for (const QString& p : part) {
        while (at < whole.size() && whole[at] != p)
            ++at;
        if (at == whole.size())
            return false;
        ++at;
    }
    return true;
}

inline const TSqlTranslator& fuzzTranslator()
{
    static const TSqlTranslator translator(sqlTokenSchema, [](const QString&) { return QStringLiteral("f1"); });
    return translator;
}

inline void fuzzSqlTranslator(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const QString statement = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size - 1));
    const QString schema = data[size - 1] % 2 ? QStringLiteral("company") : QString();
    QString sql;
    try {
        sql = fuzzTranslator().translate(statement, schema);
    } catch (const RazError&) {
        return;
    }
    TSqlTranslator::tableNameOf(statement);
    const SqlLexed in = lexSql(statement);
    const SqlLexed out = lexSql(sql);
    RAZ_FUZZ_CHECK(isSubsequence(out.literals, in.literals));
    RAZ_FUZZ_CHECK(out.parameters == in.parameters);
    RAZ_FUZZ_CHECK(!in.closed || out.closed);
}

} // namespace raz::fuzz

#ifndef RAZ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    raz::fuzz::fuzzSqlTranslator(data, size);
    return 0;
}
#endif
