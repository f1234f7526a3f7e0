#pragma once

#include <QString>

namespace raz {

// File steps of the dictionary and the data-file updates.

// The path of name in folder, matched without regard to case (definition
// files keep the spelling of the system that wrote them); empty when absent.
QString findFileNoCase(const QString& folder, const QString& name);

// Moves a file; a move that fails because the target exists deletes the
// target and tries once more. Raises RazError when the file cannot be moved.
void moveFileReplacing(const QString& from, const QString& to);

// Gives an update file the extension ".old", replacing an earlier ".old" file.
void retireUpdateFile(const QString& path);

} // namespace raz
