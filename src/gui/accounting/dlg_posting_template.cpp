/*
 * Edits one posting template held in TAcctTables for either interface: header choices loaded from
 * the first Hdr row, a grid of Dtl lines, and an editor for one detail line. Each slot is a combo
 * box registered in m_boxes under its column name; names in m_headerSlots are header slots, and
 * every other box belongs to the detail editor. A row chosen in the grid becomes m_loadedLine,
 * user changes set m_lineChanged, and storeLine writes them back when focus leaves the editor for
 * the grid or header, or in done. addLine appends the editor as a new line instead, and done
 * stores the header.
 */
#include "gui/accounting/dlg_posting_template.h"

#include "accounting/acct_tables.h"
#include "app/prompt.h"
#include "gui/accounting/acct_grid.h"
#include "gui/forms/form_actions.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {

// Slot type meaning any definition that has a record field number, instead of one element type.
const QString RecordField = QStringLiteral("*field");

struct Slot {
    const char* label;
    const char* column;
    const char* type; // element type code, or "*field": any definition naming a record field
};

// Within each interface the header and detail tables use distinct column names, so membership in
// m_headerSlots alone tells a header box from a detail box.
const Slot kAdpHeader[] = {{"Company:", "SourceCo", "CompanyNo"},        {"Journal Number:", "JournalNo", "JournalNo"},
                           {"Accounting Date:", "AcctgDate", "Date"},    {"Document Type:", "DocType", "DocType"},
                           {"Reference Prefix:", "ReferNoPrefix", "ReferPrefix"}, {"Reference:", "ReferNo", "Refer"},
                           {"Reference Suffix:", "ReferNoSuffix", "ReferSuffix"}, {"Description Prefix:", "JrnlDescPrefix", "*field"},
                           {"Description:", "JrnlDesc", "*field"},       {"Description Suffix:", "JrnlDescSuffix", "*field"},
                           {"Month-13:", "M13Flag", "M13Flag"}};
const Slot kRrHeader[] = {{"Store Number:", "SourceCo", "CompanyNo"},     {"Accounting Date:", "AcctgDate", "Date"},
                          {"Bank Code:", "BankCode", "Misc"},             {"Reference Prefix:", "ReferNoPrefix", "ReferPrefix"},
                          {"Reference Number:", "ReferNo", "Refer"},      {"Reference Suffix:", "ReferNoSuffix", "ReferSuffix"},
                          {"P.O. Number:", "JournalNo", "JournalNo"},     {"Vendor Number:", "VendorNo", "Misc"}};
const Slot kAdpDetail[] = {{"Company:", "TargetCo", "CompanyNo"},         {"Account Number:", "AccountNo", "AccountNo"},
                           {"Amount Sign:", "Sign1", "Sign"},             {"Control No:", "ControlNo", "ControlNo"},
                           {"Control No 2:", "ControlNo2", "ControlNo"},  {"Productivity:", "Productivity", "ControlNo"},
                           {"Stat Count:", "StatCount", "StatCnt"},       {"Description Prefix:", "PostDescPrefix", "*field"},
                           {"Description:", "PostDesc", "*field"},        {"Description Suffix:", "PostDescSuffix", "*field"},
                           {"Qualifying Field:", "QualifierField1", "*field"}, {"Qualifier:", "QualifierNot1", "Qualifier"},
                           {"Qualifying Value:", "QualifierValue1", "QualifierValue"}, {"Accrual:", "Accrual", "Accrual"}};
const Slot kRrDetail[] = {{"Account Number:", "AccountNo", "AccountNo"},  {"Amount Sign:", "Sign1", "Sign"},
                          {"Control No:", "ControlNo", "ControlNo"},
                          {"Inter-Company Primary Cash Account:", "AllocID", "AccountNo"},
                          {"Description Prefix:", "PostDescPrefix", "*field"}, {"Description:", "PostDesc", "*field"},
                          {"Description Suffix:", "PostDescSuffix", "*field"}, {"Qualifying Field:", "QualifierField1", "*field"},
                          {"Qualifier:", "QualifierNot1", "Qualifier"}, {"Qualifying Value:", "QualifierValue1", "QualifierValue"},
                          {"Accrual:", "Accrual", "Accrual"}};

} // namespace

TdlgPostingTemplate::TdlgPostingTemplate(acct::TAcctTables& tables, acct::Interface which, QWidget* parent)
    : TCustomDialogForm(parent), m_tables(tables), m_interface(which), m_grid(new QTableWidget(this)), m_amounts(new QListWidget(this))
{
    const bool rr = which == acct::Interface::Rr;
    setObjectName(QStringLiteral("dlgPostingTemplate"));
    setWindowTitle(rr ? QStringLiteral("Define R&R Posting Template") : QStringLiteral("Define ADP Posting Template"));

    auto* header = new QGroupBox(QStringLiteral("Header"), this);
    auto* hForm = new QGridLayout(header);
    int i = 0;
    const QStringList hdrRow = m_tables.exchangeRows(acct::Table::Hdr).value(0);
    const QStringList hdrCols = m_tables.columns(acct::Table::Hdr);
    // R&R's TransCode setting is compared without case, so "cdj" counts too; for any other value
    // the BankCode, JournalNo and VendorNo header choices are disabled.
    const bool cdj = m_tables.setting(acct::Table::Rr, QStringLiteral("TransCode")).compare(QLatin1String("CDJ"), Qt::CaseInsensitive) == 0;
    for (const Slot& s : rr ? QList<Slot>(std::begin(kRrHeader), std::end(kRrHeader)) : QList<Slot>(std::begin(kAdpHeader), std::end(kAdpHeader))) {
        QComboBox* box = choice(QLatin1String(s.column), QLatin1String(s.type), header);
        // A column missing from the Hdr columns gives indexOf -1, value(-1) an empty string and
        // toInt 0, so the box selects "None" (data 0); a sequence that is not offered also falls
        // back to it through qMax.
        box->setCurrentIndex(qMax(0, box->findData(hdrRow.value(int(hdrCols.indexOf(QLatin1String(s.column)))).toInt())));
        // Two slots per grid row: slot i takes row i/2, label column (i%2)*2 and the box one
        // column right, e.g. slot 3 lands in row 1, columns 2 and 3.
        hForm->addWidget(new QLabel(QLatin1String(s.label), header), i / 2, (i % 2) * 2);
        hForm->addWidget(box, i / 2, (i % 2) * 2 + 1);
        m_headerSlots << QLatin1String(s.column);
        if (rr && !cdj && QStringList{QStringLiteral("BankCode"), QStringLiteral("JournalNo"), QStringLiteral("VendorNo")}.contains(QLatin1String(s.column))) {
            box->setEnabled(false);
            box->setToolTip(QStringLiteral("Only used by the cash disbursement journal (CDJ)."));
        }
        ++i;
    }

    m_grid->setObjectName(QStringLiteral("grdDetail"));
    // Dtl columns the grid shows, in display order; they pair one to one with the header labels
    // below.
    m_gridColumns = rr ? QStringList{QStringLiteral("AccountNoCalc"), QStringLiteral("AccrualCalc"), QStringLiteral("Sign1Calc"),
                                     QStringLiteral("Amount1Calc"), QStringLiteral("ControlNoCalc"), QStringLiteral("ControlNo2Calc"),
                                     QStringLiteral("PostDescCalc")}
                       : QStringList{QStringLiteral("TargetCoCalc"), QStringLiteral("AccountNoCalc"), QStringLiteral("AccrualCalc"),
                                     QStringLiteral("Sign1Calc"), QStringLiteral("Amount1Calc"), QStringLiteral("ControlNoCalc"),
                                     QStringLiteral("ControlNo2Calc"), QStringLiteral("PostDescCalc")};
    m_grid->setColumnCount(int(m_gridColumns.size()));
    m_grid->setHorizontalHeaderLabels(rr ? QStringList{QStringLiteral("Account"), QStringLiteral("Accrual"), QStringLiteral("Sign"),
                                                       QStringLiteral("Amount"), QStringLiteral("Control No."), QStringLiteral("Inter-Co."),
                                                       QStringLiteral("Description")}
                                         : QStringList{QStringLiteral("Company"), QStringLiteral("Account"), QStringLiteral("Accrual"),
                                                       QStringLiteral("Sign"), QStringLiteral("Amount"), QStringLiteral("Control No."),
                                                       QStringLiteral("Control2"), QStringLiteral("Description")});
    setUpAcctGrid(m_grid);
    m_grid->setMinimumHeight(fontMetrics().height() * 10);

    auto* detail = new QGroupBox(QStringLiteral("Detail Line"), this);
    auto* dForm = new QGridLayout(detail);
    i = 0;
    for (const Slot& s : rr ? QList<Slot>(std::begin(kRrDetail), std::end(kRrDetail)) : QList<Slot>(std::begin(kAdpDetail), std::end(kAdpDetail))) {
        dForm->addWidget(new QLabel(QLatin1String(s.label), detail), i / 2, (i % 2) * 2);
        dForm->addWidget(choice(QLatin1String(s.column), QLatin1String(s.type), detail), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    m_amounts->setObjectName(QStringLiteral("lstAmounts"));
    m_amounts->setToolTip(QStringLiteral("Select all amounts that apply to this posting line."));
    // Amount definitions become checkable items carrying their sequence, since Amount1 may take
    // several at once.
    for (int seq : m_tables.definitionsInOrder()) {
        const QVariantMap d = m_tables.definition(seq);
        if (d.value(QStringLiteral("ElementType")).toString() != QLatin1String("Amount"))
            continue;
        auto* item = new QListWidgetItem(d.value(QStringLiteral("DisplayDescription")).toString(), m_amounts);
        item->setData(Qt::UserRole, seq);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_amounts->setMaximumHeight(fontMetrics().height() * 6);
    // First grid row after the slots: the 14 ADP slots fill rows 0 to 6, giving 7; the 11 R&R
    // slots end in row 5, giving 6.
    const int amountRow = (i + 1) / 2;
    dForm->addWidget(new QLabel(QStringLiteral("Amount:"), detail), amountRow, 0);
    dForm->addWidget(m_amounts, amountRow, 1, 1, 3);

    auto* more = new QGroupBox(QStringLiteral("Additional Posting Amounts"), this);
    auto* mGrid = new QGridLayout(more);
    const char* const headings[] = {"Amount Sign:", "Amount:", "Qualifying Field:", "Qualifier:", "Qualifying Value:"};
    for (int c = 0; c < 5; ++c)
        mGrid->addWidget(new QLabel(QLatin1String(headings[c]), more), 0, c);
    // Additional amounts 2 to 5 take rows 1 to 4 below the headings, with columns Sign<n>,
    // Amount<n>, QualifierField<n>, QualifierNot<n> and QualifierValue<n>.
    for (int n = 2; n <= 5; ++n) {
        const QString k = QString::number(n);
        const QString cols[] = {QStringLiteral("Sign") + k, QStringLiteral("Amount") + k, QStringLiteral("QualifierField") + k,
                                QStringLiteral("QualifierNot") + k, QStringLiteral("QualifierValue") + k};
        const QString types[] = {QStringLiteral("Sign"), QStringLiteral("Amount"), RecordField, QStringLiteral("Qualifier"),
                                 QStringLiteral("QualifierValue")};
        for (int c = 0; c < 5; ++c)
            mGrid->addWidget(choice(cols[c], types[c], more), n - 1, c);
        // A cleared amount clears its sign, qualifying field, qualifier and value.
        QComboBox* amount = m_boxes.value(cols[1]);
        connect(amount, &QComboBox::currentIndexChanged, this, [this, k](int index) {
            // Index 0 is "None"; choosing it resets the four companion boxes with the same number
            // to "None" as well.
            if (index > 0)
                return;
            for (const char* c : {"Sign", "QualifierField", "QualifierNot", "QualifierValue"})
                m_boxes.value(QLatin1String(c) + k)->setCurrentIndex(0);
        });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    addAcctButtons(this, buttons, {{"btnAdd", "&Add", [this] { addLine(); }},
                                   {"btnDelete", "&Delete", [this] { deleteLine(); }},
                                   {"btnOK", "&OK", [this] { accept(); }}});

    auto* content = new QWidget;
    auto* cl = new QVBoxLayout(content);
    cl->addWidget(header);
    cl->addWidget(m_grid, 1);
    cl->addWidget(detail);
    cl->addWidget(more);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    resize(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 70, fontMetrics().height() * 44);
    // refreshGrid looks up btnDelete by its object name, so it runs only after the buttons are
    // added.
    refreshGrid();

    // A line chosen in the grid is changed in place: it is stored when the
    // keyboard leaves the editor for the grid or the header, and by "&OK".
    m_header = header;
    m_detailGroups = {detail, more};
    // Changing the current row only loads the line; storing pending changes is left to focusMoved
    // and done.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0 && row != previous)
            loadLine(row);
    });
    // Only detail boxes and the amount list mark the line changed, since header boxes are saved by
    // done. The flag stays set until a load, store or clear resets it, and m_loading keeps
    // programmatic loads from setting it.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (!m_headerSlots.contains(it.key()))
            connect(it.value(), &QComboBox::currentIndexChanged, this, [this] { m_lineChanged = m_lineChanged || !m_loading; });
    connect(m_amounts, &QListWidget::itemChanged, this, [this] { m_lineChanged = m_lineChanged || !m_loading; });
    // Watches focus across the whole application; with this as context the connection ends with
    // the dialog.
    connect(qApp, &QApplication::focusChanged, this, &TdlgPostingTemplate::focusMoved);
}

QStringList TdlgPostingTemplate::detailColumns() const
{
    // Amount1 plus every detail box's column, including those detailValues leaves out for being
    // "None" or unchecked, so updateDetail receives all of the line's columns.
    QStringList columns{QStringLiteral("Amount1")};
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (!m_headerSlots.contains(it.key()))
            columns << it.key();
    return columns;
}

void TdlgPostingTemplate::loadLine(int row)
{
    // Reselecting the line already loaded does nothing, which keeps unsaved changes in the editor.
    if (row < 0 || row == m_loadedLine)
        return;
    const QList<QStringList> rows = m_tables.exchangeRows(acct::Table::Dtl);
    if (row >= rows.size())
        return;
    const QStringList cols = m_tables.columns(acct::Table::Dtl);
    const QStringList line = rows[row];
    m_loading = true;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (!m_headerSlots.contains(it.key()))
            it.value()->setCurrentIndex(qMax(0, it.value()->findData(line.value(int(cols.indexOf(it.key()))).toInt())));
    // Amount1 is stored as sequences joined by '|': "12|15" checks the amounts with sequences 12
    // and 15 and unchecks the rest.
    const QStringList amounts = line.value(int(cols.indexOf(QStringLiteral("Amount1")))).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (int i = 0; i < m_amounts->count(); ++i)
        m_amounts->item(i)->setCheckState(amounts.contains(m_amounts->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                                             : Qt::Unchecked);
    m_loading = false;
    m_loadedLine = row;
    m_lineChanged = false;
}

bool TdlgPostingTemplate::storeLine()
{
    // No loaded line or no change means nothing to store, which counts as success.
    if (m_loadedLine < 0 || !m_lineChanged)
        return true;
    if (!detailComplete()) {
        Prompt::current().warning(QStringLiteral("All required fields must be entered."));
        return false;
    }
    m_tables.updateDetail(m_loadedLine, detailColumns(), detailValues());
    m_lineChanged = false;
    const int row = m_loadedLine;
    refreshGrid();
    // refreshGrid rebuilds every row, so the stored row is made current again with the grid's
    // signals blocked, which keeps currentCellChanged from calling loadLine.
    const QSignalBlocker quiet(m_grid);
    m_grid->setCurrentCell(row, 0);
    return true;
}

void TdlgPostingTemplate::focusMoved(QWidget* from, QWidget* to)
{
    // A widget is inside a group when it is the group or a descendant of it; a null widget, as
    // when focus leaves the application, is inside nothing.
    const auto inside = [](QWidget* w, QWidget* group) { return w && group && (w == group || group->isAncestorOf(w)); };
    const auto inEditor = [&](QWidget* w) {
        for (QWidget* g : std::as_const(m_detailGroups))
            if (inside(w, g))
                return true;
        return false;
    };
    // Stores only a changed, loaded line, and only when focus moves from the detail or
    // additional-amounts group to the grid or the header; an incomplete line gets the warning and
    // stays unsaved.
    if (m_loadedLine >= 0 && m_lineChanged && inEditor(from) && (inside(to, m_grid) || inside(to, m_header)))
        formactions::guarded([this] { storeLine(); });
}

QPushButton* TdlgPostingTemplate::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QComboBox* TdlgPostingTemplate::choice(const QString& column, const QString& type, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cb") + column);
    // Every box starts with "None" carrying 0, which detailValues treats as no choice.
    box->addItem(QStringLiteral("None"), 0);
    for (int seq : m_tables.definitionsInOrder()) {
        const QVariantMap d = m_tables.definition(seq);
        const bool fits = type == RecordField ? !d.value(QStringLiteral("RecFieldNo")).toString().isEmpty()
                                              : d.value(QStringLiteral("ElementType")).toString() == type;
        // Sequences 1 and below are never offered. A "*field" slot takes any definition with a
        // RecFieldNo, whatever its element type, while other slots need the exact element type.
        if (fits && seq > 1)
            box->addItem(d.value(QStringLiteral("DisplayDescription")).toString(), seq);
    }
    m_boxes.insert(column, box);
    return box;
}

void TdlgPostingTemplate::refreshGrid()
{
    m_tables.RefreshDetailNames();
    const QList<QStringList> rows = m_tables.exchangeRows(acct::Table::Dtl);
    const QStringList cols = m_tables.columns(acct::Table::Dtl);
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < m_gridColumns.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(rows[r].value(int(cols.indexOf(m_gridColumns[c])))));
    m_grid->resizeColumnsToContents();
    button(QStringLiteral("btnDelete"))->setEnabled(!rows.isEmpty());
}

QVariantMap TdlgPostingTemplate::detailValues() const
{
    QVariantMap v;
    // Only choices other than "None" go in, so an untouched editor yields an empty map, which
    // detailStarted relies on.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (!m_headerSlots.contains(it.key()) && it.value()->currentData().toInt() > 0)
            v.insert(it.key(), it.value()->currentData().toInt());
    QStringList amounts;
    for (int i = 0; i < m_amounts->count(); ++i)
        if (m_amounts->item(i)->checkState() == Qt::Checked)
            amounts << m_amounts->item(i)->data(Qt::UserRole).toString();
    if (!amounts.isEmpty())
        v.insert(QStringLiteral("Amount1"), amounts.join(QLatin1Char('|')));
    return v;
}

bool TdlgPostingTemplate::detailComplete() const
{
    const QVariantMap v = detailValues();
    // Complete means an account, a sign and at least one checked amount; every other slot is
    // optional.
    return v.contains(QStringLiteral("AccountNo")) && v.contains(QStringLiteral("Sign1")) && v.contains(QStringLiteral("Amount1"));
}

bool TdlgPostingTemplate::detailStarted() const
{
    return !detailValues().isEmpty();
}

void TdlgPostingTemplate::addLine()
{
    if (!detailComplete()) {
        Prompt::current().warning(QStringLiteral("All required fields must be entered."));
        return;
    }
    m_tables.appendRow(acct::Table::Dtl, detailValues());
    // Added as a new line: the line chosen before keeps its stored values.
    refreshGrid();
    clearEditor();
}

void TdlgPostingTemplate::clearEditor()
{
    m_loading = true;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (!m_headerSlots.contains(it.key()))
            it.value()->setCurrentIndex(0);
    for (int i = 0; i < m_amounts->count(); ++i)
        m_amounts->item(i)->setCheckState(Qt::Unchecked);
    m_loading = false;
    // -1 puts the editor in new-line mode, so storeLine does nothing until another line is loaded.
    m_loadedLine = -1;
    m_lineChanged = false;
    const QSignalBlocker quiet(m_grid);
    // Signals are blocked so that clearing the grid's current cell does not reach the
    // currentCellChanged handler.
    m_grid->setCurrentCell(-1, -1);
}

void TdlgPostingTemplate::deleteLine()
{
    // Deletes the grid's current row, not m_loadedLine; clearing the editor afterwards drops a row
    // index that may now point at a different line.
    const int row = m_grid->currentRow();
    if (row < 0 || !Prompt::current().confirm(QStringLiteral("Delete selected Detail Line?")))
        return;
    m_tables.deleteDetail(row);
    refreshGrid();
    clearEditor();
}

// accept and reject both end here. A changed, complete loaded line is stored without asking; if
// the editor still holds an incomplete start, answering yes keeps the dialog open, and otherwise
// it closes without storing that line.
void TdlgPostingTemplate::done(int result)
{
    if (m_loadedLine >= 0 && m_lineChanged && detailComplete())
        storeLine();
    if (detailStarted() && !detailComplete()
        && Prompt::current().confirm(QStringLiteral("Required fields have not been entered, continue entering?")))
        return;
    // Header values come from the header boxes, 0 for "None", and are written with setHeader
    // before ClearUnusedSlots runs on the Hdr table.
    QVariantMap header;
    for (const QString& s : std::as_const(m_headerSlots))
        header.insert(s, m_boxes.value(s)->currentData().toInt());
    m_tables.setHeader(header);
    m_tables.ClearUnusedSlots(acct::Table::Hdr);
    TCustomDialogForm::done(result);
}

} // namespace raz
