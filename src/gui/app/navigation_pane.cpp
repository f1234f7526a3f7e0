/*
 * Implements the navigation pane. TNavigationPane stacks TNavigationPage widgets above a splitter
 * whose lower part holds one wide button per page, each button driven by its page's checkable
 * action. Pages and buttons are found by a loose caption match: ampersands stripped, upper case,
 * substring. A page can borrow a child window's side panel and gives it back, hidden, to its old
 * parent when another panel replaces it. The header label follows the visible page's caption.
 */
#include "gui/app/navigation_pane.h"

#include "gui/app/image_list.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace raz {

namespace {

// "&Title Work" becomes "TITLE WORK"; callers compare with contains, so "title" finds it too.
QString plain(const QString& caption)
{
    QString s = caption;
    s.remove(QLatin1Char('&'));
    return s.toUpper();
}

QToolButton* makeWideButton(QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setAutoRaise(true);
    b->setIconSize(TImageList::largeSize());
    return b;
}

} // namespace

TNavigationPage::TNavigationPage(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_action(new QAction(caption, this)), m_buttons(new QVBoxLayout),
      m_layout(new QVBoxLayout(this))
{
    // Checkable so that showPage can mark the visible page's button.
    m_action->setCheckable(true);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_buttons->setSpacing(2);
    // The buttons sit at layout index 0 with the stretch after them; setChildPanel inserts the
    // panel at index 1, between the two.
    m_layout->addLayout(m_buttons);
    m_layout->addStretch(1);
}

void TNavigationPage::setCaption(const QString& caption)
{
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

QToolButton* TNavigationPage::addButton(const QString& caption, const QString& objectName)
{
    auto* b = makeWideButton(this);
    b->setObjectName(objectName);
    b->setText(caption);
    // One and a half times the style's height: a hint of 24 pixels gives a minimum of 36.
    b->setMinimumHeight(b->sizeHint().height() * 3 / 2);
    m_buttons->addWidget(b);
    return b;
}

QToolButton* TNavigationPage::findButton(const QString& name) const
{
    const QString wanted = plain(name);
    for (QToolButton* b : buttons()) {
        if (plain(b->text()).contains(wanted))
            return b;
    }
    return nullptr;
}

QList<QToolButton*> TNavigationPage::buttons() const
{
    QList<QToolButton*> out;
    for (int i = 0; i < m_buttons->count(); ++i) {
        // Only widgets in the button column are listed; the side panel lives in the outer layout
        // and is never among them.
        if (auto* b = qobject_cast<QToolButton*>(m_buttons->itemAt(i)->widget()))
            out.append(b);
    }
    return out;
}

void TNavigationPage::setChildPanel(QWidget* panel)
{
    if (panel == m_panel)
        return;
    takeChildPanel();
    if (!panel)
        return;
    // The panel's current parent is kept so that takeChildPanel can give the panel back to it.
    m_panelHome = panel->parentWidget();
    const QVariant kept = panel->property("razNavVisible");
    // A panel that was on a page before gets the visibility stored when it left; a panel shown
    // here for the first time keeps its own.
    const bool visible = kept.isValid() ? kept.toBool() : !panel->isHidden();
    m_layout->insertWidget(1, panel);
    m_panel = panel;
    panel->setVisible(visible);
}

QWidget* TNavigationPage::takeChildPanel()
{
    QWidget* panel = m_panel;
    if (!panel)
        return nullptr;
    m_layout->removeWidget(panel);
    // Off the pane the panel stays hidden in its window; remember whether it
    // is meant to be seen for the next time it comes back.
    panel->setProperty("razNavVisible", !panel->isHidden());
    panel->setParent(m_panelHome);
    panel->hide();
    m_panel = nullptr;
    m_panelHome = nullptr;
    return panel;
}

TNavigationPane::TNavigationPane(QWidget* parent)
    : QWidget(parent), m_header(new QLabel(this)), m_stack(new QStackedWidget), m_splitter(new QSplitter(Qt::Vertical)),
      m_pageButtons(new QWidget), m_pageButtonLayout(new QVBoxLayout(m_pageButtons))
{
    setObjectName(QStringLiteral("nvpMain"));
    m_header->setObjectName(QStringLiteral("lblNavHeader"));
    QFont f = m_header->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    m_header->setFont(f);
    m_header->setAutoFillBackground(true);
    m_header->setBackgroundRole(QPalette::Highlight);
    m_header->setForegroundRole(QPalette::HighlightedText);
    m_header->setContentsMargins(8, 6, 8, 6);
    // A long caption ("Registration Data Entry") wraps rather than being cut.
    m_header->setWordWrap(true);

    // The default page lives only in the stack, not in m_pages, so it gets no button and findPage
    // never returns it.
    m_default = new TNavigationPage(QString(), m_stack);
    m_default->setObjectName(QStringLiteral("nppDefault"));
    m_stack->addWidget(m_default);
    connect(m_default, &TNavigationPage::captionChanged, this, &TNavigationPane::updateHeader);

    m_pageButtonLayout->setContentsMargins(2, 2, 2, 2);
    m_pageButtonLayout->setSpacing(1);
    m_pageButtonLayout->addStretch(1);
    m_splitter->setObjectName(QStringLiteral("splNav"));
    m_splitter->addWidget(m_stack);
    m_splitter->addWidget(m_pageButtons);
    // The page stack takes the extra height, and neither part of the splitter can be collapsed to
    // nothing.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_splitter, 1);
    setMinimumWidth(180);
}

TNavigationPage* TNavigationPane::addPage(const QString& caption, int index)
{
    auto* page = new TNavigationPage(caption, m_stack);
    QString name = caption;
    name.remove(QLatin1Char('&'));
    page->setObjectName(QStringLiteral("npp") + name.simplified().remove(QLatin1Char(' ')));
    // Out-of-range positions are clamped: -1 inserts first, anything past the end appends.
    index = qBound(0, index, int(m_pages.size()));
    m_pages.insert(index, page);
    m_stack->addWidget(page);

    auto* button = makeWideButton(m_pageButtons);
    button->setDefaultAction(page->pageAction());
    // Numbered by the page count after insertion, so by creation order and not by position: the
    // third page added is btnPage3 wherever it sits.
    button->setObjectName(QStringLiteral("btnPage") + QString::number(m_pages.size()));
    m_buttons.insert(index, button);
    // The index never exceeds the number of existing buttons, so the button always lands before
    // the trailing stretch.
    m_pageButtonLayout->insertWidget(index, button);
    connect(page->pageAction(), &QAction::triggered, this, [this, page] { Q_EMIT pageClicked(page); });
    connect(page, &TNavigationPage::captionChanged, this, &TNavigationPane::updateHeader);
    return page;
}

TNavigationPage* TNavigationPane::findPage(const QString& name) const
{
    const QString wanted = plain(name);
    for (TNavigationPage* p : m_pages) {
        if (plain(p->caption()).contains(wanted))
            return p;
    }
    return nullptr;
}

QToolButton* TNavigationPane::pageButton(TNavigationPage* page) const
{
    const auto i = m_pages.indexOf(page);
    // addPage keeps m_buttons parallel to m_pages, so the same index finds the page's button.
    return i >= 0 ? m_buttons.at(i) : nullptr;
}

void TNavigationPane::showPage(TNavigationPage* page)
{
    if (!page)
        return;
    m_stack->setCurrentWidget(page);
    // The default page is not in m_pages, so showing it leaves every page button unchecked.
    for (TNavigationPage* p : m_pages)
        p->pageAction()->setChecked(p == page);
    updateHeader();
}

TNavigationPage* TNavigationPane::activePage() const
{
    // The stack only ever holds TNavigationPage widgets.
    return static_cast<TNavigationPage*>(m_stack->currentWidget());
}

void TNavigationPane::setClientWidth(int width)
{
    // Zero or negative widths are ignored, and the pane never goes below 180 pixels.
    if (width > 0)
        setMinimumWidth(qMax(180, width));
}

void TNavigationPane::updateHeader()
{
    QString caption = activePage() ? activePage()->caption() : QString();
    caption.remove(QLatin1Char('&'));
    m_header->setText(caption);
    m_header->setToolTip(caption);
}

} // namespace raz
