/*
 * Implements the shared part of every validated data-aware control. Binding goes through a field
 * data link, which is made here from the widget when the control does not pass one. Reports go to
 * the engine, held by a guarded pointer, so an engine that has been destroyed reads as null and
 * report then does nothing. The static helpers turn a field state and its colours into the
 * widget's visibility, enabled state, palette and font.
 */
#include "gui/controls/cdv_data_control.h"

#include "data/field_data_link.h"
#include "validation/cdv.h"

#include <QWidget>

namespace raz {

TCDVDataControl::TCDVDataControl(QWidget* self, TFieldDataLink* link) : m_self(self), m_link(link ? link : new TFieldDataLink(self)) {}

TCDVDataControl::~TCDVDataControl() = default;

TDataSource* TCDVDataControl::DataSource() const
{
    return m_link->dataSource();
}

void TCDVDataControl::setDataSource(TDataSource* source)
{
    m_link->setDataSource(source);
}

QString TCDVDataControl::DataField() const
{
    return m_link->fieldName();
}

void TCDVDataControl::setDataField(const QString& field)
{
    m_link->setFieldName(field);
}

QString TCDVDataControl::validateField() const
{
    // An empty ValidateField falls back to the data field, so a control answers for the field it
    // edits unless it is given another name.
    return m_validateField.isEmpty() ? m_link->fieldName() : m_validateField;
}

QString TCDVDataControl::name() const
{
    return m_self->objectName();
}

QObject* TCDVDataControl::control()
{
    return m_self;
}

void TCDVDataControl::setHint(const QString& hint)
{
    m_self->setToolTip(hint);
}

TCDV* TCDVDataControl::engine() const
{
    return static_cast<TCDV*>(m_engine.data());
}

void TCDVDataControl::setEngine(TCDV* engine)
{
    m_engine = engine;
}

void TCDVDataControl::report(TCDVValidateType moment, const QString& value)
{
    TCDV* e = engine();
    // The moment must match exactly. A control set to validate on exit ignores cvtImmediate calls,
    // and a control set to validate immediately ignores cvtOnExit calls.
    if (!e || e->suspended() || m_validateType != moment)
        return;
    e->ControlChanged(m_link->fieldName(), value, true);
}

bool TCDVDataControl::applyVisibility(QWidget* widget, TCDVFieldState state)
{
    const bool visible = state != TCDVFieldState::hidden;
    widget->setVisible(visible);
    // A hidden widget keeps its old enabled state; the enabled state is set only when the widget
    // is shown.
    if (visible)
        widget->setEnabled(state != TCDVFieldState::disabled);
    return visible;
}

void TCDVDataControl::paintBackground(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, color);
        p.setColor(group, QPalette::Button, color);
    }
    widget->setPalette(p);
}

void TCDVDataControl::applyLabelFont(QWidget* widget, TCDVLabelAction action, bool invalid, const QColor& fontColor)
{
    if (action == TCDVLabelAction::claNone)
        return;
    if (action == TCDVLabelAction::claBold || action == TCDVLabelAction::claBoldColor) {
        QFont f = widget->font();
        // setBold(invalid) also removes the bold again once the field turns valid; the colour
        // branch below does not reset anything, it always sets fontColor.
        f.setBold(invalid);
        widget->setFont(f);
    }
    if (action == TCDVLabelAction::claColor || action == TCDVLabelAction::claBoldColor) {
        QPalette p = widget->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, QPalette::WindowText, fontColor);
        p.setColor(QPalette::Active, QPalette::ButtonText, fontColor);
        p.setColor(QPalette::Inactive, QPalette::ButtonText, fontColor);
        widget->setPalette(p);
    }
}

} // namespace raz
