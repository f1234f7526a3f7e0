/*
 * Shows the deal numbers held by a TAdpRecovery in a two-column grid, with each deal's recovery
 * status beside it, and lets the user add rows, delete rows and send the numbers for recovery. The
 * constructor fills the grid from deals() and connects row inserts and removals to updateButtons,
 * so Delete and Send are disabled with a reason whenever the grid is empty. send() reads the
 * numbers from column 0 and passes each to addDeal. It then runs RecoverDeals while the status
 * label follows progress, and copies each returned status onto the rows whose number matches.
 * Column 0 edits through a letters-and-digits editor; column 1 is never editable.
 */
#include "gui/accounting/frm_adp_recover_deals.h"

#include "accounting/adp_recovery.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "gui/accounting/acct_grid.h"
#include "gui/app/availability.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {

// The deal-number editor: letters and digits only, each typed in capitals.
class DealNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Builds the editor for column 0: at most 15 characters, and the validator rejects any
    // keystroke that is not a letter or digit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(15);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), edit));
        // textEdited fires only for user edits, not for the setText below, so upper-casing here
        // does not loop.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            const int at = edit->cursorPosition();
            edit->setText(text.toUpper());
            // setText moves the cursor to the end, so the position is restored so that typing in
            // the middle keeps its place, e.g. inserting "b" into "A|C" gives "AB|C".
            edit->setCursorPosition(at);
        });
        return edit;
    }
};

} // namespace

TfrmAdpRecoverDeals::TfrmAdpRecoverDeals(acct::TAdpRecovery& recovery, QWidget* parent)
    : TCustomDialogForm(parent), m_recovery(recovery), m_grid(new QTableWidget(0, 2, this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("frmAdpRecoverDeals"));
    setWindowTitle(QStringLiteral("ADP Recover Deal Records"));
    m_grid->setObjectName(QStringLiteral("grdDeals"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Deal Number"), QStringLiteral("Recover Status")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setVisible(false);
    // The delegate only affects column 0; the status column uses the default editor, but its items
    // are made read-only anyway.
    m_grid->setItemDelegateForColumn(0, new DealNumberDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_status->setObjectName(QStringLiteral("pnlStatus"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setVisible(false);
    auto* row = new QHBoxLayout;
    addAcctButtons(this, row, {{"btnSend", "&Send", [this] { send(); }},
                               {"btnNew", "&New", [this] { newRow(); }},
                               {"btnDelete", "&Delete", [this] { deleteRow(); }},
                               {"btnExit", "E&xit", [this] { reject(); }}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);
    layout->addLayout(row);
    // Each existing deal gets a row; the status item has its editable flag cleared so only the
    // number can be changed.
    for (const auto& [number, status] : m_recovery.deals()) {
        const int r = m_grid->rowCount();
        m_grid->insertRow(r);
        m_grid->setItem(r, 0, new QTableWidgetItem(number));
        auto* s = new QTableWidgetItem(status);
        s->setFlags(s->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(r, 1, s);
    }
    // Connected after the fill loop, so those inserts don't call updateButtons; the explicit call
    // at the end sets the initial state.
    connect(m_grid->model(), &QAbstractItemModel::rowsInserted, this, &TfrmAdpRecoverDeals::updateButtons);
    connect(m_grid->model(), &QAbstractItemModel::rowsRemoved, this, &TfrmAdpRecoverDeals::updateButtons);
    // Sized to about 36 letter widths by 20 text lines of the dialog's font.
    resize(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 36, fontMetrics().height() * 20);
    updateButtons();
}

QPushButton* TfrmAdpRecoverDeals::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TfrmAdpRecoverDeals::updateButtons()
{
    // Delete and Send share the one condition: at least one row, even a blank one.
    const bool rows = m_grid->rowCount() > 0;
    setAvailable(button(QStringLiteral("btnDelete")), rows, QStringLiteral("There is no deal number to delete."));
    setAvailable(button(QStringLiteral("btnSend")), rows, QStringLiteral("Add the deal numbers to recover first (&New)."));
}

QStringList TfrmAdpRecoverDeals::numbers() const
{
    QStringList out;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        out << (m_grid->item(r, 0) ? m_grid->item(r, 0)->text().trimmed().toUpper() : QString());
    return out;
}

void TfrmAdpRecoverDeals::newRow()
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    m_grid->setItem(r, 0, new QTableWidgetItem());
    auto* s = new QTableWidgetItem(acct::TAdpRecovery::Unsent);
    s->setFlags(s->flags() & ~Qt::ItemIsEditable);
    m_grid->setItem(r, 1, s);
    m_grid->setCurrentCell(r, 0);
    m_grid->setFocus();
    // Opens the DealNumberDelegate editor on the new row at once, so the user can type straight
    // away.
    m_grid->editItem(m_grid->item(r, 0));
}

void TfrmAdpRecoverDeals::deleteRow()
{
    const int r = m_grid->currentRow();
    if (r < 0)
        return;
    const QString number = m_grid->item(r, 0) ? m_grid->item(r, 0)->text() : QString();
    // A blank row is removed without asking; only a row holding a number needs confirmation.
    if (!number.isEmpty() && !Prompt::current().confirm(QStringLiteral("Delete selected deal number?")))
        return;
    m_grid->removeRow(r);
}

void TfrmAdpRecoverDeals::send()
{
    const QStringList list = numbers();
    // Nothing is sent when the grid is empty or its first number is blank; blank numbers further
    // down are skipped in the loop below.
    if (list.isEmpty() || list.first().isEmpty())
        return;
    // Every button, Exit included, is disabled for the whole run so no other command starts
    // meanwhile.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setEnabled(false);
    m_status->setText(QStringLiteral("Recovering ADP Deals"));
    m_status->setVisible(true);
    // Lets the status panel paint before the blocking recovery starts, while keeping clicks and
    // keys queued rather than handled.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_recovery.CloseTables();
        for (const QString& n : list)
            if (!n.isEmpty() && !m_recovery.addDeal(n))
                Prompt::current().error(QStringLiteral("A deal number has letters and digits only: ") + n);
        // While RecoverDeals runs, each status text it reports replaces the panel's text.
        m_recovery.onStatus = [this](const QString& text) { m_status->setText(text); };
        m_recovery.RecoverDeals();
        const auto deals = m_recovery.deals();
        // Every row is compared with every returned deal. A row typed " ab12 " matches deal "AB12"
        // after trimming and upper-casing, and several rows with the same number all get its
        // status.
        for (int r = 0; r < m_grid->rowCount(); ++r)
            for (const auto& [number, status] : deals)
                if (m_grid->item(r, 0) && m_grid->item(r, 0)->text().trimmed().toUpper() == number)
                    m_grid->item(r, 1)->setText(status);
    } catch (const RazError& e) {
        // A RazError stops the run and is shown; the clean-up below runs on both paths.
        Prompt::current().error(e.text());
    }
    // Cleared so the recovery no longer writes into this dialog's label after the run.
    m_recovery.onStatus = {};
    QApplication::restoreOverrideCursor();
    m_status->setVisible(false);
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setEnabled(true);
    // The loop above enabled Delete and Send unconditionally; this disables them again if the grid
    // is empty.
    updateButtons();
    button(QStringLiteral("btnExit"))->setFocus();
}

} // namespace raz
