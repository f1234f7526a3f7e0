/*
 * Times start-up from markLaunch to the first showing of the login or welcome dialog, using an
 * event filter on the whole application that acts only on Show events.
 */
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
    // Zero until markLaunch has started the timer.
    return launch().isValid() ? launch().elapsed() : 0;
}

StartupProbe::StartupProbe()
{
    qApp->installEventFilter(this);
}

bool StartupProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    const bool login = !m_loginReported && watched->objectName() == QLatin1String("dlgLogin");
    const bool welcome = !m_welcomeReported && watched->objectName() == QLatin1String("dlgWelcome");
    if (login || welcome) {
        (login ? m_loginReported : m_welcomeReported) = true;
        std::printf("%s %lld\n", login ? "login-dialog-shown" : "welcome-dialog-shown", static_cast<long long>(elapsedMs()));
        std::fflush(stdout);
        auto* dialog = qobject_cast<QDialog*>(watched);
        // Deferred so the dialog finishes showing before it is rejected; with the dialog as
        // context, the call is dropped if the dialog is gone first.
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    return false;
}

} // namespace raz
