#include "gui/transactions/frm_inqu_list.h"

#include "app/prompt.h"
#include "data/sql_list_model.h"
#include "gui/app/dmd_hub.h"
#include "gui/forms/link_menu.h"
#include "gui/forms/sql_grid.h"
#include "gui/transactions/transaction_list_setup.h"
#include "transactions/dm_process.h"
#include "transactions/transaction_list_hooks.h"

#include <QAction>
#include <QEvent>

namespace raz {

namespace {
const QString Inquiry = QStringLiteral("inquiry.db");
const QString InqArc = QStringLiteral("inqArc.db");
} // namespace

TfrmInquList::TfrmInquList(QWidget* parent) : TCustomListForm(QStringLiteral("frmInquList"), parent)
{
    setWindowTitle(QStringLiteral("Inquiry List"));
    setKeyColumn(QStringLiteral("Reference"));
    setViewTables(Inquiry, InqArc);
    setPresetSearchColumn(QStringLiteral("Reference"));
    setBaseStatement(QStringLiteral("dbCompany"),
                     QStringLiteral("select ") + TdmProcess::inquiryListColumns() + QStringLiteral(" from \"Inquiry.db\""));
    actPrint()->setToolTip(QStringLiteral("Print selected transaction(s)"));
    transactionlist::hideUnusedLinks(*this);
    transactionlist::showDecrypted(*this, TdmProcess::current() ? &TdmProcess::current()->tblInquiry() : nullptr);

    // In the archive a double-click prints rather than opens.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] {
        if (archiveView() && actPrint()->isEnabled())
            actPrint()->trigger();
    });
    transactionlist::ensureLayout(objectName(), {{QStringLiteral("Reference"), QStringLiteral("Reference"), 80},
                                                 {QStringLiteral("Requestor"), QStringLiteral("Requestor"), 80},
                                                 {QStringLiteral("MOXL1"), QStringLiteral("Status"), 130},
                                                 {QStringLiteral("LicenseReq"), QStringLiteral("Plate"), 80},
                                                 {QStringLiteral("VINReq"), QStringLiteral("VIN"), 150},
                                                 {QStringLiteral("TransferOption"), QStringLiteral("Transfer"), 60}},
                                  QStringLiteral("Reference"));
    openList();
}

TfrmInquList::~TfrmInquList() = default;

void TfrmInquList::showEvent(QShowEvent* event)
{
    TCustomListForm::showEvent(event);
    if (m_viewChosen)
        return;
    m_viewChosen = true;
    setArchiveView(false);
    ViewChanged(false);
}

QString TfrmInquList::sourceTable() const
{
    return archiveView() ? InqArc : Inquiry;
}

void TfrmInquList::ViewChanged(bool archive)
{
    linkMenu()->feeCalc()->setEnabled(!archive);
    if (const auto& hook = TTransactionListHooks::instance().sourceTable)
        hook(objectName(), sourceTable());
}

void TfrmInquList::OpenEntryWindow(const std::optional<QStringList>& pairs)
{
    if (TdmdHub* hub = TdmdHub::current())
        hub->OpenInqEntry(pairs);
}

bool TfrmInquList::RowReady(int row) const
{
    return model().displayText(row, QStringLiteral("TransStat")) == QLatin1String("R");
}

bool TfrmInquList::PrintEnabled() const
{
    if (!TTransactionListHooks::instance().printDocuments)
        return false;
    const QList<int> rows = grid()->selectedRowNumbers();
    if (rows.isEmpty())
        return false;
    for (int row : rows)
        if (model().displayText(row, QStringLiteral("TransferOption")) == QLatin1String("V"))
            return false;
    return true;
}

QString TfrmInquList::PrintUnavailableReason() const
{
    if (!TTransactionListHooks::instance().printDocuments)
        return QStringLiteral("Printing is not part of this run of the program");
    if (grid()->selectedRowNumbers().isEmpty())
        return QStringLiteral("Select the completed inquiries to print first");
    return QStringLiteral("Transfer inquiries have no inquiry printout: leave them out of the selection");
}

QStringList TfrmInquList::completedReferences() const
{
    QStringList references;
    for (int row : grid()->selectedRowNumbers())
        if (model().displayText(row, QStringLiteral("TransStat")) == QLatin1String("T")) {
            const QString reference = model().displayText(row, keyColumn());
            if (!references.contains(reference))
                references << reference;
        }
    return references;
}

void TfrmInquList::PrintSelected()
{
    const QStringList references = completedReferences();
    if (references.isEmpty()) {
        Prompt::current().information(QStringLiteral("Please select completed inquiry"));
        return;
    }
    if (const auto& hook = TTransactionListHooks::instance().printDocuments)
        hook(sourceTable(), 23, references);
}

void TfrmInquList::DeleteSelected()
{
    const QList<int> rows = grid()->selectedRowNumbers();
    if (rows.isEmpty()) {
        Prompt::current().warning(QStringLiteral("No inquiry records selected"));
        return;
    }
    if (!Prompt::current().confirm(QStringLiteral("Delete selected inquiries?"), Prompt::Ok | Prompt::Cancel, Prompt::Ok))
        return;
    QStringList references;
    for (int row : rows)
        references << model().displayText(row, keyColumn());
    if (TdmProcess* process = TdmProcess::current())
        for (const QString& reference : std::as_const(references))
            process->DeleteRecord(QStringLiteral("Inquiry"), QStringLiteral("Reference"), reference);
    refreshList();
    grid()->clearSelection();
}

} // namespace raz
