#pragma once

#include <QImage>
#include <QRect>
#include <QScrollArea>

class QLabel;
class QRubberBand;

namespace raz {

// The page being edited: shown at a zoom, turned by the track bar's angle as
// a preview, with a crop selection drawn by the mouse (or the keyboard: the
// arrow keys move the selection's corner while cropping).
class TPageEditor : public QScrollArea {
    Q_OBJECT
public:
    explicit TPageEditor(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

    // 1.0 is 100%. Until the user zooms, a page is shown as wide as the
    // editor (never larger than 100%).
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    bool fitsWidth() const { return !m_userZoom; }

    // The angle shown (degrees, not yet applied to the page).
    int angle() const { return m_angle; }
    void setAngle(int degrees);

    bool cropping() const { return m_cropping; }
    void setCropping(bool on);
    // The selection in the image's pixels; empty when there is none.
    QRect cropRect() const;
    void setCropRect(const QRect& imageRect);

Q_SIGNALS:
    void zoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void fitWidth();

    QLabel* m_view;
    QRubberBand* m_band;
    QImage m_image;
    double m_zoom = 1.0;
    bool m_userZoom = false;
    int m_angle = 0;
    bool m_cropping = false;
    QPoint m_origin;
    QRect m_selection; // in view pixels
};

} // namespace raz
