#pragma once

#include <QString>

namespace raz {

// A statement kept in an INI file of the data root. With a key: the key's
// value. Without one: the values of every line of the section joined by line
// breaks, with the folder tokens replaced. A missing file, section or key
// gives "Section or Key is not available".
QString StatementFromIni(const QString& fileName, const QString& section, const QString& key = QString());

} // namespace raz
