/*
 * Turns one deal from the deal service into staging column values following RUZImport.ini. load
 * keeps the four mapping sections in a fixed order, followed by the CalcFields pairs. map applies
 * the sections first and the calculated columns last, so a calculation can replace or clear a
 * mapped value.
 */
#include "imports/ruz_import_map.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"
#include "imports/import_ini.h"

#include <QStringList>

namespace raz {

namespace {

QString number(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

QString TRuzImportMap::shippedPath()
{
    return app().shippedFile(QStringLiteral("import/RUZImport.ini"));
}

TRuzImportMap TRuzImportMap::load(const QString& path)
{
    const TMoxIniFile ini(path, true);
    TRuzImportMap m;
    for (const char* s : {"FieldMap", "LeaseOwner", "CoOwner1", "CoOwner2"})
        m.m_sections.append(iniPairs(ini, QLatin1String(s)));
    m.m_calc = iniPairs(ini, QStringLiteral("CalcFields"));
    return m;
}

QString TRuzImportMap::calc(const QString& function, const QStringList& args, const QHash<QString, QString>& deal, bool* set)
{
    *set = true;
    // An argument names a deal field; a missing argument or field reads as empty.
    const auto a = [&](int i) { return deal.value(args.value(i)); };
    const QString f = function.trimmed();
    if (f == QLatin1String("ComputeTradeAmount"))
        return number(a(0).trimmed().toDouble() + a(1).trimmed().toDouble());
    if (f == QLatin1String("ConvertDateSTD")) {
        const QString v = a(0);
        if (v.isEmpty())
            return {};
        // Only this format pair is converted, by position: characters 5-6, 8-9 and 0-3 become
        // month/day/year. Any other pair returns the value unchanged.
        if (args.value(1) == QLatin1String("YYYY-MM-DD") && args.value(2) == QLatin1String("MMDDYYYY"))
            return v.mid(5, 2) + QLatin1Char('/') + v.mid(8, 2) + QLatin1Char('/') + v.left(4);
        return v;
    }
    if (f == QLatin1String("FormatSoundex") || f == QLatin1String("FormatZip"))
        return a(0).remove(QLatin1Char('-'));
    if (f == QLatin1String("GetLastName"))
        return a(0).trimmed() == QLatin1String("I") ? a(1) : a(2);
    if (f == QLatin1String("ComputeCost")) {
        // An empty cost leaves the column untouched. An empty result with set true instead clears
        // the column.
        if (a(0).trimmed().isEmpty()) {
            *set = false;
            return {};
        }
        return number(a(0).trimmed().toDouble());
    }
    *set = false;
    return {};
}

TRuzImportMap::Values TRuzImportMap::map(const QHash<QString, QString>& deal) const
{
    Values out;
    const auto put = [&](const QString& column, const QString& value) {
        // Columns match without regard to case and keep the position of their first appearance.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first.compare(column, Qt::CaseInsensitive) == 0; });
        if (value.isEmpty()) {
            if (it != out.end())
                out.erase(it);
        } else if (it != out.end()) {
            it->second = value;
        } else {
            out.append({column, value});
        }
    };
    for (const auto& section : m_sections)
        for (const auto& [source, column] : section)
            put(column, deal.value(source));
    for (const auto& [column, spec] : m_calc) {
        const qsizetype comma = spec.indexOf(QLatin1Char(','));
        const QString function = comma < 0 ? spec : spec.left(comma);
        // A spec such as "ComputeTradeAmount,A|B" splits at the first comma into the function name
        // and its '|'-separated argument names.
        const QStringList args = comma < 0 ? QStringList() : spec.mid(comma + 1).split(QLatin1Char('|'));
        bool set = false;
        const QString value = calc(function, args, deal, &set);
        if (set)
            put(column, value);
    }
    return out;
}

} // namespace raz
