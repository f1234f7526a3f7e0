/*
 * Builds a check box that stores one of two configurable text values in its bound field and
 * reports them to the validation engine. Field changes come in through showField. Clicks go out
 * through nextCheckState, which reports and writes the field at once. Losing focus reports for
 * on-exit validation. paintChoiceControl turns a field state into the widget's background or label
 * font.
 */
#include "gui/controls/cdv_db_check_box.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "validation/cdv.h"

#include <QFocusEvent>

namespace raz {

void paintChoiceControl(QWidget* widget, TCDV* engine, TCDVFieldState state, const QColor& color)
{
    if (!TCDVDataControl::applyVisibility(widget, state))
        return;
    const TCDVScheme* scheme = engine ? engine->CDVScheme() : nullptr;
    const TCDVLabelAction action = scheme ? scheme->LabelAction : TCDVLabelAction::claNone;
    const bool invalid = scheme && scheme->isInvalidColor(color, false);
    if (action == TCDVLabelAction::claNone) {
        QPalette p = widget->palette();
        // With claNone, an invalid field gets the given colour filled in. A valid one gets button
        // face as its window colour, but background fill is off then.
        const QColor background = invalid ? color : colorFromWindows(wincolor::clBtnFace);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::Window, background);
        widget->setPalette(p);
        // Only a failing field is filled; otherwise the box shows its page's own background.
        widget->setAutoFillBackground(invalid);
        return;
    }
    // Invalid wins over disabled: a disabled field that fails validation still gets the invalid
    // look.
    const TCDVScheme::Look look = invalid ? TCDVScheme::Look::Invalid
                                  : state == TCDVFieldState::disabled ? TCDVScheme::Look::Disabled
                                                                      : TCDVScheme::Look::Valid;
    TCDVDataControl::applyLabelFont(widget, action, invalid, colorFromWindows(scheme->colorFor(look, true)));
}

TCDVDBCheckBox::TCDVDBCheckBox(QWidget* parent) : QCheckBox(parent), TCDVDataControl(this)
{
    connect(&dataLink(), &TFieldDataLink::dataChanged, this, &TCDVDBCheckBox::showField);
    connect(&dataLink(), &TFieldDataLink::stateChanged, this, &TCDVDBCheckBox::showField);
    dataLink().setOnUpdateData([this](TField& f) { f.setText(value()); });
}

TCDVDBCheckBox::TCDVDBCheckBox(const QString& text, QWidget* parent) : TCDVDBCheckBox(parent)
{
    setText(text);
}

void TCDVDBCheckBox::setValueChecked(const QString& value)
{
    m_valueChecked = value;
    showField();
}

void TCDVDBCheckBox::setValueUnchecked(const QString& value)
{
    m_valueUnchecked = value;
    showField();
}

void TCDVDBCheckBox::showField()
{
    TField* f = dataLink().field();
    bool checked = false;
    // A Boolean field gives the checked state directly. Any other field is checked only when its
    // text equals ValueChecked, ignoring case, so text that matches neither value shows unchecked.
    // Example: the text "true" with ValueChecked "True" checks the box.
    if (f && !f->isNull()) {
        if (f->dataType() == TFieldType::Boolean)
            checked = f->asBoolean();
        else
            checked = f->text().compare(m_valueChecked, Qt::CaseInsensitive) == 0;
    }
    m_showing = true;
    setChecked(checked);
    m_showing = false;
}

void TCDVDBCheckBox::nextCheckState()
{
    // A click changes the box only when the field may be edited.
    if (dataLink().field() && !dataLink().edit())
        return;
    QCheckBox::nextCheckState();
    // The engine hears the new value before the field is written. If the write throws, the error
    // is shown and showField sets the box back to what the field holds.
    report(TCDVValidateType::cvtImmediate, value());
    if (TField* f = dataLink().field()) {
        try {
            f->setText(value());
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
            showField();
        }
    }
}

void TCDVDBCheckBox::focusOutEvent(QFocusEvent* event)
{
    report(TCDVValidateType::cvtOnExit, value());
    QCheckBox::focusOutEvent(event);
}

void TCDVDBCheckBox::setState(TCDVFieldState state, const QColor& color)
{
    paintChoiceControl(this, engine(), state, color);
}

} // namespace raz
