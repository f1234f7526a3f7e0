/*
 * Runs the first-start wizard: page 0 greets, page 1 fills a new company row through the
 * validation engine, and page 2 holds an optional options frame. TdlgWelcome moves between the
 * pages and checks the company row before leaving page 1. TWelcomeDialog builds it from its
 * Services, connects its signals to those callbacks, and after close posts or cancels the row and
 * saves the options. bindCompany has to come before page 1 is shown, since startCompany reads the
 * rows it sets.
 */
#include "gui/app/welcome_dialog.h"

#include "ui_dlg_welcome.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "gui/app/fra_company.h"
#include "validation/cdv.h"

#include <QIcon>
#include <QLineEdit>
#include <QTabWidget>

namespace raz {

TdlgWelcome::TdlgWelcome(QWidget* parent)
    : TCustomDialogForm(parent), ui(std::make_unique<Ui::dlgWelcome>()), m_source(new TDataSource(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("dlgWelcome"));
    m_source->setObjectName(QStringLiteral("dsCompany"));
    const auto& p = app().project();
    ui->imgWelcome->setPixmap(QIcon::fromTheme(QStringLiteral("x-office-document")).pixmap(96, 96));
    ui->lblGreeting->setText(
        QStringLiteral("<h2>Welcome to %1 %2</h2><p>Thank you for choosing the electronic registration program. "
                       "Before the first sign-on, please complete the set-up: tell us about your dealership on the "
                       "next page, then look over the options.</p><p>Press <b>Next</b> to begin.</p>")
            .arg(p.StateName, p.ProductName));
    ui->lblErrors->setStyleSheet(QStringLiteral("color: #a00000;"));
    QFont title = ui->lblCompanyTitle->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    ui->lblCompanyTitle->setFont(title);
    ui->lblOptionsTitle->setFont(title);
    // The company name may hold the project's name keys even where they are taboo.
    AllowedKeys(p.NameKeys, ui->fraCompany->nameBox());
    ui->fraCompany->setDataSource(m_source);
    // Each field edit goes to the engine once one is bound; before that, edits are not checked.
    connect(m_source, &TDataSource::fieldChanged, this, [this](TField* f) {
        if (m_engine)
            m_engine->FieldChanged(f, true);
    });
    connect(ui->btnNext, &QPushButton::clicked, this, &TdlgWelcome::next);
    connect(ui->btnBack, &QPushButton::clicked, this, &TdlgWelcome::back);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnCommSetup, &QPushButton::clicked, this, &TdlgWelcome::communicationsSetupClicked);
    // Page 0 starts with Back disabled; the company row is not created until page 1.
    showPage(0);
}

TdlgWelcome::~TdlgWelcome()
{
    if (m_engine) {
        // The engine is deactivated and detached from the frame before the frame is destroyed.
        m_engine->setActive(false);
        m_engine->AttachWindow(nullptr);
    }
}

TfraCompany* TdlgWelcome::companyFrame() const
{
    return ui->fraCompany;
}

int TdlgWelcome::page() const
{
    return ui->pgcWelcome->currentIndex();
}

void TdlgWelcome::bindCompany(TCDV* engine, TDataSet* rows)
{
    m_engine = engine;
    m_source->setDataSet(rows);
}

TDataSet* TdlgWelcome::companyRows() const
{
    return m_source->dataSet();
}

void TdlgWelcome::setOptionsFrame(QWidget* frame)
{
    m_options = frame;
    ui->lblOptionsLater->hide();
    // Inserted after the page title with stretch 1, so the frame takes the page's spare height.
    ui->lytOptionsPage->insertWidget(1, frame, 1);
}

void TdlgWelcome::showPage(int index)
{
    ui->pgcWelcome->setCurrentIndex(index);
    ui->btnBack->setEnabled(index > 0);
    // Errors from an earlier check are hidden on every page change.
    ui->lblErrors->setVisible(false);
    if (index == 1)
        startCompany();
}

void TdlgWelcome::startCompany()
{
    TDataSet* rows = companyRows();
    // Runs once per dialog, so going back and forth never appends a second row.
    if (m_companyStarted || !rows)
        return;
    m_companyStarted = true;
    if (!rows->active())
        rows->open();
    // This new row is the one afterClose later posts or cancels.
    rows->append();
    if (m_engine) {
        m_engine->AttachWindow(ui->fraCompany);
        // The init section runs with the frame attached, and the first validation runs only after
        // the engine is active.
        m_engine->ExecuteSection(QStringLiteral("INIT frmCompanyMaint"));
        m_engine->setActive(true);
        m_engine->ValidateRecord();
    }
    ui->fraCompany->nameBox()->setFocus();
}

bool TdlgWelcome::companyValid()
{
    TDataSet* rows = companyRows();
    // Without an engine or rows there is nothing to check, and the page passes.
    if (!m_engine || !rows)
        return true;
    // The box being edited hands its value over first.
    TFieldDataLink::updateRecords(rows);
    m_engine->ValidateRecord();
    QStringList errors;
    // A true result lets the page pass; otherwise the collected messages show, one per line, and
    // the wizard stays on the page.
    if (m_engine->GetErrors(&errors))
        return true;
    ui->lblErrors->setText(errors.join(QLatin1Char('\n')));
    ui->lblErrors->setVisible(true);
    return false;
}

void TdlgWelcome::next()
{
    const int current = page();
    if (current == 1) {
        if (!companyValid())
            return;
        showPage(2);
        TDataSet* rows = companyRows();
        auto text = [rows](const char* column) {
            // Missing rows, a closed table or an absent column all give an empty string.
            const TField* f = rows && rows->active() ? rows->findField(QLatin1String(column)) : nullptr;
            return f ? f->asString().trimmed() : QString();
        };
        Q_EMIT optionsPageEntered(text("Name1"), text("MOXCode"));
        return;
    }
    if (current == 2) {
        // The options' tabs are walked through before the wizard ends.
        if (auto* tabs = m_options ? m_options->findChild<QTabWidget*>() : nullptr;
            tabs && tabs->currentIndex() < tabs->count() - 1) {
            tabs->setCurrentIndex(tabs->currentIndex() + 1);
            return;
        }
        accept();
        return;
    }
    // From page 0 this goes to page 1, which starts the company row.
    showPage(current + 1);
}

void TdlgWelcome::back()
{
    if (page() > 0)
        showPage(page() - 1);
}

TWelcomeDialog::TWelcomeDialog(Services services, QWidget* owner) : TCustomDialog(owner), m_services(std::move(services)) {}

std::unique_ptr<TCustomDialogForm> TWelcomeDialog::createForm(QWidget* owner)
{
    auto form = std::make_unique<TdlgWelcome>(owner);
    form->bindCompany(m_services.companyEngine, m_services.companyRows);
    if (m_services.optionsFrame) {
        // The factory may return null, which leaves the page with its "later" label.
        if (QWidget* frame = m_services.optionsFrame())
            form->setOptionsFrame(frame);
    }
    QObject::connect(form.get(), &TdlgWelcome::communicationsSetupClicked, form.get(), [this] {
        // The callback is looked up at click time, so a service left empty just does nothing.
        if (m_services.communicationsSetup)
            m_services.communicationsSetup();
    });
    TdlgWelcome* f = form.get();
    QObject::connect(form.get(), &TdlgWelcome::optionsPageEntered, form.get(), [this, f](const QString& name, const QString& cmf) {
        // Skipped when no options frame was set.
        if (m_services.optionsEntered && f->optionsFrame())
            m_services.optionsEntered(f->optionsFrame(), name, cmf);
    });
    return form;
}

bool TWelcomeDialog::run()
{
    // Reset on each run, so a cancelled later run does not report an earlier run's post.
    m_posted = false;
    Execute();
    return m_posted;
}

void TWelcomeDialog::afterClose(int result)
{
    TDataSet* rows = m_services.companyRows;
    // A row still being edited, normally the one startCompany appended.
    const bool pending = rows && rows->active() && rows->inEditMode();
    if (result != QDialog::Accepted) {
        if (pending)
            rows->cancel();
        return;
    }
    if (pending) {
        try {
            rows->post();
        } catch (const RazError&) {
            // The engine refused the row (the post cancels it) or the table did.
            if (rows->inEditMode())
                rows->cancel();
            // m_posted stays false, so the options are not saved either.
            return;
        }
        m_posted = true;
        // After the post, the new company's Id goes to the callback.
        if (m_services.companyAdded)
            m_services.companyAdded(rows->fieldByName(QStringLiteral("Id"))->asInteger());
    } else {
        // Accepted with nothing pending counts as posted only when there is no company table at
        // all.
        m_posted = rows == nullptr;
    }
    // Options are saved only when the company was posted, or when there was none to post.
    if (m_posted && m_services.saveOptions)
        m_services.saveOptions();
}

} // namespace raz
