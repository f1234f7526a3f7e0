/*
 * A frameless tool-tip window with a bold title label above a text label on the tooltip background
 * colour. showBelow sets both texts, resizes the window to fit them, and places its top-left
 * corner, in screen coordinates, a quarter of the anchor's width in from its left edge and just
 * under its bottom edge.
 */
#include "gui/app/balloon_hint.h"

#include <QLabel>
#include <QVBoxLayout>

namespace raz {

TBalloonHint::TBalloonHint(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_title(new QLabel(this)), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("balloonHint"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
}

void TBalloonHint::showBelow(QWidget* anchor, const QString& title, const QString& text)
{
    m_title->setText(title);
    QString shown = text;
    // Each carriage return becomes a line break, so "a\r\nb" shows with an empty line between a
    // and b.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text->setText(shown);
    adjustSize();
    move(anchor->mapToGlobal(QPoint(anchor->width() / 4, anchor->height())));
    show();
}

QString TBalloonHint::title() const
{
    return m_title->text();
}

QString TBalloonHint::text() const
{
    return m_text->text();
}

} // namespace raz
