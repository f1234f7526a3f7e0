#pragma once

#include <QString>

namespace raz {

// Where the vPIC database of the local VIN decoder is found. The one place that
// knows it: the client, raz-cli, the tests and the benchmarks all ask here.
class VpicLocation {
public:
    // File name of the database in a folder that holds it.
    static QString fileName();

    // The database to open, in this order: the environment variable RAZ_VPIC_DB
    // when set; the file in tablesFolder when one is given and the file is there;
    // the data package raz-vpic-data (share/raz/vpic/ under the program's
    // prefix) when installed; the cache that scripts/setup.d/vpic fills.
    static QString databasePath(const QString& tablesFolder = QString());

    // The cache: $XDG_CACHE_HOME/raz/vpic (default ~/.cache/raz/vpic).
    static QString cacheFolder();
};

} // namespace raz
