/*
 * Reads the sections of Import.ini into ordered name/value pairs and looks up a DMS code's
 * converter prefix.
 */
#include "imports/import_ini.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

namespace raz {

QList<QPair<QString, QString>> iniPairs(const TMoxIniFile& ini, const QString& section)
{
    QList<QPair<QString, QString>> pairs;
    for (const QString& line : ini.readSection(section)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line is split at its first '=', so values may hold further equals signs. Lines with no
        // '=' or with nothing before it are dropped.
        if (eq > 0)
            pairs.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return pairs;
}

QString TImportIni::shippedPath()
{
    return app().shippedFile(QStringLiteral("import/Import.ini"));
}

TImportIni TImportIni::load(const QString& path)
{
    const TMoxIniFile ini(path, true);
    TImportIni out;
    out.m_dllMap = iniPairs(ini, QStringLiteral("DLL MAP"));
    out.m_importMap = iniPairs(ini, QStringLiteral("IMPORT MAP"));
    out.m_fieldsToCopy = iniPairs(ini, QStringLiteral("FIELDS TO COPY"));
    out.m_fieldsToCheck = iniPairs(ini, QStringLiteral("FIELDS TO CHECK TO LOOKUP"));
    return out;
}

QString TImportIni::converterPrefix(const QString& dmsCode) const
{
    // The first case-insensitive match with a non-empty prefix wins; otherwise the code itself is
    // returned.
    for (const auto& [code, prefix] : m_dllMap)
        if (code.compare(dmsCode, Qt::CaseInsensitive) == 0 && !prefix.isEmpty())
            return prefix;
    return dmsCode;
}

} // namespace raz
