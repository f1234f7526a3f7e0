#pragma once

#include "gui/controls/cdv_data_control.h"

#include <QComboBox>
#include <QVector>

namespace raz {

// A validated data-aware combo box over a list of codes (what the field
// stores) with a description for each code.
//
// cbtNormal shows descriptions; cbtShowCode shows the code in the edit part
// and code | description in the list; cbtDescCode the reverse; cbtEditable is
// a plain drop-down edit. Columns are 9 pixels per character of the longest
// code or description. In the owner-drawn kinds typing searches the codes
// (cbtShowCode) or descriptions by prefix, and "0", Backspace and Delete
// clear the value.
class TCDVDBComboBox : public QComboBox, public TCDVDataControl, public ICDVListControl {
    Q_OBJECT
public:
    // Pixels per character of the list's columns.
    static constexpr int CharWidth = 9;
    static constexpr int DefaultItemHeight = 15;

    explicit TCDVDBComboBox(QWidget* parent = nullptr);

    TCDVComboType CDVComboType() const { return m_type; }
    void setCDVComboType(TCDVComboType type);
    TCDVComboSortType SortType() const { return m_sortType; }
    // Sorting again by the new type (cstNone keeps the order the lists were given in).
    void setSortType(TCDVComboSortType type);
    int DroppedWidth() const { return m_droppedWidth; }
    void setDroppedWidth(int width) { m_droppedWidth = width; }
    const QString& DescField() const { return m_descField; }
    void setDescField(const QString& field) { m_descField = field; }
    int itemHeight() const { return m_itemHeight; }

    // The lists: codes and descriptions in the order shown.
    QStringList codes() const;
    QStringList descriptions() const;
    QString codeAt(int index) const;
    QString descriptionAt(int index) const;
    int LongestCode() const { return m_longestCode; }
    int LongestDescription() const { return m_longestDesc; }
    // Appends a code with its description.
    void AddItem(const QString& code, const QString& description);
    void SortByCode();
    void SortByDesc();
    // The selected code; empty when nothing is selected (the typed text when editable).
    QString currentCode() const;
    const QString& typedPrefix() const { return m_prefix; }

    // Where a list item's columns go: the dividing line and the second text,
    // in pixels from the item's left edge; -1 for kinds with one column.
    struct Columns {
        int line = -1;
        int second = -1;
    };
    Columns columns() const;

    // ICDVInterface
    void setState(TCDVFieldState state, const QColor& color) override;
    quint8 kind() const override { return cdvkind::ComboBox; }
    void setCaption(const QString&) override {}

    // ICDVListControl
    void setItems(const QStringList& items) override;
    void setDescriptions(const QStringList& descriptions) override;
    void setComboType(TCDVComboType type) override { setCDVComboType(type); }
    void setItemIndex(int index) override;
    QString currentValue() const override { return currentCode(); }

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Type-ahead in the open list (the list's own search reads the codes).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ownerDrawn() const { return m_type != TCDVComboType::cbtEditable; }
    // The first shown row whose searched text (the description, or the code
    // when codes are shown) starts with the text; -1 when none.
    int rowStartingWith(const QString& text) const;
    void setListRow(int row);
    void rebuild();
    void recomputeLengths();
    void showField();
    void chosen(int index);
    void clearValue();
    void writeAndReport();
    void reportImmediate(const QString& code);

    TCDVComboType m_type = TCDVComboType::cbtNormal;
    TCDVComboSortType m_sortType = TCDVComboSortType::cstNone;
    int m_droppedWidth = 0;
    int m_itemHeight = DefaultItemHeight;
    QString m_descField;
    QStringList m_rawCodes;  // as given
    QStringList m_rawDescs;  // as given; description i belongs to code i
    QVector<int> m_order;    // shown position -> given position
    int m_longestCode = 0;
    int m_longestDesc = 0;
    QString m_prefix;
    bool m_rebuilding = false;
};

} // namespace raz
