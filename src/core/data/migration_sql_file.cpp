/*
 * Holds the migration file as a list of lines read at construction. A table's line is found by the
 * text before its first "=". Edits are made in memory and flagged in m_changed, and they reach
 * disk only through save. maintain reads the current statement, applies the Migration rules and
 * stores the result through setStatement, so the caller still has to call save.
 */
#include "data/migration_sql_file.h"

#include "app/raz_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace raz {

TMigrationSqlFile::TMigrationSqlFile(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    // A missing file leaves the list empty; save creates the file once a statement has been set.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw RazError(QStringLiteral("Unable to read ") + m_path + QStringLiteral(": ") + file.errorString());
    QString text = QString::fromUtf8(file.readAll());
    m_lines = text.split(QLatin1Char('\n'));
    // Removing the empty piece after a final newline keeps save from adding a blank line on each
    // round trip.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    for (QString& line : m_lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
}

int TMigrationSqlFile::find(const QString& table) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const int eq = int(m_lines[i].indexOf(QLatin1Char('=')));
        // eq > 0 skips lines that start with "=" or have none; for example " Orders = select ..."
        // matches the table "orders".
        if (eq > 0 && m_lines[i].left(eq).trimmed().compare(table, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> TMigrationSqlFile::statement(const QString& table) const
{
    const int i = find(table);
    if (i < 0)
        return std::nullopt;
    return m_lines[i].mid(m_lines[i].indexOf(QLatin1Char('=')) + 1).trimmed();
}

void TMigrationSqlFile::setStatement(const QString& table, const QString& statement)
{
    const QString line = table + QLatin1Char('=') + statement;
    const int i = find(table);
    if (i >= 0) {
        // An identical line leaves m_changed as it is, so save writes nothing for it.
        if (m_lines[i] == line)
            return;
        m_lines[i] = line;
    } else {
        m_lines << line;
    }
    m_changed = true;
}

void TMigrationSqlFile::save()
{
    if (!m_changed)
        return;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw RazError(QStringLiteral("Unable to write ") + m_path + QStringLiteral(": ") + file.errorString());
    for (const QString& line : m_lines)
        file.write(line.toUtf8() + "\r\n");
    if (!file.commit())
        throw RazError(QStringLiteral("Unable to write ") + m_path + QStringLiteral(": ") + file.errorString());
    m_changed = false;
}

QString TMigrationSqlFile::maintain(const QString& table, const QString& tableFileName, bool hasMigrationField)
{
    static const QString condition = QStringLiteral("Migration = 'Y'");
    const QString plain = QStringLiteral("select * from ") + tableFileName;
    const auto current = statement(table);
    QString result;
    if (!current) {
        result = hasMigrationField ? plain + QStringLiteral(" where ") + condition : plain;
    } else {
        result = *current;
        // Any mention of "Migration", in any case and anywhere in the line, counts as the
        // condition being present.
        const bool mentions = result.contains(QLatin1String("Migration"), Qt::CaseInsensitive);
        if (mentions && !hasMigrationField) {
            result = plain;
        } else if (!mentions && hasMigrationField) {
            static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
            // For example, "select * from T where Kind = 1" becomes "select * from T where Kind =
            // 1 and Migration = 'Y'".
            result += (result.contains(where) ? QStringLiteral(" and ") : QStringLiteral(" where ")) + condition;
        }
    }
    setStatement(table, result);
    return result;
}

} // namespace raz
