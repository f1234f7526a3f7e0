#include "gui/app/look.h"

#include "app/zazavizavidivav.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStyleFactory>

namespace raz {

void applyLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);
    for (const QString& theme : {QStringLiteral("breeze"), QStringLiteral("Adwaita")}) {
        bool found = false;
        for (const QString& p : paths)
            found = found || QDir(p + QLatin1Char('/') + theme).exists();
        if (found) {
            QIcon::setThemeName(theme);
            break;
        }
    }
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // No application display name: the toolkit would append it to every
    // window's title ("Login — MOX Indiana RAZ"); the main window carries it.
}

} // namespace raz
