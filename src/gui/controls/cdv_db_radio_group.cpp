/*
 * Binds exclusive radio buttons to one field. rebuild makes a button per caption, and showField
 * checks the button whose value equals the field's text. A user click is reported to the engine as
 * immediate and then written to the field, and leaving the group reports on exit. m_showing is set
 * while the field drives the buttons, so clicked ignores those changes.
 */
#include "gui/controls/cdv_db_radio_group.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "gui/controls/cdv_db_check_box.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace raz {

TCDVDBRadioGroup::TCDVDBRadioGroup(QWidget* parent)
    : QGroupBox(parent), TCDVDataControl(this), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &TCDVDBRadioGroup::clicked);
    connect(&dataLink(), &TFieldDataLink::dataChanged, this, &TCDVDBRadioGroup::showField);
    connect(&dataLink(), &TFieldDataLink::stateChanged, this, &TCDVDBRadioGroup::showField);
    // Focus moves between the child buttons, so the group watches every application focus change
    // rather than its own focus events.
    connect(qApp, &QApplication::focusChanged, this, &TCDVDBRadioGroup::focusMoved);
    // On a record update the field gets the checked button's value, or keeps its own text when no
    // button is checked.
    dataLink().setOnUpdateData([this](TField& f) { f.setText(currentValue()); });
}

TCDVDBRadioGroup::TCDVDBRadioGroup(const QString& title, QWidget* parent) : TCDVDBRadioGroup(parent)
{
    setTitle(title);
}

void TCDVDBRadioGroup::setItems(const QStringList& items)
{
    m_items = items;
    rebuild();
}

void TCDVDBRadioGroup::setValues(const QStringList& values)
{
    m_values = values;
    showField();
}

void TCDVDBRadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

void TCDVDBRadioGroup::rebuild()
{
    for (QRadioButton* b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    // Buttons fill columns top to bottom: 5 items in 2 columns give 3 rows, so items 0-2 go in
    // column 0 and items 3-4 in column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto* b = new QRadioButton(m_items[i], this);
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        // The button id is its index, which idClicked hands to clicked and checkedId returns as
        // ItemIndex.
        m_group->addButton(b, i);
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        m_buttons << b;
    }
    showField();
}

QString TCDVDBRadioGroup::buttonValue(int index) const
{
    if (index < 0 || index >= m_items.size())
        return QString();
    const QString v = m_values.value(index);
    // An empty or missing value falls back to the caption: items A,B with values x give A->x and
    // B->B.
    return v.isEmpty() ? m_items[index] : v;
}

int TCDVDBRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

QString TCDVDBRadioGroup::currentValue() const
{
    if (ItemIndex() >= 0)
        return buttonValue(ItemIndex());
    TField* f = dataLink().field();
    return f ? f->text() : QString();
}

void TCDVDBRadioGroup::setItemIndex(int index)
{
    m_showing = true;
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
    } else if (QAbstractButton* b = m_group->checkedButton()) {
        // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted
        // for the uncheck and then restored.
        m_group->setExclusive(false);
        b->setChecked(false);
        m_group->setExclusive(true);
    }
    m_showing = false;
}

void TCDVDBRadioGroup::showField()
{
    TField* f = dataLink().field();
    const QString value = f ? f->text() : QString();
    int found = -1;
    for (int i = 0; i < m_items.size() && found < 0; ++i)
        if (!value.isEmpty() && buttonValue(i) == value)
            found = i;
    setItemIndex(found);
}

void TCDVDBRadioGroup::clicked(int index)
{
    if (m_showing)
        return;
    if (dataLink().field() && !dataLink().edit()) {
        showField();
        return;
    }
    // The engine hears the value before it is written; a value the field refuses is shown as an
    // error and the buttons revert to the field.
    report(TCDVValidateType::cvtImmediate, buttonValue(index));
    if (TField* f = dataLink().field()) {
        try {
            f->setText(buttonValue(index));
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
            showField();
        }
    }
}

void TCDVDBRadioGroup::focusMoved(QWidget* old, QWidget* now)
{
    // Only a move from inside the group to outside it reports; moves between its own buttons
    // report nothing.
    if (old && isAncestorOf(old) && !(now && isAncestorOf(now)))
        report(TCDVValidateType::cvtOnExit, ItemIndex() >= 0 ? buttonValue(ItemIndex()) : QString());
}

void TCDVDBRadioGroup::setState(TCDVFieldState state, const QColor& color)
{
    paintChoiceControl(this, engine(), state, color);
}

} // namespace raz
