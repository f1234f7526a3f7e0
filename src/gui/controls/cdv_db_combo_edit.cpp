/*
 * Adds a trailing action button to the validated edit and relays its clicks as buttonClicked;
 * showButton toggles it.
 */
#include "gui/controls/cdv_db_combo_edit.h"

#include <QAction>
#include <QStyle>

namespace raz {

TCDVDBComboEdit::TCDVDBComboEdit(QWidget* parent) : TCDVDBEdit(parent)
{
    // The button sits at the trailing end inside the line edit.
    m_button = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("button"));
    connect(m_button, &QAction::triggered, this, &TCDVDBComboEdit::buttonClicked);
}

void TCDVDBComboEdit::showButton(bool show)
{
    m_button->setVisible(show);
}

bool TCDVDBComboEdit::buttonVisible() const
{
    return m_button->isVisible();
}

} // namespace raz
