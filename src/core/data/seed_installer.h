#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// Installs the seed files shipped with the program (data/tbls/*.csv) and the
// certificate templates (data/tbls/*.zpp) into the tables folder, where the
// dictionary module and the certificate printing look for them.
//
// A seed is copied when the tables folder has none of that name, or when the
// shipped file differs and is newer than the installed one (a seed changed
// on the station since is kept). The copy takes the shipped file's time.
// When an installed seed is replaced and its table lives in the tables folder
// (alias TBLS in the shipped ddTables.csv, and the two dictionary tables
// themselves), a copy also goes to the updates folder: existing tables are
// only rebuilt from an update file, so this is how a new release brings its
// new lookup rows and its new dictionary. Seeds of data and company tables
// are only used for tables created afresh; their rows are the dealer's.
class TSeedInstaller {
public:
    // Returns the file names installed into the tables folder.
    static QStringList install(const QString& shippedFolder, const QString& tblsPath, const QString& updatesPath);

private:
    static QStringList tablesFolderSeeds(const QString& shippedFolder);
};

} // namespace raz
