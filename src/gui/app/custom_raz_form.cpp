/*
 * Implements the shared form behaviour through one application-wide event filter, installed by the
 * first form built once a QApplication exists. For a key press, the filter finds the nearest
 * enclosing form of the focused control and lets handleKey turn Enter into Tab or swallow a
 * refused character. For a Show event on a form, it runs that form's customisation once through a
 * process-wide Customizer. Taboo characters come from the project settings when the application
 * object exists and from ProjectSettings defaults otherwise.
 */
#include "gui/app/custom_raz_form.h"

#include "app/zazavizavidivav.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <QWidget>

namespace raz {

namespace {

TCustomRazForm::Customizer& customizer()
{
    // One customizer shared by every form; it stays empty until setCustomizer installs one.
    static TCustomRazForm::Customizer c;
    return c;
}

QString projectTaboo(bool conditional)
{
    if (ZAZAVizavidivav::exists())
        return conditional ? app().project().ConditionalTabooChars : app().project().UnconditionalTabooChars;
    const ProjectSettings defaults;
    return conditional ? defaults.ConditionalTabooChars : defaults.UnconditionalTabooChars;
}

// Hands key presses of the focused control to its form, and runs a form's
// customisation when it is first shown.
class RazFormFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Act once, at the control the key went to; containers only see
            // keys their controls passed on.
            if (widget->focusPolicy() == Qt::NoFocus)
                return false;
            if (TCustomRazForm* form = TCustomRazForm::formOf(widget))
                return form->handleKey(widget, static_cast<QKeyEvent*>(event));
        } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // Show arrives every time a window is shown again, but customize() runs its section
            // only on the first.
            if (auto* form = dynamic_cast<TCustomRazForm*>(widget))
                form->customize();
        }
        return false;
    }
};

void installFilter()
{
    static bool installed = false;
    // Before a QApplication exists nothing is installed and the flag stays false, so a later
    // form's constructor tries again.
    if (!installed && qApp) {
        qApp->installEventFilter(new RazFormFilter(qApp));
        installed = true;
    }
}

} // namespace

TCustomRazForm::TCustomRazForm(QWidget* self) : m_self(self)
{
    m_refused.add(projectTaboo(false));
    installFilter();
}

TCustomRazForm::~TCustomRazForm() = default;

void TCustomRazForm::refuseConditionalTaboo()
{
    m_refused.add(projectTaboo(true));
}

void TCustomRazForm::AllowedKeys(const QString& chars, QWidget* box)
{
    m_allowed.append({chars, box});
}

QString TCustomRazForm::allowedKeysFor(const QWidget* box) const
{
    QString chars;
    for (const auto& [allowed, widget] : m_allowed) {
        if (widget == box)
            chars += allowed;
    }
    return chars;
}

void TCustomRazForm::ShowPage(QWidget* page)
{
    for (QWidget* w = page; w; w = w->parentWidget()) {
        // A tab page sits in the tab widget's stack; the tab widget is two levels up.
        QWidget* stack = w->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        // The indexOf check keeps only real pages, so a widget merely inside a tab widget's stack
        // is ignored. For a page inside a tab that is itself in an outer tab widget, both tab
        // widgets are switched on the way out.
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

void TCustomRazForm::customize()
{
    if (m_customized)
        return;
    m_customized = true;
    // The flag is set before the call, and also when no customizer is installed yet, so a form
    // already shown is never customised later.
    if (customizer())
        customizer()(m_self, QStringLiteral("CUSTOMIZE ") + m_self->objectName());
}

void TCustomRazForm::setCustomizer(Customizer c)
{
    customizer() = std::move(c);
}

TCustomRazForm* TCustomRazForm::formOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<TCustomRazForm*>(w))
            return form;
    }
    return nullptr;
}

bool TCustomRazForm::handleKey(QWidget* focus, QKeyEvent* event)
{
    const int key = event->key();
    // Ctrl+Enter and Alt+Enter pass through untouched.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_enterAsTab
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Buttons and lists keep Enter for their own command.
        if (qobject_cast<QAbstractButton*>(focus) || qobject_cast<QAbstractItemView*>(focus))
            return false;
        // A plain Tab press is sent to the focused control so focus moves just as it would with
        // Tab, and returning true drops the Enter.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);
        return true;
    }
    const QString text = event->text();
    // Only keys producing exactly one character are checked; Shift is allowed, so capitals and
    // symbols are still filtered.
    if (text.size() != 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // The exceptions are all strings registered for this box joined together. A true result is
    // returned from the event filter, so the character never reaches the control.
    return m_refused.refuses(text.at(0), allowedKeysFor(focus));
}

} // namespace raz
