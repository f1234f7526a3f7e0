/*
 * Tests the colour scheme and profile holder. It covers conversion of Windows colour values,
 * including system colours taken from the application palette, and the default colours chosen by
 * look and by label. It also covers the printf-style activity line format with its rejection of
 * bad formats, and loading a profile by name with its change signal.
 */
#include "validation/cdv_scheme.h"

#include "app/raz_error.h"
#include "support/temp_root.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace raz;

TEST(CDVScheme, WindowsColourValuesBecomeQtColours)
{
    EXPECT_EQ(colorFromWindows(12058623), QColor(255, 255, 183)); // light yellow
    EXPECT_EQ(colorFromWindows(128), QColor(128, 0, 0));          // maroon
    EXPECT_EQ(colorFromWindows(0xFF0000), QColor(0, 0, 255));     // 0x00BBGGRR: blue
    // System colours come from the running application's palette.
    EXPECT_EQ(colorFromWindows(wincolor::clWindow), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(colorFromWindows(wincolor::clBtnFace), QGuiApplication::palette().color(QPalette::Button));
}

TEST(CDVScheme, DefaultsAndColoursByLook)
{
    TCDVScheme s;
    // Controls and labels have separate invalid colours; colorFor picks the label set when its
    // second argument is true.
    EXPECT_EQ(s.Colors.ColorInvalid, 12058623u);
    EXPECT_EQ(s.LabelColors.ColorInvalid, 128u);
    EXPECT_EQ(s.LabelAction, TCDVLabelAction::claNone);
    EXPECT_EQ(s.ActivityFormat(), QStringLiteral("Act: %-20s =%s"));
    EXPECT_EQ(s.colorFor(TCDVScheme::Look::Invalid, false), 12058623u);
    EXPECT_EQ(s.colorFor(TCDVScheme::Look::Invalid, true), 128u);
    // Disabled controls take the button face system colour and hidden labels the window colour,
    // both given as Windows system constants.
    EXPECT_EQ(s.colorFor(TCDVScheme::Look::Disabled, false), wincolor::clBtnFace);
    EXPECT_EQ(s.colorFor(TCDVScheme::Look::Hidden, true), wincolor::clWindow);
    // isInvalidColor compares a QColor with the converted invalid colour of the chosen kind, so
    // maroon counts only for labels.
    EXPECT_TRUE(s.isInvalidColor(QColor(128, 0, 0), true));
    EXPECT_FALSE(s.isInvalidColor(QColor(128, 0, 0), false));
}

TEST(CDVScheme, ActivityLinesFollowTheFormat)
{
    TCDVScheme s;
    // %-20s left-justifies the name in 20 columns: "actRequire" has 10 characters, so 10 padding
    // spaces follow it, then the format's own space before =.
    EXPECT_EQ(s.activityLine(QStringLiteral("actRequire"), QStringLiteral("A,B")),
              QStringLiteral("Act: actRequire           =A,B"));
    s.setActivityFormat(QStringLiteral("%.3s|%5s|%%"));
    // %.3s cuts "abcdef" to "abc", %5s right-justifies "x" in five columns, and %% gives one
    // percent sign.
    EXPECT_EQ(s.activityLine(QStringLiteral("abcdef"), QStringLiteral("x")), QStringLiteral("abc|    x|%"));
    s.setActivityFormat(QStringLiteral("%s %s %s"));
    // A third %s has no argument and %d expects a number, so both formats throw RazError instead
    // of producing a line.
    EXPECT_THROW(s.activityLine(QStringLiteral("a"), QStringLiteral("b")), RazError);
    s.setActivityFormat(QStringLiteral("%d"));
    EXPECT_THROW(s.activityLine(QStringLiteral("a"), QStringLiteral("b")), RazError);
}

TEST(CDVScheme, ProfileNameLoadsAFileAndAnEmptyNameLeavesNone)
{
    test::TempRoot root;
    root.write(QStringLiteral("CDV_Profile.txt"), "[S]\nactRequire=A\n[END]\n");
    TCDVScheme s;
    int changes = 0;
    QObject::connect(&s, &TCDVScheme::profileChanged, [&] { ++changes; });
    s.setProfileName(root.file(QStringLiteral("CDV_Profile.txt")));
    ASSERT_TRUE(s.profile());
    EXPECT_TRUE(s.profile()->section(QStringLiteral("s")));
    // A missing file leaves an empty profile plus an error text, not a null profile.
    s.setProfileName(root.file(QStringLiteral("missing.txt")));
    ASSERT_TRUE(s.profile());
    EXPECT_TRUE(s.profile()->isEmpty());
    EXPECT_FALSE(s.profileError().isEmpty());
    // An empty name removes the profile, and each of the three setProfileName calls emits
    // profileChanged once.
    s.setProfileName(QString());
    EXPECT_FALSE(s.profile());
    EXPECT_EQ(changes, 3);
}
