#include "gui/app/startup_probe.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace raz {

namespace {
QElapsedTimer& launch()
{
    static QElapsedTimer t;
    return t;
}
} // namespace

void StartupProbe::markLaunch()
{
    launch().start();
}

qint64 StartupProbe::elapsedMs()
{
    return launch().isValid() ? launch().elapsed() : 0;
}

StartupProbe::StartupProbe()
{
    qApp->installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_reported && event->type() == QEvent::Show && watched->objectName() == QLatin1String("dlgLogin")) {
        m_reported = true;
        std::printf("login-dialog-shown %lld\n", static_cast<long long>(elapsedMs()));
        std::fflush(stdout);
        auto* dialog = qobject_cast<QDialog*>(watched);
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    return false;
}

} // namespace raz
