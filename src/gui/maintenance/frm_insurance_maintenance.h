#pragma once

#include "gui/forms/custom_data_entry_form.h"

namespace raz {

class TdmDDV;

// "Insurance Maintenance": insurance companies, name and code.
class TfrmInsuranceMaintenance : public TCustomDataEntryForm {
    Q_OBJECT
public:
    explicit TfrmInsuranceMaintenance(TdmDDV& ddv, QWidget* parent = nullptr);
};

// "Dealer Maintenance": dealers by name and number (companies mirror here
// with their negated Id).
class TfrmDealerMaintenance : public TCustomDataEntryForm {
    Q_OBJECT
public:
    explicit TfrmDealerMaintenance(TdmDDV& ddv, QWidget* parent = nullptr);
};

} // namespace raz
