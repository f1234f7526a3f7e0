/*
 * Reads the combo-list definition file into owned TCDVComboItem objects, indexed by lower-cased
 * name for case-insensitive lookup. setQueryFileName() clears everything and passes the file's
 * lines to loadLines(). That parses each line and loads its list at once, recording a bad type or
 * a failing statement as a problem and also writing it to the error log. The description and code
 * look-ups delegate to the found item and return an empty string when the list is unknown.
 */
#include "validation/cdv_combo_item_list.h"

#include "app/comma_text.h"
#include "app/raz_error.h"
#include "validation/cdv_error_log.h"
#include "validation/cdv_scheme.h"

#include <QFile>
#include <QFileInfo>

namespace raz {

TCDVComboItemList::TCDVComboItemList(QObject* parent) : QObject(parent) {}

TCDVComboItemList::~TCDVComboItemList() = default;

void TCDVComboItemList::clear()
{
    m_items.clear();
    m_byName.clear();
    m_problems.clear();
}

void TCDVComboItemList::setQueryFileName(const QString& name)
{
    // An empty name or the current name changes nothing, so setting the same file again keeps the
    // loaded lists rather than rereading them.
    if (name.isEmpty() || name == m_queryFileName)
        return;
    m_queryFileName = name;
    clear();
    QFile file(TCDVScheme::definitionFilePath(name));
    // An unreadable file leaves no lists after clear(), and records no problem.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    loadLines(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')), QFileInfo(file.fileName()).fileName());
}

void TCDVComboItemList::loadLines(const QStringList& lines, const QString& fileName)
{
    // Reported line numbers are 1-based positions in lines, counting blank and comment lines.
    const QString where = fileName.isEmpty() ? QStringLiteral("combo lists") : fileName;
    auto problem = [&](int lineNo, const QString& text) {
        m_problems.append({lineNo, text});
        TCDVErrorLog::instance().write(QStringLiteral("%1 line %2").arg(where).arg(lineNo), text);
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('*')))
            continue;
        const QStringList items = parseCommaText(line);
        if (items.size() < 4)
            continue;
        TQueryParams p;
        p.Name = items[0];
        p.DatabaseName = items[1];
        bool ok = false;
        const int type = items[2].toInt(&ok);
        // The type must parse as an integer from 0 up to cbtDescCode; for example "7" or "x"
        // records a problem and skips the line.
        if (!ok || type < 0 || type > int(TCDVComboType::cbtDescCode)) {
            problem(i + 1, QStringLiteral("list %1: \"%2\" is not a combo type").arg(p.Name, items[2]));
            continue;
        }
        p.ComboType = TCDVComboType(type);
        p.SQL = items[3];
        p.Param = items.value(4);
        const QString key = p.Name.toLower();
        // The duplicate check comes after the type check, so a repeated name with a bad type still
        // reports a problem, while a valid repeat is dropped silently.
        if (m_byName.contains(key))
            continue;
        auto item = std::make_unique<TCDVComboItem>(p);
        try {
            item->load();
        } catch (const RazError& e) {
            problem(i + 1, QStringLiteral("list %1: %2").arg(p.Name, e.text()));
        }
        m_byName.insert(key, item.get());
        // m_byName holds raw pointers into m_items; clear() empties both together.
        m_items.push_back(std::move(item));
    }
}

TCDVComboItem* TCDVComboItemList::find(const QString& listName) const
{
    return m_byName.value(listName.toLower(), nullptr);
}

QString TCDVComboItemList::description(const QString& listName, const QString& code) const
{
    const TCDVComboItem* item = find(listName);
    return item ? item->description(code) : QString();
}

QString TCDVComboItemList::code(const QString& listName, const QString& description) const
{
    const TCDVComboItem* item = find(listName);
    return item ? item->code(description) : QString();
}

} // namespace raz
