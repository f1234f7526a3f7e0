/*
 * Builds and drives the inquiry entry window: a tab of request fields laid out with TEntryLayout,
 * a read-only pane for the host's answer, and a Display/Print switch with a context action to
 * change the control number. The base entry form calls the hooks here, and values pass through
 * entryrecord on table(). updateState() recomputes which parts are enabled and visible after field
 * changes, on show and after records load. Dialogs and the URL opener sit in function-local
 * statics shared by every window. After a send, the window refreshes the inquiry and registration
 * lists and may fetch an NMVTIS report.
 */
#include "gui/transactions/frm_inqu_entry.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_combo_edit.h"
#include "gui/controls/cdv_db_radio_group.h"
#include "gui/controls/cdv_label.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/controls/cdv_tab_sheet.h"
#include "gui/forms/form_actions.h"
#include "gui/transactions/entry_layout.h"
#include "gui/transactions/entry_record.h"
#include "gui/transactions/transaction_module.h"
#include "gui/transactions/control_number_dialog.h"
#include "gui/transactions/maint_select_dialog.h"
#include "host/gateway.h"
#include "host/host_link.h"
#include "host/nmvtis_params.h"
#include "host/transmission.h"
#include "transactions/dm_process.h"
#include "transactions/inquiry_answer.h"
#include "validation/cdv.h"
#include "validation/cdv_field.h"
#include "validation/cdv_table.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace raz {

namespace {
using K = TEntryLayout::Kind;

// Null when no transaction module is current.
TDataSet* inquiries()
{
    return TTransactionModule::current() ? &TTransactionModule::current()->process().tblInquiry() : nullptr;
}
QString askReference(QWidget* parent)
{
    TInqControlNumberDialog dialog(inquiries(), parent);
    return dialog.Execute(QString()).value_or(QString());
}
// Kept for the program's life and shared by every window; setReferenceAsker() replaces it, and
// passing null puts askReference back.
TfrmInquEntry::ReferenceAsker& referenceAsker()
{
    static TfrmInquEntry::ReferenceAsker asker = &askReference;
    return asker;
}
TfrmInquEntry::ControlNumberAsker& changeAsker()
{
    // An empty result stands for Cancel, which the caller takes as no change.
    static TfrmInquEntry::ControlNumberAsker asker = [](const QString& current, QWidget* parent) {
        TChangeInqControlNumberDialog dialog(inquiries(), parent);
        return dialog.Execute(current).value_or(QString());
    };
    return asker;
}
bool openWithDesktop(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
TfrmInquEntry::Opener& opener()
{
    static TfrmInquEntry::Opener open = &openWithDesktop;
    return open;
}
TfrmInquEntry::DealerPicker& dealerPicker()
{
    static TfrmInquEntry::DealerPicker picker = [](QWidget* parent) -> std::optional<QVariantMap> {
        // Of the chosen row, only the CMF column is passed back.
        TMaintSelectDialog dialog(5, parent);
        if (!dialog.Execute())
            return std::nullopt;
        return QVariantMap{{QStringLiteral("CMF"), dialog.value(QStringLiteral("CMF"))}};
    };
    return picker;
}
} // namespace

TfrmInquEntry::TfrmInquEntry(QWidget* parent) : TCustomEntryForm(parent), m_module(TTransactionModule::current())
{
    // Throws before any widget is built, so a window never runs without a module.
    if (!m_module)
        throw RazError(QStringLiteral("The transaction module is not running."));
    setObjectName(QStringLiteral("frmInquEntry"));
    setWindowTitle(QStringLiteral("Inquiry Data Entry"));
    resize(900, 560);

    m_pages = new TCDVPageControl(entryArea());
    m_pages->setObjectName(QStringLiteral("pcInquiry"));
    entryArea()->layout()->addWidget(m_pages);
    // The host's answer (owner, title, brands, liens, recalls) below the request.
    m_answer = new QPlainTextEdit(entryArea());
    m_answer->setObjectName(QStringLiteral("memInquiryAnswer"));
    m_answer->setAccessibleName(QStringLiteral("Inquiry answer"));
    m_answer->setReadOnly(true);
    m_answer->hide();
    entryArea()->layout()->addWidget(m_answer);
    auto* page = new TCDVTabSheet;
    page->setObjectName(QStringLiteral("tsInquiry"));
    m_pages->addTab(page, QStringLiteral("&Inquiry"));

    // Every control made here is registered in m_controls, which control<T>() and control() look
    // up by object name.
    TEntryLayout L(dataSource(), m_controls);
    auto* type = new QGroupBox(QStringLiteral("Inquiry Type"), page);
    type->setObjectName(QStringLiteral("gbInquiryType"));
    auto* grid = new QGridLayout(type);
    // TEntryLayout has no radio kind, so the group is made, bound and registered by hand. It spans
    // all four grid columns of row 0.
    auto* transfer = new TCDVDBRadioGroup(QStringLiteral("Transfer Option "), type);
    transfer->setObjectName(QStringLiteral("rgTransferOption"));
    transfer->setDataSource(dataSource());
    transfer->setDataField(QStringLiteral("TransferOption"));
    m_controls.insert(transfer->objectName(), transfer);
    grid->addWidget(transfer, 0, 0, 1, 4);
    // Starts at row 1, below the radio group; row receives the next free row.
    int row = L.addFields(type, grid, 1,
                          {{"Title:", "MakeReq", K::Edit},
                           {"VIN:", "VINReq", K::Edit, nullptr, 0, 17},
                           {"Plate:", "LicenseReq", K::Edit}},
                          2);
    // The reasons are long ("LICENSED PRIVATE INVESTIGATION OR SECURITY"): the box takes the whole row.
    row = L.addFields(type, grid, row, {{"Inquiry Reason:", "PlateReq", K::Combo}}, 1);
    {
        // addFields() returned the row after the reason, so row - 1 is its own row. The combo is
        // moved there to span grid columns 1 to 3.
        QWidget* reason = m_controls.value(QStringLiteral("cbPlateReq"));
        grid->removeWidget(reason);
        grid->addWidget(reason, row - 1, 1, 1, 3);
    }
    row = L.addFields(type, grid, row,
                      {{"Run NMVTIS Inquiry:", "MOX1", K::Combo}, {"Force New NMVTIS Report:", "MOX2", K::Combo}}, 2);
    {
        // The registration the answer goes to is kept in Requestor, not shown.
        auto* hidden = new QWidget(type);
        hidden->setVisible(false);
        auto* requestor = new QLabel(QStringLiteral("Registration Control Number:"), hidden);
        requestor->setObjectName(QStringLiteral("lblRequestor"));
        // The hidden widget holds only a label. Requestor gets its value in
        // TransferOptionChanged().
        grid->addWidget(hidden, row, 0);
    }
    // The reason combo shows the MOXL2 column as its description.
    control<TCDVDBComboBox>(QStringLiteral("cbPlateReq"))->setDescField(QStringLiteral("MOXL2"));

    auto* customer = L.group(page, QStringLiteral("gbCustomerSearch"), QStringLiteral("Customer Search"),
                             {{"Customer Type:", "LsrNameType", K::Combo},
                              {"Customer ID:", "OwnDL1", K::Edit},
                              {"First Name:", "Lien4Status", K::Edit},
                              {"Middle Name:", "InsStatus", K::Edit},
                              {"Last/Company Name:", "LsrLastName", K::Edit},
                              {"Zip:", "DecalYearNum", K::Edit}});
    {
        auto* g = static_cast<QGridLayout*>(customer->layout());
        auto* uid = new QPushButton(QStringLiteral("UIDSearch"), customer);
        uid->setObjectName(QStringLiteral("btnUIDSearch"));
        uid->setAutoDefault(false);
        m_controls.insert(uid->objectName(), uid);
        // Placed on a new row below the six fields, in the control cell of the second column.
        g->addWidget(uid, g->rowCount(), 3);
        connect(uid, &QPushButton::clicked, this, [this] { formactions::guarded([this] { UIDSearch(); }); });
    }
    // Named cbTitleReq even though a Pick control would default to edtTitleReq; the lookup below
    // depends on that name.
    auto* selling = L.group(page, QStringLiteral("gbSellingMOX"), QString(), {{"Selling MOX#:", "TitleReq", K::Pick, "cbTitleReq"}}, 1);
    connect(control<TCDVDBComboEdit>(QStringLiteral("cbTitleReq")), &TCDVDBComboEdit::buttonClicked, this,
            [this] { formactions::guarded([this] { pickDealer(); }); });
    {
        auto* lay = new QVBoxLayout(page);
        lay->addWidget(type);
        lay->addWidget(customer);
        lay->addWidget(selling);
        lay->addStretch(1);
    }

    // Display or print the result form after sending.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlDisplayPrint"));
    auto* barLay = new QHBoxLayout(bar);
    barLay->setContentsMargins(0, 0, 0, 0);
    m_display = new QToolButton(bar);
    m_display->setObjectName(QStringLiteral("btnDisplay"));
    m_display->setText(QStringLiteral("Display"));
    m_display->setToolTip(QStringLiteral("Display Inquiry"));
    m_print = new QToolButton(bar);
    m_print->setObjectName(QStringLiteral("btnPrint"));
    m_print->setText(QStringLiteral("Print"));
    m_print->setToolTip(QStringLiteral("Print Inquiry"));
    // Exclusive, so only one of Display and Print can be checked. SetDisplayReport() keeps that
    // button in step with the application setting.
    auto* group = new QButtonGroup(bar);
    for (QToolButton* b : {m_display, m_print}) {
        b->setCheckable(true);
        group->addButton(b);
        barLay->addWidget(b);
    }
    group->setExclusive(true);
    connect(m_display, &QToolButton::clicked, this, [this] { SetDisplayReport(true); });
    connect(m_print, &QToolButton::clicked, this, [this] { SetDisplayReport(false); });
    bar->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* change = new QAction(QStringLiteral("&Change Control Number"), bar);
    bar->addAction(change);
    connect(change, &QAction::triggered, this, [this] {
        formactions::guarded([this] {
            if (!changeAsker())
                return;
            // The current Reference is offered as the starting value; an empty answer changes
            // nothing.
            const QString next = changeAsker()(value(QStringLiteral("Reference")), this);
            if (!next.isEmpty())
                ChangeControlNumber(next);
        });
    });
    // The bar joins the base form's status panel only when that panel exists.
    if (auto* status = findChild<QWidget*>(QStringLiteral("pnlStatus")))
        static_cast<QHBoxLayout*>(status->layout())->addWidget(bar);

    setEngine(&process().ddvInq(), QStringLiteral("Reference"), QStringLiteral("MOXL1"));
    actSendToATC()->setVisible(false);
    actSubmitDocs()->setVisible(false);

    // Every field change refreshes the state. A change of TransferOption first fills or clears
    // Requestor.
    connect(dataSource(), &TDataSource::fieldChanged, this, [this](TField* f) {
        if (f && f->fieldName().compare(QLatin1String("TransferOption"), Qt::CaseInsensitive) == 0)
            formactions::guarded([this] { TransferOptionChanged(); });
        updateState();
    });
    if (auto* id = control<QLineEdit>(QStringLiteral("edtOwnDL1")))
        connect(id, &QLineEdit::editingFinished, this, [this] {
            // Pushes the typed ID into the record first so that value() sees it. With type C and
            // the ID cleared, Lien4Status, which is labelled UID for that type, is cleared too.
            if (auto* t = table(); t && t->active())
                TFieldDataLink::updateRecords(t);
            if (value(QStringLiteral("LsrNameType")) == QLatin1String("C") && value(QStringLiteral("OwnDL1")).isEmpty())
                setValue(QStringLiteral("Lien4Status"), QString());
        });
    // Starts from the application's Display/Print setting.
    SetDisplayReport(app().DisplayReport());
}

TfrmInquEntry::~TfrmInquEntry()
{
    // A box being edited writes its value while the window is still whole;
    // after that, nothing may reach the half-destroyed window.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (engine())
        disconnect(engine(), nullptr, this, nullptr);
    disconnect(dataSource(), nullptr, this, nullptr);
}

TdmProcess& TfrmInquEntry::process() const
{
    return m_module->process();
}

void TfrmInquEntry::setOpener(Opener open)
{
    // Replaces the opener for every window; null restores the desktop opener.
    opener() = open ? std::move(open) : Opener(&openWithDesktop);
}

void TfrmInquEntry::setReferenceAsker(ReferenceAsker asker)
{
    referenceAsker() = asker ? std::move(asker) : ReferenceAsker(&askReference);
}

QString TfrmInquEntry::value(const QString& column) const
{
    return entryrecord::text(table(), column);
}

void TfrmInquEntry::setValue(const QString& column, const QVariant& v)
{
    entryrecord::set(table(), column, v);
}

void TfrmInquEntry::showEvent(QShowEvent* event)
{
    TCustomEntryForm::showEvent(event);
    // The page is added to the engine once, and only when the engine's window is this one. The
    // flag stops later shows from adding it again.
    if (!m_containersRegistered && engine() && engine()->window() == this) {
        m_containersRegistered = true;
        engine()->AddContainer(m_pages->widget(0), 0, 1);
        engine()->Refresh();
    }
    updateState();
}

void TfrmInquEntry::changeEvent(QEvent* event)
{
    TCustomEntryForm::changeEvent(event);
    // Leaving the window shows its work in the inquiry list.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        entryrecord::refreshLists(this, "raz::TfrmInquList", value(QStringLiteral("Reference")));
}

void TfrmInquEntry::closeEvent(QCloseEvent* event)
{
    // Read before the base class handles the close, so the list is positioned on the record this
    // window showed.
    const QString reference = value(QStringLiteral("Reference"));
    TCustomEntryForm::closeEvent(event);
    if (event->isAccepted())
        entryrecord::refreshLists(this, "raz::TfrmInquList", reference);
}

// ---------------------------------------------------------------- hooks

void TfrmInquEntry::PrepareNewRecord(bool& confirmed)
{
    // The answer is trimmed, upper-cased and cut to 8 characters, so " ab12 " becomes AB12. An
    // empty answer leaves confirmed false and makes no record.
    const QString reference = referenceAsker()(this).trimmed().toUpper();
    confirmed = !reference.isEmpty();
    if (confirmed)
        process().NewInqRecord(reference.left(8), QString());
    // The base hook runs either way, with the decision in confirmed.
    TCustomEntryForm::PrepareNewRecord(confirmed);
}

TSendOutcome TfrmInquEntry::TransmitControls(const QStringList& references)
{
    TSendOutcome out;
    // Two or more references ask for confirmation first; Cancel returns before ran is set.
    if (references.size() >= 2
        && Prompt::current().ask(Prompt::Kind::Question,
                                 QStringLiteral("You are about to transmit Inquiries in batch mode\rPress OK to continue"),
                                 Prompt::Ok | Prompt::Cancel, Prompt::Ok)
               != Prompt::Ok)
        return out;
    out.ran = true;
    // sent starts as every reference. A thrown error empties it, so accepted lists none of the
    // batch and the error text joins the messages.
    QStringList sent = references;
    try {
        // The bar shows only for a batch, and it is hidden again after the send or its error.
        progressBar()->setVisible(references.size() > 1);
        m_module->run([&](TTransmission& t) { t.SendInquiries(sent, out.messages); });
    } catch (const std::exception& e) {
        // The host's messages stay on the record; the window stays.
        sent.clear();
        out.messages << QString::fromUtf8(e.what());
    }
    progressBar()->setVisible(false);
    out.accepted = sent;
    if (TDataSet* t = table(); t && t->active()) {
        // The table is re-read so the answer text shows what the host wrote.
        t->refresh();
        out.resultText = answerText(references, sent, out.messages);
    }
    // The inquiry list is positioned on the first reference; the registration list is only
    // refreshed.
    entryrecord::refreshLists(this, "raz::TfrmInquList", references.value(0));
    entryrecord::refreshLists(this, "raz::TfrmReguList", QString());
    // A report follows only when some reference was accepted, MOX1 is Y and the VIN box is not
    // blank.
    if (!sent.isEmpty() && value(QStringLiteral("MOX1")) == QLatin1String("Y")) {
        auto* vin = control<QLineEdit>(QStringLiteral("edtVINReq"));
        if (vin && !vin->text().trimmed().isEmpty())
            NMVTISReport();
    }
    return out;
}

QString TfrmInquEntry::answerText(const QStringList& references, const QStringList& accepted, const QStringList& runMessages)
{
    QStringList out;
    // Each non-blank run message is kept trimmed and logged under Transmit.
    for (const QString& m : runMessages)
        if (!m.trimmed().isEmpty()) {
            out << m.trimmed();
            app().LogError(m.trimmed(), QStringLiteral("Transmit"));
        }
    TDataSet* t = table();
    // One block per reference, separated by a blank line from any earlier text. locate() moves the
    // current record, so afterwards the table sits on the last reference it found. The caller has
    // already checked that table() is active.
    for (const QString& r : references) {
        if (!out.isEmpty())
            out << QString();
        if (!t->locate(QStringLiteral("Reference"), {r.trimmed()})) {
            out << r.trimmed() + QStringLiteral(": record not found");
            continue;
        }
        // The reference as passed, untrimmed, is looked for in accepted. An unanswered reference
        // is also logged with its answer lines.
        const bool ok = accepted.contains(r);
        out << r.trimmed() + (ok ? QStringLiteral(": answered by the host") : QStringLiteral(": not answered"));
        const QStringList lines = TInquiryAnswer::lines(*t);
        for (const QString& l : lines)
            out << QStringLiteral("    ") + l;
        if (!ok)
            app().LogError(r.trimmed() + QStringLiteral(" not answered: ") + lines.join(QLatin1Char(' ')), QStringLiteral("Transmit"));
    }
    return out.join(QLatin1Char('\n'));
}

void TfrmInquEntry::ShowRecord(const QString& control)
{
    TCustomEntryForm::ShowRecord(control);
    updateState();
}

bool TfrmInquEntry::RecordLocked() const
{
    // TransStat T locks the record, and ValidateRecord() passes only TransStat R.
    return value(QStringLiteral("TransStat")) == QLatin1String("T");
}

bool TfrmInquEntry::ValidateRecord()
{
    return value(QStringLiteral("TransStat")) == QLatin1String("R");
}

bool TfrmInquEntry::CheckReady()
{
    // The base check runs first, then updateState() refreshes the ready count in the footer.
    const bool ready = TCustomEntryForm::CheckReady();
    updateState();
    return ready;
}

void TfrmInquEntry::LoadWorkList(const std::optional<QStringList>& pairs)
{
    TCustomEntryForm::LoadWorkList(pairs);
    // Without a list there is nothing more to do. Otherwise the current record goes into edit
    // unless it is locked, and it is validated so its controls show their state.
    if (!pairs)
        return;
    TDataSet* t = table();
    if (t && t->active() && !t->isEmpty()) {
        // An answered inquiry is only read.
        if (!t->inEditMode() && !RecordLocked())
            t->edit();
        engine()->ValidateRecord();
    }
}

void TfrmInquEntry::updateState()
{
    if (auto* footer = findChild<QLabel*>(QStringLiteral("lblWorkList")))
        footer->setText(QString::number(tickedControls().size()) + QStringLiteral(" record(s) are ready"));
    auto* vin = control<QLineEdit>(QStringLiteral("edtVINReq"));
    // The two NMVTIS choices are enabled only while the VIN box is enabled and not blank.
    const bool nmvtis = vin && vin->isEnabled() && !vin->text().trimmed().isEmpty();
    for (const char* name : {"cbMOX1", "cbMOX2"})
        if (QWidget* w = control(QString::fromLatin1(name)))
            w->setEnabled(nmvtis);
    int type = 0;
    // A company whose type cannot be read counts as 0, which hides both groups below.
    try {
        type = company().TypeNumber();
    } catch (const RazError&) {
    }
    // The customer search and selling groups show only for company type 12.
    for (const char* name : {"gbCustomerSearch", "gbSellingMOX"})
        if (QWidget* w = control(QString::fromLatin1(name)))
            w->setVisible(type == 12);
    const bool completed = value(QStringLiteral("TransStat")) == QLatin1String("T");
    m_display->setEnabled(!completed);
    m_print->setEnabled(!completed);
    TDataSet* t = table();
    // The answer pane shows only when the current record holds an answer, and its text is rebuilt
    // on each call.
    const bool answered = t && t->active() && !t->isEmpty() && TInquiryAnswer::answered(*t);
    if (answered)
        m_answer->setPlainText(QStringLiteral("Host answer:\n") + TInquiryAnswer::lines(*t).join(QLatin1Char('\n')));
    m_answer->setVisible(answered);
    // For type C, the Lien4Status box is labelled UID.
    if (auto* label = findChild<TCDVLabel*>(QStringLiteral("lblLien4Status")))
        label->setText(value(QStringLiteral("LsrNameType")) == QLatin1String("C") ? QStringLiteral("UID:")
                                                                                   : QStringLiteral("First Name:"));
    // The button's enabled state follows UIDSearchEnabled() on every update.
    if (QWidget* uid = control(QStringLiteral("btnUIDSearch")))
        uid->setEnabled(UIDSearchEnabled());
}

// ---------------------------------------------------------------- handlers

void TfrmInquEntry::TransferOptionChanged()
{
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    const QString option = value(QStringLiteral("TransferOption"));
    // Empty or N clears Requestor. Any other option fills Requestor only while it is empty, so a
    // value already there is never overwritten.
    if (option.isEmpty() || option == QLatin1String("N")) {
        if (!value(QStringLiteral("Requestor")).isEmpty())
            setValue(QStringLiteral("Requestor"), QString());
        return;
    }
    if (!value(QStringLiteral("Requestor")).isEmpty())
        return;
    // With automatic numbering, CompM1 is read once per window and kept in m_rememberedCounter, so
    // later fills reuse the first value read. Without it, the inquiry's own Reference is copied.
    if (company().UseAutoControl()) {
        if (m_rememberedCounter.isEmpty())
            m_rememberedCounter = company().CompM1();
        setValue(QStringLiteral("Requestor"), m_rememberedCounter);
    } else {
        setValue(QStringLiteral("Requestor"), value(QStringLiteral("Reference")));
    }
}

bool TfrmInquEntry::UIDSearchEnabled() const
{
    // All must hold: type C, an ID, a zip in DecalYearNum, no UID yet in Lien4Status, and a
    // TransStat other than T.
    return value(QStringLiteral("LsrNameType")) == QLatin1String("C") && !value(QStringLiteral("OwnDL1")).isEmpty()
           && !value(QStringLiteral("DecalYearNum")).isEmpty() && value(QStringLiteral("Lien4Status")).isEmpty()
           && value(QStringLiteral("TransStat")) != QLatin1String("T");
}

void TfrmInquEntry::UIDSearch()
{
    TDataSet* t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    // Pending edits are pushed into the record before the search reads it. The result is applied
    // only when the search returns true.
    TFieldDataLink::updateRecords(t);
    TCustomerSearch& search = m_module->customers();
    if (search.CustomerSearch(*t, 5, false, true))
        search.ApplyCustomerResult(*t, 5);
}

void TfrmInquEntry::pickDealer()
{
    if (!dealerPicker())
        return;
    const std::optional<QVariantMap> row = dealerPicker()(this);
    if (!row)
        return;
    setValue(QStringLiteral("TitleReq"), row->value(QStringLiteral("CMF")).toString());
    // Validated at once, so a picked value is checked like a typed one.
    if (TCDVField* f = engine()->findField(QStringLiteral("TitleReq")))
        engine()->validateField(*f, true);
}

void TfrmInquEntry::ChangeControlNumber(const QString& newReference)
{
    const QString ref = newReference.trimmed().toUpper();
    if (ref.isEmpty())
        return;
    setValue(QStringLiteral("Reference"), ref);
    // Posted at once; then the work list's current line shows the new reference.
    postPending();
    if (QListWidgetItem* item = workList()->currentItem())
        item->setText(ref);
}

void TfrmInquEntry::SetDisplayReport(bool display)
{
    // Stores the choice in the application setting and mirrors it on both buttons.
    app().setDisplayReport(display);
    m_display->setChecked(display);
    m_print->setChecked(!display);
}

QString TfrmInquEntry::keepReport(const QString& report, const QString& folder, const QString& name)
{
    const QString copy = QDir(folder).filePath(name);
    // An existing copy is kept, and the new report is removed. If the folder cannot be made or the
    // copy fails, the user is warned and the original path is returned without removing it.
    if (!QFile::exists(copy) && !(QDir().mkpath(folder) && QFile::copy(report, copy))) {
        Prompt::current().warning(QStringLiteral("The report could not be kept in %1; it is shown from %2.")
                                      .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(report)));
        return report;
    }
    QFile::remove(report);
    return copy;
}

QString TfrmInquEntry::reportCopyName(const QDateTime& when, const QString& vin)
{
    // The VIN is what was typed: only its letters and digits go into the name,
    // so that no '/' or ".." can put the copy outside the reports folder.
    QString v;
    for (const QChar c : vin)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            v += c;
    // Only ASCII letters and digits of the VIN are kept, and the last four follow the
    // day-hour-minute-second stamp. For example, ab/12..cd keeps ab12cd, and the name ends
    // _12cd.pdf.
    return QStringLiteral("NMVTIS_") + when.toString(QStringLiteral("ddHHmmss")) + QLatin1Char('_') + v.right(4) + QStringLiteral(".pdf");
}

void TfrmInquEntry::NMVTISReport()
{
    // The VIN is taken from the box, trimmed, as TransmitControls() checked it.
    const QString vin = control<QLineEdit>(QStringLiteral("edtVINReq"))->text().trimmed();
    TGateway& gateway = m_module->gateway();
    const QString folder = app().TempPath();
    TNMVTISParams params(folder);
    params.RequestingOrganisation = QStringLiteral("Motor Operations Exchange");
    params.VIN = vin;
    params.ReportKind1 = QStringLiteral("L");
    params.ReportKind2 = QStringLiteral("L");
    params.ReportFormat = QStringLiteral("PDF");
    params.ForceNew = value(QStringLiteral("MOX2")) == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
    params.SourceSystem = app().project().StateCode + QStringLiteral("RAZ");
    const QList<QHostAddress> addresses = QHostInfo::fromName(QHostInfo::localHostName()).addresses();
    // The last address the host name resolves to, or empty when there is none.
    params.IPAddress = addresses.isEmpty() ? QString() : addresses.last().toString();
    params.Port = QStringLiteral("80");
    gateway.fillNMVTIS(params);
    gateway.NMVTIS(params);
    // When the first call's ResultCode is D009, the request is sent once more. An error from that
    // second call is dropped, and the outcome below is judged from params as they then stand.
    if (params.ResultCode == QLatin1String("D009")) {
        try {
            gateway.NMVTIS(params);
        } catch (const std::exception&) {
        }
    }
    // A report file is kept under DataRoot's NMVTIS folder and opened. Failing that, an http or
    // https ReportAddress is opened, and other schemes are passed over. With neither, the host's
    // Message is shown as an error.
    if (params.ReportReady() && QFile::exists(params.reportPath())) {
        const QString shown = keepReport(params.reportPath(), app().DataRoot() + QStringLiteral("NMVTIS/"),
                                         reportCopyName(Clock::now(), vin));
        if (!opener()(QUrl::fromLocalFile(shown)))
            Prompt::current().warning(QStringLiteral("The NMVTIS report was saved as %1, but no PDF viewer is set up to open it.")
                                          .arg(QDir::toNativeSeparators(shown)));
    } else if (!params.ReportAddress.isEmpty()) {
        const QUrl url(params.ReportAddress);
        if ((url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !opener()(url))
            Prompt::current().warning(QStringLiteral("Unable to open the NMVTIS report at %1: no web browser is set up.")
                                          .arg(url.toString()));
    } else {
        Prompt::current().error(params.Message);
    }
}

} // namespace raz
