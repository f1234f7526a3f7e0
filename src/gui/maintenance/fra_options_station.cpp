// The options frame's station page: the station type, the processing type
// and the stations table, locked behind the support password.

#include "gui/maintenance/fra_options.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/stations.h"
#include "app/zazavizavidivav.h"
#include "data/table.h"
#include "gui/app/dlg_password_entry.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

namespace raz {

namespace {

// Pairs a field of the stations table with its grid header caption; a grid column's index is its
// index in Columns.
struct Column {
    const char* field;
    const char* caption;
};
// The order matters: stationCellChanged and postStationRow map grid column c to Columns[c].field,
// and column 0, the id code, is the one the grid keeps read-only and uses to find a row's record.
const Column Columns[] = {
    {"IvStationIdCode", "Station Id Code"},
    {"Name", "Name"},
    {"IvSecurityCode", "Security Code"},
    {"IvTerminalId", "Terminal Id"},
};

// Doubles each ampersand so a caption shows it literally instead of turning the next letter into a
// mnemonic; for example "A&B" becomes "A&&B".
QString escaped(QString caption)
{
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// Builds the page from m_loaded's station type and processing type, so those must already hold the
// stored values. It leaves the three groups disabled until unlockStation, connects the signals,
// and fills the grid last so the connected cellChanged handler meets the m_filling guard.
QWidget* TfraOptions::buildStation()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgStation"));
    auto* l = new QVBoxLayout(page);
    // "Passwor&d" and "De&lete": Alt+P is the printer page's, Alt+W the web suite's.
    m_btnPassword = new QPushButton(QStringLiteral("Passwor&d"), page);
    m_btnPassword->setObjectName(QStringLiteral("btnPassword"));
    auto* top = new QHBoxLayout;
    top->addWidget(m_btnPassword);
    top->addStretch();
    l->addLayout(top);

    m_grpStationType = new QGroupBox(QStringLiteral(" Station Type Selection "), page);
    m_grpStationType->setObjectName(QStringLiteral("rgStationType"));
    auto* lt = new QVBoxLayout(m_grpStationType);
    m_typeGroup = new QButtonGroup(this);
    // RegtSteps decides which station types are offered and whether the processing type group is
    // shown at all.
    const int steps = app().project().RegtSteps;
    for (const auto& t : TOptionsSettings::stationTypes(steps)) {
        auto* rb = new QRadioButton(escaped(t.caption), m_grpStationType);
        rb->setObjectName(QStringLiteral("rbStationType%1").arg(t.type));
        // The button id is the station type number, so checkedId() in stationTypeChosen returns
        // the type and button() finds the stored one.
        m_typeGroup->addButton(rb, t.type);
        lt->addWidget(rb);
    }
    // A stored type the list does not offer (type 1 with "RegtSteps" 1) selects nothing.
    if (QAbstractButton* b = m_typeGroup->button(m_loaded.stationType))
        b->setChecked(true);

    m_grpProcType = new QGroupBox(QStringLiteral(" Registration Processing Type "), page);
    m_grpProcType->setObjectName(QStringLiteral("rgProcType"));
    auto* lp = new QVBoxLayout(m_grpProcType);
    m_procGroup = new QButtonGroup(this);
    const QString procCaptions[] = {QStringLiteral("O&ne Step"), QStringLiteral("&Two Step"),
                                    QStringLiteral("S&elect on Registration Entry")};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(procCaptions[i], m_grpProcType);
        rb->setObjectName(QStringLiteral("rbProcType%1").arg(i + 1));
        // Ids 1 to 3 are the stored processing types in caption order; a stored value outside 1 to
        // 3 leaves every button unchecked.
        m_procGroup->addButton(rb, i + 1);
        lp->addWidget(rb);
    }
    if (QAbstractButton* b = m_procGroup->button(m_loaded.regProcType))
        b->setChecked(true);
    // When hidden, stationTypeChosen still checks its buttons and sets whether it is enabled.
    m_grpProcType->setVisible(steps != 1);

    auto* types = new QHBoxLayout;
    types->addWidget(m_grpStationType);
    types->addWidget(m_grpProcType);
    l->addLayout(types);

    m_grpStations = new QGroupBox(QStringLiteral(" Define Stations "), page);
    m_grpStations->setObjectName(QStringLiteral("grpStations"));
    auto* ls = new QVBoxLayout(m_grpStations);
    // The column count comes from Columns, so a new entry there adds a column.
    m_grid = new QTableWidget(0, int(std::size(Columns)), m_grpStations);
    m_grid->setObjectName(QStringLiteral("grdStations"));
    m_grid->setAccessibleName(QStringLiteral("Stations"));
    QStringList headers;
    for (const Column& c : Columns)
        headers << QString::fromLatin1(c.caption);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing in a cell starts editing it, as in a grid of records.
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Routes the grid's events through this frame's eventFilter.
    m_grid->installEventFilter(this);
    ls->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    m_btnAdd = new QPushButton(QStringLiteral("&Add"), m_grpStations);
    m_btnAdd->setObjectName(QStringLiteral("btnAddStation"));
    m_btnDelete = new QPushButton(QStringLiteral("De&lete"), m_grpStations);
    m_btnDelete->setObjectName(QStringLiteral("btnDeleteStation"));
    m_btnFilters = new QPushButton(QStringLiteral("&Filters"), m_grpStations);
    m_btnFilters->setObjectName(QStringLiteral("btnFilters"));
    buttons->addWidget(m_btnAdd);
    buttons->addWidget(m_btnDelete);
    buttons->addStretch();
    buttons->addWidget(m_btnFilters);
    ls->addLayout(buttons);
    l->addWidget(m_grpStations, 1);

    // Locked until the support password of the day is given.
    const QString locked = QStringLiteral("Press Password and enter the support password of the day to change the station settings.");
    // All three start disabled; unlockStation re-enables only the type and stations groups,
    // leaving the processing type group's state to stationTypeChosen.
    for (QWidget* w : {static_cast<QWidget*>(m_grpStationType), static_cast<QWidget*>(m_grpProcType),
                       static_cast<QWidget*>(m_grpStations)}) {
        w->setEnabled(false);
        w->setToolTip(locked);
    }
    // Only the type 3 station has filters; stationTypeChosen keeps this in step after each choice.
    m_btnFilters->setVisible(m_loaded.stationType == 3);

    // Unlocks only when the password dialog accepts for the current user; otherwise the groups
    // stay locked.
    connect(m_btnPassword, &QPushButton::clicked, this, [this] {
        if (TdlgPasswordEntry::ask(this, app().UserName()))
            unlockStation();
    });
    connect(m_typeGroup, &QButtonGroup::idClicked, this, &TfraOptions::stationTypeChosen);
    connect(m_grid, &QTableWidget::cellChanged, this, &TfraOptions::stationCellChanged);
    // Leaving a row posts the edit pending on the previous one, except while the grid is being
    // refilled.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous && previous >= 0 && !m_filling)
            postStationRow();
        // The title clerk station's name and code cannot be edited.
        const bool first = row == 0;
        // Columns 1 and 2 are Name and Security Code. Other rows get the editable flag back, and
        // setFlags is done under m_filling because a flag change emits cellChanged.
        for (int c : {1, 2}) {
            if (QTableWidgetItem* item = m_grid->item(row, c)) {
                m_filling = true;
                item->setFlags(first ? item->flags() & ~Qt::ItemIsEditable : item->flags() | Qt::ItemIsEditable);
                m_filling = false;
            }
        }
    });
    connect(m_btnAdd, &QPushButton::clicked, this, &TfraOptions::addStation);
    connect(m_btnDelete, &QPushButton::clicked, this, &TfraOptions::deleteStation);
    connect(m_btnFilters, &QPushButton::clicked, this, &TfraOptions::showFilters);
    fillStationsGrid();
    return page;
}

// Sets the flag stationTypeChosen reads, disables the password button so unlocking happens once,
// turns on the stations object's page rules, then reapplies the current type's rules so the
// processing type group gets its state.
void TfraOptions::unlockStation()
{
    m_unlocked = true;
    m_btnPassword->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(m_grpStationType), static_cast<QWidget*>(m_grpStations)}) {
        w->setEnabled(true);
        w->setToolTip(QString());
    }
    m_grpProcType->setToolTip(QString());
    m_stations->setPageRules(true);
    stationTypeChosen();
}

// Runs on each type click and from unlockStation. Type 1 forces two-step and locks the processing
// choice; other types unlock it only after the password. Add and Delete work only at type 2. With
// nothing checked, checkedId() is -1, so Add and Delete are disabled and Filters hidden.
void TfraOptions::stationTypeChosen()
{
    const int type = m_typeGroup->checkedId();
    if (type == 1) {
        // The F&I wireless station always sends in two steps.
        if (QAbstractButton* b = m_procGroup->button(2))
            b->setChecked(true);
        m_grpProcType->setEnabled(false);
    } else {
        m_grpProcType->setEnabled(m_unlocked);
    }
    m_btnFilters->setVisible(type == 3);
    const bool central = type == 2;
    const QString why = QStringLiteral("Stations are added and deleted at the central title clerk station.");
    m_btnAdd->setEnabled(central);
    m_btnDelete->setEnabled(central);
    m_btnAdd->setToolTip(central ? QString() : why);
    m_btnDelete->setToolTip(central ? QString() : why);
}

// The reset of m_filling matters because the error can come after fillStationsRows has set it.
void TfraOptions::fillStationsGrid()
{
    try {
        fillStationsRows();
    } catch (const RazError&) {
        // No company folder yet (the first run): the stations come with the company.
        m_filling = false;
        m_grid->setRowCount(0);
        m_grpStations->setEnabled(false);
        m_grpStations->setToolTip(QStringLiteral("The stations are kept per company; sign on to a company to define them."));
    }
}

// Keeps the first record's security code equal to the system code and fills an empty terminal id
// with it, then rebuilds the grid from the table. For example, with a stored code "X" and system
// code "Y", the first row is rewritten to "Y"; a non-empty terminal id is left as it is.
void TfraOptions::fillStationsRows()
{
    TTable& t = m_stations->table();
    // The first row is this station's own: its code follows the machine.
    if (t.isEmpty())
        m_stations->TerminalId(); // adds "THIS STATION"
    const QString code = app().SystemSecurityCode();
    t.first();
    if (!t.isEmpty()) {
        TField* security = t.fieldByName(QStringLiteral("IvSecurityCode"));
        TField* terminal = t.fieldByName(QStringLiteral("IvTerminalId"));
        // Edits and posts only when something differs, so an unchanged first row is not rewritten
        // on every fill.
        if (security->asString() != code || terminal->asString().isEmpty()) {
            try {
                t.edit();
                if (security->asString() != code)
                    security->setAsString(code);
                if (terminal->asString().isEmpty())
                    terminal->setAsString(code);
                t.post();
            } catch (const RazError&) {
                // A refused post leaves the first row as stored and the grid is filled anyway.
                t.cancel();
            }
        }
    }
    // Guards the rebuild so setItem's cellChanged signals do not write back into the table;
    // m_editingRow is reset because no grid row is being edited afterwards.
    m_filling = true;
    m_grid->setRowCount(0);
    int row = 0;
    for (t.first(); !t.eof(); t.next(), ++row) {
        m_grid->insertRow(row);
        for (int c = 0; c < int(std::size(Columns)); ++c) {
            auto* item = new QTableWidgetItem(t.fieldByName(QString::fromLatin1(Columns[c].field))->asString());
            if (c == 0)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(row, c, item);
        }
    }
    m_filling = false;
    m_editingRow = -1;
}

// The first change in a row opens its record: a row with no id code gets a new appended record,
// otherwise the record with that id is located and edited. Each change then writes the upper-cased
// text into the column's field. Example: typing "front" as the Name of row with id 4 edits record
// 4 with Name "FRONT". The record stays open until postStationRow.
void TfraOptions::stationCellChanged(int row, int column)
{
    if (m_filling)
        return;
    TTable& t = m_stations->table();
    QTableWidgetItem* item = m_grid->item(row, column);
    if (!item)
        return;
    // Typed letters are capitals.
    const QString text = item->text().toUpper();
    // setText emits cellChanged again, hence the guard.
    if (text != item->text()) {
        m_filling = true;
        item->setText(text);
        m_filling = false;
    }
    if (m_editingRow != row) {
        const QString id = m_grid->item(row, 0) ? m_grid->item(row, 0)->text() : QString();
        if (id.isEmpty()) {
            // Several cells typed into a new row share the one appended record.
            if (t.state() != TDataSet::State::Insert)
                t.append();
        } else {
            t.locate(QStringLiteral("IvStationIdCode"), {id.toInt()});
            t.edit();
        }
        m_editingRow = row;
    }
    t.fieldByName(QString::fromLatin1(Columns[column].field))->setAsString(text);
}

// True when nothing is pending, the pending record was saved, or an unnamed new record was
// dropped; false when the post was refused, leaving the record open so it can be corrected.
// SilentAbort fails without a message.
bool TfraOptions::postStationRow()
{
    TTable& t = m_stations->table();
    if (!t.inEditMode()) {
        m_editingRow = -1;
        return true;
    }
    if (t.fieldByName(QStringLiteral("Name"))->asString().trimmed().isEmpty() && t.state() == TDataSet::State::Insert) {
        t.cancel();
        fillStationsGrid();
        return true;
    }
    try {
        t.post();
    } catch (const SilentAbort&) {
        return false;
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
        // The row stays in edit; the grid shows what the rules put back.
        if (t.inEditMode() && m_editingRow >= 0) {
            m_filling = true;
            for (int c = 1; c < int(std::size(Columns)); ++c)
                if (QTableWidgetItem* item = m_grid->item(m_editingRow, c))
                    item->setText(t.fieldByName(QString::fromLatin1(Columns[c].field))->asString());
            m_filling = false;
        } else {
            fillStationsGrid();
        }
        return false;
    }
    // The refill shows the stored values of every row, including column 0, which the grid never
    // edits.
    fillStationsGrid();
    return true;
}

// Stops if the pending row cannot be saved. The new grid row has an empty id, so the first typing
// in it makes stationCellChanged append a record.
void TfraOptions::addStation()
{
    if (!postStationRow())
        return;
    m_filling = true;
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    for (int c = 0; c < int(std::size(Columns)); ++c) {
        auto* item = new QTableWidgetItem;
        if (c == 0)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, c, item);
    }
    m_filling = false;
    // This fires currentCellChanged; since the table is no longer in edit, that second
    // postStationRow only resets m_editingRow.
    m_grid->setCurrentCell(row, 1);
    m_grid->setFocus();
}

// Any pending edit is discarded first. A row without an id code, or one whose id is not found, has
// no stored record, so the grid is just refilled, which removes an unposted row.
void TfraOptions::deleteStation()
{
    TTable& t = m_stations->table();
    const int row = m_grid->currentRow();
    if (row < 0)
        return;
    const QString id = m_grid->item(row, 0) ? m_grid->item(row, 0)->text() : QString();
    if (t.inEditMode())
        t.cancel();
    if (id.isEmpty() || !t.locate(QStringLiteral("IvStationIdCode"), {id.toInt()})) {
        fillStationsGrid();
        return;
    }
    m_stations->deleteCurrent();
    fillStationsGrid();
}

void TfraOptions::showFilters()
{
    // The remote title clerk's filter set is kept as a text; nothing edits it
    // yet, so the station is shown what it holds.
    const QString filters = app().RTCFilter();
    // An empty filter text is shown as "none".
    Prompt::current().information(QStringLiteral("Remote title clerk filters: ") +
                                  (filters.isEmpty() ? QStringLiteral("none") : filters));
}

} // namespace raz
