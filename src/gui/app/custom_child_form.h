#pragma once

#include "gui/app/custom_raz_form.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace raz {

// A window shown inside the main window. Both taboo sets, Enter as Tab, freed
// when closed. Its side panel (pnlNav, optional) is shown in the main window's
// navigation pane while the window is active; the hub sets a callback through
// which the window reports activation, deactivation and closing.
class TCustomChildForm : public QWidget, public TCustomRazForm {
    Q_OBJECT
public:
    enum class Notice { Activated, Deactivated, Closed };
    using Callback = std::function<void(TCustomChildForm* form, Notice notice)>;

    explicit TCustomChildForm(QWidget* parent = nullptr);

    // Texts given by the opener.
    QStringList KeyList;

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // The side panel: the child widget named "pnlNav", if any.
    QWidget* navPanel() const;

    // Opens a link or file with the desktop's default program; nothing for an empty text.
    static void OpenURL(const QString& url);

    // Called by the main window when the window becomes or stops being the active child.
    void notify(Notice notice);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Callback m_callback;
    // Remembered: while on the navigation pane the panel is not our child.
    mutable QPointer<QWidget> m_navPanel;
};

} // namespace raz
