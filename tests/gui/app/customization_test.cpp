/*
 * Checks that a dialog applies the actSetControl lines of the profile section named after its
 * object name when it first shows, and only on that first show. The fixture starts the core,
 * builds a desktop session over the company directory and gives that session's CDV scheme a
 * profile loaded from inline text. The dialogs each test builds then pick the section up as they
 * appear. The second test drops the session before building its dialog, and the window stays as it
 * was made.
 */
#include "app/company_directory.h"
#include "app/core_startup.h"
#include "gui/app/custom_dialog_form.h"
#include "gui/app/desktop_session.h"
#include "maintenance/dm_ddv.h"
#include "shell_fixture.h"
#include "validation/cdv_profile.h"
#include "validation/cdv_scheme.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace raz;

namespace {

// A dialog with a few controls, one inside a group.
class TdlgSample : public TCustomDialogForm {
public:
    explicit TdlgSample(const QString& name)
    {
        // The object name is what the profile's section header is matched against. "dlgDealerCopy"
        // has a section below and "dlgOther" has none.
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        title = new QLabel(QStringLiteral("Original"), this);
        title->setObjectName(QStringLiteral("lblTitle"));
        secret = new QLineEdit(this);
        secret->setObjectName(QStringLiteral("edtSecret"));
        auto* group = new QGroupBox(this);
        // The group needs a name because the profile reaches the checkbox by the dotted path
        // grpOptions.chkInner, through its parent.
        group->setObjectName(QStringLiteral("grpOptions"));
        inner = new QCheckBox(group);
        inner->setObjectName(QStringLiteral("chkInner"));
        // Only the label, the edit box and the group go into the layout. The checkbox sits inside
        // the group.
        for (QWidget* w : std::initializer_list<QWidget*>{title, secret, group})
            layout->addWidget(w);
    }
    QLabel* title;
    QLineEdit* secret;
    QCheckBox* inner;
};

// The desktop's data modules over the shipped tables, with rules of the test's own.
class CustomizationTest : public test::ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The core has to be started before the session is built, and the session has to exist
        // before its ddv() can take the profile.
        startCore();
        session = std::make_unique<TDesktopSession>(companies);
        TCDVProfile profile;
        // Each actSetControl line gives a control, a property and a value. The text is split on
        // newlines so the profile reads it line by line, under the given label.
        profile.load(QStringLiteral("[CUSTOMIZE dlgDealerCopy]\n"
                                    "actSetControl=edtSecret,Visible,False\n"
                                    "actSetControl=lblTitle,WordWrap,True\n"
                                    "actSetControl=grpOptions.chkInner,Enabled,False\n"
                                    "[END]\n")
                         .split(QLatin1Char('\n')),
                     QStringLiteral("test profile"));
        session->ddv().CDVScheme().setProfile(std::move(profile));
    }
    void TearDown() override
    {
        // The session is dropped before the shell fixture's own teardown runs.
        session.reset();
        ShellFixture::TearDown();
    }

    TCompanyDirectory companies;
    std::unique_ptr<TDesktopSession> session;
};

TEST_F(CustomizationTest, AWindowRunsItsOwnCustomizeSectionWhenItFirstShows)
{
    TdlgSample customized(QStringLiteral("dlgDealerCopy"));
    customized.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&customized));
    // isVisible() is false here even though the dialog is shown, because the profile set Visible
    // to False on edtSecret.
    EXPECT_FALSE(customized.secret->isVisible());
    EXPECT_TRUE(customized.title->wordWrap());
    EXPECT_FALSE(customized.inner->isEnabled());

    // Only once: what the window does afterwards stays.
    customized.secret->show();
    customized.hide();
    customized.show();
    EXPECT_TRUE(customized.secret->isVisible());

    // A window with no section of its own is left as it was made.
    TdlgSample plain(QStringLiteral("dlgOther"));
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_TRUE(plain.secret->isVisible());
    EXPECT_FALSE(plain.title->wordWrap());
    EXPECT_TRUE(plain.inner->isEnabled());
}

TEST_F(CustomizationTest, WithoutTheDesktopsModulesWindowsAreNotCustomized)
{
    // With the session gone before the dialog exists, no desktop modules hold the profile, and the
    // dialog shows edtSecret as built.
    session.reset();
    TdlgSample customized(QStringLiteral("dlgDealerCopy"));
    customized.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&customized));
    EXPECT_TRUE(customized.secret->isVisible());
}

} // namespace
