#pragma once

// The desktop program over a demo data root made by raz-cli against the
// suite's test host: the core started, the company directory and the desktop
// session built as raz builds them; signOn() walks the login dialog.
#include "app/company.h"
#include "app/company_directory.h"
#include "app/core_startup.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "gui/app/desktop_session.h"
#include "gui/app/shell_fixture.h"
#include "support/cli_process.h"
#include "support/suite_test_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace raz::test {

class DesktopFixture : public SuiteTestHost<ShellFixture> {
protected:
    void SetUp() override
    {
        const CliResult demo =
            runCli(QStringLiteral(RAZ_BIN_DIR "/raz-cli"),
                         {QStringLiteral("demo"), QStringLiteral("--port"), QString::number(s_host->port()),
                          QStringLiteral("--certificate"), s_host->certificatePath()},
                         root.file(QStringLiteral("data")));
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        ZAZAVizavidivav::create({root.file(QStringLiteral("data")), QStringLiteral(RAZ_BIN_DIR "/raz")});
        startCore();
        companies = std::make_unique<TCompanyDirectory>();
        session = std::make_unique<TDesktopSession>(*companies);
    }
    void TearDown() override
    {
        session.reset();
        companies.reset();
        TCompany::reset();
        TDatabase::shutdown();
        ShellFixture::TearDown();
    }

    // Lets events run until the condition holds (at most five seconds).
    static bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500 && !condition(); ++i)
            QTest::qWait(10);
        return condition();
    }
    template <class T>
    static T* child(QWidget* w, const QString& name)
    {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Signs on as the demo clerk through the login dialog, answering the
    // verification-method question when the host asks it (the first sign-on
    // of the user); a question not asked leaves no answer waiting for the
    // next dialog.
    bool signOn()
    {
        auto preference = std::make_shared<QTimer>();
        preference->setInterval(10);
        onNextModal([preference](QWidget* login) {
            QTest::keyClicks(child<QLineEdit>(login, QStringLiteral("edtUserID")), QStringLiteral("clerk1"));
            QTest::keyClicks(child<QLineEdit>(login, QStringLiteral("edtPassword")), QStringLiteral("train1"));
            QTest::mouseClick(child<QPushButton>(login, QStringLiteral("btnLogon")), Qt::LeftButton);
            QObject::connect(preference.get(), &QTimer::timeout, [timer = preference.get(), skip = QPointer<QWidget>(login)] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal || !modal->isVisible() || modal == skip.data())
                    return;
                timer->stop();
                if (auto* contact = modal->findChild<QLineEdit*>(QStringLiteral("edtContact")))
                    QTest::keyClicks(contact, QStringLiteral("clerk@example.org"));
                QMetaObject::invokeMethod(modal, "accept");
            });
            preference->start();
        });
        const bool ok = session->start();
        preference->stop();
        return ok;
    }

    std::unique_ptr<TCompanyDirectory> companies;
    std::unique_ptr<TDesktopSession> session;
};

} // namespace raz::test
