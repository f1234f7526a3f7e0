#include "gui/app/fra_company.h"
#include "gui/app/welcome_dialog.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace raz;

namespace {
QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QLatin1String(name));
}
} // namespace

class WelcomeDialogTest : public test::ShellFixture {};

TEST_F(WelcomeDialogTest, TheCompanyPageHoldsTheWizardUntilItsValuesPassAndOkPostsThem)
{
    QMap<QString, QString> posted;
    TWelcomeDialog::Services services;
    services.companyTypes = {QStringLiteral("C=Dealer"), QStringLiteral("B=Bank")};
    services.validate = [](const QMap<QString, QString>& v) {
        return v.value(QStringLiteral("MOXCode")).isEmpty() ? QStringList{QStringLiteral("MOX # is required")} : QStringList{};
    };
    services.post = [&posted](const QMap<QString, QString>& v) {
        posted = v;
        return true;
    };
    TWelcomeDialog wizard(services);
    onNextModal([](QWidget* modal) {
        auto* dlg = static_cast<TdlgWelcome*>(modal);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Welcome"));
        EXPECT_FALSE(button(dlg, "btnBack")->isEnabled());
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        EXPECT_EQ(dlg->page(), 1);
        auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("edtName1"));
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Main St. Motors;"));
        EXPECT_EQ(name->text(), QStringLiteral("Main St. Motors")); // "." is allowed here, ";" is not
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        EXPECT_EQ(dlg->page(), 1); // refused: no MOX #
        EXPECT_TRUE(dlg->findChild<QLabel*>(QStringLiteral("lblErrors"))->text().contains(QStringLiteral("MOX #")));
        QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("edtMOXCode")), QStringLiteral("demo01"));
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        EXPECT_EQ(dlg->page(), 2);
        QTest::mouseClick(button(dlg, "btnBack"), Qt::LeftButton);
        EXPECT_EQ(dlg->page(), 1);
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
        QTest::mouseClick(button(dlg, "btnNext"), Qt::LeftButton);
    });
    EXPECT_TRUE(wizard.run());
    EXPECT_EQ(posted.value(QStringLiteral("Name1")), QStringLiteral("Main St. Motors"));
    EXPECT_EQ(posted.value(QStringLiteral("MOXCode")), QStringLiteral("DEMO01"));
    EXPECT_EQ(posted.value(QStringLiteral("CompType")), QStringLiteral("C"));

    onNextModal([](QWidget* modal) { QTest::mouseClick(button(modal, "btnCancel"), Qt::LeftButton); });
    EXPECT_FALSE(wizard.run());
}
