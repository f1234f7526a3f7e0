#pragma once

#include "gui/app/custom_dialog_form.h"

class QAction;
class QTableWidget;
class QToolBar;

namespace raz {

class TDealSelection;

// "Import Registration": the deals of the buffer (converter road) or of the
// staging table (XML road) with their control number, name, VIN and status.
// "&Import" imports the selected rows (or, on the XML road, chooses them),
// "&Delete" takes them off the list, "E&xit" closes.
class TdlgImportRegistration : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TdlgImportRegistration(TDealSelection& selection, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QAction* actImport() const { return m_actImport; }
    QAction* actDelete() const { return m_actDelete; }
    QAction* actExit() const { return m_actExit; }

    void importSelected();
    void deleteSelected();

private:
    QList<int> selectedRows() const;
    void fill();
    void updateActions();

    TDealSelection& m_selection;
    QToolBar* m_toolBar;
    QTableWidget* m_grid;
    QAction* m_actImport;
    QAction* m_actDelete;
    QAction* m_actExit;
};

} // namespace raz
