/*
 * Shows one page image in a scroll area at a zoom factor, with an optional preview rotation and a
 * rubber-band crop selection. setImage resets the angle and crop, then render scales the image
 * into the inner label and sizes the label to match. The selection is kept in the label's pixels,
 * so cropRect and setCropRect convert between view and image pixels by dividing or multiplying by
 * the zoom. Mouse input reaches the crop through the event filter on the label, and keyboard input
 * reaches it through keyPressEvent. Both are active only while cropping is on.
 */
#include "gui/imaging/page_editor.h"

#include "imaging/doc_page_list.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>

namespace raz {

TPageEditor::TPageEditor(QWidget* parent)
    : QScrollArea(parent), m_view(new QLabel), m_band(new QRubberBand(QRubberBand::Rectangle, m_view))
{
    setObjectName(QStringLiteral("imgEditor"));
    setAccessibleName(QStringLiteral("Page image"));
    m_view->setObjectName(QStringLiteral("lblPage"));
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setBackgroundRole(QPalette::Dark);
    // The filter lets the editor take the label's mouse events while cropping, so dragging draws
    // the band instead of acting on the label.
    m_view->installEventFilter(this);
    setWidget(m_view);
    // Not resizable, so render's resize of the label sets its size and the scroll bars follow the
    // zoomed image.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    m_band->hide();
}

void TPageEditor::setImage(const QImage& image)
{
    m_image = image;
    m_angle = 0;
    setCropping(false);
    // A zoom the user chose stays in effect for the next page; otherwise the new page is fitted to
    // the editor's width.
    if (!m_userZoom)
        fitWidth();
    render();
}

void TPageEditor::fitWidth()
{
    if (m_image.isNull())
        return;
    // Two pixels are left for the frame. With a viewport 802 wide and a page 2400 wide, the zoom
    // is 800/2400 = 0.33. A page 600 wide would give 1.33, which is held to 1.0.
    const int room = viewport()->width() - 2;
    m_zoom = room > 0 ? qBound(0.05, double(room) / m_image.width(), 1.0) : 1.0;
}

void TPageEditor::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A refit would change the zoom under an existing selection, which is kept in view pixels, so
    // the width is not refitted while cropping.
    if (!m_userZoom && !m_cropping && !m_image.isNull()) {
        fitWidth();
        render();
    }
}

void TPageEditor::setZoom(double zoom)
{
    // Set even when the value does not change, so any zoom request stops the automatic fit to
    // width.
    m_userZoom = true;
    zoom = qBound(0.05, zoom, 8.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    // The old selection is in view pixels at the old zoom and would point at the wrong part of the
    // image.
    m_selection = QRect();
    m_band->hide();
    render();
    Q_EMIT zoomChanged(m_zoom);
}

void TPageEditor::setAngle(int degrees)
{
    m_angle = degrees;
    render();
}

void TPageEditor::setCropping(bool on)
{
    m_cropping = on;
    m_selection = QRect();
    m_band->hide();
    m_view->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

QRect TPageEditor::cropRect() const
{
    if (!m_cropping || m_selection.isEmpty() || m_zoom <= 0)
        return {};
    // At zoom 0.5, a selection of (10,20) size 100×50 becomes (20,40) size 200×100 in the image,
    // clipped to the image's bounds.
    const QRect r(qRound(m_selection.x() / m_zoom), qRound(m_selection.y() / m_zoom), qRound(m_selection.width() / m_zoom),
                  qRound(m_selection.height() / m_zoom));
    return r.intersected(m_image.rect());
}

void TPageEditor::setCropRect(const QRect& imageRect)
{
    if (!m_cropping)
        setCropping(true);
    // The reverse of cropRect: image pixels are multiplied by the zoom to give the band's place on
    // the label.
    m_selection = QRect(qRound(imageRect.x() * m_zoom), qRound(imageRect.y() * m_zoom), qRound(imageRect.width() * m_zoom),
                        qRound(imageRect.height() * m_zoom));
    m_band->setGeometry(m_selection);
    m_band->show();
}

void TPageEditor::render()
{
    if (m_image.isNull()) {
        m_view->clear();
        m_view->resize(0, 0);
        return;
    }
    const QImage shown = m_angle ? rotatedImage(m_image, m_angle) : m_image;
    // At least 1×1, so a tiny zoom never asks for an empty pixmap.
    const QSize size = (QSizeF(shown.size()) * m_zoom).toSize().expandedTo(QSize(1, 1));
    m_view->setPixmap(QPixmap::fromImage(shown.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_view->resize(size);
}

bool TPageEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || !m_cropping)
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press starts a new, empty selection at the pointer. Returning true keeps the event
        // from the label.
        m_origin = static_cast<QMouseEvent*>(event)->position().toPoint();
        m_selection = QRect(m_origin, QSize());
        m_band->setGeometry(m_selection);
        m_band->show();
        return true;
    case QEvent::MouseMove:
        m_selection = QRect(m_origin, static_cast<QMouseEvent*>(event)->position().toPoint()).normalized();
        m_band->setGeometry(m_selection);
        return true;
    case QEvent::MouseButtonRelease:
        // The release is swallowed so the selection and band stay as drawn.
        return true;
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}

void TPageEditor::keyPressEvent(QKeyEvent* event)
{
    if (!m_cropping) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    // The keyboard's crop: the selection starts at the top-left corner and the
    // arrow keys move its bottom-right corner (with Shift in larger steps).
    if (m_selection.isNull())
        m_selection = QRect(0, 0, m_view->width() / 2, m_view->height() / 2);
    // With a selection ending at (199,149), Right moves that corner to (209,149). Shift+Right
    // moves it to (249,149).
    const int step = event->modifiers() & Qt::ShiftModifier ? 50 : 10;
    QPoint corner = m_selection.bottomRight();
    switch (event->key()) {
    case Qt::Key_Left: corner.rx() -= step; break;
    case Qt::Key_Right: corner.rx() += step; break;
    case Qt::Key_Up: corner.ry() -= step; break;
    case Qt::Key_Down: corner.ry() += step; break;
    default:
        // Keys other than the arrows keep their scroll-area behaviour.
        QScrollArea::keyPressEvent(event);
        return;
    }
    m_selection.setBottomRight(corner);
    // Normalized so that moving the corner past the origin still gives a valid rectangle. The
    // result is clipped to the page shown.
    m_selection = m_selection.normalized().intersected(m_view->rect());
    m_band->setGeometry(m_selection);
    m_band->show();
}

} // namespace raz
