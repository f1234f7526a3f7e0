/*
 * Adds the conditional taboo set and Enter-as-Tab on top of the unconditional set that
 * TCustomRazForm's constructor applies.
 */
#include "gui/app/custom_parent_form.h"

namespace raz {

TCustomParentForm::TCustomParentForm(QWidget* parent) : QMainWindow(parent), TCustomRazForm(this)
{
    refuseConditionalTaboo();
    setEnterAsTab(true);
}

} // namespace raz
