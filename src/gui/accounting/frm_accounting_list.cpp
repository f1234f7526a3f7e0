/*
 * Shows each stored posting-status row in a grid. New, Transmit, Delete and Display act on the
 * selected rows. `refresh()` rereads all rows from `TAcctPostStatus`, re-enables the buttons by
 * whether any rows exist, and selects the first row. Selecting a row fills the message box with
 * that row's full error text. The posting itself and the posting option come from the caller's
 * Services, and each action that changes data ends with a `refresh()`.
 */
#include "gui/accounting/frm_accounting_list.h"

#include "accounting/acct_post_status.h"
#include "accounting/acct_status_report.h"
#include "app/clock.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "gui/accounting/acct_grid.h"
#include "gui/app/availability.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {
// The index order of the header labels and of the `values` array in `refresh()`; `ColumnCount`
// sizes both.
enum Column { ColCompany, ColReference, ColDate, ColDebit, ColTransactionDate, ColStatus, ColError, ColumnCount };
}

TfrmAccountingList::TfrmAccountingList(Services services, QWidget* parent)
    : TCustomChildForm(parent), m_services(std::move(services)), m_grid(new QTableWidget(0, ColumnCount, this)),
      m_message(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmAccountingList"));
    setWindowTitle(QStringLiteral("Accounting List"));
    m_grid->setObjectName(QStringLiteral("grdPostStatus"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Company"), QStringLiteral("Reference"), QStringLiteral("Accounting Date"),
                                       QStringLiteral("Debit Amount"), QStringLiteral("Transaction Date"), QStringLiteral("Status"),
                                       QStringLiteral("Error Message")});
    setUpAcctGrid(m_grid, QAbstractItemView::ExtendedSelection);
    m_message->setObjectName(QStringLiteral("memErrorMessage"));
    m_message->setReadOnly(true);
    m_message->setMaximumHeight(fontMetrics().height() * 6);

    auto* row = new QHBoxLayout;
    // These buttons must exist before the tooltips below and before `refresh()`, which finds them
    // by object name.
    addAcctButtons(this, row, {{"btnNew", "&New", [this] { newPosting(); }},
                               {"btnTransmit", "&Transmit", [this] { transmit(); }},
                               {"btnDelete", "&Delete", [this] { deleteRows(); }},
                               {"btnDisplay", "Displa&y", [this] { display(); }}});
    button(QStringLiteral("btnNew"))->setToolTip(QStringLiteral("Create a new posting transaction request."));
    button(QStringLiteral("btnTransmit"))->setToolTip(QStringLiteral("Post the selected transaction to the DMS."));
    button(QStringLiteral("btnDelete"))->setToolTip(QStringLiteral("Remove the selected transactions from this work station."));
    button(QStringLiteral("btnDisplay"))->setToolTip(QStringLiteral("Preview the posting status of the selected days."));
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new QLabel(QStringLiteral("Error Message:"), this));
    layout->addWidget(m_message);
    layout->addLayout(row);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &TfrmAccountingList::showMessage);
    // Runs last, once the grid, message box and buttons are all in place.
    refresh();
}

QPushButton* TfrmAccountingList::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TfrmAccountingList::refresh()
{
    const QList<acct::TAcctPostStatus::Row> rows = acct::TAcctPostStatus::all();
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const QString values[] = {row.sourceCo, row.reference, row.voucherDate, row.debitAmount, row.transactionDate, row.status,
                                  row.errorMessage.section(QLatin1Char('\n'), 0, 0)};
        for (int c = 0; c < ColumnCount; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(values[c]));
        m_grid->item(r, ColError)->setData(Qt::UserRole, row.errorMessage);
    }
    m_grid->resizeColumnsToContents();
    // Selecting the first row fires `itemSelectionChanged`, so its message appears at once.
    if (!rows.isEmpty())
        m_grid->selectRow(0);
    const bool any = !rows.isEmpty();
    setAvailable(button(QStringLiteral("btnTransmit")), any, QStringLiteral("There is no posting to transmit."));
    setAvailable(button(QStringLiteral("btnDelete")), any, QStringLiteral("There is no posting to delete."));
    setAvailable(button(QStringLiteral("btnDisplay")), any, QStringLiteral("There is no posting day to display."));
    // Also covers an empty list, where no selection change would clear the message box.
    showMessage();
}

QList<int> TfrmAccountingList::selectedRows() const
{
    QSet<int> rows;
    // The set keeps each row once. Sorting means `first()` is the topmost row; for example, a
    // selection of 5 and 2 gives [2, 5].
    for (const QModelIndex& i : m_grid->selectionModel()->selectedRows())
        rows.insert(i.row());
    QList<int> out(rows.cbegin(), rows.cend());
    std::sort(out.begin(), out.end());
    return out;
}

void TfrmAccountingList::showMessage()
{
    const QList<int> rows = selectedRows();
    // The full error appears only for a single selected row; none or several selected rows clear
    // the box.
    m_message->setPlainText(rows.size() == 1 ? m_grid->item(rows.first(), ColError)->data(Qt::UserRole).toString() : QString());
}

QString TfrmAccountingList::createQuestion(const QString& day) const
{
    // Only a posting option of exactly "V" reads as validating. An unset function or an empty R&R
    // option gives "CREATE".
    const bool validating = m_services.postingOption && m_services.postingOption() == QLatin1String("V");
    return QStringLiteral("Are you sure you want to %1 \na posting entry for %2 ?")
        .arg(validating ? QStringLiteral("VALIDATE") : QStringLiteral("CREATE"), day);
}

QString TfrmAccountingList::askAccountingDate(QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgNewPostingRequest"));
    dialog.setWindowTitle(QStringLiteral("New Posting Request"));
    // Defaults to the day before `Clock::today()`; the format below matches the "MM/dd/yyyy" day
    // that the post function takes.
    auto* date = new QDateEdit(Clock::today().addDays(-1), &dialog);
    date->setObjectName(QStringLiteral("edtAccountingDate"));
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    date->setCalendarPopup(true);
    date->setToolTip(QStringLiteral("Enter the date of the registration records to be posted to accounting."));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A minimum width of 24 widths of 'W' in the dialog's font.
    dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(QLatin1Char('W')) * 24);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Accounting Date:"), date);
    form->addRow(box);
    // An empty string signals cancel, and callers return on it.
    return dialog.exec() == QDialog::Accepted ? date->date().toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

void TfrmAccountingList::newPosting()
{
    // A caller-supplied date function replaces the built-in dialog.
    const QString day = m_services.askDate ? m_services.askDate() : askAccountingDate(this);
    if (day.isEmpty() || !Prompt::current().confirm(createQuestion(day)))
        return;
    if (m_services.post)
        m_services.post(day);
    // Refreshes even when no post function is set.
    refresh();
}

void TfrmAccountingList::transmit()
{
    const QList<int> rows = selectedRows();
    if (rows.size() > 1) {
        Prompt::current().warning(QStringLiteral("Multiple selections cannot be transmitted\nSelect a single transaction to be transmitted"));
        return;
    }
    // No selection at all returns quietly, without the warning given for several rows.
    if (rows.isEmpty())
        return;
    const QString day = m_grid->item(rows.first(), ColDate)->text();
    const QString reference = m_grid->item(rows.first(), ColReference)->text();
    const bool validating = m_services.postingOption && m_services.postingOption() == QLatin1String("V");
    // A row with a reference, when not validating, asks about that reference; otherwise the day
    // question is asked. Either way the row's accounting date is what gets posted.
    const QString question = !validating && !reference.isEmpty()
        ? QStringLiteral("Are you sure you want to POST\nReference %1 to the DMS ?").arg(reference)
        : createQuestion(day);
    if (!Prompt::current().confirm(question))
        return;
    if (m_services.post)
        m_services.post(day);
    refresh();
}

void TfrmAccountingList::deleteRows()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QString question = rows.size() == 1
        ? QStringLiteral("Are you sure you want to DELETE\nReference %1 from this work station ?").arg(m_grid->item(rows.first(), ColReference)->text())
        : QStringLiteral("Are you sure you want to DELETE the %1\nSelected transactions from this work station ?").arg(rows.size());
    if (!Prompt::current().confirm(question))
        return;
    QStringList days;
    // Rows are removed by their accounting dates, not by their references.
    for (int r : rows)
        days << m_grid->item(r, ColDate)->text();
    acct::TAcctPostStatus::remove(days);
    refresh();
}

void TfrmAccountingList::display()
{
    // The selected days, else the current row's.
    QList<int> rows = selectedRows();
    // With nothing selected and no current row, `days` stays empty and the report runs on an empty
    // list.
    if (rows.isEmpty() && m_grid->currentRow() >= 0)
        rows << m_grid->currentRow();
    QStringList days;
    for (int r : std::as_const(rows))
        days << m_grid->item(r, ColDate)->text();
    try {
        ReportOutputs::run(acct::postingStatusReport(days), int(ReportDestination::Preview));
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
}

} // namespace raz
