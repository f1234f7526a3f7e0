#include "gui/transactions/frm_regu_entry.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"
#include "data/data_source.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "gui/app/availability.h"
#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_combo_edit.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/controls/cjv_db_date_picker_edit.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/controls/cdv_tab_sheet.h"
#include "gui/forms/form_actions.h"
#include "gui/forms/frm_new_transaction.h"
#include "gui/imaging/frame_doc_imaging.h"
#include "gui/reports/frm_fee_report.h"
#include "gui/transactions/entry_layout.h"
#include "gui/transactions/entry_record.h"
#include "gui/transactions/transaction_module.h"
#include "gui/transactions/add_company_dialog.h"
#include "gui/transactions/address_verify_dialog.h"
#include "gui/transactions/control_number_dialog.h"
#include "transactions/add_business_customer.h"
#include "gui/transactions/maint_select_dialog.h"
#include "data/query.h"
#include "host/atc_params.h"
#include "host/gateway.h"
#include "imaging/doc_image_service.h"
#include "imaging/doc_imaging.h"
#include "host/transmission.h"
#include "transactions/atc_deal_text.h"
#include "transactions/dm_process.h"
#include "transactions/fee_items.h"
#include "transactions/send_summary.h"
#include "transactions/transaction_status.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_field.h"
#include "validation/cdv_table.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace raz {

namespace {

ATCHandOver::Opener& urlOpener()
{
    static ATCHandOver::Opener opener = ATCHandOver::browser();
    return opener;
}
// The selection dialog of the common tables, the chosen row as name=value.
std::optional<QVariantMap> pickWithDialog(const QString& table, const QString& filter)
{
    const int kind = table == QLatin1String("Owner") ? 1 : table == QLatin1String("Lien") ? 2 : table == QLatin1String("InsCo") ? 3 : 5;
    TMaintSelectDialog dialog(kind, QApplication::activeWindow());
    if (!filter.isEmpty())
        dialog.setFilter(filter);
    if (!dialog.Execute())
        return std::nullopt;
    QVariantMap row;
    const TQuery& q = dialog.query();
    for (int i = 0; i < q.fieldCount(); ++i)
        row.insert(q.field(i)->fieldName(), q.field(i)->value());
    return row;
}
TfrmReguEntry::RowPicker& rowPicker()
{
    static TfrmReguEntry::RowPicker picker = &pickWithDialog;
    return picker;
}
TfrmReguEntry::ControlNumberAsker& controlAsker()
{
    static TfrmReguEntry::ControlNumberAsker asker = [](const QString& current, QWidget* parent) {
        TChangeControlNumberDialog dialog(TTransactionModule::current() ? &TTransactionModule::current()->process().tblRegT() : nullptr,
                                          parent);
        return dialog.Execute(current).value_or(QString());
    };
    return asker;
}

const QString kQuoteBase = QStringLiteral("Own1Character,Own1Type,OwnCounty,VehType,TitleFee,NotaryDate");
const QString kQuoteSale = QStringLiteral("Cost,TradeAmount,VehMake,VehBody,VehYear,RepDecal,VehVIN,VehPrevTitleNum");
const QString kQuoteRenewal =
    QStringLiteral("PrevVehGrossWeight,EmisOdom,SafetyInspCode,OwnDwellZip,Own1Type,Own1Character,InsPolicy,InsCo,PlateReserved");

// The boxes that pick from a maintenance table, and the map section each copies by.
struct PickBox {
    const char* box;
    const char* table;
    const char* section;
    TfrmReguEntry::Party party;
};
const PickBox kPickBoxes[] = {
    {"edtOwn1LastName", "Owner", "OWNER TO OWNER", TfrmReguEntry::Owner1},
    {"edtRenOwn1LastName", "Owner", "OWNER TO OWNER", TfrmReguEntry::Owner1},
    {"edtCustCompany", "Owner", "OWNER TO OWNER", TfrmReguEntry::Owner1},
    {"edtOwn2LastName", "Owner", "OWNER TO OWNER2", TfrmReguEntry::Owner2},
    {"edtInsAgent", "Owner", "OWNER TO Lessor", TfrmReguEntry::Lessor},
    {"edtLien1LastName", "Lien", "LIEN TO LIEN1", TfrmReguEntry::Lien1},
    {"edtLien2LastName", "Lien", "LIEN TO LIEN2", TfrmReguEntry::Lien2},
    {"edtInsCo", "InsCo", "INS TO INS", TfrmReguEntry::Insurance},
    {"edtRenInsCo", "InsCo", "INS TO INS", TfrmReguEntry::Insurance},
    {"edtLeaseMailZip", "ZURCustomers", "DEALER TO CMF", TfrmReguEntry::Owner1},
    {"edtMotorHomeBody", "ZURCustomers", "DEALER TO CMF", TfrmReguEntry::Owner1},
    {"edtRenLeaseMailZip", "ZURCustomers", "DEALER TO CMF", TfrmReguEntry::Owner1},
    {"edtRenMotorHomeBody", "ZURCustomers", "DEALER TO CMF", TfrmReguEntry::Owner1},
};

// The groups whose typing marks a party as typed in.
struct PartyGroup {
    const char* group;
    TfrmReguEntry::Party party;
};
const PartyGroup kPartyGroups[] = {
    {"gbPrimaryOwner", TfrmReguEntry::Owner1}, {"gbSecondOwner", TfrmReguEntry::Owner2},
    {"gbLessor", TfrmReguEntry::Lessor},       {"gbInsurance", TfrmReguEntry::Insurance},
    {"gbPrimaryLien", TfrmReguEntry::Lien1},   {"gbSecondaryLien", TfrmReguEntry::Lien2},
};

// The company-name boxes that let the "NameKeys" characters through.
const char* const kNameBoxes[] = {"edtOwn1LastName", "edtOwn2LastName", "edtInsAgent",       "edtLien1LastName",
                                  "edtLien2LastName", "edtInsCo",        "edtRenInsCo",       "edtUsrAddress1",
                                  "edtLeaseName",     "edtCustCompany",  "edtRenOwn1LastName"};

double amount(const QString& text)
{
    return QString(text).remove(QLatin1Char(',')).remove(QLatin1Char('$')).trimmed().toDouble();
}

} // namespace

TfrmReguEntry::TfrmReguEntry(QWidget* parent) : TCustomEntryForm(parent), m_module(TTransactionModule::current())
{
    if (!m_module)
        throw RazError(QStringLiteral("The transaction module is not running."));
    setObjectName(QStringLiteral("frmReguEntry"));
    setWindowTitle(QStringLiteral("Registration Data entry"));
    resize(1180, 720);

    // The host's answer on a completed record, at a glance and read-only.
    m_hostAnswer = new QPlainTextEdit(entryArea());
    m_hostAnswer->setObjectName(QStringLiteral("memHostAnswer"));
    m_hostAnswer->setAccessibleName(QStringLiteral("Host answer"));
    m_hostAnswer->setReadOnly(true);
    m_hostAnswer->setFocusPolicy(Qt::ClickFocus);
    m_hostAnswer->setMaximumHeight(m_hostAnswer->fontMetrics().lineSpacing() * 7);
    m_hostAnswer->hide();
    entryArea()->layout()->addWidget(m_hostAnswer);
    m_pages = new TCDVPageControl(entryArea());
    m_pages->setObjectName(QStringLiteral("pcRegistration"));
    entryArea()->layout()->addWidget(m_pages);
    buildPages(m_pages);
    setEngine(&process().ddvRegT(), QStringLiteral("Control"), QStringLiteral("MOXL1"));

    m_actQuickQuote = formactions::make(this, QStringLiteral("actQuickQuote"), QStringLiteral("&Quick Quote"));
    m_actChangeControl = formactions::make(this, QStringLiteral("actChangeControl"), QStringLiteral("Change Control No."));
    toolBar()->insertAction(actSubmitDocs(), m_actQuickQuote);
    toolBar()->insertAction(actSubmitDocs(), m_actChangeControl);
    connect(m_actQuickQuote, &QAction::triggered, this, [this] { formactions::guarded([this] { QuickQuote(); }); });
    connect(m_actChangeControl, &QAction::triggered, this, [this] {
        formactions::guarded([this] {
            if (!controlAsker())
                return;
            const QString next = controlAsker()(value(QStringLiteral("Control")), this);
            if (!next.isEmpty())
                ChangeControlNumber(next);
        });
    });
    // The lien checks run before the framework's Transmit.
    disconnect(actTransmit(), &QAction::triggered, this, nullptr);
    connect(actTransmit(), &QAction::triggered, this, [this] {
        formactions::guarded([this] {
            if (CheckLiensBeforeTransmit())
                Transmit();
        });
        updateActions();
    });
    connect(actSendToATC(), &QAction::triggered, this, [this] { formactions::guarded([this] { SendToATC(); }); });
    actSubmitDocs()->setEnabled(false);

    // The work list's context item.
    workList()->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* change = new QAction(QStringLiteral("&Change Control Number"), workList());
    connect(change, &QAction::triggered, m_actChangeControl, &QAction::trigger);
    workList()->addAction(change);

    wireHandlers();
    setupDocuments();
    // The framework sets its actions on every change of the record; this
    // window's rules for Transmit and Delete come after it.
    connect(dataSource(), &TDataSource::stateChanged, this, &TfrmReguEntry::applyOwnActions);
    connect(dataSource(), &TDataSource::dataChanged, this, &TfrmReguEntry::applyOwnActions);
    for (QAction* a : {actNew(), actSave(), actCancel(), actDelete(), actRemove()})
        connect(a, &QAction::triggered, this, &TfrmReguEntry::applyOwnActions);
}

TfrmReguEntry::~TfrmReguEntry()
{
    // A box being edited writes its value while the window is still whole;
    // after that, nothing may reach the half-destroyed window.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (engine())
        disconnect(engine(), nullptr, this, nullptr);
}

TdmProcess& TfrmReguEntry::process() const
{
    return m_module->process();
}

void TfrmReguEntry::setUrlOpener(ATCHandOver::Opener opener)
{
    urlOpener() = opener ? std::move(opener) : ATCHandOver::browser();
}

void TfrmReguEntry::setRowPicker(RowPicker picker)
{
    rowPicker() = picker ? std::move(picker) : RowPicker(&pickWithDialog);
}

// ---------------------------------------------------------------- record access

QString TfrmReguEntry::value(const QString& column) const
{
    return entryrecord::text(table(), column);
}

void TfrmReguEntry::setValue(const QString& column, const QVariant& v)
{
    entryrecord::set(table(), column, v);
}

void TfrmReguEntry::revalidate(const QString& column)
{
    if (TCDVField* f = engine()->findField(column))
        engine()->validateField(*f, true);
}

void TfrmReguEntry::runSection(const QString& section)
{
    engine()->ExecuteSection(section);
}

void TfrmReguEntry::writeControls()
{
    if (TDataSet* t = table(); t && t->active())
        TFieldDataLink::updateRecords(t);
}

QString TfrmReguEntry::companyCmf() const
{
    try {
        return company().MOXCode();
    } catch (const RazError&) {
        return QString();
    }
}

// ---------------------------------------------------------------- hooks

void TfrmReguEntry::RecordStateChanged(TCDV& e)
{
    TCustomEntryForm::RecordStateChanged(e);
    applyOwnActions();
}

void TfrmReguEntry::applyOwnActions()
{
    const QString status = value(QStringLiteral("TransactionStatus"));
    const QString type = value(QStringLiteral("PlateTagCode"));
    actTransmit()->setEnabled(status == QLatin1String("R") || (alwaysCanSend() && TTransactionStatus::isEditable(status)));
    const bool completedCustomer =
        status == QLatin1String("T") && (type == QLatin1String("MC") || type == QLatin1String("MU"));
    setAvailable(actDelete(), !completedCustomer, QStringLiteral("BACKOUT is not available for this type of transactions"));
    actDelete()->setToolTip(status == QLatin1String("T") && !completedCustomer
                                ? QStringLiteral("Back out: ask the host to reverse this completed transaction")
                                : actDelete()->isEnabled() ? QStringLiteral("Delete the record") : actDelete()->toolTip());
    setAvailable(m_actChangeControl, !TTransactionStatus::isCompleted(status),
                 QStringLiteral("The host accepted this record: its control number cannot change."));
    m_actQuickQuote->setEnabled(QuickQuoteEnabled());
    if (QWidget* w = control(QStringLiteral("btnFeesPreview")))
        w->setEnabled(status != QLatin1String("T"));
    updateSearchButtons();
    // Documents go to the state for completed records whose images are saved.
    const auto* docs = control<TframeDocImaging>(QStringLiteral("frameDocImaging"));
    const QString recordControl = value(QStringLiteral("Control"));
    const bool saved = docs && !recordControl.isEmpty() && docs->loadedControl() == recordControl && docs->allSaved();
    setAvailable(actSubmitDocs(), status == QLatin1String("T") && saved,
                 status != QLatin1String("T") ? QStringLiteral("Only the documents of a completed registration can be submitted.")
                                              : QStringLiteral("Save the images on the Documents page first."));
    loadDocumentsIfShown();
}

void TfrmReguEntry::setupDocuments()
{
    auto* frame = control<TframeDocImaging>(QStringLiteral("frameDocImaging"));
    QWidget* page = control(QStringLiteral("tsDocuments"));
    if (!frame || !page)
        return;
    TGateway& gateway = m_module->gateway();
    if (gateway.configured())
        m_docService = std::make_unique<TDocImageService>(gateway);
    auto imaging = std::make_unique<TDocImaging>(m_docService.get(), app().DataRoot(), company().MOXCode());
    if (TDataSet* t = table()) {
        TDocImaging::Record record = TDocImaging::recordIn(*t);
        // The host module answers the documents' notice (and Submit Docs
        // after it): it is made when first needed.
        record.exists = [this, exists = record.exists](const QString& control) {
            m_module->hostModule();
            return exists(control);
        };
        imaging->setRecord(std::move(record));
    }
    frame->setImaging(std::move(imaging));
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmReguEntry::loadDocumentsIfShown);
    connect(frame, &TframeDocImaging::documentsChanged, this, &TfrmReguEntry::applyOwnActions);
    connect(frame, &TframeDocImaging::saved, this, [this, page] {
        m_pages->setCurrentWidget(page);
        applyOwnActions();
    });
    // After the framework's submission the documents page is shown.
    connect(actSubmitDocs(), &QAction::triggered, this, [this, page] { m_pages->setCurrentWidget(page); });
}

void TfrmReguEntry::loadDocumentsIfShown()
{
    auto* frame = control<TframeDocImaging>(QStringLiteral("frameDocImaging"));
    if (!frame || !m_pages || m_pages->currentWidget() != control(QStringLiteral("tsDocuments")))
        return;
    const QString recordControl = value(QStringLiteral("Control"));
    if (recordControl.isEmpty() || recordControl == frame->loadedControl())
        return;
    // Later: the record's change is still being told to the other controls.
    QTimer::singleShot(0, frame, [this, frame, recordControl] {
        if (value(QStringLiteral("Control")) == recordControl && frame->loadedControl() != recordControl)
            frame->LoadDocuments(recordControl, value(QStringLiteral("Certificate")));
    });
}

bool TfrmReguEntry::CanDeleteRecord()
{
    const QString status = value(QStringLiteral("TransactionStatus"));
    if (status == QLatin1String("T")) {
        const QString type = value(QStringLiteral("PlateTagCode"));
        if (type == QLatin1String("MC") || type == QLatin1String("MU")) {
            Prompt::current().information(QStringLiteral("BACKOUT is not available for this type of transactions"));
            return false;
        }
        QStringList messages;
        bool done = false;
        const QString control = value(QStringLiteral("Control"));
        m_module->run([&](TTransmission& t) { done = t.BackOut(control, &messages); });
        ShowMessages();
        return done;
    }
    return status.isEmpty() || status == QLatin1String("I") || status == QLatin1String("R");
}

void TfrmReguEntry::PrepareNewRecord(bool& confirmed)
{
    TdmProcess& p = process();
    TFrmNewTransaction::Module m;
    m.regt = &p.tblRegT();
    m.inquiry = &p.tblInquiry();
    m.scheme = &m_module->scheme();
    m.comboList = &m_module->comboList();
    m.newRegtRecord = [&p](const QString& control) { p.NewRegtRecord(control); };
    m.newInqRecord = [&p](const QString& reference, const QString& requestor) { p.NewInqRecord(reference, requestor); };
    confirmed = TFrmNewTransaction::PrepareNewRegistration(m, this);
    if (confirmed) {
        // The rules of the new record's transaction type apply to it from now on.
        p.setOpenRegtControl(value(QStringLiteral("Control")));
        m_typed.clear();
    }
    TCustomEntryForm::PrepareNewRecord(confirmed);
    if (confirmed) {
        ShowFirstPage(m_pages);
        // Once New has stored the record, its status says what is missing.
        QTimer::singleShot(0, this, [this, control = value(QStringLiteral("Control"))] {
            formactions::guarded([this, control] {
                if (value(QStringLiteral("Control")) == control && TTransactionStatus::isEditable(value(QStringLiteral("TransactionStatus"))))
                    process().ValidateRegt();
            });
        });
    }
}

TSendOutcome TfrmReguEntry::TransmitControls(const QStringList& controls)
{
    TSendOutcome out;
    if (controls.size() >= 2
        && Prompt::current().ask(Prompt::Kind::Question,
                                 QStringLiteral("You are about to transmit deals in batch mode\rPress OK to continue"),
                                 Prompt::Ok | Prompt::Cancel, Prompt::Ok)
               != Prompt::Ok)
        return out;
    if (controls.isEmpty())
        return out;
    out.ran = true;
    QStringList accepted = controls;
    progressBar()->setVisible(controls.size() > 1);
    try {
        m_module->run([&](TTransmission& t) { t.SendRegistrations(accepted, out.messages); });
    } catch (const RazError& e) {
        accepted.clear();
        out.messages << e.text();
    }
    progressBar()->setVisible(false);
    out.accepted = accepted;
    // Read back what the host answered for each record, then show it.
    if (TDataSet* t = table(); t && t->active()) {
        t->refresh();
        const QList<TSendSummary::Entry> entries = TSendSummary::read(*t, controls, accepted);
        out.resultText = TSendSummary::text(entries, out.messages);
        TSendSummary::logProblems(entries, out.messages);
    }
    entryrecord::refreshLists(this, "raz::TfrmReguList", controls.first());
    return out;
}

bool TfrmReguEntry::RecordLocked() const
{
    return TTransactionStatus::isCompleted(value(QStringLiteral("TransactionStatus")));
}

bool TfrmReguEntry::ValidateRecord()
{
    return value(QStringLiteral("TransactionStatus")) == QLatin1String("R");
}

bool TfrmReguEntry::CheckReady()
{
    const bool ready = TCustomEntryForm::CheckReady();
    if (isActiveWindow() || QApplication::activeWindow() == window()) {
        if (auto* footer = findChild<QLabel*>(QStringLiteral("lblWorkList")))
            footer->setText(QString::number(tickedControls().size()) + QStringLiteral(" record(s) are ready"));
    }
    return ready;
}

void TfrmReguEntry::ShowRecord(const QString& control)
{
    process().setOpenRegtControl(control);
    m_typed.clear();
    TCustomEntryForm::ShowRecord(control);
    ShowFirstPage(m_pages);
    FillFeeGrids();
    showATCInfo();
    showHostAnswer();
    applyOwnActions();
    updateActions();
}

void TfrmReguEntry::showHostAnswer()
{
    TDataSet* t = table();
    const bool completed = t && t->active() && !t->isEmpty() && RecordLocked();
    if (completed) {
        QStringList lines = TSendSummary::lines(TSendSummary::fromRecord(*t));
        if (!lines.isEmpty())
            lines.first() = QStringLiteral("Host answer for %1 (read-only; Delete backs it out):").arg(value(QStringLiteral("Control")));
        m_hostAnswer->setPlainText(lines.join(QLatin1Char('\n')));
    }
    m_hostAnswer->setVisible(completed);
}

void TfrmReguEntry::LoadWorkList(const std::optional<QStringList>& pairs)
{
    TCustomEntryForm::LoadWorkList(pairs);
    if (!pairs)
        return;
    TDataSet* t = table();
    if (t && t->active() && !t->isEmpty()) {
        process().ValidateRegt();
        if (TTransactionStatus::isEditable(value(QStringLiteral("TransactionStatus"))) && !t->inEditMode())
            t->edit();
    }
}

// ---------------------------------------------------------------- showing and closing

void TfrmReguEntry::showEvent(QShowEvent* event)
{
    TCustomEntryForm::showEvent(event);
    if (!m_containersRegistered && engine() && engine()->window() == this) {
        m_containersRegistered = true;
        registerContainers();
    }
}

void TfrmReguEntry::registerContainers()
{
    for (int i = 0; i < m_pages->count(); ++i)
        engine()->AddContainer(m_pages->widget(i), 0, 1);
    for (const QString& name : m_containerNames)
        if (QWidget* w = control(name))
            engine()->AddContainer(w);
    engine()->Refresh();
}

void TfrmReguEntry::closeEvent(QCloseEvent* event)
{
    const QString control = value(QStringLiteral("Control"));
    TCustomEntryForm::closeEvent(event);
    if (event->isAccepted()) {
        process().setOpenRegtControl(QString());
        entryrecord::refreshLists(this, "raz::TfrmReguList", control);
    }
}

void TfrmReguEntry::changeEvent(QEvent* event)
{
    TCustomEntryForm::changeEvent(event);
    // Leaving the window shows its work in the registration list.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        entryrecord::refreshLists(this, "raz::TfrmReguList", value(QStringLiteral("Control")));
}

// ---------------------------------------------------------------- handlers

namespace {
// Writes the box being left into the record. False when the record refuses
// its value: the box says so itself, once, and keeps the focus, so the
// handlers of leaving it do not run (nor say it a second time).
bool leftBoxWritten(QLineEdit* box)
{
    TFieldDataLink* link = nullptr;
    if (auto* c = dynamic_cast<TCDVDataControl*>(box))
        link = &c->dataLink();
    else if (auto* d = qobject_cast<TcjvDBDatePickerEdit*>(box))
        link = &d->dataLink();
    if (!link || !link->modified())
        return true;
    try {
        link->updateRecord();
        return true;
    } catch (const RazError&) {
        return false;
    }
}
} // namespace

void TfrmReguEntry::wireHandlers()
{
    auto edit = [this](const char* name) { return control<QLineEdit>(QString::fromLatin1(name)); };
    auto leave = [this, edit](const char* name, auto handler) {
        if (QLineEdit* e = edit(name))
            connect(e, &QLineEdit::editingFinished, this, [this, e, handler] {
                if (!leftBoxWritten(e))
                    return;
                formactions::guarded([this, handler] {
                    writeControls();
                    handler();
                });
            });
    };

    // Picking from the maintenance tables instead of a drop-down list.
    for (const PickBox& p : kPickBoxes) {
        if (auto* box = control<TCDVDBComboEdit>(QString::fromLatin1(p.box))) {
            connect(box, &TCDVDBComboEdit::buttonClicked, this,
                    [this, name = QString::fromLatin1(p.box)] { formactions::guarded([this, name] { pickFor(name); }); });
            box->installEventFilter(this);
        }
    }
    for (const char* name : kNameBoxes)
        if (QWidget* w = control(QString::fromLatin1(name)))
            AllowedKeys(app().project().NameKeys, w);
    for (const PartyGroup& g : kPartyGroups) {
        QWidget* group = control(QString::fromLatin1(g.group));
        if (!group)
            continue;
        for (QLineEdit* e : group->findChildren<QLineEdit*>())
            connect(e, &QLineEdit::textEdited, this, [this, party = g.party] { m_typed.insert(party); });
    }
    connect(qApp, &QApplication::focusChanged, this, &TfrmReguEntry::focusMoved);

    // ELT lien IDs: typing clears the lien, leaving looks it up.
    for (int lien : {1, 2}) {
        QLineEdit* id = edit(lien == 1 ? "edtOwnSupp2" : "edtOwnMailCity");
        if (!id)
            continue;
        connect(id, &QLineEdit::textEdited, this, [this, lien] {
            formactions::guarded([this, lien] {
                runSection(QStringLiteral("ClearLien%1Fields").arg(lien));
                runSection(QStringLiteral("READONLYLIEN%1FIELDSF").arg(lien));
            });
        });
        connect(id, &QLineEdit::editingFinished, this, [this, id, lien] {
            if (!leftBoxWritten(id))
                return;
            formactions::guarded([this, lien] {
                writeControls();
                lienLookupLeft(lien);
            });
        });
    }
    for (int lien : {1, 2})
        if (auto* b = control<QPushButton>(QStringLiteral("btnLien%1Search").arg(lien)))
            connect(b, &QPushButton::clicked, this, [this, lien] {
                formactions::guarded([this, lien] { RunCustomerSearch(lien == 1 ? 10 : 11); });
            });

    // Owner UID fill when the ID or the ZIP of a party is left.
    leave("edtOwn1Character", [this] { ownerUidFill(Owner1); });
    leave("edtOwnZIP", [this] { ownerUidFill(Owner1); });
    leave("edtOwn2Character", [this] { ownerUidFill(Owner2); });
    leave("edtLien2MiddleName", [this] { ownerUidFill(Owner2); });
    leave("edtLease1Character", [this] { ownerUidFill(Lessor); });
    leave("edtLeaseZIP", [this] { ownerUidFill(Lessor); });
    // Owner types: another type clears the party's identity.
    const std::pair<const char*, Party> typeBoxes[] = {
        {"cbOwn1Type", Owner1}, {"cbOwn2Type", Owner2}, {"cbLeaseNameType", Lessor}};
    for (const auto& [name, party] : typeBoxes)
        if (auto* cb = control<TCDVDBComboBox>(QString::fromLatin1(name)))
            connect(cb, qOverload<int>(&QComboBox::activated), this,
                    [this, party = party] { formactions::guarded([this, party] { ownerTypeChanged(party); }); });

    leave("edtLeaseMailZip", [this] { sellingDealerLeft(); });
    leave("edtMotorHomeBody", [this] { sellingMoxLeft(); });
    for (const char* price : {"edtCost", "edtTradeAmount"}) {
        QLineEdit* e = edit(price);
        if (!e)
            continue;
        e->installEventFilter(this);
        leave(price, [this, column = e->objectName().mid(3)] { priceLeft(column); });
    }
    if (auto* b = control<QPushButton>(QStringLiteral("btnCalcTax")))
        connect(b, &QPushButton::clicked, this, [this] { formactions::guarded([this] { CalculateTax(); }); });
    if (auto* cb = control<TCDVDBComboBox>(QStringLiteral("cbExemptCode")))
        connect(cb, qOverload<int>(&QComboBox::activated), this,
                [this] { formactions::guarded([this] { exemptCodeChanged(); }); });
    if (auto* b = control<QPushButton>(QStringLiteral("btnExemptHelp")))
        connect(b, &QPushButton::clicked, this, [this] {
            QStringList lines;
            if (const TCDVComboItem* list = m_module->comboList().find(QStringLiteral("EXEMPTCODE")))
                for (int i = 0; i < list->codes().size(); ++i)
                    lines << list->codes().at(i) + QStringLiteral(" - ") + list->descriptions().value(i);
            Prompt::current().information(QStringLiteral("Sales Tax Exempt Code Descriptions\n\n") + lines.join(QLatin1Char('\n')));
        });
    for (const char* name : {"chkVehAxle", "chkRenVehAxle"})
        if (auto* c = control<QCheckBox>(QString::fromLatin1(name)))
            connect(c, &QCheckBox::clicked, this, [this](bool on) { formactions::guarded([this, on] { speedTitleToggled(on); }); });
    if (auto* c = control<QCheckBox>(QStringLiteral("chkInsType"))) {
        c->installEventFilter(this);
        connect(c, &QCheckBox::clicked, this, [this](bool on) { formactions::guarded([this, on] { titleOverrideToggled(on); }); });
    }
    if (auto* c = control<QCheckBox>(QStringLiteral("chkMailSameAsLegal")))
        connect(c, &QCheckBox::clicked, this, [this](bool on) { formactions::guarded([this, on] { MailingSameAsLegal(on); }); });
    leave("edtUsrZipcode", [this] { oneTimeZipLeft(); });
    for (const char* name : {"cbSafetyInspCode", "cbRenSafetyInspCode", "cbCustSafetyInspCode"})
        if (auto* cb = control<TCDVDBComboBox>(QString::fromLatin1(name)))
            connect(cb, qOverload<int>(&QComboBox::activated), this,
                    [this] { formactions::guarded([this] { regCountyChanged(); }); });

    // Address buttons.
    if (auto* b = control<QPushButton>(QStringLiteral("btnUseBMVData")))
        connect(b, &QPushButton::clicked, this, [this] {
            formactions::guarded([this] {
                for (const char* c : {"Own1TimeAddress1", "OwnLocAddress1", "Own1TimeZIP", "Own1TimeCity", "Own1TimeState",
                                      "OwnLocCity", "OwnExempt", "OwnChg1"})
                    setValue(QString::fromLatin1(c), QVariant());
                revalidate(QStringLiteral("OwnChg1"));
            });
        });
    if (auto* b = control<QPushButton>(QStringLiteral("btnAddMailingData")))
        connect(b, &QPushButton::clicked, this, [this] {
            formactions::guarded([this] {
                writeControls();
                QStringList cities;
                if (auto* city = control<TCDVDBComboBox>(QStringLiteral("cbOwnCity")))
                    cities = city->codes();
                TAddressVerifyDialog dialog(*table(), &m_module->scheme(), &m_module->comboList(), cities, this);
                if (dialog.Execute()) {
                    setValue(QStringLiteral("OwnChg1"), QVariant());
                    revalidate(QStringLiteral("OwnChg1"));
                    if (value(QStringLiteral("UsrZipcode")).isEmpty())
                        revalidate(QStringLiteral("UsrZipcode"));
                }
                postPending();
            });
        });
    if (auto* b = control<QPushButton>(QStringLiteral("btnAddCompany")))
        connect(b, &QPushButton::clicked, this, [this] {
            formactions::guarded([this] {
                postPending();
                m_module->run([this](TTransmission& t) {
                    TAddBusinessCustomer flow(*table(), process().tblAddCo(), t);
                    TAddCompanyDialog::AddBusinessCustomer(flow, process().tblAddCo(), 0, &m_module->scheme(),
                                                           &m_module->comboList(), this);
                });
                revalidate(QStringLiteral("OwnChg1"));
            });
        });
    // Searches at the host.
    const std::pair<const char*, int> searches[] = {{"btnOwn1UIDSearch", 0}, {"btnOwn2UIDSearch", 1}, {"btnLessorUIDSearch", 2},
                                                    {"btnLegalSearch", 6},   {"btnMailSearch", 7},    {"btnOneTimeSearch", 8},
                                                    {"btnCustUIDSearch", 9}};
    for (const auto& [name, kind] : searches)
        if (auto* b = control<QPushButton>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, [this, kind = kind] { formactions::guarded([this, kind] { RunCustomerSearch(kind); }); });
    if (auto* b = control<QPushButton>(QStringLiteral("btnFeesPreview")))
        connect(b, &QPushButton::clicked, this, [this] { formactions::guarded([this] { FeesPreview(); }); });
    // The Renewal page's owner buttons do what the Owner page's do.
    for (const char* name : {"UseBMVData", "AddMailingData", "AddCompany", "Own1UIDSearch"}) {
        auto* renewal = control<QPushButton>(QStringLiteral("btnRen") + QLatin1String(name));
        auto* owner = control<QPushButton>(QStringLiteral("btn") + QLatin1String(name));
        if (renewal && owner)
            connect(renewal, &QPushButton::clicked, owner, &QPushButton::click);
    }
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { showATCInfo(); });
}

bool TfrmReguEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* box = qobject_cast<TCDVDBComboEdit*>(watched);
        if (box && key->key() == Qt::Key_Down && box->text().isEmpty()) {
            formactions::guarded([this, name = box->objectName()] { pickFor(name); });
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (auto* e = qobject_cast<QLineEdit*>(watched))
            m_leftValues.insert(e->objectName(), e->text());
    } else if (event->type() == QEvent::Enter && watched->objectName() == QLatin1String("chkInsType")) {
        m_titleOverrideHovered = true;
    }
    return TCustomEntryForm::eventFilter(watched, event);
}

void TfrmReguEntry::focusMoved(QWidget* old, QWidget* now)
{
    if (!old || !isAncestorOf(old))
        return;
    for (const PartyGroup& g : kPartyGroups) {
        if (g.party != Lien1 && g.party != Lien2 && g.party != Insurance)
            continue;
        QWidget* group = control(QString::fromLatin1(g.group));
        if (group && group->isAncestorOf(old) && (!now || !group->isAncestorOf(now)))
            formactions::guarded([this, party = g.party] { partyGroupLeft(party); });
    }
}

// ---- liens

bool TfrmReguEntry::lienCheck(int lien)
{
    const QString idColumn = lien == 1 ? QStringLiteral("OwnSupp2") : QStringLiteral("OwnMailCity");
    const QString nameColumn = lien == 1 ? QStringLiteral("Lien1LastName") : QStringLiteral("Lien2LastName");
    const QString eltColumn = lien == 1 ? QStringLiteral("Lease1Sex") : QStringLiteral("Lease2Sex");
    const QString id = value(idColumn);
    if (id.isEmpty()) {
        if (value(eltColumn) == QLatin1String("Y"))
            setValue(eltColumn, QStringLiteral("N"));
        return true;
    }
    if (value(nameColumn).isEmpty()) {
        Prompt::current().information(QStringLiteral("Please perform Lien Search for Lien%1").arg(lien));
        return false;
    }
    setValue(lien == 1 ? QStringLiteral("Lien1Code") : QStringLiteral("Lien2Code"), QStringLiteral("E"));
    const QStringList columns = lien == 1 ? QStringList{"Lien1LastName", "Lease1Id", "LeaseSupp2", "Lien1City", "Lien1State", "Lien1ZIP"}
                                          : QStringList{"Lien2LastName", "Lease2FirstName", "LeaseMailAddress", "Lien2City",
                                                        "Lien2State", "Lien2ZIP"};
    QStringList before;
    for (const QString& c : columns)
        before << value(c);
    if (auto* type = control<QComboBox>(QStringLiteral("cbLien%1LenderType").arg(lien)))
        type->setCurrentIndex(1);
    if (!RunCustomerSearch(lien == 1 ? 10 : 11)) {
        Prompt::current().information(QStringLiteral("Invalid ELT Lien ID\r\nPlease correct and re-transmit."));
        return false;
    }
    QStringList after;
    for (const QString& c : columns)
        after << value(c);
    if (after != before) {
        Prompt::current().information(QStringLiteral("Lien%1 info. is differ with BMV, hence corrected.\r\nPlease verify lien%1 "
                                                     "info. and re-transmit.")
                                          .arg(lien));
        return false;
    }
    return true;
}

bool TfrmReguEntry::CheckLiensBeforeTransmit()
{
    writeControls();
    // A name missing behind an ELT lien ID stops the sending before any lookup.
    for (int lien : {1, 2}) {
        const QString id = value(lien == 1 ? QStringLiteral("OwnSupp2") : QStringLiteral("OwnMailCity"));
        const QString name = value(lien == 1 ? QStringLiteral("Lien1LastName") : QStringLiteral("Lien2LastName"));
        if (!id.isEmpty() && name.isEmpty()) {
            Prompt::current().information(QStringLiteral("Please perform Lien Search for Lien%1").arg(lien));
            return false;
        }
    }
    return lienCheck(1) && lienCheck(2);
}

void TfrmReguEntry::lienLookupLeft(int lien)
{
    const QString id = value(lien == 1 ? QStringLiteral("OwnSupp2") : QStringLiteral("OwnMailCity"));
    if (id.isEmpty()) {
        runSection(QStringLiteral("READONLYLIEN%1FIELDSF").arg(lien));
        return;
    }
    if (auto* type = control<QComboBox>(QStringLiteral("cbLien%1LenderType").arg(lien)))
        type->setCurrentIndex(1);
    if (RunCustomerSearch(lien == 1 ? 10 : 11)) {
        runSection(QStringLiteral("READONLYLIEN%1FIELDST").arg(lien));
    } else {
        runSection(QStringLiteral("ClearLien%1Fields").arg(lien));
        runSection(QStringLiteral("READONLYLIEN%1FIELDSF").arg(lien));
    }
}

bool TfrmReguEntry::RunCustomerSearch(int kind)
{
    writeControls();
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return false;
    TCustomerSearch::LienInput lien;
    if (kind == 10 || kind == 11) {
        const int n = kind == 10 ? 1 : 2;
        if (auto* fein = control<QLineEdit>(QStringLiteral("edtLien%1FEIN").arg(n)))
            lien.fein = fein->text().trimmed();
        const int type = control<QComboBox>(QStringLiteral("cbLien%1LenderType").arg(n))
                             ? control<QComboBox>(QStringLiteral("cbLien%1LenderType").arg(n))->currentIndex()
                             : 0;
        lien.lenderType = type == 1 ? QStringLiteral("E") : type == 2 ? QStringLiteral("N") : QStringLiteral("B");
        // The search boxes are kept per control number for the next visit.
        if (auto ini = app().namedIni(QStringLiteral("ATCTSConfig.INI"))) {
            const QString ctl = value(QStringLiteral("Control"));
            ini->writeText(ctl + QStringLiteral("LSRH%1").arg(n), lien.fein, companyCmf());
            ini->writeText(ctl + QStringLiteral("LNDRTYPE%1").arg(n), QString::number(type), companyCmf());
        }
    }
    TCustomerSearch& search = m_module->customers();
    if (!search.CustomerSearch(*t, kind, false, true, lien))
        return false;
    search.ApplyCustomerResult(*t, kind);
    if (kind == 9) {
        runSection(value(QStringLiteral("OwnState")) == QLatin1String("IN") ? QStringLiteral("AddrValsReqOrOpt1REQ")
                                                                             : QStringLiteral("AddrValsReqOrOpt1OPT"));
    }
    if (TDataSet* r = table(); r && !r->inEditMode())
        r->edit();
    engine()->ValidateRecord();
    return true;
}

void TfrmReguEntry::partyGroupLeft(Party party)
{
    if (!m_typed.contains(party))
        return;
    TDatabase& db = TDatabase::instance();
    const QString dataSchema = db.schema(QStringLiteral("dbData"));
    if (party == Lien1 || party == Lien2) {
        const bool first = party == Lien1;
        const QString name = value(first ? QStringLiteral("Lien1LastName") : QStringLiteral("Lien2LastName"));
        if (name.isEmpty())
            return;
        const QVariantList values = {name,
                                     value(first ? QStringLiteral("Lease1Id") : QStringLiteral("Lease2FirstName")),
                                     value(first ? QStringLiteral("LeaseSupp2") : QStringLiteral("LeaseMailAddress")),
                                     value(first ? QStringLiteral("Lien1City") : QStringLiteral("Lien2City")),
                                     value(first ? QStringLiteral("Lien1State") : QStringLiteral("Lien2State")),
                                     value(first ? QStringLiteral("Lien1ZIP") : QStringLiteral("Lien2ZIP"))};
        const QString lien = dataSchema + QStringLiteral(".\"Lien\"");
        const QVariant found = db.scalar(QStringLiteral("SELECT count(*) FROM ") + lien
                                             + QStringLiteral(" WHERE coalesce(Name,'') = ? AND coalesce(Address1,'') = ? AND "
                                                              "coalesce(Address2,'') = ? AND coalesce(City,'') = ? AND "
                                                              "coalesce(State,'') = ? AND coalesce(Zip,'') = ?"),
                                         values);
        m_typed.remove(party);
        if (found.toInt() > 0)
            return;
        const QString question = QStringLiteral(
            "YOU ARE ATTEMPTING TO ADD A LIENHOLDER TO THE INDIANA BMV SYSTEM THAT DOES NOT MATCH THE CURRENT LIENHOLDER "
            "TABLE. IF YOU ARE SURE YOU WANT TO DO THIS, CLICK \"YES\". CLICKING ON \"NO\" WILL INVALIDATE THE LIENHOLDER "
            "ENTERED AND YOU WILL NEED TO SELECT THE APPROPRIATE LIENHOLDER FROM THE CURRENT TABLE.");
        if (Prompt::current().ask(Prompt::Kind::Question, question, Prompt::Yes | Prompt::No, Prompt::No) == Prompt::Yes) {
            const int id = db.scalar(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM ") + lien).toInt();
            db.exec(QStringLiteral("INSERT INTO ") + lien
                        + QStringLiteral(" (Id, Name, Address1, Address2, City, State, Zip, County, Migration) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, 'Y')"),
                    QVariantList{id} + values);
        }
        revalidate(first ? QStringLiteral("Lien1LastName") : QStringLiteral("Lien2LastName"));
        return;
    }
    if (party == Insurance) {
        m_typed.remove(party);
        const QString name = value(QStringLiteral("InsCo"));
        if (name.isEmpty() || !app().MiscInsSave())
            return;
        const QString ins = dataSchema + QStringLiteral(".\"InsCo\"");
        if (db.scalar(QStringLiteral("SELECT count(*) FROM ") + ins + QStringLiteral(" WHERE Name = ?"), {name}).toInt() > 0)
            return;
        if (Prompt::current().ask(Prompt::Kind::Question, QStringLiteral("Save insurance information for future use?"),
                                  Prompt::Yes | Prompt::No, Prompt::Yes)
            == Prompt::Yes) {
            const int id = db.scalar(QStringLiteral("SELECT coalesce(max(Id), 0) + 1 FROM ") + ins).toInt();
            db.exec(QStringLiteral("INSERT INTO ") + ins + QStringLiteral(" (Id, Name) VALUES (?, ?)"), {id, name});
        }
    }
}

// ---- owners

void TfrmReguEntry::ownerUidFill(Party party)
{
    struct Columns {
        const char *type, *id, *zip, *name, *uid;
    };
    static const Columns cols[] = {{"Own1Type", "Own1Character", "OwnZIP", "Own1LastName", "Own1ID"},
                                   {"Own2Type", "Own2Character", "Lien2MiddleName", "Own2LastName", "Own2ID"},
                                   {"LeaseNameType", "Lease1Character", "LeaseZIP", "InsAgent", "Lease2Character"}};
    const Columns& c = cols[party == Owner1 ? 0 : party == Owner2 ? 1 : 2];
    const QString id = value(QString::fromLatin1(c.id));
    if (value(QString::fromLatin1(c.type)) != QLatin1String("C") || id.size() > 15)
        return;
    TDatabase& db = TDatabase::instance();
    const QString owner = db.schema(QStringLiteral("dbData")) + QStringLiteral(".\"Owner\"");
    QSqlQuery q = db.exec(QStringLiteral("SELECT UID FROM ") + owner + QStringLiteral(" WHERE License = ? AND ResZIP = ? AND Name = ?"),
                          {id, value(QString::fromLatin1(c.zip)), value(QString::fromLatin1(c.name))});
    QStringList uids;
    while (q.next())
        uids << q.value(0).toString();
    const QString uid = uids.size() == 1 ? uids.first() : QString();
    if (uid != value(QString::fromLatin1(c.uid)))
        setValue(QString::fromLatin1(c.uid), uid);
}

void TfrmReguEntry::ownerTypeChanged(Party party)
{
    const QString typeColumn = party == Owner1   ? QStringLiteral("Own1Type")
                               : party == Owner2 ? QStringLiteral("Own2Type")
                                                 : QStringLiteral("LeaseNameType");
    const QString boxName = QStringLiteral("cb") + typeColumn;
    auto* box = control<TCDVDBComboBox>(boxName);
    const QString chosen = box ? box->currentCode() : QString();
    if (chosen != value(typeColumn)) {
        runSection(party == Owner1   ? QStringLiteral("ClearOwn1Info")
                   : party == Owner2 ? QStringLiteral("ClearOwn2Info")
                                     : QStringLiteral("ClearLeaseInfo"));
    }
    writeControls();
    if (party == Owner1 && company().TypeNumber() == 12 && value(QStringLiteral("Own1Type")) == QLatin1String("D"))
        setValue(QStringLiteral("Own1Character"), value(QStringLiteral("LeaseMailZip")));
    exemptCodeChanged();
}

void TfrmReguEntry::sellingDealerLeft()
{
    if (company().TypeNumber() != 12)
        return;
    TDatabase& db = TDatabase::instance();
    const QString zur = db.schema(QStringLiteral("dbTbls")) + QStringLiteral(".\"ZURCustomers\"");
    const QString dealer = value(QStringLiteral("LeaseMailZip"));
    if (!dealer.isEmpty()) {
        setValue(QStringLiteral("MotorHomeBody"),
                 db.scalar(QStringLiteral("SELECT CMF FROM ") + zur + QStringLiteral(" WHERE DealerId = ?"), {dealer}).toString());
        if (value(QStringLiteral("Own1Type")) == QLatin1String("D"))
            setValue(QStringLiteral("Own1Character"), dealer);
    } else if (const QString mox = value(QStringLiteral("MotorHomeBody")); !mox.isEmpty()) {
        if (db.scalar(QStringLiteral("SELECT count(*) FROM ") + zur + QStringLiteral(" WHERE CMF = ?"), {mox}).toInt() > 0)
            setValue(QStringLiteral("MotorHomeBody"), QVariant());
    }
    revalidate(QStringLiteral("LeaseMailZip"));
}

void TfrmReguEntry::sellingMoxLeft()
{
    if (company().TypeNumber() != 12)
        return;
    TDatabase& db = TDatabase::instance();
    const QString zur = db.schema(QStringLiteral("dbTbls")) + QStringLiteral(".\"ZURCustomers\"");
    const QString mox = value(QStringLiteral("MotorHomeBody"));
    setValue(QStringLiteral("LeaseMailZip"),
             mox.isEmpty() ? QString()
                           : db.scalar(QStringLiteral("SELECT DealerId FROM ") + zur + QStringLiteral(" WHERE CMF = ?"), {mox}).toString());
    revalidate(QStringLiteral("MotorHomeBody"));
}

// ---- sale

void TfrmReguEntry::priceLeft(const QString& column)
{
    const QString before = m_leftValues.value(QStringLiteral("edt") + column);
    if (before == value(column))
        return;
    CalculateTax();
    if (column == QLatin1String("Cost"))
        setValue(QStringLiteral("Lien1MiddleName"), QVariant());
}

void TfrmReguEntry::CalculateTax()
{
    writeControls();
    const double net = amount(value(QStringLiteral("Cost"))) - amount(value(QStringLiteral("TradeAmount")));
    setValue(QStringLiteral("RepPlate"), QString::number(net, 'f', 4));
    QWidget* tax = control(QStringLiteral("edtFee4"));
    if (tax && tax->isEnabled())
        setValue(QStringLiteral("Fee4"), QString::number(net * app().project().StateTaxRate / 100.0, 'f', 4));
}

void TfrmReguEntry::exemptCodeChanged()
{
    writeControls();
    if (value(QStringLiteral("PlateTagCode")) != QLatin1String("T"))
        return;
    const bool dealer = value(QStringLiteral("Own1Type")) == QLatin1String("D") || value(QStringLiteral("Own2Type")) == QLatin1String("D");
    if (!dealer || value(QStringLiteral("ExemptCode")) == QLatin1String("9"))
        return;
    if (!value(QStringLiteral("ExemptCode")).isEmpty())
        Prompt::current().information(QStringLiteral("You are not allowed to change Exempt Code for Owner type Dealer"));
    setValue(QStringLiteral("ExemptCode"), QStringLiteral("9"));
}

void TfrmReguEntry::speedTitleToggled(bool on)
{
    if (on) {
        if (!m_speedTitleShown) {
            m_speedTitleShown = true;
            Prompt::current().information(QStringLiteral("The title will be processed in a period of time that is "
                                                         "substantially shorter than the normal processing period."));
        }
        setValue(QStringLiteral("VINOverride"), QStringLiteral("N"));
    } else {
        setValue(QStringLiteral("VINOverride"), QVariant());
    }
    revalidate(QStringLiteral("VINOverride"));
}

void TfrmReguEntry::titleOverrideToggled(bool on)
{
    if (!on || !m_titleOverrideHovered)
        return;
    if (Prompt::current().ask(Prompt::Kind::Question, QStringLiteral("Are you sure ?"), Prompt::Yes | Prompt::No, Prompt::No)
        != Prompt::Yes) {
        setValue(QStringLiteral("InsType"), QStringLiteral("N"));
        if (auto* c = control<QCheckBox>(QStringLiteral("chkInsType")))
            c->setChecked(false);
    }
}

// ---- addresses

void TfrmReguEntry::MailingSameAsLegal(bool same)
{
    auto* check = control<QCheckBox>(QStringLiteral("chkMailSameAsLegal"));
    if (value(QStringLiteral("TransStat")) == QLatin1String("0")) {
        if (check) {
            check->setChecked(false);
            check->setEnabled(false);
        }
        return;
    }
    static const std::pair<const char*, const char*> pairs[] = {
        {"OwnAddress1", "Own1TimeAddress1"}, {"OwnDwellAddress1", "OwnLocAddress1"}, {"OwnZIP", "LeaseZIP"},
        {"OwnCity", "LeaseCity"},            {"OwnState", "LeaseState"},             {"SafetyInspCode", "VehGrossCombWeight"},
        {"OwnDwellZIP", "Own1TimeZIP"},      {"Lien2Supp", "InsPolicy"},             {"LeaseChg1", "LeaseChg2"},
        {"Lien1Chg", "OwnExempt"}};
    writeControls();
    for (const auto& [from, to] : pairs)
        setValue(QString::fromLatin1(to), same ? value(QString::fromLatin1(from)) : QString());
    for (const char* c : {"OwnExempt", "LeaseChg2", "Lien1Chg", "LeaseChg1"})
        revalidate(QString::fromLatin1(c));
}

void TfrmReguEntry::oneTimeZipLeft()
{
    const QString state = value(QStringLiteral("UsrState"));
    if (state.isEmpty() || state == QLatin1String("IN"))
        return;
    Prompt::current().information(QStringLiteral("Mailing Address should be In-State"));
    runSection(QStringLiteral("ClearMailAddrFields"));
    for (const char* name : {"cbUsrCity", "cbRenUsrCity"})
        if (auto* cb = control<TCDVDBComboBox>(QString::fromLatin1(name)))
            cb->setItems({});
}

void TfrmReguEntry::regCountyChanged()
{
    setValue(QStringLiteral("OwnDwellZIP"), QVariant());
    revalidate(QStringLiteral("OwnDwellZIP"));
}

void TfrmReguEntry::updateSearchButtons()
{
    const QString status = value(QStringLiteral("TransactionStatus"));
    const bool open = status != QLatin1String("T");
    auto filled = [this](std::initializer_list<const char*> columns) {
        for (const char* c : columns)
            if (value(QString::fromLatin1(c)).isEmpty())
                return false;
        return true;
    };
    auto enable = [this](const char* name, bool on) {
        if (QWidget* w = control(QString::fromLatin1(name)))
            w->setEnabled(on);
    };
    auto uidSearch = [&](const char* type, const char* id, const char* zip, const char* uid) {
        const QString t = value(QString::fromLatin1(type));
        return (t == QLatin1String("C") || t == QLatin1String("D")) && filled({id, zip}) && value(QString::fromLatin1(uid)).isEmpty();
    };
    enable("btnOwn1UIDSearch", uidSearch("Own1Type", "Own1Character", "OwnZIP", "Own1ID"));
    enable("btnRenOwn1UIDSearch", uidSearch("Own1Type", "Own1Character", "OwnZIP", "Own1ID"));
    enable("btnOwn2UIDSearch", uidSearch("Own2Type", "Own2Character", "Lien2MiddleName", "Own2ID"));
    enable("btnLessorUIDSearch", uidSearch("LeaseNameType", "Lease1Character", "LeaseZIP", "Lease2Character"));
    enable("btnLegalSearch", open && filled({"OwnAddress1", "OwnZIP", "OwnCity", "OwnState"}));
    enable("btnMailSearch", open && filled({"Own1TimeAddress1", "LeaseZIP", "LeaseCity", "LeaseState"}));
    enable("btnOneTimeSearch", open && filled({"UsrAddress2", "UsrZipcode", "UsrCity", "UsrState"}));
    enable("btnCustUIDSearch", open && (!value(QStringLiteral("InsAgent")).isEmpty() || !value(QStringLiteral("Lease1Character")).isEmpty()));
    const QString count = value(QStringLiteral("LienNames"));
    enable("btnLien1Search", !value(QStringLiteral("Lien1LastName")).isEmpty() || !value(QStringLiteral("OwnSupp2")).isEmpty());
    enable("btnLien2Search", !value(QStringLiteral("Lien2LastName")).isEmpty() || !value(QStringLiteral("OwnMailCity")).isEmpty());
    const bool lien1 = open && count != QLatin1String("0");
    const bool lien2 = lien1 && count != QLatin1String("1");
    enable("edtLien1FEIN", lien1);
    enable("cbLien1LenderType", lien1);
    enable("edtLien2FEIN", lien2);
    enable("cbLien2LenderType", lien2);
}

// ---- picking

void TfrmReguEntry::pickFor(const QString& boxName)
{
    const PickBox* pick = nullptr;
    for (const PickBox& p : kPickBoxes)
        if (boxName == QLatin1String(p.box))
            pick = &p;
    if (!pick || !rowPicker())
        return;
    QString filter;
    if (QString::fromLatin1(pick->table) == QLatin1String("Lien"))
        if (auto* e = control<QLineEdit>(boxName))
            filter = e->text().trimmed();
    const std::optional<QVariantMap> row = rowPicker()(QString::fromLatin1(pick->table), filter);
    if (!row)
        return;
    ApplyPickMap(QString::fromLatin1(pick->section), *row);
    m_typed.remove(pick->party);
}

void TfrmReguEntry::ApplyPickMap(const QString& section, const QVariantMap& row)
{
    TDataSet* t = table();
    if (!t || !t->active())
        return;
    for (const QString& line : app().ProjectIni().readSection(section)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString from = line.left(eq).trimmed();
        const QString to = line.mid(eq + 1).trimmed();
        TField* target = t->findField(to);
        auto source = row.constEnd();
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            if (it.key().compare(from, Qt::CaseInsensitive) == 0)
                source = it;
        if (!target)
            throw RazError(QStringLiteral("Field '%1' not found").arg(to));
        if (source == row.constEnd())
            throw RazError(QStringLiteral("Field '%1' not found").arg(from));
        setValue(target->fieldName(), source.value());
        revalidate(target->fieldName());
    }
}

// ---- control number

void TfrmReguEntry::ChangeControlNumber(const QString& newControl)
{
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty() || newControl.trimmed().isEmpty())
        return;
    setValue(QStringLiteral("Control"), newControl.trimmed().toUpper());
    postPending();
    if (QListWidgetItem* item = workList()->currentItem())
        item->setText(newControl.trimmed().toUpper());
    process().setOpenRegtControl(newControl.trimmed().toUpper());
}

// ---------------------------------------------------------------- quote and fees

QStringList TfrmReguEntry::QuickQuoteFailures() const
{
    const QString type = value(QStringLiteral("PlateTagCode"));
    QString fields;
    static const QStringList saleTypes = {"T", "N", "W", "TR", "WR"};
    if (saleTypes.contains(type)) {
        fields = kQuoteBase + QLatin1Char(',') + kQuoteSale;
    } else if (type == QLatin1String("SR")) {
        fields = kQuoteRenewal;
    } else {
        return {QStringLiteral("PlateTagCode")};
    }
    if (type != QLatin1String("SR") && company().Setting(QStringLiteral("CompS1")) == QLatin1String("D"))
        fields += QStringLiteral(",RepPlateType");
    QStringList out;
    engine()->InvalidFieldMessages(fields, out);
    return out;
}

bool TfrmReguEntry::QuickQuoteEnabled() const
{
    const QString status = value(QStringLiteral("TransactionStatus"));
    if (status != QLatin1String("I") && status != QLatin1String("R"))
        return false;
    const QStringList failures = QuickQuoteFailures();
    return failures.isEmpty();
}

void TfrmReguEntry::QuickQuote()
{
    writeControls();
    const QStringList failures = QuickQuoteFailures();
    if (!failures.isEmpty()) {
        Prompt::current().information(failures.join(QLatin1Char('\n')));
        return;
    }
    postPending();
    const QString ctl = value(QStringLiteral("Control"));
    QStringList messages;
    m_module->run([&](TTransmission& t) { t.FeeInquiry(ctl, &messages); });
    table()->refresh();
    table()->locate(QStringLiteral("Control"), {ctl});
    ShowMessages();
    FillFeeGrids();
    if (m_pages->isTabVisible(m_pages->indexOf(control(QStringLiteral("tsPlate")))))
        m_pages->setCurrentWidget(control(QStringLiteral("tsPlate")));
}

void TfrmReguEntry::fillGrid(QTableWidget* grid, const QList<QPair<QString, double>>& rows)
{
    if (!grid)
        return;
    grid->setRowCount(0);
    for (const auto& [name, money] : rows) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        grid->setItem(r, 0, new QTableWidgetItem(name));
        auto* a = new QTableWidgetItem(TFeeItems::amountText(money));
        a->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 1, a);
    }
}

void TfrmReguEntry::FillFeeGrids()
{
    const QString section9 = value(QStringLiteral("Section9"));
    QList<QPair<QString, double>> rows;
    if (!section9.isEmpty()) {
        const QList<TFeeItems::Row> fees =
            TFeeItems::parse(section9, value(QStringLiteral("VehType")), value(QStringLiteral("TradeYear")));
        TFeeItems::store(fees);
        for (const TFeeItems::Row& f : fees)
            rows << qMakePair(f.description, f.amount);
        rows << qMakePair(QStringLiteral("TOTAL"), TFeeItems::total(fees));
    }
    fillGrid(control<QTableWidget>(QStringLiteral("grdFees")), rows);
    fillGrid(control<QTableWidget>(QStringLiteral("grdRenFees")), rows);
}

void TfrmReguEntry::FeesPreview()
{
    auto* grid = control<QTableWidget>(QStringLiteral("grdFees"));
    if (grid && grid->rowCount() == 0 && value(QStringLiteral("Section9")).contains(QLatin1String("SALES/USE TAX")))
        FillFeeGrids();
    if (!grid || grid->rowCount() == 0) {
        Prompt::current().information(QStringLiteral("No data found in fees grid"));
        return;
    }
    QStringList owner;
    for (const char* name : {"Own1FirstName", "Own1MiddleName", "Own1LastName"})
        if (const QString part = value(QString::fromLatin1(name)).trimmed(); !part.isEmpty())
            owner << part;
    TfrmFeeReport report(value(QStringLiteral("Control")), owner.join(QLatin1Char(' ')), this);
    report.exec();
}

// ---------------------------------------------------------------- ATC

void TfrmReguEntry::SendToATC()
{
    writeControls();
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    TATCParams params;
    params.VIN = value(QStringLiteral("VehVIN"));
    params.DealText = TAtcDealText::build(*t);
    params.DealerData = company().Name1();
    if (!ATCHandOver::run(m_module->gateway(), params, urlOpener()))
        return;
    const QString sent = Clock::now().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    if (auto ini = app().namedIni(QStringLiteral("ATCTSConfig.INI")))
        ini->writeText(value(QStringLiteral("Control")), sent, companyCmf());
    setValue(QStringLiteral("Lease2NameType"), QStringLiteral("Y"));
    postPending();
    showATCInfo();
}

void TfrmReguEntry::showATCInfo()
{
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    const QString status = value(QStringLiteral("TransactionStatus"));
    if (value(QStringLiteral("Lease2NameType")).isEmpty() && TTransactionStatus::isEditable(status)) {
        setValue(QStringLiteral("Lease2NameType"), QStringLiteral("N"));
    }
    const QString ctl = value(QStringLiteral("Control"));
    auto ini = app().namedIni(QStringLiteral("ATCTSConfig.INI"));
    if (!ini)
        return;
    const QString cmf = companyCmf();
    if (auto* label = qobject_cast<QLabel*>(m_controls.value(QStringLiteral("lblATCSentTime"))))
        label->setText(ini->readText(ctl, QString(), cmf));
    for (int n : {1, 2}) {
        if (auto* fein = qobject_cast<QLineEdit*>(m_controls.value(QStringLiteral("edtLien%1FEIN").arg(n))))
            fein->setText(ini->readText(ctl + QStringLiteral("LSRH%1").arg(n), QString(), cmf));
        if (auto* type = qobject_cast<QComboBox*>(m_controls.value(QStringLiteral("cbLien%1LenderType").arg(n))))
            type->setCurrentIndex(qBound(0, ini->readInteger(ctl + QStringLiteral("LNDRTYPE%1").arg(n), 0, cmf), 2));
    }
    if (status == QLatin1String("T"))
        for (const char* name : {"edtLien1FEIN", "cbLien1LenderType", "edtLien2FEIN", "cbLien2LenderType"})
            if (QWidget* w = control(QString::fromLatin1(name)))
                w->setEnabled(false);
}

} // namespace raz
