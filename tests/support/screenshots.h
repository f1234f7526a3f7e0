#pragma once

// Pictures of windows for people to look at, in build/screenshots (gui tests only).

#include "gui/app/look.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace raz::test {

inline QString screenshotFolder()
{
    return QStringLiteral(RAZ_BIN_DIR "/../screenshots");
}

// For a screenshot fixture's SetUp: the desktop's look, and the folder.
inline void prepareScreenshots()
{
    applyLook();
    QDir().mkpath(screenshotFolder());
}

// Shows the window, waits until it is drawn and saves it as build/screenshots/<fileName>.
inline void saveScreenshot(QWidget* w, const QString& fileName)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::qWait(50);
    const QImage image = w->grab().toImage();
    EXPECT_GT(image.width(), 0);
    EXPECT_TRUE(image.save(screenshotFolder() + QLatin1Char('/') + fileName));
}

} // namespace raz::test
