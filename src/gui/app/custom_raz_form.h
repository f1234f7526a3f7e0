#pragma once

#include "app/refused_chars.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace raz {

// What every window of the program shares, mixed into the Qt window class
// (QDialog, QWidget, QMainWindow) of each kind:
// - a set of refused characters (the project's unconditional taboo set; child
//   windows and the main window add the conditional one), with per-box
//   exceptions;
// - Enter as Tab for child windows and the main window;
// - the window's "CUSTOMIZE " + name rule section, run once when the window is
//   first shown (or at once through customize()).
// The key rules are applied by one application-wide event filter to the focused
// control of the nearest window that is such a form.
class TCustomRazForm {
public:
    // Runs a customisation section against a window; installed by the module
    // that owns the general rule engine.
    using Customizer = std::function<void(QWidget* window, const QString& section)>;

    explicit TCustomRazForm(QWidget* self);
    virtual ~TCustomRazForm();
    TCustomRazForm(const TCustomRazForm&) = delete;
    TCustomRazForm& operator=(const TCustomRazForm&) = delete;

    QWidget* formWidget() const { return m_self; }

    RefusedChars& refusedChars() { return m_refused; }
    const RefusedChars& refusedChars() const { return m_refused; }
    // Lets the characters through in that box (AllowedKeys).
    void AllowedKeys(const QString& chars, QWidget* box);
    QString allowedKeysFor(const QWidget* box) const;

    bool enterAsTab() const { return m_enterAsTab; }
    void setEnterAsTab(bool on) { m_enterAsTab = on; }

    // Activates a tab page and, outwards, every tab widget that holds it.
    static void ShowPage(QWidget* page);

    // The validation engine reports a change of its error list (count of errors).
    virtual void errorsChanged(int) {}

    // Runs "CUSTOMIZE " + the window's name once.
    void customize();
    static void setCustomizer(Customizer customizer);

    // The form a widget belongs to: the nearest enclosing window built on this class.
    static TCustomRazForm* formOf(QWidget* widget);

    // Applies the key rules to a key press in a control of this form; true when
    // the key was consumed.
    bool handleKey(QWidget* focus, QKeyEvent* event);

protected:
    // Child windows and the main window refuse the conditional taboo set too.
    void refuseConditionalTaboo();

private:
    QWidget* m_self;
    RefusedChars m_refused;
    QList<QPair<QString, QPointer<QWidget>>> m_allowed;
    bool m_enterAsTab = false;
    bool m_customized = false;
};

} // namespace raz
