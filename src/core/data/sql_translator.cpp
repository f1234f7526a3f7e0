/*
 * Rewrites statements that name tables by file name into schema-qualified SQLite identifiers.
 * translate scans the text once and copies comments, bracketed identifiers and quoted texts that
 * are not references unchanged. It matches only unquoted stretches against bare .db references,
 * and only whole quoted texts against the quoted-reference pattern. Path tokens go through the
 * token resolver, and an unknown token raises RazError; quoted folders go through the folder
 * resolver; everything else takes the default schema. standard() binds both resolvers to the
 * process's database and maps COMPANY to dbCompany.
 */
#include "data/sql_translator.h"

#include "app/raz_error.h"
#include "data/database.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace raz {

TSqlTranslator::TSqlTranslator(TokenResolver tokens, FolderResolver folders)
    : m_tokens(std::move(tokens)), m_folders(std::move(folders))
{
}

// Example: "\":TBLS:\\lookup.db\"" loses its quotes, has its backslashes turned into slashes,
// loses the token and the folder part, and then its .db suffix, which gives "lookup".
QString TSqlTranslator::tableNameOf(const QString& fileName)
{
    QString f = fileName.trimmed();
    if (f.size() >= 2 && (f.front() == QLatin1Char('"') || f.front() == QLatin1Char('\'')) && f.back() == f.front())
        f = f.mid(1, f.size() - 2);
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression token(QStringLiteral("^:[A-Za-z]+:"));
    f.remove(token);
    f = f.section(QLatin1Char('/'), -1);
    if (f.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        f.chop(3);
    return f;
}

// Example: for 'it''s' starting at 0, the quote at 3 is followed by another, so j moves to 4; the
// quote at 6 closes the text and 7 is returned.
qsizetype TSqlTranslator::endOfQuoted(const QString& s, qsizetype i)
{
    const QChar q = s[i];
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s[j] != q)
            continue;
        if (j + 1 < s.size() && s[j + 1] == q) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

namespace {

qsizetype endOfComment(const QString& s, qsizetype i)
{
    if (s[i] == QLatin1Char('-')) {
        const qsizetype nl = s.indexOf(QLatin1Char('\n'), i);
        return nl < 0 ? s.size() : nl;
    }
    const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
    return close < 0 ? s.size() : close + 2;
}

bool startsComment(const QString& s, qsizetype i)
{
    return i + 1 < s.size()
        && ((s[i] == QLatin1Char('-') && s[i + 1] == QLatin1Char('-'))
            || (s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')));
}

} // namespace

QString TSqlTranslator::translate(const QString& statement, const QString& defaultSchema) const
{
    // A table reference is one of:
    //   ":TOKEN:\name.db" or :TOKEN:name.db      -> schema of the token
    //   "/some/folder/name.db" (quoted path)      -> schema of the folder
    //   "name.db", 'name.db' or name.db          -> the default schema
    // The statement is read as SQLite reads it: a quoted text is a reference
    // only as a whole; any other string literal, quoted identifier or comment
    // is copied as it stands, so values and names never change.
    static const QRegularExpression quotedRef(
        QStringLiteral(R"(^(:[A-Za-z]+:)?[\\/]?(?:[^"'\\/]*[\\/])*[A-Za-z_][\w$ -]*\.db$)"),
        QRegularExpression::CaseInsensitiveOption);
    // Groups 1 and 2 hold a token and its table; group 3 holds a bare name. The look-behind skips
    // a name that follows a word character, dot, quote, colon or slash, so a name after a dot or
    // inside a path is left as written.
    static const QRegularExpression bareRef(
        QStringLiteral(R"((:[A-Za-z]+:)[\\/]?([A-Za-z_][\w$]*)\.db\b|(?<![\w.":/\\])([A-Za-z_][\w$]*)\.db\b)"),
        QRegularExpression::CaseInsensitiveOption);

    auto qualify = [](const QString& schema, const QString& table) {
        return schema.isEmpty() ? TDatabase::quoteIdent(table) : schema + QLatin1Char('.') + TDatabase::quoteIdent(table);
    };
    auto tokenSchema = [this](QString token) {
        token = token.mid(1, token.size() - 2).toUpper();
        const QString schema = m_tokens ? m_tokens(token) : QString();
        if (schema.isEmpty())
            throw RazError(QStringLiteral("Unknown path token :") + token + QLatin1Char(':'));
        return schema;
    };
    // Unquoted text: bare references (the look-behind sees the whole statement).
    auto plain = [&](qsizetype from, qsizetype to, QString& out) {
        // Matching runs over the statement cut at `to`, not over a substring starting at `from`.
        // This lets the look-behind see the characters before `from`, while the \b after .db
        // cannot see past `to`.
        const QString upTo = statement.left(to);
        qsizetype pos = from;
        auto it = bareRef.globalMatch(upTo, from);
        while (it.hasNext()) {
            const auto m = it.next();
            out += QStringView(statement).mid(pos, m.capturedStart() - pos);
            pos = m.capturedEnd();
            if (!m.captured(1).isEmpty())
                out += qualify(tokenSchema(m.captured(1)), m.captured(2));
            else
                out += qualify(defaultSchema, m.captured(3));
        }
        out += QStringView(statement).mid(pos, to - pos);
    };
    // A whole quoted text: a reference, or copied as it stands.
    auto quoted = [&](const QString& whole, QString& out) {
        const QChar q = whole.front();
        // An unclosed quote or a backquoted identifier never counts as a reference, so it is
        // copied whole.
        const bool closed = whole.size() >= 2 && whole.back() == q;
        const QString inner = closed ? whole.mid(1, whole.size() - 2) : QString();
        const auto m = closed && (q == QLatin1Char('"') || q == QLatin1Char('\'')) ? quotedRef.match(inner)
                                                                                    : QRegularExpressionMatch();
        if (!m.hasMatch()) {
            out += whole;
            return;
        }
        const QString table = tableNameOf(inner);
        if (!m.captured(1).isEmpty()) {
            out += qualify(tokenSchema(m.captured(1)), table);
        } else if (inner.contains(QLatin1Char('/')) || inner.contains(QLatin1Char('\\'))) {
            QString folder = inner;
            folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // The folder keeps the trailing slash the resolver expects: "/data/x/Regt.db" gives
            // "/data/x/". Without a resolver, the name is left unqualified.
            folder = folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
            out += qualify(m_folders ? m_folders(folder) : QString(), table);
        } else {
            out += qualify(defaultSchema, table);
        }
    };

    QString out;
    out.reserve(statement.size() + 32);
    qsizetype pos = 0;
    qsizetype i = 0;
    while (i < statement.size()) {
        const QChar c = statement[i];
        const bool quote = c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`');
        const bool bracket = c == QLatin1Char('[');
        if (!quote && !bracket && !startsComment(statement, i)) {
            ++i;
            continue;
        }
        plain(pos, i, out);
        qsizetype end = statement.size();
        if (quote)
            end = endOfQuoted(statement, i);
        else if (!bracket)
            end = endOfComment(statement, i);
        else if (const qsizetype close = statement.indexOf(QLatin1Char(']'), i); close >= 0)
            end = close + 1;
        if (quote)
            quoted(statement.mid(i, end - i), out);
        else
            out += QStringView(statement).mid(i, end - i);
        pos = i = end;
    }
    plain(pos, statement.size(), out);
    return out;
}

const TSqlTranslator& TSqlTranslator::standard()
{
    static const TSqlTranslator translator(
        [](const QString& token) {
            if (token == QLatin1String("COMPANY"))
                return TDatabase::instance().schema(QStringLiteral("dbCompany"));
            return TDatabase::instance().schema(token);
        },
        [](const QString& folder) { return TDatabase::instance().schemaForFolder(folder); });
    return translator;
}

} // namespace raz
