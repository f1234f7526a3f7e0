#pragma once

#include <QString>

namespace raz {

// Loads a seed or update file (".csv") into a table.
//
// The first line that is not empty and not a comment names the fields in comma
// text; every following line is one row in the same form, values in the order
// of the header. A line whose first item begins with "*", "/", "-" or "'" is a
// comment. Header names the table does not have, and auto-increment fields,
// are skipped. When the table's first field is named ID (any case), each row's
// ID is its line number counted from the header line (the line right after the
// header is 1; comment lines keep their numbers).
//
// A row that cannot be stored shows "Error saving record: " with the line's
// items and loading goes on; the detail (file, line, reason) goes to the error
// log. A string longer than its field is such an error: nothing is cut.
class TSeedLoader {
public:
    struct Result {
        int loaded = 0;
        int failed = 0;
        bool missing = false;
    };

    // filePath missing: "Missing file " + path is shown and nothing loaded.
    static Result load(const QString& filePath, const QString& schema, const QString& table);

    static bool isCommentItem(const QString& firstItem);
};

} // namespace raz
