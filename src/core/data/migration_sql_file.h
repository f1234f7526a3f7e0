#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace raz {

// "MigrationSQL.txt" in the tables folder: one line per table, the table's
// name without extension, "=", and the select statement that chooses the rows
// carried across when the table is rebuilt. Names compare without regard to
// case; other lines are kept as they are.
class TMigrationSqlFile {
public:
    static constexpr const char* FileName = "MigrationSQL.txt";

    explicit TMigrationSqlFile(QString path);

    std::optional<QString> statement(const QString& table) const;
    void setStatement(const QString& table, const QString& statement);
    // Writes the file (atomically) when something changed.
    void save();

    // The statement for a table, maintained as the file's rules say: a table
    // with no line gets "select * from <file name>", with " where Migration =
    // 'Y'" when the table has a Migration field; a line that mentions
    // Migration for a table without that field is reset to the plain form; a
    // line that lacks it for a table that has it gets the condition added
    // (joined with " and " when the line already has a where clause).
    QString maintain(const QString& table, const QString& tableFileName, bool hasMigrationField);

private:
    int find(const QString& table) const;

    QString m_path;
    QStringList m_lines;
    bool m_changed = false;
};

} // namespace raz
