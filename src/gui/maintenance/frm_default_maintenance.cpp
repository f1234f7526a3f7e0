/*
 * Builds the registration-template window over "select * from Defaults.DB" with the engine
 * exDefault. A name edit and a registration-type combo sit above a page control whose five pages
 * are filled from caption and column lists. The "Lease" check box decides which of the lessor and
 * one-time mailing groups is visible, and the mailing ZIP edit is watched by this form's event
 * filter for an out-of-state check. closeEvent empties the columns of whichever group is hidden
 * before the base class closes, and canSave allows saving only in edit mode with a template name.
 */
#include "gui/maintenance/frm_default_maintenance.h"

#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/controls/cdv_tab_sheet.h"
#include "gui/maintenance/maintenance_fields.h"
#include "maintenance/dm_ddv.h"
#include "validation/cdv.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace raz {

namespace {

// One form row: the label text and the column its edit is bound to, both read as Latin-1.
struct Field {
    const char* caption;
    const char* column;
};

// The form becomes the page's own layout, so each page takes one call only.
QFormLayout* formOn(QWidget* page)
{
    auto* form = new QFormLayout(page);
    return form;
}

// Adds one edit per entry in list order; an empty caption gives a row with no label text, as for
// the second address line.
void addAll(QFormLayout* form, TDataSource* source, std::initializer_list<Field> fields)
{
    for (const Field& f : fields)
        addFieldEdit(form, source, QString::fromLatin1(f.caption), QString::fromLatin1(f.column));
}

// Columns emptied by clearHiddenGroup: the mailing ones when Lease is ticked, the lessor ones when
// it is not.
const QStringList MailColumns = {QStringLiteral("UsrAddress1"), QStringLiteral("UsrAddress2"), QStringLiteral("UsrZipcode"),
                                 QStringLiteral("UsrCity"), QStringLiteral("UsrState")};
const QStringList LessorColumns = {QStringLiteral("LeaseNameType"), QStringLiteral("Lease1Character"), QStringLiteral("InsAgent")};

} // namespace

TfrmDefaultMaintenance::TfrmDefaultMaintenance(TdmDDV& ddv, QWidget* parent)
    : TCustomDataEntryForm(QStringLiteral("frmDefaultMaint"), parent), m_ddv(ddv)
{
    setWindowTitle(QStringLiteral("Templates"));
    auto* layout = new QVBoxLayout(editArea());
    auto* head = new QFormLayout;
    TDataSource* src = dataSource();
    auto* name = new TCDVDBEdit(editArea());
    name->setObjectName(QStringLiteral("edtMOXL3"));
    name->setAccessibleName(QStringLiteral("Template Name"));
    name->setDataSource(src);
    name->setDataField(QStringLiteral("MOXL3"));
    head->addRow(QStringLiteral("Template Name:"), name);
    auto* type = new TCDVDBComboBox(editArea());
    type->setObjectName(QStringLiteral("cbPlateTagCode"));
    type->setAccessibleName(QStringLiteral("Registration Type"));
    type->setDataSource(src);
    type->setDataField(QStringLiteral("PlateTagCode"));
    head->addRow(QStringLiteral("Registration Type:"), type);
    layout->addLayout(head);

    auto* pages = new TCDVPageControl(editArea());
    pages->setObjectName(QStringLiteral("pgcTemplate"));
    // Each sheet is appended to the page control, so the tab order follows the calls: Vehicle,
    // Owner, Lien, Sales, Plate.
    const auto page = [&](const QString& caption, const char* objectName) {
        auto* sheet = new TCDVTabSheet(pages);
        sheet->setObjectName(QString::fromLatin1(objectName));
        pages->addTab(sheet, caption);
        return sheet;
    };
    QWidget* vehicle = page(QStringLiteral("&Vehicle"), "tsVehicle");
    addAll(formOn(vehicle), src,
           {{"Type:", "VehType"}, {"Year:", "VehYear"}, {"Make:", "VehMake"}, {"Model:", "VehModel"}, {"VIN:", "VehVIN"},
            {"Status:", "VehicleStatus"}, {"Fuel:", "VehFuel"}, {"Body Style:", "VehBody"}, {"Odometer:", "VehOdom"},
            {"Odometer Status:", "VehOdomStatus"}, {"Color:", "VehColor"}});

    QWidget* owner = page(QStringLiteral("&Owner"), "tsOwner");
    auto* ownerLayout = new QVBoxLayout(owner);
    auto* owners = new QFormLayout;
    ownerLayout->addLayout(owners);
    addAll(owners, src,
           {{"Owner Type:", "Own1Type"}, {"Last Name:", "Own1LastName"}, {"First Name:", "Own1FirstName"},
            {"Second Owner:", "Own2LastName"}, {"Address:", "OwnAddress1"}, {"City:", "OwnCity"}, {"State:", "OwnState"},
            {"ZIP:", "OwnZIP"}, {"County:", "OwnCounty"}});
    m_lease = new TCDVDBCheckBox(QStringLiteral("Lease"), owner);
    m_lease->setObjectName(QStringLiteral("chkOwnCheck"));
    // The box writes "Y" or "N" to OwnCheck, and leaseShown reads its checked state.
    m_lease->setValueChecked(QStringLiteral("Y"));
    m_lease->setValueUnchecked(QStringLiteral("N"));
    m_lease->setDataSource(src);
    m_lease->setDataField(QStringLiteral("OwnCheck"));
    ownerLayout->addWidget(m_lease);
    m_lessor = new QGroupBox(QStringLiteral(" Lessor "), owner);
    m_lessor->setObjectName(QStringLiteral("grpLessor"));
    addAll(new QFormLayout(m_lessor), src,
           {{"Lessor Type:", "LeaseNameType"}, {"Lessor:", "InsAgent"}, {"First Name:", "LeaseFirstName"}});
    m_mailing = new QGroupBox(QStringLiteral(" One-time Mailing Address "), owner);
    m_mailing->setObjectName(QStringLiteral("grpMailing"));
    auto* mail = new QFormLayout(m_mailing);
    addAll(mail, src, {{"Address:", "UsrAddress1"}, {"", "UsrAddress2"}});
    m_mailZip = addFieldEdit(mail, src, QStringLiteral("ZIP:"), QStringLiteral("UsrZipcode"));
    // The filter lets eventFilter catch focus leaving this edit and run mailingZipLeft.
    m_mailZip->installEventFilter(this);
    addAll(mail, src, {{"City:", "UsrCity"}, {"State:", "UsrState"}});
    ownerLayout->addWidget(m_lessor);
    ownerLayout->addWidget(m_mailing);
    ownerLayout->addStretch();

    QWidget* lien = page(QStringLiteral("Lie&n"), "tsLien");
    addAll(formOn(lien), src,
           {{"Primary Lien:", "Lien1LastName"}, {"Address:", "Lien1Address"}, {"City:", "Lien1City"}, {"State:", "Lien1State"},
            {"ZIP:", "Lien1ZIP"}, {"Secondary Lien:", "Lien2LastName"}, {"Insurance:", "InsCo"}, {"Policy:", "InsPolicy"}});
    QWidget* sales = page(QStringLiteral("&Sales"), "tsSales");
    addAll(formOn(sales), src,
           {{"Purchase Price:", "Cost"}, {"MSRP:", "Fee1"}, {"Exempt Code:", "ExemptCode"}, {"Dealer:", "Dealer"}});
    QWidget* plate = page(QStringLiteral("Pl&ate"), "tsPlate");
    addAll(formOn(plate), src, {{"Plate Type:", "PlateType"}, {"Plate:", "Plate"}});
    layout->addWidget(pages, 1);

    connect(m_lease, &QCheckBox::toggled, this, &TfrmDefaultMaintenance::updateLease);
    setQuerySource(QStringLiteral("dbCompany"), QStringLiteral("select * from Defaults.DB"));
    setEngine(&m_ddv.exDefault());
    openData();
    // Called once after openData because toggled fires only on a change; without it both groups
    // would stay visible when the loaded value leaves the box as it was.
    updateLease();
}

bool TfrmDefaultMaintenance::canSave() const
{
    TDataSet* t = table();
    // Saving needs edit mode and a name that is not blank after trimming: "  " gives false,
    // "Fleet" gives true.
    return t && t->inEditMode() && !t->fieldByName(QStringLiteral("MOXL3"))->asString().trimmed().isEmpty();
}

bool TfrmDefaultMaintenance::leaseShown() const
{
    // False while the check box does not exist yet.
    return m_lease && m_lease->isChecked();
}

void TfrmDefaultMaintenance::updateLease()
{
    // Exactly one group is shown at a time; updateActions then refreshes the form's actions for
    // the new state.
    m_lessor->setVisible(leaseShown());
    m_mailing->setVisible(!leaseShown());
    updateActions();
}

void TfrmDefaultMaintenance::mailingZipLeft()
{
    TDataSet* t = table();
    // Runs only with an open, non-empty table.
    if (!t || !t->active() || t->isEmpty())
        return;
    const QString state = t->fieldByName(QStringLiteral("UsrState"))->asString().trimmed();
    // No state or "IN" passes. Any other state, say "OH", shows the message, runs the engine
    // section ClearMailAddrFields and empties the items of a cbUsrCity combo box if one is found.
    if (state.isEmpty() || state == QLatin1String("IN"))
        return;
    Prompt::current().information(QStringLiteral("Mailing Address should be In-State"));
    if (TCDV* e = engine())
        e->ExecuteSection(QStringLiteral("ClearMailAddrFields"));
    if (auto* city = findChild<TCDVDBComboBox*>(QStringLiteral("cbUsrCity")))
        city->clear();
}

bool TfrmDefaultMaintenance::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus leaving the mailing ZIP edit triggers the check; every event still goes on to the
    // base filter.
    if (watched == m_mailZip && event->type() == QEvent::FocusOut)
        mailingZipLeft();
    return TCustomDataEntryForm::eventFilter(watched, event);
}

void TfrmDefaultMaintenance::clearHiddenGroup()
{
    TDataSet* t = table();
    // Nothing is cleared unless the record is being edited.
    if (!t || !t->active() || !t->inEditMode())
        return;
    TCDV* e = engine();
    // The engine is made inactive while fields are emptied and then put back to the state it had,
    // so an engine that was off stays off.
    const bool active = e && e->Active();
    if (e)
        e->setActive(false);
    // Already-null fields are not touched, so with Lease ticked only the non-null mailing columns
    // are cleared.
    for (const QString& column : leaseShown() ? MailColumns : LessorColumns) {
        if (TField* f = t->findField(column); f && !f->isNull())
            f->clear();
    }
    if (e)
        e->setActive(active);
}

void TfrmDefaultMaintenance::closeEvent(QCloseEvent* event)
{
    // The group not shown keeps nothing: emptied before the save question.
    clearHiddenGroup();
    TCustomDataEntryForm::closeEvent(event);
}

} // namespace raz
