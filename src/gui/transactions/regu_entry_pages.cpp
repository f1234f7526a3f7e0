// The eight pages of the registration entry window, as field groups.
#include "gui/transactions/frm_regu_entry.h"

#include "gui/imaging/frame_doc_imaging.h"

#include "gui/controls/cdv_page_control.h"
#include "gui/controls/cdv_tab_sheet.h"
#include "gui/transactions/entry_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {
using K = TEntryLayout::Kind;

// Creates a push button, names it and records it in the registry under that object name.
// QHash::insert replaces any earlier entry with the same key, so each name passed in must be
// unique across the whole window.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, QHash<QString, QWidget*>& registry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, a focused button does not become the default button, so pressing
    // Enter in a nearby field does not click it.
    b->setAutoDefault(false);
    registry.insert(b->objectName(), b);
    return b;
}

// A row of buttons at the bottom of a group.
void addButtons(QGroupBox* box, std::initializer_list<QPushButton*> buttons)
{
    // The static_cast assumes the box already has a QGridLayout, as the boxes returned by
    // TEntryLayout::group do. A box with no layout or another layout type must not be passed here.
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* row = new QHBoxLayout;
    // The leading stretch takes the spare width, so the buttons sit flush right in their row.
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    // rowCount() is the first free row, so the buttons go below everything added so far, spanning
    // every column. Anything added to the grid later lands under the buttons, which is why each
    // group gets its buttons last.
    grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
}

// Builds a two-column, read-only, row-selecting table with no rows, and registers it by object
// name. The first column stretches with the table and the row-number header is hidden.
QTableWidget* feeGrid(QWidget* parent, const char* name, QHash<QString, QWidget*>& registry)
{
    auto* g = new QTableWidget(0, 2, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Amount")});
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->verticalHeader()->setVisible(false);
    // With no edit triggers the cells can't be typed into; the table only shows what code puts
    // into it.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setMinimumHeight(120);
    registry.insert(g->objectName(), g);
    return g;
}

// Lien search fields that are not stored in the record.
void lienSearchFields(QGroupBox* box, int lien, QHash<QString, QWidget*>& registry)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // The row is read once, before any widget is added, so both labels and both fields share one
    // new row in grid columns 0 to 3. For lien 1 the names become edtLien1FEIN and
    // cbLien1LenderType.
    const int row = grid->rowCount();
    auto* fein = new QLineEdit(box);
    fein->setObjectName(QStringLiteral("edtLien%1FEIN").arg(lien));
    fein->setMaxLength(9);
    auto* type = new QComboBox(box);
    type->setObjectName(QStringLiteral("cbLien%1LenderType").arg(lien));
    type->addItems({QStringLiteral("Both ELT and Non-ELT"), QStringLiteral("ELT Only"), QStringLiteral("Non-ELT Only")});
    auto* l1 = new QLabel(QStringLiteral("FEIN:"), box);
    // Each label is linked as buddy to the field beside it.
    l1->setBuddy(fein);
    auto* l2 = new QLabel(QStringLiteral("Lender Type:"), box);
    l2->setBuddy(type);
    grid->addWidget(l1, row, 0);
    grid->addWidget(fein, row, 1);
    grid->addWidget(l2, row, 2);
    grid->addWidget(type, row, 3);
    // Only these two fields go into the registry here. They are plain widgets with no record field
    // behind them, unlike the controls built through TEntryLayout.
    registry.insert(fein->objectName(), fein);
    registry.insert(type->objectName(), type);
}

// Stacks the widgets top to bottom in a new container with no outer margin. Adding them to the
// layout reparents them to the container, whatever parent they were created with.
QWidget* column(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* w = new QWidget(parent);
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(4);
    for (QWidget* x : widgets)
        lay->addWidget(x);
    // The trailing stretch takes the spare height, so the groups stay packed at the top instead of
    // being spread down the column.
    lay->addStretch(1);
    return w;
}

// Creates one tab page, registers it by name and appends it to the page control. Tabs appear in
// the order this is called, so the call order in buildPages sets the tab order.
TCDVTabSheet* page(TCDVPageControl* pages, const char* name, const QString& caption, QHash<QString, QWidget*>& registry)
{
    // The sheet is created without a parent; addTab is what places it in the page control.
    auto* p = new TCDVTabSheet;
    p->setObjectName(QString::fromLatin1(name));
    registry.insert(p->objectName(), p);
    p->setTag(1); // hidden with its tab when the rules hide it
    pages->addTab(p, caption);
    return p;
}

// The page's body inside a scroll area: a window smaller than the page keeps
// every field reachable (scrolled to as the focus moves) instead of
// squeezing the fields over one another.
QWidget* scrolledBody(TCDVTabSheet* p)
{
    // Called once per page: the QVBoxLayout made below becomes the page's only layout, and a
    // widget can't take a second one.
    auto* scroll = new QScrollArea(p);
    scroll->setObjectName(p->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget lets the body stretch to fill the viewport when there is room. Scroll
    // bars appear only once the viewport is smaller than the body's minimum size.
    scroll->setWidgetResizable(true);
    // Without focus, the scroll area itself is skipped when tabbing, so focus goes straight from
    // field to field.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The viewport and the body both leave auto-fill off, so they paint no background of their own
    // over the page.
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    body->setObjectName(p->objectName() + QStringLiteral("Body"));
    body->setAutoFillBackground(false);
    scroll->setWidget(body);
    // The outer layout has zero margins and one child, so the scroll area fills the whole page.
    auto* outer = new QVBoxLayout(p);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return body;
}

// Lays widgets out side by side.
void columns(TCDVTabSheet* p, std::initializer_list<QWidget*> widgets)
{
    // Because this goes through scrolledBody, columns() can be used only once per page and not on
    // a page that already has a layout.
    auto* lay = new QHBoxLayout(scrolledBody(p));
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(6);
    // Each widget gets stretch 1, so the columns share the page width equally.
    for (QWidget* w : widgets)
        lay->addWidget(w, 1);
}

} // namespace

// Builds the window's tab pages in tab order: Vehicle, Owner, Lien, Sales, Plate, Renewal,
// Customer and Documents. Field groups come from TEntryLayout, and the buttons, grids and pages
// are added by the helpers above. Every control, button, grid and page is registered by object
// name in m_controls, and m_containerNames is filled last.
void TfrmReguEntry::buildPages(TCDVPageControl* pages)
{
    // r is m_controls itself, not a copy, so every insert below lands in the window's registry.
    auto& r = m_controls;
    // L is given the data source and the same registry, so the controls it builds are bound to
    // record fields and registered alongside the helpers' widgets.
    TEntryLayout L(dataSource(), r);

    // ---- Vehicle
    TCDVTabSheet* veh = page(pages, "tsVehicle", QStringLiteral("&Vehicle"), r);
    // In each field entry, the first string is the label and the second is the record field the
    // control is bound to, whatever the label says. The third item picks the kind of control.
    QGroupBox* vehInfo = L.group(veh, QStringLiteral("gbVehicleInfo"), QStringLiteral(" Vehicle Information"),
                                 {{"VIN", "VehVIN", K::Edit, nullptr, 0, 17},
                                  {"Year", "VehYear", K::Edit},
                                  {"Make", "VehMake", K::Combo},
                                  {"Model", "VehModel", K::Edit},
                                  {"Body Style", "VehBody", K::Combo},
                                  {"Type", "VehType", K::Combo},
                                  {"Status", "VehicleStatus", K::Combo},
                                  {"Fuel", "VehFuel", K::Combo},
                                  {"Usage", "TradeYear", K::Combo},
                                  {"Weight Class", "VehCond", K::Combo},
                                  {"Vehicle Color", "EmisStationNum", K::Combo},
                                  {"Odom Reading", "VehOdom", K::Edit, nullptr, 6},
                                  {"Odometer Status", "VehOdomStatus", K::Combo},
                                  {"Damage Code", "VehGrossCombWeight", K::Combo},
                                  {"Vehicle Age", "VehGrossWeight", K::Edit},
                                  {"MC CC", "VehEmptyWeight", K::Edit},
                                  {"Truck/Trailer GVWR", "VehGVW", K::Edit},
                                  {"Trim Levels", "VehPrevTitleNum", K::Combo}});
    // The fourth entry item, when given, is the control's object name; here the Township combo is
    // named cbOwnDwellZip.
    QGroupBox* vehLoc = L.group(veh, QStringLiteral("gbVehicleLocation"), QStringLiteral(" Vehicle Location"),
                                {{"Reg County", "SafetyInspCode", K::Combo},
                                 {"Township", "OwnDwellZIP", K::FreeCombo, "cbOwnDwellZip"},
                                 {"Emission #", "OutOfStateTitle", K::Edit},
                                 {"Municipality", "Lien2Supp", K::Edit}});
    QGroupBox* brand = L.group(veh, QStringLiteral("gbTitleBrand"), QStringLiteral(" Title Brand"),
                               {{"Title Type", "TransferFee", K::Combo}, {"Brand", "Lien1Chg", K::Combo}});
    // This group's fields all sit on the Vehicle page, even though several of them are shared with
    // other record areas.
    QGroupBox* prev = L.group(veh, QStringLiteral("gbPreviousTitle"), QStringLiteral(" Previous Title"),
                              {{"Prev Title State", "VehCylinders", K::Combo},
                               {"Prev Title No", "LienA2MiddleName", K::Edit},
                               {"Issue/Prev Title Date", "SafetyInspDate", K::Date},
                               {"Prev Country", "RegFee", K::Combo},
                               {"Title Override: ", "InsType", K::Check}});
    // The second stage of a vehicle built in two stages is not keyed here.
    auto* twoStage = new QGroupBox(QStringLiteral(" 2-Stage Vehicle"), veh);
    // The group gets a name and no fields or layout.
    twoStage->setObjectName(QStringLiteral("gb2StageVehicle"));
    // A hidden widget in a layout takes no space, so the right column packs as if this group were
    // absent.
    twoStage->setVisible(false);
    // Two columns: the long vehicle group on the left, and location, brand, previous title and the
    // hidden 2-stage group stacked on the right.
    columns(veh, {column(veh, {vehInfo}), column(veh, {vehLoc, brand, prev, twoStage})});

    // ---- Owner
    TCDVTabSheet* own = page(pages, "tsOwner", QStringLiteral("&Owner"), r);
    auto* header = new QWidget(own);
    {
        auto* lay = new QHBoxLayout(header);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(new QLabel(QStringLiteral("Owners:"), header));
        // Stretch 1 lets the owner names field take all the width left after the label and the
        // Lease check.
        lay->addWidget(L.control(header, {"Owners", "OwnNames", K::Text}), 1);
        lay->addWidget(L.control(header, {"Lease", "OwnCheck", K::Check}));
    }
    // Several of this group's fields are bound again on the Renewal and Customer pages under other
    // object names.
    QGroupBox* own1 = L.group(own, QStringLiteral("gbPrimaryOwner"), QStringLiteral(" Primary Owner "),
                              {{"Type", "Own1Type", K::Combo},
                               {"ID#", "Own1Character", K::Edit},
                               {"Last/Company Name", "Own1LastName", K::Pick},
                               {"First Name", "Own1FirstName", K::Edit},
                               {"Middle Initial", "Own1MiddleName", K::Edit},
                               {"DOB", "OwnA1Suffix", K::Edit},
                               {"Gender", "Own1Sex", K::Combo},
                               {"UID", "Own1ID", K::Edit},
                               {"Address", "OwnAddress1", K::Edit},
                               {"Address 2", "OwnDwellAddress1", K::Edit},
                               {"Zip", "OwnZIP", K::Edit},
                               {"City", "OwnCity", K::FreeCombo},
                               {"State", "OwnState", K::Combo},
                               {"County", "OwnCounty", K::Combo},
                               {"Address State", "OwnChg1", K::ReadOnly}});
    addButtons(own1, {button(own1, "btnUseBMVData", QStringLiteral("Use BMV Data"), r),
                      button(own1, "btnAddMailingData", QStringLiteral("Add Mailing Data"), r),
                      button(own1, "btnAddCompany", QStringLiteral("Add a Company"), r),
                      button(own1, "btnOwn1UIDSearch", QStringLiteral("UID Search"), r)});
    // The second owner group binds fewer fields than the primary one and has a single UID search
    // button.
    QGroupBox* own2 = L.group(own, QStringLiteral("gbSecondOwner"), QStringLiteral(" Second Owner "),
                              {{"Type", "Own2Type", K::Combo},
                               {"ID", "Own2Character", K::Edit},
                               {"Last/Company Name", "Own2LastName", K::Pick},
                               {"First Name", "Own2FirstName", K::Edit},
                               {"Middle Initial", "Own2MiddleName", K::Edit},
                               {"DOB", "OwnA2Suffix", K::Edit},
                               {"Gender", "Own2Sex", K::Combo},
                               {"Zip", "Lien2MiddleName", K::Edit},
                               {"UID", "Own2ID", K::Edit}});
    // Only a UID search button is added for the second owner.
    addButtons(own2, {button(own2, "btnOwn2UIDSearch", QStringLiteral("UID Search"), r)});
    // The lessor group's fields are collected here, but the lessor county is added separately just
    // below.
    QGroupBox* lessor = L.group(own, QStringLiteral("gbLessor"), QStringLiteral(" Lessor "),
                                {{"Type", "LeaseNameType", K::Combo},
                                 {"ID#", "Lease1Character", K::Edit},
                                 {"Last/Company Name", "InsAgent", K::Pick},
                                 {"First Name", "LeaseFirstName", K::Edit},
                                 {"Middle Initial", "LeaseMiddleName", K::Edit},
                                 {"UID", "Lease2Character", K::Edit},
                                 {"Address", "LeaseAddress", K::Edit},
                                 {"Zip", "LeaseZIP", K::Edit},
                                 {"City", "LeaseCity", K::FreeCombo},
                                 {"State", "LeaseState", K::Combo}});
    {
        // The lessor's county is kept but not shown.
        QWidget* county = L.control(lessor, {"County", "LeaseCounty", K::Edit});
        // A child of a hidden widget is never drawn, even if code later calls show() on the child
        // itself. Moving the county control under this hidden holder keeps it off screen while the
        // control object is kept.
        auto* holder = new QWidget(lessor);
        holder->setVisible(false);
        // Reparenting takes the control out of the lessor box's child list, so the box never
        // paints it.
        county->setParent(holder);
    }
    // The UID search button for the lessor is added after the county step, and sits at the foot of
    // the group.
    addButtons(lessor, {button(lessor, "btnLessorUIDSearch", QStringLiteral("UID Search"), r)});
    // The one-time mailing address group has its own Search button and is placed under the primary
    // owner in the left column.
    QGroupBox* oneTime = L.group(own, QStringLiteral("gbOneTimeMailing"), QStringLiteral(" One-time Mailing Address "),
                                 {{"Name", "UsrAddress1", K::Edit},
                                  {"Address", "UsrAddress2", K::Edit},
                                  {"Zip", "UsrZipcode", K::Edit},
                                  {"City", "UsrCity", K::FreeCombo},
                                  {"State", "UsrState", K::Combo}});
    addButtons(oneTime, {button(oneTime, "btnOneTimeSearch", QStringLiteral("Search"), r)});
    // Its single check is later disabled and a time label is added beside it, so the group only
    // displays values.
    QGroupBox* atc = L.group(own, QStringLiteral("gbATCInfo"), QStringLiteral(" ATC Information (Read Only) "),
                             {{"Sent To ATC:", "Lease2NameType", K::Check}}, 1);
    {
        // The label has no text here; it is registered so that other code can look it up by
        // lblATCSentTime.
        auto* sent = new QLabel(atc);
        sent->setObjectName(QStringLiteral("lblATCSentTime"));
        // The label is placed directly in grid cell (1, 1), not at the grid's next free row.
        static_cast<QGridLayout*>(atc->layout())->addWidget(sent, 1, 1);
        r.insert(sent->objectName(), sent);
        // This lookup relies on the group having registered the check as chkLease2NameType.
        // Disabling it keeps the user from changing it while the record can still drive its state.
        r.value(QStringLiteral("chkLease2NameType"))->setEnabled(false);
    }
    {
        // The Owner page builds its own vertical layout in place of columns(), so the header row
        // can span both columns above them.
        auto* lay = new QVBoxLayout(scrolledBody(own));
        lay->setContentsMargins(4, 4, 4, 4);
        lay->addWidget(header);
        auto* row = new QHBoxLayout;
        // The left column gets the primary owner and one-time mailing groups, the right one the
        // second owner, lessor and ATC groups. Both have stretch 1, so they share the width
        // equally.
        row->addWidget(column(own, {own1, oneTime}), 1);
        row->addWidget(column(own, {own2, lessor, atc}), 1);
        // Stretch 1 gives the column row all the height below the header.
        lay->addLayout(row, 1);
    }

    // ---- Lien
    TCDVTabSheet* lien = page(pages, "tsLien", QStringLiteral("Lie&n"), r);
    // The lienholder count group has an empty caption, so it shows its one combo with no title.
    QGroupBox* count = L.group(lien, QStringLiteral("gbLienCount"), QString(), {{"No of Lienholders:", "LienNames", K::Combo}}, 1);
    // The primary lien group binds its address and ELT fields to record fields named for lease,
    // owner and insurance data; those names are what the record uses.
    QGroupBox* lien1 = L.group(lien, QStringLiteral("gbPrimaryLien"), QStringLiteral(" Primary Lien"),
                               {{"ELT Lien ID:", "OwnSupp2", K::Edit, nullptr, 13},
                                {"ELT:", "Lease1Sex", K::Check},
                                {"Name", "Lien1LastName", K::Pick},
                                {"Type", "Lien1Code", K::Combo},
                                {"Address", "Lease1Id", K::Edit},
                                {"Address 2", "LeaseSupp2", K::Edit},
                                {"Zip", "Lien1ZIP", K::Edit},
                                {"City", "Lien1City", K::FreeCombo},
                                {"State", "Lien1State", K::Combo},
                                {"Release Date", "Lien1Date", K::Date},
                                {"Application Date", "InsEffDate", K::Date}});
    // The search fields must come after the group's own rows and before its buttons. Both helpers
    // append at the grid's next free row, so swapping the calls would put the FEIN row under the
    // button.
    lienSearchFields(lien1, 1, r);
    addButtons(lien1, {button(lien1, "btnLien1Search", QStringLiteral("Lien Search"), r)});
    // The secondary lien group mirrors the primary one, row for row, with its own record fields.
    QGroupBox* lien2 = L.group(lien, QStringLiteral("gbSecondaryLien"), QStringLiteral(" Secondary Lien"),
                               {{"ELT Lien ID:", "OwnMailCity", K::Edit, nullptr, 13},
                                {"ELT:", "Lease2Sex", K::Check},
                                {"Name", "Lien2LastName", K::Pick},
                                {"Type", "Lien2Code", K::Combo},
                                {"Address", "Lease2FirstName", K::Edit},
                                {"Address 2", "LeaseMailAddress", K::Edit},
                                {"Zip", "Lien2ZIP", K::Edit},
                                {"City", "Lien2City", K::FreeCombo},
                                {"State", "Lien2State", K::Combo},
                                {"Release Date", "Lien2Date", K::Date},
                                {"Application Date", "InsExpDate", K::Date}});
    // Passing 2 names these search fields edtLien2FEIN and cbLien2LenderType, distinct from lien
    // 1's.
    lienSearchFields(lien2, 2, r);
    addButtons(lien2, {button(lien2, "btnLien2Search", QStringLiteral("Lien Search"), r)});
    // The insurance group goes under the primary lien in the left column, leaving the secondary
    // lien alone on the right.
    QGroupBox* ins = L.group(lien, QStringLiteral("gbInsurance"), QStringLiteral(" Insurance "),
                             {{"Name", "InsCo", K::Pick}, {"Policy", "InsPolicy", K::Edit}});
    columns(lien, {column(lien, {count, lien1, ins}), column(lien, {lien2})});

    // ---- Sales
    TCDVTabSheet* sales = page(pages, "tsSales", QStringLiteral("&Sales"), r);
    // The sales group mixes editable fields with read-only ones such as Net Price and Wheel
    // Tax/Surtax. Several of its fields appear again on the Renewal page.
    QGroupBox* sale = L.group(sales, QStringLiteral("gbSalesInfo"), QStringLiteral(" Sales Information "),
                              {{"Purchase Date", "NotaryDate", K::Date},
                               {"Purchase Price", "Cost", K::Edit},
                               {"MSRP", "RepDecal", K::Edit},
                               {"Net Price", "RepPlate", K::ReadOnly},
                               {"Tax Collected", "Fee4", K::Edit},
                               {"Sales Tax Exempt Code", "ExemptCode", K::Combo},
                               {"OOS Tax Paid", "EmisInsExpDate", K::Edit},
                               {"Wheel Tax/Surtax", "Lien1MiddleName", K::ReadOnly},
                               {"Organ Donation Amount", "ExemptNumber", K::Edit},
                               {"Taxing Authority", "OwnDwellCity", K::Edit},
                               {"Customer No", "OwnSupp1", K::Edit},
                               {"Stock No", "MotorHomeChassis", K::Edit},
                               {"Speed Title:", "VehAxle", K::Check},
                               {"Delivery Method", "VINOverride", K::Combo},
                               {"Selling Dealer #", "LeaseMailZip", K::Pick},
                               {"Selling MOX #:", "MotorHomeBody", K::Pick}});
    // Both buttons go in one right-aligned row under the sales fields.
    addButtons(sale, {button(sale, "btnExemptHelp", QStringLiteral("Help"), r),
                      button(sale, "btnCalcTax", QStringLiteral("Calculate Tax Collected"), r)});
    QGroupBox* trade = L.group(sales, QStringLiteral("gbTradeIn"), QStringLiteral(" Trade-In "),
                               {{"VIN", "Lien2FirstName", K::Edit, nullptr, 0, 17},
                                {"Year", "Lien2Amount", K::Edit},
                                {"Make", "Lien1Id", K::Edit},
                                {"Amount", "TradeAmount", K::Edit}});
    // The inspection group binds its four fields to lien-named record fields.
    QGroupBox* insp = L.group(sales, QStringLiteral("gbInspection"), QStringLiteral(" Inspection "),
                              {{"Inspector Name", "Lien1Address", K::Edit},
                               {"Inspector Title", "Lien2Address", K::Edit},
                               {"Inspection Date", "Lien1Amount", K::Date},
                               {"Inspection Branch", "Lien1FirstName", K::Edit}});
    // Sales information fills the left column; trade-in and inspection share the right.
    columns(sales, {column(sales, {sale}), column(sales, {trade, insp})});

    // ---- Plate
    TCDVTabSheet* plate = page(pages, "tsPlate", QStringLiteral("Pl&ate"), r);
    // Plate Number here is the control the Renewal page's comment refers to as the one where the
    // plate is keyed.
    QGroupBox* plateBox = L.group(plate, QStringLiteral("gbPlate"), QStringLiteral(" Plate "),
                                  {{"Plate Type", "PrevVehGrossWeight", K::Combo},
                                   {"Plate Number", "Plate", K::Edit},
                                   {"Plate County", "RepPlateType", K::Combo},
                                   {"Issue Date", "PlateIssueDate", K::Date},
                                   {"Previous Plate Number", "PlateReserved", K::Edit},
                                   {"Prev Plate Type", "EmisOdom", K::Combo}});
    // The title number field, Lien2Id, is bound again on the Renewal page as edtRenLien2Id.
    QGroupBox* regBox = L.group(plate, QStringLiteral("gbRegistration"), QStringLiteral(" Registration "),
                                {{"Title Number", "Lien2Id", K::Edit},
                                 {"Expiration Date", "PlateExpDate", K::Date},
                                 {"Display Name As", "LeaseName", K::Edit}});
    // The fee grid is inserted under the group's two fields next.
    QGroupBox* fees = L.group(plate, QStringLiteral("gbFees"), QStringLiteral(" Fees "),
                              {{"EFT Fee", "EFTAmount", K::ReadOnly}, {"Additional Year:", "EmisInspInd", K::Check}});
    {
        auto* grid = static_cast<QGridLayout*>(fees->layout());
        // The grid takes the next free row, spanning all columns, before addButtons runs. That way
        // the Fees Preview button ends up below the grid.
        grid->addWidget(feeGrid(fees, "grdFees", r), grid->rowCount(), 0, 1, grid->columnCount());
    }
    // The Fees Preview button row goes at the foot of the fees group, under the grid.
    addButtons(fees, {button(fees, "btnFeesPreview", QStringLiteral("Fees Preview"), r)});
    // Plate and registration stack on the left, and fees fill the right column.
    columns(plate, {column(plate, {plateBox, regBox}), column(plate, {fees})});

    // ---- Renewal
    TCDVTabSheet* ren = page(pages, "tsRenewal", QStringLiteral("&Renewal"), r);
    // Every Renewal control binding a field already used on an earlier page is given an edtRen,
    // cbRen or chkRen name. This keeps the two controls from sharing a key in the name-keyed
    // registry.
    QGroupBox* renTitle = L.group(ren, QStringLiteral("gbRenTitle"), QStringLiteral(" Title "),
                                  {{"Title Number", "Lien2Id", K::Edit, "edtRenLien2Id"},
                                   // The plate is keyed once, as "Plate Number" below; shown here too.
                                   {"Plate", "Plate", K::ReadOnly, "edtRenPlate"},
                                   {"VIN", "VehVIN", K::Edit, "edtRenVehVIN", 0, 17},
                                   {"Duplicate Title Type", "PlateEmissionCode", K::Combo},
                                   {"Speed Title", "VehAxle", K::Check, "chkRenVehAxle"},
                                   {"Delivery Method", "VINOverride", K::Combo, "cbRenVINOverride"}});
    // This group binds Plate a second time on the same page, as an editable control under
    // edtRenPlate2. The read-only copy above is edtRenPlate, so the two names stay apart.
    QGroupBox* renReg = L.group(ren, QStringLiteral("gbRenRegistration"), QStringLiteral(" Registration "),
                                {{"Plate Type", "PrevVehGrossWeight", K::Combo, "cbRenPrevVehGrossWeight"},
                                 {"Plate Number", "Plate", K::Edit, "edtRenPlate2"},
                                 {"Insurance Company", "InsCo", K::Pick, "edtRenInsCo"},
                                 {"Policy", "InsPolicy", K::Edit, "edtRenInsPolicy"},
                                 {"Organ Donation Amt", "ExemptNumber", K::Edit, "edtRenExemptNumber"},
                                 {"Taxing Authority", "OwnDwellCity", K::Edit, "edtRenOwnDwellCity"},
                                 {"Previous Plate Number", "PlateReserved", K::Edit, "edtRenPlateReserved"},
                                 {"Plt County", "RepPlateType", K::Combo, "cbRenRepPlateType"},
                                 {"Reg County", "SafetyInspCode", K::Combo, "cbRenSafetyInspCode"},
                                 {"Township", "OwnDwellZIP", K::FreeCombo, "cbRenOwnDwellZip"},
                                 {"Municipality", "Lien2Supp", K::Edit, "edtRenLien2Supp"},
                                 {"Emission #", "OutOfStateTitle", K::Edit, "edtRenOutOfStateTitle"},
                                 {"Previous Plate Type", "EmisOdom", K::Combo, "cbRenEmisOdom"}});
    // The renewal owner group repeats the Owner page's primary owner fields one for one, each
    // under a Ren name.
    QGroupBox* renOwner = L.group(ren, QStringLiteral("gbRenOwner"), QStringLiteral(" Primary Owner "),
                                  {{"Type", "Own1Type", K::Combo, "cbRenOwn1Type"},
                                   {"ID#", "Own1Character", K::Edit, "edtRenOwn1Character"},
                                   {"Last/Company Name", "Own1LastName", K::Pick, "edtRenOwn1LastName"},
                                   {"First Name", "Own1FirstName", K::Edit, "edtRenOwn1FirstName"},
                                   {"Middle Initial", "Own1MiddleName", K::Edit, "edtRenOwn1MiddleName"},
                                   {"DOB", "OwnA1Suffix", K::Edit, "edtRenOwnA1Suffix"},
                                   {"Gender", "Own1Sex", K::Combo, "cbRenOwn1Sex"},
                                   {"UID", "Own1ID", K::Edit, "edtRenOwn1ID"},
                                   {"Address", "OwnAddress1", K::Edit, "edtRenOwnAddress1"},
                                   {"Address 2", "OwnDwellAddress1", K::Edit, "edtRenOwnDwellAddress1"},
                                   {"Zip", "OwnZIP", K::Edit, "edtRenOwnZIP"},
                                   {"City", "OwnCity", K::FreeCombo, "cbRenOwnCity"},
                                   {"State", "OwnState", K::Combo, "cbRenOwnState"},
                                   {"County", "OwnCounty", K::Combo, "cbRenOwnCounty"},
                                   {"Address State", "OwnChg1", K::ReadOnly, "edtRenOwnChg1"}});
    // The Owner page's buttons, for renewals (whose Owner page is hidden).
    addButtons(renOwner, {button(renOwner, "btnRenUseBMVData", QStringLiteral("Use BMV Data"), r),
                          button(renOwner, "btnRenAddMailingData", QStringLiteral("Add Mailing Data"), r),
                          button(renOwner, "btnRenAddCompany", QStringLiteral("Add a Company"), r),
                          button(renOwner, "btnRenOwn1UIDSearch", QStringLiteral("UID Search"), r)});
    // The renewal mailing group repeats the one-time mailing fields under Ren names; it has no
    // Search button.
    QGroupBox* renMail = L.group(ren, QStringLiteral("gbRenOneTimeMailing"), QStringLiteral(" One-time Mailing Address "),
                                 {{"Name", "UsrAddress1", K::Edit, "edtRenUsrAddress1"},
                                  {"Address", "UsrAddress2", K::Edit, "edtRenUsrAddress2"},
                                  {"Zip", "UsrZipcode", K::Edit, "edtRenUsrZipcode"},
                                  {"City", "UsrCity", K::FreeCombo, "cbRenUsrCity"},
                                  {"State", "UsrState", K::Combo, "cbRenUsrState"}});
    // These two picks bind the same record fields as the Selling Dealer # and Selling MOX # picks
    // on the Sales page.
    QGroupBox* renZur = L.group(ren, QStringLiteral("gbZURInfo"), QStringLiteral(" ZUR Information "),
                                {{"Selling Dealer #", "LeaseMailZip", K::Pick, "edtRenLeaseMailZip"},
                                 {"Selling MOX #", "MotorHomeBody", K::Pick, "edtRenMotorHomeBody"}});
    // The renewal fees group shows read-only copies of the EFT fee and wheel tax fields, plus its
    // own fee grid.
    QGroupBox* renFees = L.group(ren, QStringLiteral("gbRenFees"), QStringLiteral(" Fees "),
                                 {{"EFT Fee", "EFTAmount", K::ReadOnly, "edtRenEFTAmount"},
                                  {"Wheel Tax/Surtax", "Lien1MiddleName", K::ReadOnly, "edtRenLien1MiddleName"}});
    {
        auto* grid = static_cast<QGridLayout*>(renFees->layout());
        // grdRenFees is a second grid with its own name, so it does not replace grdFees in the
        // registry. No buttons follow it in this group.
        grid->addWidget(feeGrid(renFees, "grdRenFees", r), grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Title, registration and ZUR information go on the left; owner, mailing and fees on the
    // right.
    columns(ren, {column(ren, {renTitle, renReg, renZur}), column(ren, {renOwner, renMail, renFees})});

    // ---- Customer
    TCDVTabSheet* cust = page(pages, "tsCustomer", QStringLiteral("C&ustomer"), r);
    // Own1LastName is bound twice in this group, as the Last Name edit and the Company pick, under
    // two distinct names.
    QGroupBox* details = L.group(cust, QStringLiteral("gbCustomerDetails"), QStringLiteral(" Customer Details "),
                                 {{"Type", "Own1Type", K::Combo, "cbCustOwn1Type"},
                                  {"SSN/ FN", "Own1Character", K::Edit, "edtCustOwn1Character"},
                                  {"Last Name", "Own1LastName", K::Edit, "edtCustOwn1LastName"},
                                  {"First Name", "Own1FirstName", K::Edit, "edtCustOwn1FirstName"},
                                  {"Middle Name", "Own1MiddleName", K::Edit, "edtCustOwn1MiddleName"},
                                  {"Suffix", "VehGVW", K::Edit, "edtCustVehGVW"},
                                  {"Company", "Own1LastName", K::Pick, "edtCustCompany"},
                                  {"DOB", "OwnA1Suffix", K::Edit, "edtCustOwnA1Suffix"},
                                  {"Gender", "Own1Sex", K::Combo, "cbCustOwn1Sex"},
                                  {"DL", "LeaseFirstName", K::Edit, "edtCustLeaseFirstName"},
                                  {"Email", "LeaseMailAddress", K::Edit, "edtCustLeaseMailAddress"},
                                  {"Phone", "Own2FirstName", K::Edit, "edtCustOwn2FirstName", 10},
                                  {"Ext.", "MotorHomeChassis", K::Edit, "edtCustMotorHomeChassis", 6}});
    // Country binds LeaseChg1 with no override name; no other page in this method binds that
    // field.
    QGroupBox* legal = L.group(cust, QStringLiteral("gbLegalAddress"), QStringLiteral(" Legal Address "),
                               {{"Address", "OwnAddress1", K::Edit, "edtCustOwnAddress1"},
                                {"Address 2", "OwnDwellAddress1", K::Edit, "edtCustOwnDwellAddress1"},
                                {"Zip", "OwnZIP", K::Edit, "edtCustOwnZIP"},
                                {"City", "OwnCity", K::FreeCombo, "cbCustOwnCity"},
                                {"State", "OwnState", K::Combo, "cbCustOwnState"},
                                {"County", "SafetyInspCode", K::Combo, "cbCustSafetyInspCode"},
                                {"Township", "OwnDwellZIP", K::FreeCombo, "cbCustOwnDwellZip"},
                                {"Country", "LeaseChg1", K::Combo},
                                {"Verified", "Lien1Chg", K::ReadOnly, "edtCustLien1Chg"}});
    // The legal address Search button goes at the foot of the group.
    addButtons(legal, {button(legal, "btnLegalSearch", QStringLiteral("Search"), r)});
    // Mailing Zip, City and State reuse the lessor's record fields, so they carry Cust names to
    // stay apart from the Owner page's lessor controls.
    QGroupBox* mail = L.group(cust, QStringLiteral("gbMailingAddress"), QStringLiteral(" Mailing Address "),
                              {{"Address", "Own1TimeAddress1", K::Edit},
                               {"Address 2", "OwnLocAddress1", K::Edit},
                               {"Zip", "LeaseZIP", K::Edit, "edtCustLeaseZIP"},
                               {"City", "LeaseCity", K::FreeCombo, "cbCustLeaseCity"},
                               {"State", "LeaseState", K::Combo, "cbCustLeaseState"},
                               {"County", "VehGrossCombWeight", K::Edit, "edtCustVehGrossCombWeight"},
                               {"Municipality", "InsPolicy", K::Edit, "edtCustInsPolicy"},
                               {"Country", "LeaseChg2", K::Combo},
                               {"Verified", "OwnExempt", K::ReadOnly}});
    {
        // The check is built directly, not through TEntryLayout, so it is bound to no record
        // field. It is registered by hand so that other code can find it.
        auto* same = new QCheckBox(QStringLiteral("Check here if the Mailing Address is the same as the Legal Address "), mail);
        same->setObjectName(QStringLiteral("chkMailSameAsLegal"));
        r.insert(same->objectName(), same);
        auto* grid = static_cast<QGridLayout*>(mail->layout());
        // The check spans the full width of the next free row. It is added before addButtons, so
        // the Search button stays at the bottom.
        grid->addWidget(same, grid->rowCount(), 0, 1, grid->columnCount());
    }
    addButtons(mail, {button(mail, "btnMailSearch", QStringLiteral("Search"), r)});
    // The comment field binds LeaseSupp2, which the primary lien's Address 2 also uses, so it
    // carries its own Cust name.
    QGroupBox* comment = L.group(cust, QStringLiteral("gbComment"), QStringLiteral(" Comment "),
                                 {{"Comment", "LeaseSupp2", K::Edit, "edtCustLeaseSupp2"}}, 1);
    // The search group is a third set of controls for Own1Type and Own1ID on this window, each
    // with a Search name.
    QGroupBox* custSearch = L.group(cust, QStringLiteral("gbCustomerSearch"), QStringLiteral(" Customer Search "),
                                    {{"Type", "Own1Type", K::Combo, "cbSearchOwn1Type"},
                                     {"SSN/ FN/ DL", "Lease1Character", K::Edit, "edtSearchLease1Character"},
                                     {"Last Name", "InsAgent", K::Edit, "edtSearchInsAgent"},
                                     {"UID#", "Own1ID", K::Edit, "edtSearchOwn1ID"},
                                     {"Zip", "LeaseMiddleName", K::Edit, "edtSearchLeaseMiddleName"}});
    addButtons(custSearch, {button(custSearch, "btnCustUIDSearch", QStringLiteral("UID Search"), r)});
    // Hidden, it takes no space in the left column, but its controls and button are still built
    // and registered.
    custSearch->setVisible(false);
    // Details, comment and the hidden search group stack on the left; legal and mailing addresses
    // on the right.
    columns(cust, {column(cust, {details, comment, custSearch}), column(cust, {legal, mail})});

    // ---- Documents
    TCDVTabSheet* docs = page(pages, "tsDocuments", QStringLiteral("Docu&ments"), r);
    // The transaction type group has an empty caption and holds a single combo.
    QGroupBox* docType = L.group(docs, QStringLiteral("gbDocuments"), QString(),
                                 {{"Transaction Type:", "PlateTagCode", K::Combo}}, 1);
    // The imaging frame is registered under whatever object name it sets on itself.
    auto* imaging = new TframeDocImaging(docs);
    r.insert(imaging->objectName(), imaging);
    {
        // The Documents page gets its layout directly, with no scroll area. The imaging frame's
        // stretch of 1 gives it all the height below the type group.
        auto* lay = new QVBoxLayout(docs);
        lay->addWidget(docType);
        lay->addWidget(imaging, 1);
    }

    // Holds the object names of ten of the group boxes built above, as plain strings. Renaming any
    // of these groups without updating this list would break the match.
    m_containerNames = {QStringLiteral("gbPrimaryOwner"), QStringLiteral("gbSecondOwner"), QStringLiteral("gbLessor"),
                        QStringLiteral("gbRenTitle"),     QStringLiteral("gbRegistration"), QStringLiteral("gbRenRegistration"),
                        QStringLiteral("gbMailingAddress"), QStringLiteral("gbOneTimeMailing"), QStringLiteral("gbFees"),
                        QStringLiteral("gbRenFees")};
}

} // namespace raz
