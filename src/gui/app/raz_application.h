#pragma once

#include <QApplication>

namespace raz {

// The desktop client's application object. An error that escapes an event
// handler ends up here: with the main window's handler installed (enhanced
// error handling on) it is written to the error log as "message" in the class
// of the object that reported it, and shown in the error window; otherwise it
// is shown in a plain error box. A silent abort shows nothing.
class RazApplication : public QApplication {
    Q_OBJECT
public:
    RazApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static void setErrorHandlerInstalled(bool installed);
    static bool errorHandlerInstalled();
    // What the handler does with one error (also used by tests).
    static void handleError(const QObject* receiver, const QString& message, const QString& exceptionClass);
    // The class name without its namespace.
    static QString className(const QObject* object);
};

} // namespace raz
