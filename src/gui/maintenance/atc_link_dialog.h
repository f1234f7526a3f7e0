#pragma once

#include "gui/app/custom_dialog_form.h"

class QLineEdit;

namespace raz {

class TGateway;

// "ATC Customer Information": the ATC customer's name, user name and
// password (masked) for linking the company; "&Link" calls the service and
// closes once the link is made.
class TAtcLinkDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    TAtcLinkDialog(TGateway& gateway, QWidget* parent = nullptr);
    static bool run(TGateway& gateway, QWidget* parent);

private:
    void link();

    TGateway& m_gateway;
    QLineEdit *m_name, *m_user, *m_password;
};

} // namespace raz
