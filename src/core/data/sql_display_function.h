#pragma once

#include <QString>
#include <functional>

namespace raz {

class TDatabase;

// The SQL function raz_text(value, type, decryptor) that gives a stored
// value's display text inside SQLite: dates in the short date format, numbers
// as the grids show them, encrypted identifiers in clear. List grids filter on
// what the user sees; with this function the filter runs in the statement
// instead of fetching and decoding every row.
//
// type is the field type code (TFieldType); decryptor is 0 or the id of a
// function added with addDecryptor (the clear text of a stored text).
class TSqlDisplayFunction {
public:
    using Decryptor = std::function<QString(const QString& stored)>;

    static constexpr const char* Name = "raz_text";

    // Registers a decryptor; the id stays valid until removed.
    static int addDecryptor(Decryptor decryptor);
    static void removeDecryptor(int id);

    // Makes the function known on the process's connection (once per connection).
    static void ensureRegistered(TDatabase& db);
};

} // namespace raz
