#pragma once

#include "validation/cdv_tab_page.h"

#include <QIcon>
#include <QList>
#include <QTabWidget>

namespace raz {

// A tab widget whose pages (TCDVTabSheet) the validation engine counts as
// containers: a page's tab shows an image by its count of invalid fields, and
// pages with a Tag above 0 are hidden together with their tab.
class TCDVPageControl : public QTabWidget, public ICDVTabControl {
    Q_OBJECT
public:
    explicit TCDVPageControl(QWidget* parent = nullptr);

    // The images that image indexes refer to (by default 0: valid, 1: invalid).
    const QList<QIcon>& Images() const { return m_images; }
    void setImages(const QList<QIcon>& images) { m_images = images; }
    // The image index a page shows; -1 for none.
    int imageIndex(int page) const { return m_imageIndexes.value(page, -1); }
    // The first page whose tab is visible; -1 when none.
    int firstVisiblePage() const;

    int pageCount() const override { return count(); }
    int activePage() const override { return currentIndex(); }
    void setActivePage(int index) override { setCurrentIndex(index); }
    bool isTabVisible(int index) const override { return QTabWidget::isTabVisible(index); }
    void setTabVisible(int index, bool visible) override;
    void setImageIndex(int index, int image) override;
    QString tabText(int index) const override { return QTabWidget::tabText(index); }
    void setTabText(int index, const QString& text) override { QTabWidget::setTabText(index, text); }
    void bringToFront(int index) override;
    void repaint() override { update(); }

private:
    QList<QIcon> m_images;
    QHash<int, int> m_imageIndexes;
};

} // namespace raz
