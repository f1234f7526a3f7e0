/*
 * A dialog over a TRecoveryList loaded from the company path: showList() rebuilds the grid from
 * the list's entries after every change, so the list, not the grid, holds the data. New asks for a
 * control number through a replaceable callback, Delete removes the selected rows after
 * confirmation, and Transmit hands the whole list to the Transmit callback, which sets the
 * statuses. A RazError is reported through the prompt and the dialog carries on. On the first
 * close, entries whose status is no longer Unsent are removed and the list is saved.
 */
#include "gui/upkeep/frm_recover.h"

#include "app/raz_error.h"
#include "app/prompt.h"
#include "gui/transactions/control_number_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace raz {

namespace {
QToolButton* toolButton(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(false);
    b->setMinimumWidth(80);
    return b;
}

QString askControlNumber(QWidget* parent)
{
    TRecoverControlNumberDialog dialog(parent);
    // A cancelled dialog yields no value, which becomes an empty string, the signal for
    // newControl() to do nothing.
    return dialog.Execute(QString()).value_or(QString()).trimmed();
}
} // namespace

TfrmRecover::TfrmRecover(const QString& companyPath, const QStringList& handedOver, Transmit transmit, QWidget* parent)
    : TCustomDialogForm(parent), m_list(companyPath), m_transmit(std::move(transmit)), m_askControl(&askControlNumber),
      m_grid(new QTableWidget(0, 2, this)), m_new(toolButton(this, QStringLiteral("&New"), QStringLiteral("btnNew"))),
      m_delete(toolButton(this, QStringLiteral("&Delete"), QStringLiteral("btnDelete"))),
      m_transmitButton(toolButton(this, QStringLiteral("&Transmit"), QStringLiteral("btnTransmit"))),
      m_exit(toolButton(this, QStringLiteral("E&xit"), QStringLiteral("btnExit")))
{
    setObjectName(QStringLiteral("frmRecover"));
    setWindowTitle(QStringLiteral("Recover Registration Record"));
    m_grid->setObjectName(QStringLiteral("grdRecover"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Control"), QStringLiteral("Status")});
    m_grid->setAccessibleName(QStringLiteral("Control numbers to recover"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto* tools = new QHBoxLayout;
    for (QToolButton* b : {m_new, m_delete, m_transmitButton, m_exit})
        tools->addWidget(b);
    tools->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    resize(520, 360);

    connect(m_new, &QToolButton::clicked, this, &TfrmRecover::newControl);
    connect(m_delete, &QToolButton::clicked, this, &TfrmRecover::deleteSelected);
    connect(m_transmitButton, &QToolButton::clicked, this, &TfrmRecover::transmit);
    connect(m_exit, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, &TfrmRecover::updateButtons);

    // Numbers handed over by the recovery-list window join the list as "Unsent".
    try {
        for (const QString& c : handedOver)
            if (!c.trimmed().isEmpty())
                m_list.add(c.trimmed());
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    showList();
    m_grid->setFocus();
}

QToolButton* TfrmRecover::button(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

void TfrmRecover::showList()
{
    m_grid->setRowCount(0);
    for (const auto& [control, status] : m_list.entries()) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, new QTableWidgetItem(control));
        m_grid->setItem(row, 1, new QTableWidgetItem(status));
    }
    if (m_grid->rowCount() > 0 && !m_grid->currentItem())
        m_grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    updateButtons();
}

void TfrmRecover::updateButtons()
{
    const bool rows = m_grid->rowCount() > 0;
    const bool selected = !m_grid->selectionModel()->selectedRows().isEmpty();
    m_delete->setEnabled(selected);
    m_delete->setToolTip(selected ? QString() : QStringLiteral("Select the control numbers to delete first"));
    // Transmit needs at least one row, while Delete needs a selection because it acts only on
    // selected rows.
    m_transmitButton->setEnabled(rows);
    m_transmitButton->setToolTip(rows ? QString() : QStringLiteral("Add a control number with New first"));
}

void TfrmRecover::newControl()
{
    // Input is trimmed and upper-cased before it is added, so " ab12 " becomes "AB12" and the grid
    // search below can match it.
    const QString control = m_askControl ? m_askControl(this).trimmed().toUpper() : QString();
    if (control.isEmpty())
        return;
    try {
        m_list.add(control);
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    showList();
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->item(r, 0)->text() == control)
            m_grid->setCurrentCell(r, 0);
    m_grid->setFocus();
}

void TfrmRecover::deleteSelected()
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    if (rows.isEmpty() || !Prompt::current().confirm(DeleteQuestion))
        return;
    QStringList controls;
    // Controls are read out before anything is removed, because the selected row indexes describe
    // the grid as it was shown.
    for (const QModelIndex& i : rows)
        controls << m_grid->item(i.row(), 0)->text();
    try {
        for (const QString& c : controls)
            m_list.remove(c);
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    showList();
    m_grid->setFocus();
}

void TfrmRecover::transmit()
{
    if (m_grid->rowCount() == 0 || !m_transmit)
        return;
    // All buttons are off during the run so the list cannot be changed under the callback;
    // showList() below re-enables Delete and Transmit through updateButtons().
    for (QToolButton* b : {m_new, m_delete, m_transmitButton, m_exit})
        b->setEnabled(false);
    try {
        for (int r = 0; r < m_grid->rowCount(); ++r)
            m_list.add(m_grid->item(r, 0)->text());
        m_transmit(m_list);
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    m_new->setEnabled(true);
    m_exit->setEnabled(true);
    showList();
    m_grid->setFocus();
}

void TfrmRecover::done(int result)
{
    // The flag makes the cleanup and save run once even if done() is reached more than once.
    if (!m_closed) {
        m_closed = true;
        // Numbers processed here leave the list, whatever became of them.
        QStringList processed;
        // Entries still Unsent stay for a later session; any other status counts as processed.
        for (const auto& [control, status] : m_list.entries())
            if (status != TRecoveryList::Unsent)
                processed << control;
        try {
            for (const QString& control : processed)
                m_list.remove(control);
            m_list.save();
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
        }
    }
    TCustomDialogForm::done(result);
}

} // namespace raz
