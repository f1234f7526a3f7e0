#pragma once

#include <QString>

namespace raz {

class ICDVTabControl;

// A container that is a page of a tab control. The desktop tab pages
// implement it; the engine keeps the page rules (images by invalid count,
// hiding pages with their tabs) on top of it.
class ICDVTabPage {
public:
    virtual ~ICDVTabPage() = default;
    virtual ICDVTabControl* tabControl() const = 0;
    virtual int pageIndex() const = 0;
    // The page's Tag: pages with a Tag above 0 are hidden together with their tab.
    virtual int tag() const = 0;
};

// The tab control that holds pages.
class ICDVTabControl {
public:
    virtual ~ICDVTabControl() = default;
    virtual int pageCount() const = 0;
    virtual int activePage() const = 0;
    virtual void setActivePage(int index) = 0;
    virtual bool isTabVisible(int index) const = 0;
    // Shows or hides a page together with its tab.
    virtual void setTabVisible(int index, bool visible) = 0;
    virtual void setImageIndex(int index, int image) = 0;
    virtual QString tabText(int index) const = 0;
    virtual void setTabText(int index, const QString& text) = 0;
    // Brings a page's contents to the front (after making it active).
    virtual void bringToFront(int index) = 0;
    virtual void repaint() = 0;
};

} // namespace raz
