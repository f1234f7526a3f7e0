/*
 * Shows one field of the current record as mouse-selectable label text. The field data link calls
 * showField on every data or state change, and when the link has no field the label shows empty
 * text.
 */
#include "gui/controls/db_text.h"

#include "data/field.h"
#include "data/field_data_link.h"

namespace raz {

TDBText::TDBText(QWidget* parent) : QLabel(parent), m_link(new TFieldDataLink(this))
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(m_link, &TFieldDataLink::dataChanged, this, &TDBText::showField);
    connect(m_link, &TFieldDataLink::stateChanged, this, &TDBText::showField);
}

void TDBText::setDataSource(TDataSource* source)
{
    m_link->setDataSource(source);
}

void TDBText::setDataField(const QString& field)
{
    m_link->setFieldName(field);
}

void TDBText::showField()
{
    const TField* f = m_link->field();
    setText(f ? f->displayText() : QString());
}

} // namespace raz
