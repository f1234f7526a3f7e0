#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QSplitter;

namespace raz {

// One page of the navigation pane: a column of large buttons, and room below
// them for the active child window's side panel.
class TNavigationPage : public QWidget {
    Q_OBJECT
public:
    TNavigationPage(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The page's own action (checkable; its icon, shortcut and enabled state).
    QAction* pageAction() const { return m_action; }

    // A button at the bottom of the column: 1.5 times the default height.
    QToolButton* addButton(const QString& caption, const QString& objectName);
    // The first button whose caption (without "&", any case) contains the name.
    QToolButton* findButton(const QString& name) const;
    QList<QToolButton*> buttons() const;

    // The side panel shown under the buttons; a new one replaces the old, which
    // goes back (hidden) to the window it came from.
    void setChildPanel(QWidget* panel);
    QWidget* childPanel() const { return m_panel; }
    QWidget* takeChildPanel();

Q_SIGNALS:
    void captionChanged(const QString& caption);

private:
    QString m_caption;
    QAction* m_action;
    QVBoxLayout* m_buttons;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_panelHome;
};

// The navigation pane on the left of the main window: a header with the active
// page's caption, the active page, and below a splitter one button per page.
// The default page (nppDefault) has no button; it shows the side panel of a
// child window whose action has no page of its own.
class TNavigationPane : public QWidget {
    Q_OBJECT
public:
    explicit TNavigationPane(QWidget* parent = nullptr);

    TNavigationPage* defaultPage() const { return m_default; }
    // Pages with buttons, in order (the default page is not among them).
    QList<TNavigationPage*> pages() const { return m_pages; }
    TNavigationPage* addPage(const QString& caption, int index);
    // The first page whose caption (without "&", upper case) contains the name.
    TNavigationPage* findPage(const QString& name) const;
    QToolButton* pageButton(TNavigationPage* page) const;

    void showPage(TNavigationPage* page);
    TNavigationPage* activePage() const;
    void setClientWidth(int width);

Q_SIGNALS:
    // A page's own button was clicked.
    void pageClicked(TNavigationPage* page);

private:
    void updateHeader();

    QLabel* m_header;
    QStackedWidget* m_stack;
    QSplitter* m_splitter;
    QWidget* m_pageButtons;
    QVBoxLayout* m_pageButtonLayout;
    TNavigationPage* m_default;
    QList<TNavigationPage*> m_pages;
    QList<QToolButton*> m_buttons;
};

} // namespace raz
