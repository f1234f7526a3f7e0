#pragma once

#include "gui/maintenance/frm_name_maintenance.h"

class QAction;

namespace raz {

class TdmDDV;

// "Lien Maintenance": lienholders. "private" marks one offered in drop-downs:
// show, hide or toggle the current record (posted unless being edited); the
// filter button switches between all lienholders ("All") and those offered
// ("Selected").
class TfrmLienMaintenance : public TfrmNameMaintenance {
    Q_OBJECT
public:
    explicit TfrmLienMaintenance(TdmDDV& ddv, QWidget* parent = nullptr);

    enum class Dropdown { Show, Hide, Toggle };
    void setOnDropdown(Dropdown how);
    // Switches the grid between every lienholder and the offered ones.
    void toggleFilter();
    bool showingSelected() const { return m_selected; }
    QAction* filterAction() const { return m_filter; }

private:
    QAction* m_filter;
    bool m_selected = false;
};

} // namespace raz
