/*
 * A modal dialog that prepares a new registration: the control number, the transaction type, a
 * template and an optional preload inquiry. Its data controls edit the module's regt record
 * through m_source, and a CDV engine validates them and decides whether OK is enabled. prepare()
 * runs once, on the first show. accept_() checks the control number again, then either locates an
 * existing record that may still be edited or starts a new one, and may post and send an inquiry.
 * PrepareNewRegistration() runs the dialog and afterwards writes the remaining fields and applies
 * the chosen template.
 */
#include "gui/forms/frm_new_transaction.h"

#include "ui_frm_new_transaction.h"

#include "app/company.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "data/query.h"
#include "transactions/host_requests.h"
#include "transactions/regt_templates.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"

#include <QLineEdit>

namespace raz {

namespace {

// The first template entry, used as the fallback selection; choosing it means that no template is
// applied.
const QString NoTemplate = QStringLiteral("<none>");

bool companyActive()
{
    // The company's settings are read only when ZAZAVizavidivav exists and the company id is
    // positive; otherwise the helpers below give false or 0.
    return ZAZAVizavidivav::exists() && company().Id() > 0;
}

bool useAutoControl()
{
    return companyActive() && company().UseAutoControl();
}

bool useInqAutoControl()
{
    return companyActive() && company().UseInqAutoControl();
}

int companyType()
{
    return companyActive() ? company().TypeNumber() : 0;
}

void setField(TDataSet* ds, const QString& name, const QVariant& value)
{
    // A null dataset or an unknown field name is ignored.
    if (TField* f = ds ? ds->findField(name) : nullptr)
        f->setValue(value);
}

QString fieldText(TDataSet* ds, const QString& name)
{
    const TField* f = ds ? ds->findField(name) : nullptr;
    return f ? f->asString() : QString();
}

} // namespace

TFrmNewTransaction::TFrmNewTransaction(const Module& module, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), TCustomRazForm(this),
      ui(std::make_unique<Ui::TFrmNewTransaction>()), m_module(module), m_engine(new TCDV(this)), m_source(new TDataSource(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmNewTransaction"));
    m_source->setObjectName(QStringLiteral("dsRegt"));
    m_source->setDataSet(module.regt);
    // Every data control is bound to the same source, so its edits land in the regt record.
    for (TCDVDataControl* c : std::initializer_list<TCDVDataControl*>{ui->cbTransType, ui->edtControl, ui->chkPreload, ui->edtInqControl,
                                                                     ui->edtPlate, ui->edtVIN, ui->edtTitle})
        c->setDataSource(m_source);
    ui->cbTransType->setDescField(QStringLiteral("MOXL5"));

    m_engine->setObjectName(QStringLiteral("ddvNewTransaction"));
    m_engine->setCDVScheme(module.scheme);
    m_engine->setComboList(module.comboList);
    m_engine->setValidateOnActive(true);
    m_engine->setTable(module.regt);
    // The preload flag follows the transaction type: types that bring a
    // vehicle already titled in the state may ask the host about it first.
    m_engine->setOnMapTranslate([](TCDV&, const QString& map, QString& value) {
        if (map.compare(QLatin1String("NewRegtType"), Qt::CaseInsensitive) != 0)
            return;
        static const QStringList preload = {QStringLiteral("N"), QStringLiteral("T"), QStringLiteral("W"), QStringLiteral("TR"),
                                            QStringLiteral("WR"), QStringLiteral("L"), QStringLiteral("LS"), QStringLiteral("LP"),
                                            QStringLiteral("LO")};
        value = preload.contains(value.trimmed()) ? QStringLiteral("Y") : QStringLiteral("N");
    });
    // OK is re-evaluated each time the engine's validation changes.
    connect(m_engine, &TCDV::validationChanged, this, &TFrmNewTransaction::updateOk);
    connect(m_source, &TDataSource::fieldChanged, this, [this](TField* f) { m_engine->FieldChanged(f, true); });

    connect(ui->edtControl, &QLineEdit::editingFinished, this, &TFrmNewTransaction::controlLeft);
    connect(ui->chkPreload, &QCheckBox::toggled, this, &TFrmNewTransaction::preloadToggled);
    // The dialog stays open when accept_() returns false.
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        if (accept_())
            accept();
    });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmNewTransaction::~TFrmNewTransaction()
{
    // The engine is switched off here as well as in done().
    m_engine->setActive(false);
}

QString TFrmNewTransaction::templateName() const
{
    return ui->cbTemplate->currentText();
}

QString TFrmNewTransaction::existsMessage(const QString& control)
{
    // Name1 "North" and Name2 "Motors" give "Control : 123 already exists for company North
    // Motors.".
    const QString names = companyActive() ? (company().Name1() + QLatin1Char(' ') + company().Name2()).trimmed() : QString();
    return QStringLiteral("Control : ") + control + QStringLiteral(" already exists for company ") + names + QLatin1Char('.');
}

bool TFrmNewTransaction::controlExists(const QString& control, QString* status)
{
    // Any matching row counts as taken; the status is the second column of the first row, trimmed.
    TQuery q(QStringLiteral("dbCompany"), QStringLiteral("select Control, TransactionStatus from \"RegT.db\" where Control = :Control"));
    q.setParam(QStringLiteral("Control"), control);
    q.open();
    if (q.isEmpty())
        return false;
    if (status)
        *status = q.field(1)->asString().trimmed();
    return true;
}

void TFrmNewTransaction::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The m_prepared flag keeps a later show from resetting what the clerk has already chosen.
    if (!m_prepared)
        prepare();
}

void TFrmNewTransaction::prepare()
{
    m_prepared = true;
    TDataSet* regt = m_module.regt;
    // 1. The counter's value, moved past numbers already taken.
    if (useAutoControl()) {
        QString value = company().CompM1();
        // Each taken value is replaced by what AdvanceRegistrationControl() returns, until one is
        // free, one comes back empty, or 100000 tries have been made.
        for (int guard = 0; !value.isEmpty() && controlExists(value) && guard < 100000; ++guard)
            value = company().AdvanceRegistrationControl();
        setField(regt, QStringLiteral("Control"), value);
    }
    // 2. The preload flag starts off.
    setField(regt, QStringLiteral("VehCond"), QStringLiteral("N"));
    // 3. Transaction types of the company's kind; the last one chosen preselected.
    const QString list = companyType() == 12 ? QStringLiteral("TRANSTYPES2") : QStringLiteral("TRANSTYPES1");
    if (m_module.comboList)
        if (TCDVComboItem* item = m_module.comboList->find(list))
            item->bind(ui->cbTransType);
    const int count = ui->cbTransType->count();
    if (count > 0) {
        const int last = ZAZAVizavidivav::exists() ? app().LastRegtType() : 0;
        // A stored index outside the list falls back to the first entry, so 7 with 5 items gives
        // 0.
        const int index = last >= 0 && last < count ? last : 0;
        ui->cbTransType->setCurrentIndex(index);
        // The preselected type's code and description are written to the record before the
        // engine's sections run.
        setField(regt, QStringLiteral("PlateTagCode"), ui->cbTransType->codeAt(index));
        setField(regt, QStringLiteral("MOXL5"), ui->cbTransType->descriptionAt(index));
    }
    // 4. The dialog's rules.
    m_engine->AttachWindow(this);
    // The engine is attached to the dialog and its sections run before it is switched on.
    m_engine->ExecuteSection(QStringLiteral("INIT frmNewTransaction"));
    m_engine->ExecuteSection(companyType() == 12 ? QStringLiteral("PlateTagCodeList2") : QStringLiteral("PlateTagCodeList1"));
    m_engine->setActive(true);
    // 5. Templates.
    ui->cbTemplate->clear();
    ui->cbTemplate->addItem(NoTemplate);
    try {
        ui->cbTemplate->addItems(TRegtTemplates::names());
    } catch (const RazError&) {
        // No template table in this company: only "<none>".
    }
    const int t = ui->cbTemplate->findText(ZAZAVizavidivav::exists() ? app().LastTemplate() : NoTemplate);
    ui->cbTemplate->setCurrentIndex(t < 0 ? 0 : t);
    // 6. The inquiry result choice, and the focus on the control number.
    const int print = ZAZAVizavidivav::exists() ? app().PreloadPrint() : 1;
    (print <= 0 ? ui->rbSkip : print == 1 ? ui->rbView : ui->rbPrint)->setChecked(true);
    // Called directly because toggled fires only on a change, so the inquiry group would otherwise
    // keep its designer state.
    preloadToggled();
    updateOk();
    ui->edtControl->setFocus();
}

void TFrmNewTransaction::updateOk()
{
    // OK follows the engine's GetErrors() result.
    ui->btnOK->setEnabled(m_engine->GetErrors(nullptr));
}

void TFrmNewTransaction::controlLeft()
{
    const QString control = fieldText(m_module.regt, QStringLiteral("Control")).trimmed();
    if (control.isEmpty() || !controlExists(control))
        return;
    Prompt::current().error(existsMessage(control));
    // The value is cleared through the engine when it knows the field and is enabled, so the
    // validation sees the change; otherwise it is written straight to the record.
    if (TCDVField* f = m_engine->findField(QStringLiteral("Control")); f && m_engine->enabled())
        m_engine->setFieldValue(*f, QString());
    else
        setField(m_module.regt, QStringLiteral("Control"), QVariant());
    m_engine->Refresh();
}

void TFrmNewTransaction::preloadToggled()
{
    const bool on = ui->chkPreload->isChecked();
    ui->rgInquiryResult->setEnabled(on);
    // The reference is filled in only when the box is turned on; turning it off leaves MOX2 as it
    // is.
    if (on && useInqAutoControl()) {
        if (TCDVField* f = m_engine->findField(QStringLiteral("MOX2")); f && m_engine->enabled())
            m_engine->setFieldValue(*f, company().CompM2());
        else
            setField(m_module.regt, QStringLiteral("MOX2"), company().CompM2());
    }
}

bool TFrmNewTransaction::accept_()
{
    TDataSet* regt = m_module.regt;
    TDataSet* inquiry = m_module.inquiry;
    // Both buttons stay off while the record is written; reattach() turns Cancel back on and
    // recomputes OK.
    ui->btnOK->setEnabled(false);
    ui->btnCancel->setEnabled(false);
    // Pending edits in the data controls are pushed into the record before its fields are read.
    TFieldDataLink::updateRecords(regt);
    // Every way out (refusal, rethrow or success) goes through reattach(), which enables the
    // controls again.
    regt->disableControls();
    if (inquiry)
        inquiry->disableControls();
    auto reattach = [&] {
        regt->enableControls();
        if (inquiry)
            inquiry->enableControls();
        ui->btnCancel->setEnabled(true);
        updateOk();
    };

    try {
        // 1. What the clerk chose is remembered for the next time.
        if (ZAZAVizavidivav::exists()) {
            app().setLastRegtType(ui->cbTransType->currentIndex());
            app().setLastTemplate(templateName());
        }
        m_currentControl = fieldText(regt, QStringLiteral("Control")).trimmed();

        // 2. A number that came into existence meanwhile: open that record when it may still be edited.
        QString status;
        // Checked again because the number may have been taken after controlLeft() ran.
        if (controlExists(m_currentControl, &status)) {
            const QString letter = status.left(1).toUpper();
            if (QStringLiteral("I,J,I,E,P,R").split(QLatin1Char(',')).contains(letter)) {
                // Cancel discards this dialog's edits before the record is reread and the existing
                // control is located.
                regt->cancel();
                regt->refresh(); // another station may have written it
                regt->locate(QStringLiteral("Control"), {m_currentControl});
                m_openedExisting = true;
            } else {
                // A completed or void record is never taken over by a new one.
                reattach();
                Prompt::current().error(existsMessage(m_currentControl));
                return false;
            }
        } else {
            // 3. The new record, and the counter past the number used.
            if (m_module.newRegtRecord)
                m_module.newRegtRecord(m_currentControl);
            else
                setField(regt, QStringLiteral("Control"), m_currentControl);
            // The counter moves on only when the number used is its current value; a number the
            // clerk typed leaves it alone.
            if (useAutoControl() && m_currentControl == company().CompM1())
                company().AdvanceRegistrationControl();
        }

        // 4. The preload inquiry, sent at once; its failures do not stop the new registration.
        if (ui->chkPreload->isChecked() && inquiry) {
            const QString reference = fieldText(regt, QStringLiteral("MOX2")).trimmed();
            // Any std::exception raised while building or sending the inquiry cancels its pending
            // edit and is otherwise dropped; other exceptions reach the outer handler.
            try {
                if (!inquiry->active())
                    inquiry->open();
                inquiry->append();
                if (m_module.newInqRecord)
                    m_module.newInqRecord(reference, m_currentControl);
                else {
                    setField(inquiry, QStringLiteral("Reference"), reference);
                    setField(inquiry, QStringLiteral("Requestor"), m_currentControl);
                }
                setField(inquiry, QStringLiteral("TransferOption"), QStringLiteral("V"));
                // A request field is copied only when its edit is enabled.
                if (ui->edtPlate->isEnabled())
                    setField(inquiry, QStringLiteral("LicenseReq"), fieldText(regt, QStringLiteral("Plate")));
                if (ui->edtVIN->isEnabled())
                    setField(inquiry, QStringLiteral("VINReq"), fieldText(regt, QStringLiteral("VehVIN")));
                if (ui->edtTitle->isEnabled())
                    setField(inquiry, QStringLiteral("MakeReq"), fieldText(regt, QStringLiteral("Lien2Id")));
                setField(inquiry, QStringLiteral("PlateReq"), QStringLiteral("E"));
                setField(inquiry, QStringLiteral("ReasonCode"), QStringLiteral("N"));
                inquiry->post();
                // The inquiry counter moves on only after the inquiry record has been posted.
                if (useInqAutoControl())
                    company().AdvanceInquiryControl();
                THostRequests::sendInquiry(reference);
            } catch (const std::exception&) {
                if (inquiry->inEditMode())
                    inquiry->cancel();
            }
            // Stored with the same 0/1/2 coding that prepare() reads, even when the inquiry
            // failed.
            if (ZAZAVizavidivav::exists())
                app().setPreloadPrint(ui->rbSkip->isChecked() ? 0 : ui->rbView->isChecked() ? 1 : 2);
        }
    } catch (...) {
        reattach();
        throw;
    }
    // 5.
    reattach();
    return true;
}

void TFrmNewTransaction::done(int result)
{
    // The engine is switched off before the dialog closes, whether it was accepted or rejected.
    m_engine->setActive(false);
    QDialog::done(result);
}

bool TFrmNewTransaction::PrepareNewRegistration(const Module& module, QWidget* parent)
{
    TFrmNewTransaction dialog(module, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // An existing record was located; nothing more is written to it.
    if (dialog.openedExisting())
        return true;
    TDataSet* record = module.regt;
    // When the description is empty, it is looked up from the type code in the "TRANSTYPES" list.
    if (fieldText(record, QStringLiteral("MOXL5")).isEmpty() && module.comboList)
        setField(record, QStringLiteral("MOXL5"),
                 module.comboList->description(QStringLiteral("TRANSTYPES"), fieldText(record, QStringLiteral("PlateTagCode"))));
    setField(record, QStringLiteral("Control"), dialog.CurrentControl());
    // The preload flag is cleared once the dialog has used it.
    setField(record, QStringLiteral("VehCond"), QVariant());
    const QString name = dialog.templateName();
    // The template is applied last, so its values overlay those written above.
    if (!name.isEmpty() && name != NoTemplate)
        TRegtTemplates::apply(name, *record);
    return true;
}

} // namespace raz
