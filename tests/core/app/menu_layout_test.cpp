/*
 * Checks MenuLayout::read, which turns a layout settings file into a tree of menu items and
 * shortcut-bar pages. An item's section is its caption upper-cased without '&', prefixed only by
 * its immediate parent's own name, so &Sub under FILE.NEW is NEW.SUB. Keys missing from a section
 * stay unset optionals. Unreadable values are listed in problems, naming file, section and key,
 * rather than stopping the read.
 */
#include "app/menu_layout.h"
#include "app/mox_ini_file.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

using namespace raz;

TEST(MenuLayoutTest, SectionNamesFollowTheImmediateParent)
{
    EXPECT_EQ(MenuLayout::sectionName(QStringLiteral("&File")), QStringLiteral("FILE"));
    EXPECT_EQ(MenuLayout::sectionName(QStringLiteral("&New"), QStringLiteral("FILE")), QStringLiteral("FILE.NEW"));
    // splitList drops empty entries but keeps leading blanks, so "A, B,,C" gives "A", " B" and
    // "C".
    EXPECT_EQ(MenuLayout::splitList(QStringLiteral("A, B,,C")), (QStringList{"A", " B", "C"}));
}

TEST(MenuLayoutTest, ReadsMenusPagesAndButtonsAndKeepsMissingKeysOpen)
{
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    // The "-" item is a separator, WORK holds an unreadable GroupIndex, and REGISTRATION.ENTRY has
    // no section at all.
    root.write("layout.ini", "[MainMenu]\nItems=&File,&Work\n"
                             "[FILE]\nItems=&New,-\n"
                             "[FILE.NEW]\nAction=actNew\nEnabled=0\nImageIndex=3\nItems=&Sub\n"
                             "[NEW.SUB]\nAction=actSub\nHint=deep\n"
                             "[WORK]\nVisible=1\nGroupIndex=oops\n"
                             "[ShortcutBar]\nSheets=Registration\n"
                             "[REGISTRATION]\nAction=actPage\nShortcut=Ctrl+1\nItems=List,Entry\n"
                             "[REGISTRATION.LIST]\nAction=actList\nEnabled=1\n");
    const MenuLayout layout = MenuLayout::read(TMoxIniFile(root.file("layout.ini"), true));

    ASSERT_EQ(layout.menu.size(), 2);
    const MenuLayoutItem& file = layout.menu.at(0);
    // A section with no Action key leaves action unset rather than set to an empty string.
    EXPECT_FALSE(file.action.has_value());
    ASSERT_EQ(file.items.size(), 2);
    const MenuLayoutItem& item = file.items.at(0);
    EXPECT_EQ(item.section, QStringLiteral("FILE.NEW"));
    EXPECT_EQ(item.action.value_or(QString()), QStringLiteral("actNew"));
    EXPECT_EQ(item.enabled, std::optional<bool>(false));
    EXPECT_EQ(item.imageIndex, std::optional<int>(3));
    // FILE.NEW has no Visible key, so visible stays unset rather than false.
    EXPECT_FALSE(item.visible.has_value());
    ASSERT_EQ(item.items.size(), 1);
    EXPECT_EQ(item.items.at(0).section, QStringLiteral("NEW.SUB"));
    EXPECT_EQ(item.items.at(0).hint.value_or(QString()), QStringLiteral("deep"));
    EXPECT_TRUE(file.items.at(1).isSeparator());

    // A bad value is reported with file, section and key, and left open.
    EXPECT_FALSE(layout.menu.at(1).groupIndex.has_value());
    ASSERT_EQ(layout.problems.size(), 1);
    EXPECT_TRUE(layout.problems.at(0).startsWith(QStringLiteral("layout.ini, [WORK] GroupIndex:")));

    ASSERT_EQ(layout.pages.size(), 1);
    const NavPageLayout& page = layout.pages.at(0);
    EXPECT_EQ(page.shortcut.value_or(QString()), QStringLiteral("Ctrl+1"));
    ASSERT_EQ(page.buttons.size(), 2);
    EXPECT_EQ(page.buttons.at(0).section, QStringLiteral("REGISTRATION.LIST"));
    EXPECT_EQ(page.buttons.at(0).action.value_or(QString()), QStringLiteral("actList"));
    // ENTRY has no section in the file, yet its button still exists with every value unset.
    EXPECT_FALSE(page.buttons.at(1).action.has_value());
    // actionNames lists actions depth first in file order, menus before pages, and skips items
    // that have none.
    EXPECT_EQ(layout.actionNames(), (QStringList{"actNew", "actSub", "actPage", "actList"}));
}

TEST(MenuLayoutTest, ASectionThatNamesItselfStopsWithAProblem)
{
    test::TempRoot root;
    test::ScriptedPrompt prompt;
    // X under MainMenu reads [X], and its item X reads [X.X]. The item X inside [X.X] would read
    // [X.X] again, so the reader stops there and records a problem instead of looping.
    root.write("loop.ini", "[MainMenu]\nItems=X\n[X]\nItems=X\n[X.X]\nItems=X\n");
    const MenuLayout layout = MenuLayout::read(TMoxIniFile(root.file("loop.ini"), true));
    ASSERT_EQ(layout.menu.size(), 1);
    EXPECT_FALSE(layout.problems.isEmpty());
}
