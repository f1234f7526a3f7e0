#pragma once

#include <QObject>

namespace raz {

// Measures the start-up: from launch to the login dialog on screen. When the
// dialog first shows, prints "login-dialog-shown <ms>" on standard output and
// cancels it, so the program ends quietly (a failed sign-on). A fresh data
// root first shows the welcome dialog: "welcome-dialog-shown <ms>", and the
// dialog is closed as a person closing it would, so the start goes on.
class StartupProbe : public QObject {
    Q_OBJECT
public:
    StartupProbe();
    // The moment the process started (called first thing in main).
    static void markLaunch();
    static qint64 elapsedMs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_loginReported = false;
    bool m_welcomeReported = false;
};

} // namespace raz
