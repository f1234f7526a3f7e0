#include "gui/controls/cdv_tab_sheet.h"

#include "gui/controls/cdv_page_control.h"

namespace raz {

TCDVTabSheet::TCDVTabSheet(QWidget* parent) : QWidget(parent) {}

namespace {
// A page added to a tab widget lives in its stack, one level below it.
QTabWidget* tabWidgetOf(const QWidget* page)
{
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p))
            return tabs;
    return nullptr;
}
} // namespace

ICDVTabControl* TCDVTabSheet::tabControl() const
{
    return dynamic_cast<TCDVPageControl*>(tabWidgetOf(this));
}

int TCDVTabSheet::pageIndex() const
{
    QTabWidget* tabs = tabWidgetOf(this);
    return tabs ? tabs->indexOf(const_cast<TCDVTabSheet*>(this)) : -1;
}

} // namespace raz
