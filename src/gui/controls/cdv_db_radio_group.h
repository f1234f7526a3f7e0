#pragma once

#include "gui/controls/cdv_data_control.h"

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace raz {

// A validated data-aware radio group: Items are the buttons' captions, Values
// what the field stores for each (the caption when a value is missing),
// Columns how many columns the buttons are arranged in. A click, or leaving
// the group, reports the selected button's value (empty when none).
class TCDVDBRadioGroup : public QGroupBox, public TCDVDataControl, public ICDVListControl {
    Q_OBJECT
public:
    explicit TCDVDBRadioGroup(QWidget* parent = nullptr);
    explicit TCDVDBRadioGroup(const QString& title, QWidget* parent = nullptr);

    QStringList Items() const { return m_items; }
    QStringList Values() const { return m_values; }
    int Columns() const { return m_columns; }
    int ItemIndex() const;
    // The stored value of a button; empty for none.
    QString buttonValue(int index) const;
    QRadioButton* button(int index) const { return m_buttons.value(index); }

    // ICDVInterface
    void setState(TCDVFieldState state, const QColor& color) override;
    quint8 kind() const override { return cdvkind::RadioGroup; }
    void setCaption(const QString& caption) override { setTitle(caption); }

    // ICDVListControl
    void setItems(const QStringList& items) override;
    void setValues(const QStringList& values) override;
    void setColumns(int columns) override;
    void setItemIndex(int index) override;
    QString currentValue() const override;

private:
    void rebuild();
    void showField();
    void clicked(int index);
    void focusMoved(QWidget* old, QWidget* now);

    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
    QList<QRadioButton*> m_buttons;
    QButtonGroup* m_group;
    QGridLayout* m_layout;
    bool m_showing = false;
};

} // namespace raz
