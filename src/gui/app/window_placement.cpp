/*
 * Remembers window places in the user preferences under Section, keyed by the caller's name. A
 * top-level window is stored as base64 of Qt's saved geometry, a window inside another as
 * "x,y,width,height", and a maximised one as "Maximized". restore falls back to maximised when
 * nothing usable is stored.
 */
#include "gui/app/window_placement.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

#include <QWidget>

namespace raz {

namespace {

constexpr const char* Maximized = "Maximized";

// Null when ZAZAVizavidivav::exists() is false; restore then maximises and save writes nothing.
std::unique_ptr<TMoxIniFile> prefs()
{
    return ZAZAVizavidivav::exists() ? app().namedIni(QStringLiteral("userprefs.ini")) : nullptr;
}

} // namespace

void TWindowPlacement::restore(QWidget* window, const QString& name)
{
    const auto ini = prefs();
    const QString place = ini ? ini->readText(name, QString(), Section) : QString();
    if (place.isEmpty() || place == QLatin1String(Maximized)) {
        window->showMaximized();
        return;
    }
    if (!window->isWindow()) {
        // A window inside the main window: "x,y,width,height".
        const QStringList p = place.split(QLatin1Char(','));
        // Needs four numbers and at least 200x150, so "10,20,180,300" maximises.
        if (p.size() == 4 && p[2].toInt() >= 200 && p[3].toInt() >= 150) {
            window->setGeometry(p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt());
            window->showNormal();
        } else {
            window->showMaximized();
        }
        return;
    }
    if (!window->restoreGeometry(QByteArray::fromBase64(place.toLatin1())))
        window->showMaximized();
    else
        window->show();
}

void TWindowPlacement::save(const QWidget* window, const QString& name)
{
    auto ini = prefs();
    // A minimised window is skipped, which keeps its last normal or maximised place.
    if (!ini || window->isMinimized())
        return;
    QString place;
    if (window->isMaximized())
        place = QString::fromLatin1(Maximized);
    else if (!window->isWindow())
        place = QStringLiteral("%1,%2,%3,%4").arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height());
    else
        place = QString::fromLatin1(window->saveGeometry().toBase64());
    ini->writeText(name, place, Section);
}

} // namespace raz
