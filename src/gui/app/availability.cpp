/*
 * Enables or disables an action or widget and switches its tooltip and status tip between the
 * control's own hints and a reason. On the first call for a control, its original hints are saved
 * in two dynamic properties; later calls restore them when the control is available again, however
 * often it was disabled in between.
 */
#include "gui/app/availability.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace raz {

namespace {

constexpr const char* OwnHint = "razOwnHint";
constexpr const char* OwnStatusTip = "razOwnStatusTip";

} // namespace

QString notInThisVersion()
{
    return QStringLiteral("Not available in this version of the program.");
}

void setAvailable(QAction* action, bool available, const QString& whyNot)
{
    if (!action)
        return;
    // Qt gives an action without its own tooltip a default equal to its text minus '&'. That
    // default is saved as empty, so restoring it does not freeze the old text, e.g. "&Send" with
    // tooltip "Send" saves "".
    if (!action->property(OwnHint).isValid()) {
        action->setProperty(OwnHint, action->toolTip() == QString(action->text()).remove(QLatin1Char('&'))
                                         ? QString() : action->toolTip());
        action->setProperty(OwnStatusTip, action->statusTip());
    }
    action->setEnabled(available);
    if (available) {
        const QString own = action->property(OwnHint).toString();
        action->setToolTip(own);
        action->setStatusTip(action->property(OwnStatusTip).toString());
    } else {
        // An empty reason falls back to the not-in-this-version text.
        const QString why = whyNot.isEmpty() ? notInThisVersion() : whyNot;
        action->setToolTip(why);
        action->setStatusTip(why);
    }
    // Menus hide item tooltips by default; this turns them on in every menu that shows the action,
    // so the reason is visible there.
    for (QObject* o : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            menu->setToolTipsVisible(true);
}

void setAvailable(QWidget* control, bool available, const QString& whyNot)
{
    if (!control)
        return;
    if (!control->property(OwnHint).isValid()) {
        control->setProperty(OwnHint, control->toolTip());
        control->setProperty(OwnStatusTip, control->statusTip());
    }
    control->setEnabled(available);
    const QString why = whyNot.isEmpty() ? notInThisVersion() : whyNot;
    control->setToolTip(available ? control->property(OwnHint).toString() : why);
    control->setStatusTip(available ? control->property(OwnStatusTip).toString() : why);
}

} // namespace raz
