/*
 * Reads a statement from an INI file under the data root, either one key's value or a whole
 * section joined line by line.
 */
#include "maintenance/ini_statement.h"

#include "app/ini_document.h"
#include "app/zazavizavidivav.h"
#include "maintenance/path_tokens.h"

#include <QFile>

namespace raz {

QString StatementFromIni(const QString& fileName, const QString& section, const QString& key)
{
    const QString missing = QStringLiteral("Section or Key is not available");
    QFile file(app().DataRoot() + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return missing;
    IniDocument ini;
    ini.parse(QString::fromUtf8(file.readAll()), file.fileName());
    if (!key.isEmpty())
        return ini.value(section, key).value_or(missing);
    if (!ini.hasSection(section))
        return missing;
    QStringList values;
    // Keys may repeat in a statement section; every line counts, in file order.
    for (const QString& line : ini.sectionLines(section))
        values << line.section(QLatin1Char('='), 1);
    // Each line contributes everything after its first '=', so "SQL=a=b" gives "a=b"; folder
    // tokens are replaced only on this path, not in a single key's value.
    return ReplacePathTokens(values.join(QLatin1Char('\n')));
}

} // namespace raz
