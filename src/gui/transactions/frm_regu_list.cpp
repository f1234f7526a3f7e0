/*
 * Lists title and registration transactions from the current table or the archive table and lets
 * the clerk filter, delete, print and import them. The status filter works by rewriting the list
 * panel's base SQL statement: each filter appends "\nwhere <expression>", and baseWithoutFilter
 * strips the suffix of the filter in m_filter, so m_filter must always match the statement's
 * suffix. Print actions carry a document code in their data, and updatePrintItems,
 * documentControls and printDocuments apply per-code rules to the selected rows. Printing and
 * importing run through the hooks in TTransactionListHooks and do nothing when a hook is not set.
 */
#include "gui/transactions/frm_regu_list.h"

#include "app/app_events.h"
#include "app/prompt.h"
#include "data/sql_list_model.h"
#include "gui/app/availability.h"
#include "gui/app/dmd_hub.h"
#include "gui/forms/link_menu.h"
#include "gui/forms/list_panel.h"
#include "gui/forms/sql_grid.h"
#include "gui/transactions/transaction_list_setup.h"
#include "transactions/dm_process.h"
#include "transactions/transaction_list_hooks.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace raz {

namespace {

// The current table; RegtPg is the archive table, and sourceTable picks between them by
// archiveView().
const QString Regt = QStringLiteral("Regt.Db");
const QString RegtPg = QStringLiteral("RegtPg.Db");

// The code goes into each print action's data, and codes 25, 32, 38 and 41 get their own rules
// further down.
struct Document {
    const char* caption;
    int code;
};
// The document menu, in its order; the certificate stays hidden.
constexpr Document Documents[] = {{"Title Application", 35},       {"Full Report", 41},
                                  {"Pull Ticket", 32},             {"Address Update Receipt", 26},
                                  {"Inventory Receipt Report", 27}, {"Speed Title Receipt", 25},
                                  {"Registration Certificate", 38}};

} // namespace

TfrmReguList::TfrmReguList(QWidget* parent)
    : TCustomListForm(QStringLiteral("frmReguList"), parent), m_printMenu(new QMenu(this))
{
    setWindowTitle(QStringLiteral("Title and Registration"));
    setKeyColumn(QStringLiteral("Control"));
    setViewTables(Regt, RegtPg);
    // The owner's last name is what a clerk looks for first.
    setPresetSearchColumn(QStringLiteral("Own1LastName"));
    // m_base is the unfiltered statement, and setFilter appends the where-clause to it.
    m_base = QStringLiteral("select ") + TdmProcess::regtListColumns() + QStringLiteral(" from \"Regt.db\"");
    setBaseStatement(QStringLiteral("dbCompany"), m_base);

    // The status filter beside the view.
    auto* group = new QGroupBox(QStringLiteral("Filter"), viewGroup()->parentWidget());
    group->setObjectName(QStringLiteral("rgFilter"));
    auto* groupLayout = new QVBoxLayout(group);
    const char* captions[] = {"ALL", "Incomplete", "Complete"};
    // Button index i equals the filter value, so m_filterButtons[filter] in setFilter is the
    // matching button. Only the toggle to "on" acts, so switching buttons runs setFilter once, not
    // twice.
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromLatin1(captions[i]), group);
        rb->setObjectName(QStringLiteral("rbFilter") + QString::fromLatin1(captions[i]));
        groupLayout->addWidget(rb);
        m_filterButtons << rb;
        connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                guarded([this, i] { setFilter(i); });
        });
    }
    // This goes through the toggled handler like a click would.
    m_filterButtons[All]->setChecked(true);
    // The group is placed just after the view group only when the navigation layout is a
    // QVBoxLayout.
    if (auto* nav = qobject_cast<QVBoxLayout*>(viewGroup()->parentWidget()->layout()))
        nav->insertWidget(nav->indexOf(viewGroup()) + 1, group);

    // Print drops down the document menu.
    m_printMenu->setObjectName(QStringLiteral("pmDocuments"));
    for (const Document& d : Documents) {
        QAction* a = m_printMenu->addAction(QString::fromLatin1(d.caption));
        a->setObjectName(QStringLiteral("actPrint%1").arg(d.code));
        a->setData(d.code);
        // Code 38 stays hidden and is printed only through printDocuments(38), which uses the
        // current row.
        a->setVisible(d.code != 38);
        connect(a, &QAction::triggered, this, [this, code = d.code] { guarded([this, code] { printDocuments(code); }); });
    }
    actPrint()->setToolTip(QStringLiteral("Preview selected transaction(s)"));
    actPrint()->setMenu(m_printMenu);
    m_printMenu->setToolTipsVisible(true);
    connect(m_printMenu, &QMenu::aboutToShow, this, &TfrmReguList::updatePrintItems);
    connect(listPanel(), &TListPanel::selectionChanged, this, &TfrmReguList::updatePrintItems);
    // InstantPopup makes a click open the menu instead of triggering actPrint directly.
    if (auto* button = qobject_cast<QToolButton*>(toolBar()->widgetForAction(actPrint())))
        button->setPopupMode(QToolButton::InstantPopup);
    actImport()->setText(QStringLiteral("&Import"));
    actImport()->setToolTip(QStringLiteral("Import registration data from an external file"));
    transactionlist::hideUnusedLinks(*this);
    transactionlist::showDecrypted(*this, TdmProcess::current() ? &TdmProcess::current()->tblRegT() : nullptr);

    // The tray's "Import Deals" asks every list to import now.
    connect(&TAppEvents::instance(), &TAppEvents::importRequested, this, [this] {
        guarded([this] {
            // The archive view ignores the tray's import request.
            if (!archiveView())
                ImportRun();
        });
    });

    transactionlist::ensureLayout(objectName(), {{QStringLiteral("Control"), QStringLiteral("Control"), 80},
                                                 {QStringLiteral("Own1LastName"), QStringLiteral("Owner"), 220},
                                                 {QStringLiteral("MOXL1"), QStringLiteral("Status"), 130},
                                                 {QStringLiteral("PlateTagCode"), QStringLiteral("Type"), 50},
                                                 {QStringLiteral("Plate"), QStringLiteral("Plate"), 80},
                                                 {QStringLiteral("VehYear"), QStringLiteral("Year"), 50},
                                                 {QStringLiteral("VehMake"), QStringLiteral("Make"), 80},
                                                 {QStringLiteral("VehVIN"), QStringLiteral("VIN"), 150}},
                                  QStringLiteral("Control"));
    // Runs last, after the base statement and the column layout are set.
    openList();
}

TfrmReguList::~TfrmReguList() = default;

QWidget* TfrmReguList::filterGroup() const
{
    // Relies on the three buttons the constructor creates, which all share the group as their
    // parent.
    return m_filterButtons.first()->parentWidget();
}

// 'I' means incomplete, and any status that sorts at or after 'T' as a string counts as complete.
// All returns an empty expression, which means no where-clause.
QString TfrmReguList::filterExpression(int filter)
{
    switch (filter) {
    case Incomplete:
        return QStringLiteral("(TransactionStatus = 'I')");
    case Complete:
        return QStringLiteral("(TransactionStatus>='T')");
    default:
        return {};
    }
}

// For example, with m_filter Incomplete, "select … from \"Regt.db\"\nwhere (TransactionStatus =
// 'I')" becomes the bare select. A suffix that does not match exactly is left in place.
QString TfrmReguList::baseWithoutFilter() const
{
    QString base = listPanel()->baseStatement();
    const QString expression = filterExpression(m_filter);
    const QString suffix = QStringLiteral("\nwhere ") + expression;
    if (!expression.isEmpty() && base.endsWith(suffix))
        base.chop(suffix.size());
    return base;
}

QString TfrmReguList::currentControl() const
{
    const int row = grid()->currentIndex().row();
    // The key column's text in the current row, or an empty string when no row is current.
    return row >= 0 ? model().displayText(row, keyColumn()) : QString();
}

void TfrmReguList::setFilter(int filter)
{
    // Out-of-range or unchanged filters do nothing.
    if (filter < All || filter > Complete || filter == m_filter)
        return;
    {
        // Without the blocker, the toggled signal would call setFilter again before m_filter is
        // updated, and the filter would be applied twice.
        const QSignalBlocker block(m_filterButtons[filter]);
        m_filterButtons[filter]->setChecked(true);
    }
    // The current control and the stripped base must be read before m_filter changes, because
    // baseWithoutFilter strips the suffix of the old filter.
    const QString control = currentControl();
    const QString base = baseWithoutFilter();
    m_filter = filter;
    const QString expression = filterExpression(filter);
    listPanel()->replaceBaseStatement(expression.isEmpty() ? base : base + QStringLiteral("\nwhere ") + expression);
    // The record that was current stays current while it still passes.
    for (int row = 0; !control.isEmpty() && row < model().rowCount(); ++row)
        if (model().displayText(row, keyColumn()) == control) {
            grid()->setCurrentIndex(model().index(row, 0));
            break;
        }
    updateActions();
}

void TfrmReguList::ViewChanged(bool archive)
{
    // The archive only shows completed records, so the filter is forced to Complete, and the
    // filter group and fee calculation are locked.
    setFilter(archive ? Complete : All);
    filterGroup()->setEnabled(!archive);
    linkMenu()->feeCalc()->setEnabled(!archive);
    if (const auto& hook = TTransactionListHooks::instance().sourceTable)
        hook(objectName(), sourceTable());
}

QString TfrmReguList::sourceTable() const
{
    return archiveView() ? RegtPg : Regt;
}

void TfrmReguList::OpenEntryWindow(const std::optional<QStringList>& pairs)
{
    if (TdmdHub* hub = TdmdHub::current())
        hub->OpenRegEntry(pairs);
}

bool TfrmReguList::RowReady(int row) const
{
    // A row is ready when its status starts with 'R'.
    return model().displayText(row, QStringLiteral("TransactionStatus")).startsWith(QLatin1Char('R'));
}

void TfrmReguList::DeleteSelected()
{
    // Only rows with an empty, "I" or "R" status are deleted. For example, a selection with
    // statuses "I" and "T" deletes the first and shows one message naming the second.
    const QList<int> rows = grid()->selectedRowNumbers();
    if (rows.isEmpty()) {
        Prompt::current().warning(QStringLiteral("No registrations selected"));
        return;
    }
    if (!Prompt::current().confirm(QStringLiteral("Delete selected registrations?")))
        return;
    QStringList deletable;
    QStringList refused;
    for (int row : rows) {
        const QString control = model().displayText(row, QStringLiteral("Control"));
        const QString status = model().displayText(row, QStringLiteral("TransactionStatus")).trimmed();
        if (status.isEmpty() || status == QLatin1String("I") || status == QLatin1String("R"))
            deletable << control;
        else
            refused << control;
    }
    for (const QString& control : std::as_const(refused))
        Prompt::current().information(QStringLiteral("The registration #%1 must be deleted through the review screen").arg(control));
    // Without a current process nothing is deleted, but the selection is still cleared and the
    // list refreshed.
    if (TdmProcess* process = TdmProcess::current())
        for (const QString& control : std::as_const(deletable))
            process->DeleteRecord(QStringLiteral("Regt"), QStringLiteral("Control"), control);
    grid()->clearSelection();
    refreshList();
}

// Returns the first menu action whose data equals the code, or nullptr if there is none.
QAction* TfrmReguList::printItem(int code) const
{
    for (QAction* a : m_printMenu->actions())
        if (a->data().toInt() == code)
            return a;
    return nullptr;
}

// Code 25 needs VehAxle "Y". Every code except 32 and 41 needs the status to be exactly "T". Each
// control appears only once in the result.
QStringList TfrmReguList::documentControls(int code) const
{
    QStringList controls;
    for (int row : grid()->selectedRowNumbers()) {
        if (code == 25 && model().displayText(row, QStringLiteral("VehAxle")) != QLatin1String("Y"))
            continue;
        if (code != 32 && code != 41 && model().displayText(row, QStringLiteral("TransactionStatus")) != QLatin1String("T"))
            continue;
        const QString control = model().displayText(row, QStringLiteral("Control"));
        if (!controls.contains(control))
            controls << control;
    }
    return controls;
}

void TfrmReguList::updatePrintItems()
{
    // An empty reason means the item is available. The checks run in this order: missing hook,
    // then a motorcycle plate on the current row, then no eligible selected rows.
    const bool hooked = bool(TTransactionListHooks::instance().printDocuments);
    const int current = grid()->currentIndex().row();
    const QString kind = current >= 0 ? model().displayText(current, QStringLiteral("PlateTagCode")).trimmed() : QString();
    const bool motorcycle = kind == QLatin1String("MC") || kind == QLatin1String("MU");
    for (QAction* item : m_printMenu->actions()) {
        const int code = item->data().toInt();
        // The hidden certificate is left as it is.
        if (code == 38)
            continue;
        QString why;
        if (!hooked)
            why = QStringLiteral("Printing is not part of this run of the program");
        else if (motorcycle)
            why = QStringLiteral("Motorcycle plates (MC, MU) print no documents");
        else if (documentControls(code).isEmpty())
            why = code == 25 ? QStringLiteral("Prints for completed registrations with a speed title (axle flag Y): select one first")
                : code == 32 || code == 41 ? QStringLiteral("Select the registrations to print first")
                                           : QStringLiteral("Prints for completed registrations: select one first");
        setAvailable(item, why.isEmpty(), why);
    }
}

void TfrmReguList::printDocuments(int code)
{
    // Applies the same motorcycle rule as the menu, so a stray trigger prints nothing.
    const int current = grid()->currentIndex().row();
    const QString kind = current >= 0 ? model().displayText(current, QStringLiteral("PlateTagCode")).trimmed() : QString();
    if (kind == QLatin1String("MC") || kind == QLatin1String("MU"))
        return;
    const auto& hooks = TTransactionListHooks::instance();
    // The certificate prints one record, the current row, through the single-document hook.
    if (code == 38) {
        if (hooks.printDocument && current >= 0)
            hooks.printDocument(sourceTable(), code, currentControl());
        return;
    }
    const QStringList controls = documentControls(code);
    if (hooks.printDocuments && !controls.isEmpty())
        hooks.printDocuments(sourceTable(), code, controls);
}

// The menu pops up at the button's lower-left corner; nothing happens when actPrint has no widget
// in the toolbar.
void TfrmReguList::PrintSelected()
{
    // The keyboard shortcut drops the menu down under the button.
    if (QWidget* button = toolBar()->widgetForAction(actPrint()))
        m_printMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Does nothing without an import hook.
void TfrmReguList::ImportRun()
{
    const auto& hook = TTransactionListHooks::instance().importRun;
    if (!hook)
        return;
    const TTransactionListHooks::ImportResult result = hook();
    // Refreshing before the pairs are built puts the imported rows in the model, so RowReady can
    // see them.
    refreshList();
    Q_EMIT TAppEvents::instance().importAdded(result.added);
    // The entry window opens only for a direct import that returned controls.
    if (!result.direct || result.controls.isEmpty())
        return;
    QStringList pairs;
    // For example, controls {"1001", "1002"}, where only 1001 has a status starting with 'R', give
    // ["1001=TRUE", "1002=FALSE"]. A control not found in the model also gets FALSE.
    for (const QString& control : result.controls) {
        bool ready = false;
        for (int row = 0; row < model().rowCount(); ++row)
            if (model().displayText(row, keyColumn()) == control) {
                ready = RowReady(row);
                break;
            }
        pairs << control + (ready ? QStringLiteral("=TRUE") : QStringLiteral("=FALSE"));
    }
    OpenEntryWindow(pairs);
}

} // namespace raz
