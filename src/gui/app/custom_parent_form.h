#pragma once

#include "gui/app/custom_raz_form.h"

#include <QMainWindow>

namespace raz {

// The main window's base: both taboo sets and Enter as Tab.
class TCustomParentForm : public QMainWindow, public TCustomRazForm {
    Q_OBJECT
public:
    explicit TCustomParentForm(QWidget* parent = nullptr);
};

} // namespace raz
