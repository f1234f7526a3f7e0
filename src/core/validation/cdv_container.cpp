/*
 * Wraps a container control through a QPointer, so it reads as null once destroyed. Caption,
 * visibility, state image and focus go to the owning tab control when the object is a tab page
 * attached to one, and otherwise to the control's own Qt properties. The caption property is the
 * first of several names that the object's meta-object declares.
 */
#include "validation/cdv_container.h"

#include "validation/cdv_tab_page.h"

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace raz {

namespace {

// The properties that hold a container's text, in the order they are tried.
constexpr const char* kCaptionProperties[] = {"caption", "title", "text", "windowTitle"};

const char* captionProperty(const QObject* o)
{
    // The order matters: an object with both a caption and a title property uses caption.
    for (const char* p : kCaptionProperties)
        if (o->metaObject()->indexOfProperty(p) >= 0)
            return p;
    return nullptr;
}

} // namespace

TCDVContainer::TCDVContainer(QObject* container) : m_container(container) {}

QString TCDVContainer::name() const
{
    return m_container ? m_container->objectName() : QString();
}

ICDVTabPage* TCDVContainer::tabPage() const
{
    return dynamic_cast<ICDVTabPage*>(m_container.data());
}

void TCDVContainer::setInvalidCount(int count)
{
    // The count starts at -1, so the first call with any real count, 0 included, updates the
    // image.
    if (count == m_invalidCount)
        return;
    m_invalidCount = count;
    ICDVTabPage* page = tabPage();
    // Nothing changes when either image index is unset (negative).
    if (page && page->tabControl() && ValidImageIndex >= 0 && InvalidImageIndex >= 0)
        page->tabControl()->setImageIndex(page->pageIndex(), count > 0 ? InvalidImageIndex : ValidImageIndex);
}

void TCDVContainer::setVisible(bool visible)
{
    // An unchanged state or a destroyed container returns early, leaving m_visible as it was.
    if (visible == m_visible || !m_container)
        return;
    m_visible = visible;
    ICDVTabPage* page = tabPage();
    ICDVTabControl* tabs = page ? page->tabControl() : nullptr;
    // A page with Tag 0 or below, or without a tab control, falls through to the plain visible
    // property.
    if (tabs && page->tag() > 0) {
        // The active page is read before the tab is hidden. If that page is still visible it stays
        // active; otherwise the first visible page is activated, or none when every tab is hidden.
        const int active = tabs->activePage();
        tabs->setTabVisible(page->pageIndex(), visible);
        if (active >= 0 && tabs->isTabVisible(active)) {
            tabs->setActivePage(active);
        } else {
            for (int i = 0; i < tabs->pageCount(); ++i) {
                if (tabs->isTabVisible(i)) {
                    tabs->setActivePage(i);
                    break;
                }
            }
        }
        tabs->repaint();
        return;
    }
    m_container->setProperty("visible", visible);
}

QString TCDVContainer::Caption() const
{
    if (!m_container)
        return QString();
    // A tab page's caption is its tab text, not a property of the page object.
    if (ICDVTabPage* page = tabPage(); page && page->tabControl())
        return page->tabControl()->tabText(page->pageIndex());
    const char* p = captionProperty(m_container);
    return p ? m_container->property(p).toString() : QString();
}

void TCDVContainer::setCaption(const QString& caption)
{
    if (!m_container)
        return;
    if (ICDVTabPage* page = tabPage(); page && page->tabControl()) {
        page->tabControl()->setTabText(page->pageIndex(), caption);
        return;
    }
    if (const char* p = captionProperty(m_container))
        m_container->setProperty(p, caption);
}

void TCDVContainer::focusPage()
{
    ICDVTabPage* page = tabPage();
    ICDVTabControl* tabs = page ? page->tabControl() : nullptr;
    // Does nothing for a container that isn't a tab page with a tab control.
    if (!tabs)
        return;
    tabs->setActivePage(page->pageIndex());
    tabs->bringToFront(page->pageIndex());
    tabs->repaint();
}

} // namespace raz
