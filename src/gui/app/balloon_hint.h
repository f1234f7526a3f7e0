#pragma once

#include <QFrame>

class QLabel;

namespace raz {

// A balloon with a bold title and a text, shown below a control.
class TBalloonHint : public QFrame {
    Q_OBJECT
public:
    explicit TBalloonHint(QWidget* parent = nullptr);
    void showBelow(QWidget* anchor, const QString& title, const QString& text);
    QString title() const;
    QString text() const;

private:
    QLabel* m_title;
    QLabel* m_text;
};

} // namespace raz
