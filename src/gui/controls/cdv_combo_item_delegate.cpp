/*
 * Paints the rows of a TCDVDBComboBox list, and through the static drawItem also the box's own
 * edit part, so both draw their text the same way. The row height comes from the combo. When the
 * combo reports a second column, the row is widened to fit the description after it. drawItem
 * picks which of code and description go first by the combo type, and adds the dividing line and
 * second column only for list rows.
 */
#include "gui/controls/cdv_combo_item_delegate.h"

#include "gui/controls/cdv_db_combo_box.h"

#include <QPainter>

namespace raz {

TCDVComboItemDelegate::TCDVComboItemDelegate(TCDVDBComboBox* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

QSize TCDVComboItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(m_combo->itemHeight());
    const auto cols = m_combo->columns();
    // A negative second column leaves the default width as it is. Example: a second column at 70
    // and a description 50 pixels wide give a width of at least 124.
    if (cols.second >= 0)
        s.setWidth(std::max(s.width(), cols.second + option.fontMetrics.horizontalAdvance(m_combo->descriptionAt(index.row())) + 4));
    return s;
}

void TCDVComboItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const bool enabled = option.state & QStyle::State_Enabled;
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    drawItem(painter, *m_combo, option.rect, index.row(), selected, enabled, false);
}

void TCDVComboItemDelegate::drawItem(QPainter* painter, const TCDVDBComboBox& combo, const QRect& rect, int index,
                                     bool selected, bool enabled, bool inEditPart)
{
    const QPalette& pal = combo.palette();
    // Disabled items use the Dark colour, whatever their selection; selected enabled items use the
    // highlighted-text colour.
    const QColor text = !enabled ? pal.color(QPalette::Dark) : selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    const QString code = combo.codeAt(index);
    const QString desc = combo.descriptionAt(index);
    QString first;
    QString second;
    switch (combo.CDVComboType()) {
    case TCDVComboType::cbtShowCode:
        first = code;
        second = desc;
        break;
    case TCDVComboType::cbtDescCode:
        first = desc;
        second = code;
        break;
    default:
        first = desc;
        break;
    }
    painter->save();
    painter->setPen(text);
    painter->setFont(combo.font());
    // Two pixels of left indent keep the first text off the row's edge; the second column is
    // placed from the unindented rect.
    const QRect r = rect.adjusted(2, 0, 0, 0);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, first);
    const auto cols = combo.columns();
    if (!inEditPart && cols.line >= 0) {
        const int x = rect.left() + cols.line;
        painter->drawLine(x, rect.top(), x, rect.bottom());
        painter->drawText(QRect(rect.left() + cols.second, rect.top(), rect.width() - cols.second, rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, second);
    }
    painter->restore();
}

} // namespace raz
