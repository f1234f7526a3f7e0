#include "gui/app/welcome_dialog.h"

#include "ui_dlg_welcome.h"

#include "app/zazavizavidivav.h"
#include "gui/app/fra_company.h"

#include <QIcon>
#include <QLineEdit>
#include <QTabWidget>

namespace raz {

TdlgWelcome::TdlgWelcome(QWidget* parent) : TCustomDialogForm(parent), ui(std::make_unique<Ui::dlgWelcome>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("dlgWelcome"));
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
    connect(ui->btnNext, &QPushButton::clicked, this, &TdlgWelcome::next);
    connect(ui->btnBack, &QPushButton::clicked, this, &TdlgWelcome::back);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnCommSetup, &QPushButton::clicked, this, &TdlgWelcome::communicationsSetupClicked);
    showPage(0);
}

TdlgWelcome::~TdlgWelcome() = default;

TfraCompany* TdlgWelcome::companyFrame() const
{
    return ui->fraCompany;
}

int TdlgWelcome::page() const
{
    return ui->pgcWelcome->currentIndex();
}

void TdlgWelcome::setOptionsFrame(QWidget* frame)
{
    m_options = frame;
    ui->lblOptionsLater->hide();
    ui->lytOptionsPage->insertWidget(1, frame, 1);
}

void TdlgWelcome::showPage(int index)
{
    ui->pgcWelcome->setCurrentIndex(index);
    ui->btnBack->setEnabled(index > 0);
    ui->lblErrors->setVisible(false);
}

void TdlgWelcome::next()
{
    const int current = page();
    if (current == 1 && m_validator) {
        const QStringList errors = m_validator(ui->fraCompany->values());
        if (!errors.isEmpty()) {
            ui->lblErrors->setText(errors.join(QLatin1Char('\n')));
            ui->lblErrors->setVisible(true);
            return;
        }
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
    form->companyFrame()->setTypes(m_services.companyTypes);
    form->setValidator(m_services.validate);
    if (m_services.optionsFrame) {
        if (QWidget* frame = m_services.optionsFrame())
            form->setOptionsFrame(frame);
    }
    QObject::connect(form.get(), &TdlgWelcome::communicationsSetupClicked, form.get(), [this] {
        if (m_services.communicationsSetup)
            m_services.communicationsSetup();
    });
    return form;
}

bool TWelcomeDialog::run()
{
    m_posted = false;
    Execute();
    return m_posted;
}

void TWelcomeDialog::afterClose(int result)
{
    if (result != QDialog::Accepted)
        return;
    m_posted = !m_services.post || m_services.post(welcomeForm()->companyFrame()->values());
    if (m_posted && m_services.saveOptions)
        m_services.saveOptions();
}

} // namespace raz
