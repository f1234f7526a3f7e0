/*
 * Asks for a deal control number of up to eight upper-case characters and can pre-fill it from the
 * company's automatic counter. Execute pre-fills the box and runs the dialog. acceptNumber checks
 * the number against the registration or inquiry table and writes it to the record when no row has
 * it yet. When the dialog is rejected, done hands an offered counter value back to the company.
 */
#include "gui/transactions/control_number_dialog.h"

#include "app/company.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/query.h"
#include "gui/controls/upper_case_validator.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

namespace {

bool companyActive()
{
    // Counters are used only when ZAZAVizavidivav::exists() and the company's Id is positive.
    return ZAZAVizavidivav::exists() && company().Id() > 0;
}

QString controlColumn(TControlNumberDialog::Table table)
{
    // Inquiries use the Reference column. Every other table kind, Registrations included, uses
    // Control.
    return table == TControlNumberDialog::Table::Inquiries ? QStringLiteral("Reference") : QStringLiteral("Control");
}

} // namespace

TControlNumberDialog::TControlNumberDialog(const Variant& variant, TDataSet* record, QWidget* parent)
    : TCustomDialogForm(parent), m_variant(variant), m_record(record), m_label(new QLabel(variant.label, this)),
      m_box(new QLineEdit(this)), m_ok(new QPushButton(QStringLiteral("&OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("ControlNumberDialog"));
    setWindowTitle(variant.caption);
    m_label->setObjectName(QStringLiteral("lblControl"));
    m_box->setObjectName(QStringLiteral("edtControl"));
    m_box->setMaxLength(8);
    m_box->setValidator(new TUpperCaseValidator(m_box));
    m_box->setToolTip(QStringLiteral("Enter deal control number (up to 8 characters)"));
    m_label->setBuddy(m_box);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_box, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    // OK follows whether the box is non-empty. It starts disabled, and setText in Execute enables
    // it when the text changes to something non-empty.
    connect(m_box, &QLineEdit::textChanged, this, [this](const QString& text) { m_ok->setEnabled(!text.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (acceptNumber())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ok->setEnabled(false);
}

TControlNumberDialog::~TControlNumberDialog() = default;

QString TControlNumberDialog::number() const
{
    // Trims and upper-cases, so " ab12 " is read as "AB12".
    return m_box->text().trimmed().toUpper();
}

void TControlNumberDialog::offerCounter()
{
    if (!companyActive())
        return;
    TCompany& c = company();
    // The counter's current value is taken and the counter advanced right away. A value that is
    // not used is handed back in done.
    if (m_variant.counter == Table::Registrations && c.UseAutoControl()) {
        m_offered = c.CompM1();
        c.AdvanceRegistrationControl();
    } else if (m_variant.counter == Table::Inquiries && c.UseInqAutoControl()) {
        m_offered = c.CompM2();
        c.AdvanceInquiryControl();
    }
    // An offered number replaces the initial text. When no counter is used, the initial text
    // stays.
    if (!m_offered.isEmpty())
        m_box->setText(m_offered);
}

std::optional<QString> TControlNumberDialog::Execute(const QString& initial)
{
    // The initial value is cut to eight characters and upper-cased, e.g. "abc123456" becomes
    // "ABC12345". Selecting it all lets typing replace it.
    m_box->setText(initial.left(8).toUpper());
    offerCounter();
    m_box->selectAll();
    m_box->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return number();
}

bool TControlNumberDialog::acceptNumber()
{
    const QString typed = number();
    if (typed.isEmpty())
        return false;
    // Without a table to check, or without a record, any non-empty number is accepted.
    if (m_variant.check == Table::None || !m_record)
        return true;
    const QString column = controlColumn(m_variant.check);
    const QString sql = m_variant.check == Table::Inquiries
                            ? QStringLiteral("select Reference from \"Inquiry.db\" where Reference = :Reference")
                            : QStringLiteral("select Control from \"Regt.db\" where Control = :Control");
    TQuery q(QStringLiteral("dbCompany"), sql);
    q.setParam(column, typed);
    q.open();
    // A number found in no row is written into the record, which is put into edit mode first if it
    // is not in it already.
    if (q.isEmpty()) {
        if (!m_record->inEditMode())
            m_record->edit();
        m_record->fieldByName(column)->setValue(typed);
    }
    const TField* own = m_record->findField(column);
    // Acceptance depends on the record's own column matching the number. That holds right after
    // the write above, or when the only row that has the number is this record. Any other case, a
    // missing column included, shows ExistsMessage.
    if (own && own->asString().trimmed() == typed)
        return true;
    m_box->setFocus();
    Prompt::current().error(ExistsMessage);
    return false;
}

void TControlNumberDialog::done(int result)
{
    // The offered number goes back to the counter unless it was taken.
    if (result != QDialog::Accepted && !m_offered.isEmpty() && companyActive()) {
        if (m_variant.counter == Table::Registrations)
            company().SetRegistrationControl(m_offered);
        else if (m_variant.counter == Table::Inquiries)
            company().SetInquiryControl(m_offered);
        m_offered.clear();
    }
    TCustomDialogForm::done(result);
}

} // namespace raz
