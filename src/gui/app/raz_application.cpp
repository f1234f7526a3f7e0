/*
 * Catches exceptions that escape event delivery in notify and routes them to handleError.
 * Depending on a process-wide flag and on whether the application object exists, handleError
 * either shows a plain error prompt or logs the error and reports it.
 */
#include "gui/app/raz_application.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "gui/app/exception_dialog.h"

#include <typeinfo>

namespace raz {

namespace {
bool g_installed = false;
}

RazApplication::RazApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void RazApplication::setErrorHandlerInstalled(bool installed)
{
    g_installed = installed;
}

bool RazApplication::errorHandlerInstalled()
{
    return g_installed;
}

QString RazApplication::className(const QObject* object)
{
    if (!object)
        return QString();
    QString name = QString::fromLatin1(object->metaObject()->className());
    // "raz::TdlgWelcome" gives "TdlgWelcome"; with no colon, lastIndexOf gives -1 and the whole
    // name stays.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

bool RazApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
    } catch (const RazError& e) {
        handleError(receiver, e.text(), QStringLiteral("RazError"));
    } catch (const std::exception& e) {
        handleError(receiver, QString::fromLocal8Bit(e.what()), QString::fromLatin1(typeid(e).name()));
    }
    // An event whose handler threw counts as not handled.
    return false;
}

void RazApplication::handleError(const QObject* receiver, const QString& message, const QString& exceptionClass)
{
    if (!g_installed || !ZAZAVizavidivav::exists()) {
        Prompt::current().error(message);
        return;
    }
    try {
        // The receiver's class name, without namespace, goes to the log with the message.
        app().LogError(message, className(receiver));
    } catch (const std::exception&) {
        // A log that cannot be written must not hide the error itself.
    }
    TExceptionDialog::report(message, exceptionClass);
}

} // namespace raz
