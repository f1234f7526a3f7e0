/*
 * A label that answers validation queries for its buddy and restyles its font from the engine's
 * scheme when given a state.
 */
#include "gui/controls/cdv_label.h"

#include "gui/controls/cdv_data_control.h"
#include "validation/cdv.h"

namespace raz {

TCDVLabel::TCDVLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

TCDVLabel::TCDVLabel(const QString& text, QWidget* parent) : TCDVLabel(parent)
{
    setText(text);
}

QString TCDVLabel::validateField() const
{
    auto* labelled = dynamic_cast<ICDVInterface*>(buddy());
    return labelled ? labelled->validateField() : QString();
}

void TCDVLabel::setEngine(TCDV* engine)
{
    m_engine = engine;
}

void TCDVLabel::setState(TCDVFieldState state, const QColor& color)
{
    // Nothing changes when applyVisibility returns false or no engine or scheme is set; the engine
    // is held by QPointer, so a deleted engine reads as null.
    if (!TCDVDataControl::applyVisibility(this, state))
        return;
    const auto* engine = static_cast<TCDV*>(m_engine.data());
    const TCDVScheme* scheme = engine ? engine->CDVScheme() : nullptr;
    if (!scheme)
        return;
    TCDVDataControl::applyLabelFont(this, scheme->LabelAction, scheme->isInvalidColor(color, true), color);
}

} // namespace raz
