#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

struct sqlite3;

namespace raz {

// A connection of its own to one SQLite file, outside the program's shared
// connection: upkeep reads and writes whole files (snapshots, checks, rebuilds)
// without touching the datasets' connection. Errors raise RazError naming the file.
class SqliteFile {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };
    SqliteFile(const QString& path, Mode mode);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    const QString& path() const { return m_path; }

    // Runs statements that return no rows (values bound in order).
    void exec(const QString& sql, const QVariantList& params = {});
    // Calls row for each result row; stops early when row returns false.
    void query(const QString& sql, const QVariantList& params, const std::function<bool(const QVariantList&)>& row);
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {});

    // Copies the whole database, WAL content included, into a new file at
    // target through the online backup API, in one step so the copy is one
    // consistent moment even while another connection writes.
    void snapshotTo(const QString& target);
    // "ok" alone when the check finds nothing; else the problems it lists
    // (at most maxErrors).
    QStringList check(bool quick, int maxErrors = 100);
    // Names of the user tables ("sqlite_*" left out), in name order.
    QStringList tables();

    // Writes the WAL back into the file and truncates it.
    void checkpoint();

    static bool isOk(const QStringList& checkResult)
    {
        return checkResult.size() == 1 && checkResult.first() == QLatin1String("ok");
    }

private:
    QString m_path;
    sqlite3* m_db = nullptr;
};

} // namespace raz
