#pragma once

#include "app/zazavizavidivav.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace raz::test {

// The application object over a fresh data root, with the build's shipped files
// or with a program folder of its own whose project file the test writes.
class ShellFixture : public ::testing::Test {
protected:
    TempRoot root;
    ScriptedPrompt prompt;

    void SetUp() override { ZAZAVizavidivav::create({root.file("data"), QStringLiteral(RAZ_BIN_DIR "/raz")}); }
    void TearDown() override { ZAZAVizavidivav::reset(); }

    // A program folder whose project settings are the given text, with the
    // shipped strings beside it.
    void useProject(const QByteArray& ini)
    {
        root.write("bin/data/RAZ.ini", ini);
        QDir().mkpath(root.file("bin/data/strings"));
        QFile::copy(QStringLiteral(RAZ_BIN_DIR "/data/strings/INRAZ.strings"), root.file("bin/data/strings/INRAZ.strings"));
        ZAZAVizavidivav::create({root.file("data"), root.file("bin/raz")});
    }

    // Runs a step on the next modal window to appear (a dialog opened by the
    // code under test), then lets the code go on.
    // A dialog closing may stay the active modal one for a moment: after is
    // skipped.
    static void onNextModal(std::function<void(QWidget*)> step, QWidget* after = nullptr)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, step, skip = QPointer<QWidget>(after), hasSkip = after != nullptr] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && (!hasSkip || modal != skip.data())) {
                timer->stop();
                timer->deleteLater();
                step(modal);
            }
        });
        timer->start();
    }
};

} // namespace raz::test
