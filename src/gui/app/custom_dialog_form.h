#pragma once

#include "gui/app/custom_raz_form.h"

#include <QDialog>

namespace raz {

// The form of every dialog: refuses the unconditional taboo set.
class TCustomDialogForm : public QDialog, public TCustomRazForm {
    Q_OBJECT
public:
    explicit TCustomDialogForm(QWidget* parent = nullptr);
};

} // namespace raz
