#pragma once

#include <QStyledItemDelegate>

namespace raz {

class TCDVDBComboBox;

// Draws the list items of an owner-drawn combo box: one column, or code and
// description (or description and code) divided by a vertical line, at fixed
// item height.
class TCDVComboItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TCDVComboItemDelegate(TCDVDBComboBox* combo);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Draws one item (list row or edit part) into rect.
    static void drawItem(QPainter* painter, const TCDVDBComboBox& combo, const QRect& rect, int index, bool selected,
                         bool enabled, bool inEditPart);

private:
    TCDVDBComboBox* m_combo;
};

} // namespace raz
