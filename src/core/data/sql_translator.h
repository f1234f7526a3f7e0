#pragma once

#include <QString>
#include <functional>

namespace raz {

// Turns the Paradox-style statement texts of the definition files and of the
// program ("Regt.db", Company.DB, ":TBLS:\lookup.db", path tokens, quoted file
// paths) into SQLite SQL over the attached schemas. Values never pass through
// here: they are bound by the caller.
class TSqlTranslator {
public:
    // Resolves a folder (with trailing '/') to a schema name, attaching it when needed.
    using FolderResolver = std::function<QString(const QString& folder)>;
    // Resolves a path token (TBLS, DATA, COMPANY, COMMONTBLS, BASE) to a schema.
    using TokenResolver = std::function<QString(const QString& token)>;

    TSqlTranslator(TokenResolver tokens, FolderResolver folders);

    // defaultSchema qualifies bare table file names ("Regt.db"); empty leaves
    // them unqualified so SQLite's search order finds them.
    QString translate(const QString& statement, const QString& defaultSchema) const;

    // Where the quoted text (or identifier) starting at i ends: one past its
    // closing quote, a doubled quote staying inside; the end when never closed.
    static qsizetype endOfQuoted(const QString& statement, qsizetype i);

    // The table name of a table file name: "Regt.db" -> "Regt", ":TBLS:\lookup.db" -> "lookup".
    static QString tableNameOf(const QString& fileName);

    // The translator over the process's database (tokens resolve to the bound schemas).
    static const TSqlTranslator& standard();

private:
    TokenResolver m_tokens;
    FolderResolver m_folders;
};

} // namespace raz
