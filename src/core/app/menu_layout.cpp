/*
 * Builds a MenuLayout from a settings file. MenuLayout::read hands the "MainMenu" and
 * "ShortcutBar" lists to a Reader. The Reader walks them caption by caption, derives each entry's
 * section with sectionName and reads every optional key from it. Menus recurse through "Items" up
 * to MaxDepth levels, while navigation pages read one flat level of buttons. Values that cannot be
 * parsed leave the field empty and add a line to layout.problems. actionNames later collects the
 * distinct action names from the finished tree.
 */
#include "app/menu_layout.h"

#include "app/mox_ini_file.h"

#include <QFileInfo>
#include <functional>

namespace raz {

namespace {

// Deep enough for any real menu; stops a layout whose sections name themselves.
constexpr int MaxDepth = 8;

class Reader {
public:
    Reader(const TMoxIniFile& ini, QStringList& problems) : m_ini(ini), m_problems(problems) {}

    std::optional<QString> text(const QString& section, const char* key) const
    {
        const QString k = QString::fromLatin1(key);
        if (!m_ini.valueExists(k, section))
            return std::nullopt;
        return m_ini.readText(k, QString(), section);
    }

    std::optional<bool> flag(const QString& section, const char* key) const
    {
        const auto t = text(section, key);
        if (!t)
            return std::nullopt;
        const QString v = t->trimmed();
        bool ok = false;
        // Any integer counts: "0" is false and "2" or "-1" is true. Other words than true/false in
        // any case, such as "yes", are reported.
        const int n = v.toInt(&ok);
        if (ok)
            return n != 0;
        if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        problem(section, key, QStringLiteral("not a flag: \"%1\"").arg(*t));
        return std::nullopt;
    }

    std::optional<int> integer(const QString& section, const char* key) const
    {
        const auto t = text(section, key);
        if (!t)
            return std::nullopt;
        bool ok = false;
        const int n = t->trimmed().toInt(&ok);
        if (ok)
            return n;
        problem(section, key, QStringLiteral("not a number: \"%1\"").arg(*t));
        return std::nullopt;
    }

    void problem(const QString& section, const char* key, const QString& what) const
    {
        // Example line: "MENU.INI, [FILE.NEW] Checked: not a flag: "yes"". Only the file's name is
        // shown, not its folder.
        m_problems.append(QStringLiteral("%1, [%2] %3: %4")
                              .arg(QFileInfo(m_ini.fileName()).fileName(), section, QString::fromLatin1(key), what));
    }

    QList<MenuLayoutItem> menuItems(const QStringList& captions, const QString& parentName, int depth) const
    {
        QList<MenuLayoutItem> out;
        for (const QString& caption : captions) {
            MenuLayoutItem item;
            item.caption = caption;
            item.section = MenuLayout::sectionName(caption, parentName);
            item.action = text(item.section, "Action");
            item.checked = flag(item.section, "Checked");
            item.isDefault = flag(item.section, "Default");
            item.enabled = flag(item.section, "Enabled");
            item.groupIndex = integer(item.section, "GroupIndex");
            item.helpContext = integer(item.section, "HelpContext");
            item.hint = text(item.section, "Hint");
            item.imageIndex = integer(item.section, "ImageIndex");
            item.radioItem = flag(item.section, "RadioItem");
            item.visible = flag(item.section, "Visible");
            item.razMessage = flag(item.section, "RAZMessage");
            // An "Items" key that is present but empty gives no submenu and no problem.
            if (const auto sub = text(item.section, "Items"); sub && !sub->isEmpty()) {
                // Top-level items are depth 0, so items at depth 7 cannot open a submenu. This
                // also stops a section whose Items lead back to the same section name.
                if (depth + 1 >= MaxDepth)
                    problem(item.section, "Items", QStringLiteral("menus nest deeper than %1 levels").arg(MaxDepth));
                else
                    item.items = menuItems(MenuLayout::splitList(*sub), MenuLayout::sectionName(caption), depth + 1);
            }
            out.append(item);
        }
        return out;
    }

    QList<NavPageLayout> pages(const QStringList& captions) const
    {
        QList<NavPageLayout> out;
        for (const QString& caption : captions) {
            NavPageLayout page;
            page.caption = caption;
            page.section = MenuLayout::sectionName(caption);
            page.action = text(page.section, "Action");
            page.enabled = flag(page.section, "Enabled");
            page.imageIndex = integer(page.section, "ImageIndex");
            page.shortcut = text(page.section, "Shortcut");
            if (const auto items = text(page.section, "Items"); items && !items->isEmpty()) {
                for (const QString& name : MenuLayout::splitList(*items)) {
                    NavButtonLayout button;
                    button.caption = name;
                    // Buttons sit one level under their page: "Deals" on page "&Sales" reads
                    // section "SALES.DEALS". They have no Items of their own.
                    button.section = MenuLayout::sectionName(name, page.section);
                    button.action = text(button.section, "Action");
                    button.enabled = flag(button.section, "Enabled");
                    button.imageIndex = integer(button.section, "ImageIndex");
                    page.buttons.append(button);
                }
            }
            out.append(page);
        }
        return out;
    }

private:
    const TMoxIniFile& m_ini;
    QStringList& m_problems;
};

} // namespace

QString MenuLayout::sectionName(const QString& caption, const QString& parentName)
{
    QString own = caption;
    // Every "&" goes, not just the first: "Save &As" gives "SAVE AS".
    own.remove(QLatin1Char('&'));
    own = own.toUpper();
    return parentName.isEmpty() ? own : parentName + QLatin1Char('.') + own;
}

QStringList MenuLayout::splitList(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split(QLatin1Char(','));
    // Drops empty entries from doubled or trailing commas: "A,,B," gives A and B. Blanks are not
    // trimmed, so "A, B" gives "A" and " B".
    parts.removeAll(QString());
    return parts;
}

MenuLayout MenuLayout::read(const TMoxIniFile& ini)
{
    MenuLayout layout;
    Reader reader(ini, layout.problems);
    const QString menuSection = QStringLiteral("MainMenu");
    // Without a "MainMenu" Items key the menu stays empty and no problem is recorded. The same
    // holds for the pages.
    if (const auto items = reader.text(menuSection, "Items"))
        layout.menu = reader.menuItems(splitList(*items), QString(), 0);
    if (const auto sheets = reader.text(QStringLiteral("ShortcutBar"), "Sheets"))
        layout.pages = reader.pages(splitList(*sheets));
    return layout;
}

QStringList MenuLayout::actionNames() const
{
    QStringList names;
    auto add = [&names](const std::optional<QString>& action) {
        if (action && !action->isEmpty() && !names.contains(*action))
            names.append(*action);
    };
    // Depth first: an item's action comes before those of its submenu, and the whole submenu
    // before the next sibling. Menu actions come before page and button actions. An action seen
    // again keeps its first position.
    std::function<void(const QList<MenuLayoutItem>&)> walk = [&](const QList<MenuLayoutItem>& items) {
        for (const auto& item : items) {
            add(item.action);
            walk(item.items);
        }
    };
    walk(menu);
    for (const auto& page : pages) {
        add(page.action);
        for (const auto& button : page.buttons)
            add(button.action);
    }
    return names;
}

} // namespace raz
