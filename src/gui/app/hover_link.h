#pragma once

#include <QLabel>

namespace raz {

// A text link: blue and underlined with a hand cursor while the mouse is over
// it; clicked by mouse, or by Space or Enter when it has the focus.
class THoverLink : public QLabel {
    Q_OBJECT
public:
    explicit THoverLink(QWidget* parent = nullptr);
    bool isHot() const { return m_hot; }

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setHot(bool hot);
    bool m_hot = false;
};

} // namespace raz
