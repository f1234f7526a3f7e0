#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace raz {

class TMoxIniFile;

// The main window's menu bar and navigation pane as the project settings lay
// them out. Section "MainMenu" key "Items" lists the top-level menu captions,
// section "ShortcutBar" key "Sheets" the navigation pages. Every entry has its
// own section: the caption without "&", upper case, behind its immediate
// parent's name and "." ("FILE.NEW" for New under "&File"). A key that is
// missing keeps the component's current value, so every value is optional.
struct MenuLayoutItem {
    QString caption;
    QString section;
    std::optional<QString> action;
    std::optional<bool> checked, isDefault, enabled, radioItem, visible, razMessage;
    std::optional<int> groupIndex, helpContext, imageIndex;
    std::optional<QString> hint;
    QList<MenuLayoutItem> items;

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

struct NavButtonLayout {
    QString caption;
    QString section;
    std::optional<QString> action;
    std::optional<bool> enabled;
    std::optional<int> imageIndex;
};

struct NavPageLayout {
    QString caption;
    QString section;
    std::optional<QString> action;
    std::optional<bool> enabled;
    std::optional<int> imageIndex;
    std::optional<QString> shortcut;
    QList<NavButtonLayout> buttons;
};

struct MenuLayout {
    QList<MenuLayoutItem> menu;
    QList<NavPageLayout> pages;
    // Values that could not be read ("file, [SECTION] key: ..."); the entry
    // keeps its current value for them.
    QStringList problems;

    static MenuLayout read(const TMoxIniFile& ini);

    // "&File" -> "FILE"; with a parent name "FILE" and "&New" -> "FILE.NEW".
    static QString sectionName(const QString& caption, const QString& parentName = QString());
    // A comma list as the layout writes it: blanks belong to the entries.
    static QStringList splitList(const QString& text);
    // Every action name the layout refers to, in order of appearance.
    QStringList actionNames() const;
};

} // namespace raz
