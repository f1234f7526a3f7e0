#pragma once

#include "gui/maintenance/frm_name_maintenance.h"

namespace raz {

class TCDVDBComboBox;
class TdmDDV;

// "Owner Maintenance": the owners kept for registrations. "Indicator:" shows
// at companies of type 3, "Dismantler Number:" at types 3 and 9; leaving
// "ZIP:" drops the city list down when the ZIP has more than one city.
class TfrmOwnerMaintenance : public TfrmNameMaintenance {
    Q_OBJECT
public:
    explicit TfrmOwnerMaintenance(TdmDDV& ddv, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCDVDBComboBox* m_city = nullptr;
    QWidget* m_zip = nullptr;
};

} // namespace raz
