/*
 * Creates the form lazily through createForm with the owner. Execute always runs beforeShow, the
 * modal exec and afterClose in that order. The form is kept after closing, so a second Execute
 * reuses the same form and its values.
 */
#include "gui/app/custom_dialog.h"

#include "gui/app/custom_dialog_form.h"

namespace raz {

TCustomDialog::TCustomDialog(QWidget* owner) : m_owner(owner) {}

TCustomDialog::~TCustomDialog() = default;

TCustomDialogForm* TCustomDialog::form()
{
    if (!m_form)
        m_form = createForm(m_owner);
    return m_form.get();
}

int TCustomDialog::Execute()
{
    form();
    beforeShow();
    const int result = m_form->exec();
    afterClose(result);
    return result;
}

} // namespace raz
