#pragma once

#include "gui/forms/custom_data_entry_form.h"

class QCheckBox;
class QGroupBox;

namespace raz {

class TdmDDV;
class TCDVDBCheckBox;

// "Templates": registration templates of the company, applied to a new
// registration. Pages "&Vehicle", "&Owner", "Lie&n", "&Sales", "Pl&ate";
// "&Save" needs a template name. Ticking "Lease" shows the lessor in place of
// the one-time mailing address; leaving the mailing ZIP with a state other
// than "IN" says "Mailing Address should be In-State" and clears the address;
// on exit the hidden group's columns are emptied.
class TfrmDefaultMaintenance : public TCustomDataEntryForm {
    Q_OBJECT
public:
    explicit TfrmDefaultMaintenance(TdmDDV& ddv, QWidget* parent = nullptr);

    bool canSave() const override;
    bool leaseShown() const;
    QGroupBox* lessorGroup() const { return m_lessor; }
    QGroupBox* mailingGroup() const { return m_mailing; }
    // Empties the columns of the group that is hidden (before leaving).
    void clearHiddenGroup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void updateLease();
    void mailingZipLeft();

    TdmDDV& m_ddv;
    TCDVDBCheckBox* m_lease = nullptr;
    QGroupBox* m_lessor = nullptr;
    QGroupBox* m_mailing = nullptr;
    QWidget* m_mailZip = nullptr;
};

} // namespace raz
