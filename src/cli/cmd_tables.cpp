/*
 * Prints, for the tables command, every table and its row count in each data folder that holds a
 * database file. runTables builds the folder list in a fixed order: TBLS, DATA, each "Company N"
 * subfolder of the data path sorted by number, then BASE. For each folder it attaches a schema on
 * the shared database instance, counts the rows of each table and releases the schema before
 * moving to the next folder.
 */
#include "app/zazavizavidivav.h"
#include "cli/cli_app.h"
#include "data/database.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// One line per table of every folder that has a database file:
// folder alias (TBLS, DATA, COMPANY:<Id>, BASE), table name and row count,
// separated by tabs. Nothing is created or changed.
int runTables(raz::cli::Invocation& inv)
{
    const raz::ZAZAVizavidivav& app = raz::cli::openApp(inv);
    QList<QPair<QString, QString>> folders = {{QStringLiteral("TBLS"), app.TblsPath()}, {QStringLiteral("DATA"), app.DataPath()}};
    // Matches subfolder names such as "Company 12" in any case; the captured digits become the
    // numeric id.
    static const QRegularExpression companyDir(QStringLiteral("^Company (\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    QList<QPair<int, QString>> companies;
    for (const QString& dir : QDir(app.DataPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto m = companyDir.match(dir);
        if (m.hasMatch())
            companies.append({m.captured(1).toInt(), app.DataPath() + dir + QLatin1Char('/')});
    }
    // The (id, folder) pairs sort by number, so Company 10 comes after Company 9 rather than after
    // Company 1.
    std::sort(companies.begin(), companies.end());
    for (const auto& [id, folder] : companies)
        folders.append({QStringLiteral("COMPANY:%1").arg(id), folder});
    folders.append({QStringLiteral("BASE"), app.BasePath()});

    auto& db = raz::TDatabase::instance();
    for (const auto& [alias, folder] : folders) {
        if (!QFileInfo::exists(folder + QLatin1String(raz::TDatabase::FileName)))
            continue;
        // Each folder gets its own schema, and it is released once that folder's counts are
        // printed.
        const QString schema = db.schemaForFolder(folder);
        for (const QString& table : db.tables(schema)) {
            const QVariant rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1.%2").arg(schema, raz::TDatabase::quoteIdent(table)));
            inv.out << alias << '\t' << table << '\t' << rows.toLongLong() << '\n';
        }
        db.release(schema);
    }
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("tables"), QStringLiteral("[--data-root DIR]"), &runTables);

} // namespace
