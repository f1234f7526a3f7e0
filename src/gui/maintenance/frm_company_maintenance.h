#pragma once

#include "gui/forms/custom_data_entry_form.h"

class QPushButton;

namespace raz {

class TdmDDV;
class TfraCompany;

// "Company Maintenance": the dealer companies of the installation. The active
// company cannot be deleted; "&New" needs the window's own engine and a
// record without failing fields; "Inventory Model:" opens with the support
// password; "Link ATC" links the company to its ATC customer.
class TfrmCompanyMaintenance : public TCustomDataEntryForm {
    Q_OBJECT
public:
    explicit TfrmCompanyMaintenance(TdmDDV& ddv, QWidget* parent = nullptr);

    bool refuseDelete() override;
    bool canNew() const override;
    TfraCompany* companyFrame() const { return m_frame; }
    QPushButton* changeModelButton() const { return m_change; }

private:
    void changeInventoryModel();
    void linkAtc();

    TdmDDV& m_ddv;
    TfraCompany* m_frame;
    QPushButton* m_change;
    QWidget* m_modelPanel = nullptr;
};

} // namespace raz
