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

QString TSqlTranslator::translate(const QString& statement, const QString& defaultSchema) const
{
    // A table reference is one of:
    //   ":TOKEN:\name.db" or :TOKEN:name.db      -> schema of the token
    //   "/some/folder/name.db" (quoted path)      -> schema of the folder
    //   "name.db", 'name.db' or name.db          -> the default schema
    // Text inside other string literals is left alone.
    static const QRegularExpression ref(QStringLiteral(
        R"((["'])(:[A-Za-z]+:)?[\\/]?([^"'\\/]*[\\/])*([A-Za-z_][\w$ -]*)\.db\1|)"
        R"((:[A-Za-z]+:)[\\/]?([A-Za-z_][\w$]*)\.db\b|)"
        R"((?<![\w.":/\\])([A-Za-z_][\w$]*)\.db\b)"),
        QRegularExpression::CaseInsensitiveOption);

    QString out;
    out.reserve(statement.size() + 32);
    int pos = 0;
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

    auto it = ref.globalMatch(statement);
    while (it.hasNext()) {
        const auto m = it.next();
        // Skip matches that sit inside a string literal we did not match as a whole.
        const QString before = statement.mid(pos, m.capturedStart() - pos);
        out += before;
        pos = m.capturedEnd();
        if (!m.captured(1).isEmpty()) {
            const QString whole = m.captured(0);
            const QString inner = whole.mid(1, whole.size() - 2);
            const QString table = tableNameOf(inner);
            if (!m.captured(2).isEmpty()) {
                out += qualify(tokenSchema(m.captured(2)), table);
            } else if (inner.contains(QLatin1Char('/')) || inner.contains(QLatin1Char('\\'))) {
                QString folder = inner;
                folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
                folder = folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
                const QString schema = m_folders ? m_folders(folder) : QString();
                out += qualify(schema, table);
            } else {
                out += qualify(defaultSchema, table);
            }
        } else if (!m.captured(5).isEmpty()) {
            out += qualify(tokenSchema(m.captured(5)), m.captured(6));
        } else {
            out += qualify(defaultSchema, m.captured(7));
        }
    }
    out += statement.mid(pos);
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
