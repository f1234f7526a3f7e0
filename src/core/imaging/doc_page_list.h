#pragma once

#include "imaging/scan_settings.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace raz {

// One page of a transaction's documents: the service's image identifier
// (empty for a page not saved yet), the document code it is typed with
// (empty until typed), the file name it is saved under, the image and the
// versions an undo goes back to.
struct TDocPage {
    QString imageId;
    QString docCode;
    QString fileName;
    QImage image;
    QList<QImage> history; // earlier versions, newest last
};

// The pages of the documents page in their order, with the selected one, and
// the edits on them. Knows nothing of widgets: the frame shows it, raz-cli
// and the tests drive it directly.
class TDocPageList {
public:
    // Versions an undo can go back to, per page.
    static constexpr int UndoDepth = 10;

    int count() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    const TDocPage& page(int index) const { return m_pages.at(index); }
    TDocPage& page(int index) { return m_pages[index]; }
    const QList<TDocPage>& pages() const { return m_pages; }

    // The selected page; -1 when there are none.
    int current() const { return m_current; }
    void select(int index);
    // "/  " + the number of pages, as the page counter shows it.
    QString countText() const;

    void clear();
    // Adds a page as it came from the service (at the end).
    void append(TDocPage page);
    // Puts new images in by the place; each gets a new file name from `when`.
    // Places other than Bottom and Top need a selected page (without one they
    // go to the end); Replace removes the selected page first. Selects the
    // first new page and returns its index (-1 when images is empty).
    int insert(const QList<QImage>& images, InsertPlace place, const QDateTime& when);

    // Edits of the selected page. Each keeps the version before for undo.
    void rotate(double degrees);
    // Keeps the part of the image inside rect (clipped to the image).
    void crop(const QRect& rect);
    // Replaces the image (an edit made elsewhere, e.g. in the editor).
    void setImage(const QImage& image);
    // Back to the version before the last edit; false when there is none.
    bool undo();
    bool canUndo() const;

    void removeCurrent();
    // Moves a page; the moved page stays selected.
    void move(int from, int to);
    void moveUp() { move(m_current, m_current - 1); }
    void moveDown() { move(m_current, m_current + 1); }

    // Types the selected page.
    void setCode(const QString& code);
    // True when every page has a document code.
    bool allTyped() const;
    QStringList fileNames() const;

private:
    void edit(QImage image);

    QList<TDocPage> m_pages;
    int m_current = -1;
};

// A page's thumbnail of at most size: a fast reduction to a few times the size
// first, then a smooth one (smooth scaling of a whole 300-dpi page costs ten
// times as much for the same look).
QImage pageThumbnail(const QImage& page, const QSize& size);

// The image turned by degrees (clockwise) about its centre; corners the turn
// uncovers are white. Right angles turn exactly.
QImage rotatedImage(const QImage& image, double degrees);

} // namespace raz
