/*
 * Joins QDialog with TCustomRazForm; dialogs keep only the unconditional taboo set added by
 * TCustomRazForm's constructor and leave Enter as Enter.
 */
#include "gui/app/custom_dialog_form.h"

namespace raz {

TCustomDialogForm::TCustomDialogForm(QWidget* parent) : QDialog(parent), TCustomRazForm(this) {}

} // namespace raz
