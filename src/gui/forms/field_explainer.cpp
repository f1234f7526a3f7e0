/*
 * Turns the validation engine's failing fields into hints for the controls inside one window.
 * refresh() walks the engine's fields, builds each failure text with the field's label caption in
 * place of its column name, and stores it as a dynamic property and tooltip on every control of
 * that field, after saving the control's own tooltip once. focusChanged(), fed by the
 * application's focus signal, walks up from the focused widget to the nearest stored failure and
 * shows it in the main window's status bar. failures() and goTo() let a caller list failing fields
 * and jump to one. The engine is held through a QPointer, so once it is deleted, refresh() and
 * failures() do nothing.
 */
#include "gui/forms/field_explainer.h"

#include "validation/cdv.h"
#include "validation/cdv_control.h"
#include "validation/cdv_field.h"
#include "validation/cdv_interface.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

namespace raz {

namespace {

// Holds the control's tooltip from before any failure replaced it; an invalid property means it
// has not been saved yet.
constexpr const char* OwnTip = "razFieldOwnTip";
// Holds the current failure text; an invalid property means the control passes.
constexpr const char* Failing = "razFieldFailure";

// The field's caption as its label shows it; empty without a label.
QString caption(const TCDVField& f)
{
    // The first label-kind control wins; its text loses '&' mnemonic markers and colons, so
    // "&VIN:" gives "VIN".
    for (const auto& c : f.controls)
        if (ICDVInterface* i = c->control(); i && i->kind() == cdvkind::Label)
            return i->control()->property("text").toString().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed();
    return {};
}

// The engine's message, said with the caption the clerk sees rather than the
// column name ("VehVIN: requirement was failed." -> "VIN: requirement was failed.").
QString failureText(const TCDVField& f)
{
    const QString label = caption(f);
    QString message = f.message.trimmed();
    if (message.isEmpty())
        return (label.isEmpty() ? QStringLiteral("Field:") + f.fieldName : label) + QStringLiteral(" is invalid");
    const QString prefix = f.fieldName + QLatin1Char(':');
    if (!label.isEmpty() && message.startsWith(prefix, Qt::CaseInsensitive))
        message = label + QLatin1Char(':') + message.mid(prefix.size());
    return message;
}

void setFailure(QWidget* w, const QString& failure)
{
    // Saved only once, so later refreshes that set a failure never overwrite the control's own
    // hint with a failure text.
    if (!w->property(OwnTip).isValid())
        w->setProperty(OwnTip, w->toolTip());
    // An empty failure resets the property to an invalid QVariant, which focusChanged() reads as
    // an empty string.
    w->setProperty(Failing, failure.isEmpty() ? QVariant() : QVariant(failure));
    w->setToolTip(failure.isEmpty() ? w->property(OwnTip).toString() : failure);
}

} // namespace

TFieldExplainer::TFieldExplainer(QWidget* window) : QObject(window), m_window(window)
{
    // Only the newly focused widget matters; the connection is tied to this object, which the
    // window owns as its parent.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void TFieldExplainer::setEngine(TCDV* engine)
{
    m_engine = engine;
}

void TFieldExplainer::refresh()
{
    auto* engine = qobject_cast<TCDV*>(m_engine.data());
    if (!engine)
        return;
    for (TCDVField* f : engine->fields().fields()) {
        // While the engine is disabled, every field counts as passing, so every tooltip gets its
        // own hint back.
        const QString failure = f->valid || !engine->enabled() ? QString() : failureText(*f);
        for (const auto& c : f->controls)
            if (ICDVInterface* i = c->control())
                if (auto* w = qobject_cast<QWidget*>(i->control()); w && m_window->isAncestorOf(w))
                    setFailure(w, failure);
    }
    // Re-evaluates the status bar for the current focus, so it changes without the clerk moving
    // the focus.
    focusChanged(QApplication::focusWidget());
}

QList<TFieldExplainer::Failure> TFieldExplainer::failures() const
{
    QList<Failure> out;
    auto* engine = qobject_cast<TCDV*>(m_engine.data());
    if (!engine)
        return out;
    for (TCDVField* f : engine->fields().fields()) {
        if (f->valid)
            continue;
        // The control stays null when no non-label control of the field lies inside the window;
        // goTo() ignores null.
        Failure failure{failureText(*f), nullptr};
        for (const auto& c : f->controls) {
            ICDVInterface* i = c->control();
            if (!i || i->kind() == cdvkind::Label)
                continue;
            if (auto* w = qobject_cast<QWidget*>(i->control()); w && m_window->isAncestorOf(w)) {
                failure.control = w;
                break;
            }
        }
        out << failure;
    }
    return out;
}

void TFieldExplainer::goTo(QWidget* control)
{
    if (!control)
        return;
    // Every tab page on the way out, innermost first.
    for (QWidget* w = control; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
    control->setFocus(Qt::OtherFocusReason);
}

void TFieldExplainer::focusChanged(QWidget* now)
{
    if (!now || !m_window->isAncestorOf(now))
        return;
    QString failure;
    // Stops at the window or at the first failure found, so a failure set on a container also
    // covers the widgets inside it.
    for (QWidget* w = now; w && w != m_window && failure.isEmpty(); w = w->parentWidget())
        failure = w->property(Failing).toString();
    // Without a QMainWindow at the top, nothing is shown.
    auto* main = qobject_cast<QMainWindow*>(m_window->window());
    if (!main)
        return;
    if (!failure.isEmpty())
        main->statusBar()->showMessage(failure);
    else
        main->statusBar()->clearMessage();
}

} // namespace raz
