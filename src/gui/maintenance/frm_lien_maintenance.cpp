/*
 * Builds the lienholder window on the name-maintenance base, over Lien.db with exLien. A Drop&down
 * tool button offers three actions that set, clear or flip the Private column of the current
 * record. A filter action switches the list query between all rows and the rows with private true.
 * Both actions run their work through guarded.
 */
#include "gui/maintenance/frm_lien_maintenance.h"

#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "data/query.h"
#include "data/sql_list_model.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/forms/list_panel.h"
#include "gui/maintenance/maintenance_fields.h"
#include "maintenance/dm_ddv.h"

#include <QAction>
#include <QFormLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace raz {

namespace {
// The query used while the filter reads "All"; OfferedLiens is used while it reads "Selected".
const QString AllLiens = QStringLiteral("select * from Lien.db");
const QString OfferedLiens = QStringLiteral("select * from Lien.db where private = true");
} // namespace

TfrmLienMaintenance::TfrmLienMaintenance(TdmDDV& ddv, QWidget* parent)
    : TfrmNameMaintenance(QStringLiteral("frmLienMaint"), parent), m_filter(new QAction(QStringLiteral("All"), this))
{
    setWindowTitle(QStringLiteral("Lien Maintenance"));
    QFormLayout* form = editForm(QStringLiteral(" Lienholder"));
    TCDVDBEdit* name = addFieldEdit(form, dataSource(), QStringLiteral("Name:"), QStringLiteral("Name"));
    AllowedKeys(app().project().NameKeys, name);
    addFieldEdit(form, dataSource(), QStringLiteral("Address:"), QStringLiteral("Address1"));
    addFieldEdit(form, dataSource(), QString(), QStringLiteral("Address2"));
    addFieldEdit(form, dataSource(), QStringLiteral("City:"), QStringLiteral("City"));
    addFieldEdit(form, dataSource(), QStringLiteral("State:"), QStringLiteral("State"));
    addFieldEdit(form, dataSource(), QStringLiteral("ZIP:"), QStringLiteral("Zip"), 10);
    addFieldEdit(form, dataSource(), QStringLiteral("County:"), QStringLiteral("County"));

    auto* dropdown = new QToolButton(this);
    dropdown->setObjectName(QStringLiteral("btnDropdown"));
    dropdown->setText(QStringLiteral("Drop&down"));
    dropdown->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(dropdown);
    const auto item = [&](const QString& caption, const char* name, Dropdown how) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        // Each action captures its own Dropdown value and passes it to setOnDropdown.
        connect(a, &QAction::triggered, this, [this, how] { guarded([this, how] { setOnDropdown(how); }); });
    };
    item(QStringLiteral("Show Current Record on Dropdown"), "actShowOnDropdown", Dropdown::Show);
    item(QStringLiteral("Hide Current Record on Dropdown"), "actHideOnDropdown", Dropdown::Hide);
    item(QStringLiteral("Toggle Current Record"), "actToggleDropdown", Dropdown::Toggle);
    dropdown->setMenu(menu);
    m_filter->setObjectName(QStringLiteral("actFilter"));
    // QList::value returns null past the end, and Qt then appends the widget or action at the end
    // of the toolbar.
    toolBar()->insertWidget(toolBar()->actions().value(5), dropdown);
    toolBar()->insertAction(toolBar()->actions().value(6), m_filter);
    connect(m_filter, &QAction::triggered, this, [this] { guarded([this] { toggleFilter(); }); });

    setQuerySource(QStringLiteral("dbData"), AllLiens);
    setEngine(&ddv.exLien());
    // Favourite colouring is set up before the data opens.
    paintFavorites();
    openData();
}

void TfrmLienMaintenance::setOnDropdown(Dropdown how)
{
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    // A record not already being edited is opened, changed and posted at once; one being edited
    // only gets the value and waits for its own save.
    const bool editing = t->inEditMode();
    if (!editing)
        t->edit();
    TField* f = t->fieldByName(QStringLiteral("Private"));
    // Toggle flips the current value, so true becomes false and false becomes true.
    f->setValue(how == Dropdown::Show ? true : how == Dropdown::Hide ? false : !f->asBoolean());
    if (!editing)
        t->post();
    // The refresh lets the list show the new value.
    model().refresh();
}

void TfrmLienMaintenance::toggleFilter()
{
    // Pending changes are posted before the query is swapped.
    postPending();
    m_selected = !m_selected;
    m_filter->setText(m_selected ? QStringLiteral("Selected") : QStringLiteral("All"));
    setQuerySource(QStringLiteral("dbData"), m_selected ? OfferedLiens : AllLiens);
    // The list panel rebuilds its statement from the new query source.
    listPanel()->rebuildStatement();
}

} // namespace raz
