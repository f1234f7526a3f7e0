/*
 * Builds the owner window on the name-maintenance base, over Owner.db with exOwner. The edit form
 * holds a type combo, name and address edits, an editable city combo and a ZIP edit watched by the
 * event filter. It also holds two one-field panels whose visibility follows the active company's
 * type number. When focus leaves the ZIP and the city combo has more than one entry, its list
 * opens.
 */
#include "gui/maintenance/frm_owner_maintenance.h"

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/maintenance/maintenance_fields.h"
#include "maintenance/dm_ddv.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>

namespace raz {

TfrmOwnerMaintenance::TfrmOwnerMaintenance(TdmDDV& ddv, QWidget* parent)
    : TfrmNameMaintenance(QStringLiteral("frmOwnerMaint"), parent)
{
    setWindowTitle(QStringLiteral("Owner Maintenance"));
    QFormLayout* form = editForm(QStringLiteral(" Owner"));
    // The form's parent widget is the heading group, so the combo sits inside it.
    auto* type = new TCDVDBComboBox(form->parentWidget());
    type->setObjectName(QStringLiteral("cbOwnerType"));
    type->setAccessibleName(QStringLiteral("Type"));
    type->setDataSource(dataSource());
    type->setDataField(QStringLiteral("OwnerType"));
    form->addRow(QStringLiteral("Type:"), type);
    TCDVDBEdit* name = addFieldEdit(form, dataSource(), QStringLiteral("Name:"), QStringLiteral("Name"));
    AllowedKeys(app().project().NameKeys, name);
    addFieldEdit(form, dataSource(), QStringLiteral("Address:"), QStringLiteral("ResAddress1"));
    addFieldEdit(form, dataSource(), QString(), QStringLiteral("ResAddress2"));
    m_city = new TCDVDBComboBox(form->parentWidget());
    m_city->setObjectName(QStringLiteral("cbResCity"));
    m_city->setAccessibleName(QStringLiteral("City"));
    // Editable, so a city can be typed as well as picked.
    m_city->setEditable(true);
    m_city->setDataSource(dataSource());
    m_city->setDataField(QStringLiteral("ResCity"));
    form->addRow(QStringLiteral("City:"), m_city);
    addFieldEdit(form, dataSource(), QStringLiteral("State:"), QStringLiteral("ResState"));
    m_zip = addFieldEdit(form, dataSource(), QStringLiteral("ZIP:"), QStringLiteral("ResZIP"));
    m_zip->installEventFilter(this);
    addFieldEdit(form, dataSource(), QStringLiteral("County of Res:"), QStringLiteral("County"));
    addFieldEdit(form, dataSource(), QStringLiteral("License:"), QStringLiteral("License"));
    addFieldEdit(form, dataSource(), QStringLiteral("Customer UID:"), QStringLiteral("UID"));
    // Panels of their own: the engine shows and hides the boxes by its rules,
    // the company's type decides whether the panels are there at all.
    const auto panel = [&](const char* name, const QString& caption, const QString& column) {
        // Each panel wraps one field edit in its own margin-free form and takes a whole row of the
        // outer form.
        auto* p = new QWidget(form->parentWidget());
        p->setObjectName(QString::fromLatin1(name));
        auto* inner = new QFormLayout(p);
        inner->setContentsMargins(0, 0, 0, 0);
        addFieldEdit(inner, dataSource(), caption, column);
        form->addRow(p);
        return p;
    };
    QWidget* indicator = panel("pnlIndicator", QStringLiteral("Indicator:"), QStringLiteral("SalvageInd"));
    QWidget* dismantler = panel("pnlDismantler", QStringLiteral("Dismantler Number:"), QStringLiteral("DismantlerNum"));
    // Type 3 shows both panels, type 9 shows only the dismantler panel, and any other type shows
    // neither.
    const int kind = company().TypeNumber();
    indicator->setVisible(kind == 3);
    dismantler->setVisible(kind == 3 || kind == 9);

    setQuerySource(QStringLiteral("dbData"), QStringLiteral("select * from Owner.db"));
    setEngine(&ddv.exOwner());
    paintFavorites();
    openData();
}

bool TfrmOwnerMaintenance::eventFilter(QObject* watched, QEvent* event)
{
    // Queued so the popup opens after the focus change is handled; with zero or one city entries
    // nothing opens.
    if (watched == m_zip && event->type() == QEvent::FocusOut && m_city && m_city->count() > 1)
        QMetaObject::invokeMethod(m_city, &QComboBox::showPopup, Qt::QueuedConnection);
    // The event always goes on to the base filter.
    return TfrmNameMaintenance::eventFilter(watched, event);
}

} // namespace raz
