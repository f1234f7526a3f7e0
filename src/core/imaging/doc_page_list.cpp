/*
 * Keeps a document's pages in order with one selected index, and applies page edits that each save
 * the previous image for undo; the two free functions make thumbnails and turned images. m_current
 * is -1 exactly when there are no pages and otherwise a valid index, and every mutator restores
 * that, since edit, canUndo, undo and setCode only check that it is not negative before indexing
 * m_pages. insert names new pages through ImageFolder::newPageName, checked against the names
 * already held.
 */
#include "imaging/doc_page_list.h"

#include "imaging/image_folder.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace raz {

QImage pageThumbnail(const QImage& page, const QSize& size)
{
    // A null page or an empty size gives a null image.
    if (page.isNull() || size.isEmpty())
        return {};
    // A fast pass first brings a large page within four times the target, e.g. within 480x640 for
    // a 120x160 thumbnail, so the smooth pass works on far fewer pixels; a page already that small
    // goes straight to the smooth pass.
    const QSize rough = size * 4;
    const QImage reduced = page.width() > rough.width() || page.height() > rough.height()
        ? page.scaled(rough, Qt::KeepAspectRatio, Qt::FastTransformation)
        : page;
    return reduced.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage rotatedImage(const QImage& image, double degrees)
{
    // fmod keeps the sign, so a negative turn is moved into 0 to 360: -90 becomes 270, and 450
    // becomes 90.
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    if (image.isNull() || d == 0.0)
        return image;
    QTransform t;
    t.rotate(d);
    // Quarter turns move pixels exactly, with no blending and no uncovered corners to fill.
    if (d == 90.0 || d == 180.0 || d == 270.0)
        return image.transformed(t);
    // Other angles: a white canvas of the turned bounds, the image drawn turned.
    const QRect bounds = t.mapRect(QRectF(image.rect())).toAlignedRect();
    // Mono and grey sources are painted in RGB32 and converted back to Grayscale8 at the end, so a
    // grey page stays grey; all others stay RGB32.
    const QImage::Format format = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
            || image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16
        ? QImage::Format_Grayscale8
        : QImage::Format_RGB32;
    QImage out(bounds.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        // The painter closes at the end of this block, before out is converted or returned.
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The rotation is combined ahead of this shift, so each point is turned first and then
        // moved by minus the bounds' top-left, which puts the turned image inside the canvas from
        // its origin.
        p.translate(-bounds.topLeft());
        p.setTransform(t, true);
        p.drawImage(0, 0, image);
    }
    return format == QImage::Format_Grayscale8 ? out.convertToFormat(QImage::Format_Grayscale8) : out;
}

// Out-of-range indexes are clamped: 9 on five pages selects 4, -3 selects 0, and an empty list
// gives -1.
void TDocPageList::select(int index)
{
    if (m_pages.isEmpty())
        m_current = -1;
    else
        m_current = qBound(0, index, count() - 1);
}

QString TDocPageList::countText() const
{
    return QStringLiteral("/  ") + QString::number(count());
}

void TDocPageList::clear()
{
    m_pages.clear();
    m_current = -1;
}

void TDocPageList::append(TDocPage page)
{
    m_pages.append(std::move(page));
    // The first page added to an empty list becomes the selected one.
    if (m_current < 0)
        m_current = 0;
}

int TDocPageList::insert(const QList<QImage>& images, InsertPlace place, const QDateTime& when)
{
    if (images.isEmpty())
        return -1;
    // Bottom, and Before, After or Replace without a selected page, keep this end position.
    int at = count();
    const bool haveCurrent = m_current >= 0 && m_current < count();
    switch (place) {
    case InsertPlace::Before:
        at = haveCurrent ? m_current : count();
        break;
    case InsertPlace::After:
        at = haveCurrent ? m_current + 1 : count();
        break;
    case InsertPlace::Replace:
        if (haveCurrent) {
            at = m_current;
            // The new images take the removed page's index, so two images replacing page 2 of five
            // become pages 2 and 3 of six.
            m_pages.removeAt(m_current);
        }
        break;
    case InsertPlace::Top:
        at = 0;
        break;
    case InsertPlace::Bottom:
        break;
    }
    // Names already held, and each new one as it is made, count as taken, so three images given
    // the same time get names one millisecond apart.
    QStringList taken = fileNames();
    for (int i = 0; i < images.size(); ++i) {
        TDocPage p;
        p.fileName = ImageFolder::newPageName(when, taken);
        taken << p.fileName;
        p.image = images.at(i);
        m_pages.insert(at + i, std::move(p));
    }
    // The first new image is selected; the others follow it in order.
    m_current = at;
    return at;
}

void TDocPageList::edit(QImage image)
{
    // Without a selection, or with a null image, nothing changes and no undo step is saved.
    if (m_current < 0 || image.isNull())
        return;
    TDocPage& p = m_pages[m_current];
    p.history.append(p.image);
    // Only the newest UndoDepth versions are kept: an eleventh edit drops the oldest saved one.
    while (p.history.size() > UndoDepth)
        p.history.removeFirst();
    p.image = std::move(image);
}

void TDocPageList::rotate(double degrees)
{
    if (m_current >= 0)
        edit(rotatedImage(m_pages.at(m_current).image, degrees));
}

void TDocPageList::crop(const QRect& rect)
{
    if (m_current < 0)
        return;
    const QImage& image = m_pages.at(m_current).image;
    // normalized accepts a rectangle dragged up or to the left, and the intersection keeps it
    // inside the image.
    const QRect r = rect.normalized().intersected(image.rect());
    // A rectangle missing the image or covering all of it saves no undo step.
    if (r.isEmpty() || r == image.rect())
        return;
    edit(image.copy(r));
}

void TDocPageList::setImage(const QImage& image)
{
    edit(image);
}

bool TDocPageList::canUndo() const
{
    return m_current >= 0 && !m_pages.at(m_current).history.isEmpty();
}

bool TDocPageList::undo()
{
    if (!canUndo())
        return false;
    TDocPage& p = m_pages[m_current];
    // The newest saved version is taken off the history, so repeated undos go back one edit at a
    // time.
    p.image = p.history.takeLast();
    return true;
}

void TDocPageList::removeCurrent()
{
    if (m_current < 0)
        return;
    m_pages.removeAt(m_current);
    // The selection stays at the same index, now the following page, or moves to the new last page
    // when the last one was removed.
    if (m_pages.isEmpty())
        m_current = -1;
    else if (m_current >= count())
        m_current = count() - 1;
}

void TDocPageList::move(int from, int to)
{
    // Covers moveUp on the first page, moveDown on the last, and any call without a selection, as
    // the target or source then falls outside the list.
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    m_pages.move(from, to);
    // The selection follows the moved page.
    m_current = to;
}

void TDocPageList::setCode(const QString& code)
{
    if (m_current >= 0)
        m_pages[m_current].docCode = code;
}

bool TDocPageList::allTyped() const
{
    // A code of only spaces counts as untyped, and an empty list counts as all typed.
    return std::all_of(m_pages.begin(), m_pages.end(), [](const TDocPage& p) { return !p.docCode.trimmed().isEmpty(); });
}

QStringList TDocPageList::fileNames() const
{
    QStringList names;
    for (const TDocPage& p : m_pages)
        names << p.fileName;
    return names;
}

} // namespace raz
