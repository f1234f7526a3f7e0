/*
 * Runs the dialog that adds a new business customer. The one-row AddCo table is edited through
 * controls bound by TBoundFields and checked by the dialog's own TCDV engine. The "Add Company"
 * button sends the row through TAddBusinessCustomer and lists the messages it returns. The static
 * AddBusinessCustomer wraps it all: it prepares the flow for a party, shows the dialog, and then
 * either cancels the row's edit or applies the host's answer. The engine watches every bound field
 * through the data source, and its validationChanged signal switches "Add Company" on and off.
 */
#include "gui/transactions/add_company_dialog.h"

#include "app/raz_error.h"
#include "data/data_source.h"
#include "data/dataset.h"
#include "data/field.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/forms/form_actions.h"
#include "gui/transactions/bound_fields.h"
#include "host/record_fields.h"
#include "maintenance/explode_zip.h"
#include "maintenance/lookup_codes.h"
#include "transactions/add_business_customer.h"
#include "validation/cdv.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

using namespace recordfields;

namespace {

// The county of a ZIP comes as a code for Indiana and as a name elsewhere;
// the row keeps the name (turned into its code when copied back).
QString countyName(const QString& county)
{
    // Looks the value up as a COUNTYCODE code; when no description comes back (a value that is
    // already a name, or an unknown code), the input is returned unchanged.
    const QString name = LookupCodes::description(QStringLiteral("COUNTYCODE"), county);
    return name.isEmpty() ? county : name;
}

} // namespace

TAddCompanyDialog::TAddCompanyDialog(TDataSet& addCo, TAddBusinessCustomer& flow, TCDVScheme* scheme,
                                     TCDVComboItemList* comboList, QWidget* parent)
    : TCustomDialogForm(parent), m_addCo(addCo), m_flow(flow), m_engine(new TCDV(this)), m_source(new TDataSource(this)),
      m_same(new QCheckBox(QStringLiteral("Mailing Address is Same as Legal Address"), this)),
      m_messages(new QListWidget(this)), m_add(new QPushButton(QStringLiteral("Add Company"), this)),
      m_close(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("AddCompanyDialog"));
    setWindowTitle(QStringLiteral("Add Company Transaction"));
    m_source->setDataSet(&addCo);
    m_same->setObjectName(QStringLiteral("chkSameAddress"));
    m_messages->setObjectName(QStringLiteral("lstMessages"));
    m_messages->setMaximumHeight(80);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_close->setObjectName(QStringLiteral("btnClose"));
    // Every control made here is bound to m_source, which points at addCo, and is named after its
    // field, so "LegalZip" gives an edit called edtLegalZip.
    const TBoundFields make(m_source, this);

    auto* company = new QGridLayout;
    auto* name = make.edit(QStringLiteral("CompanyName"));
    // AllowedKeys is given "," for the company name; the email box below gets "@_" in the same
    // way.
    AllowedKeys(QStringLiteral(","), name);
    company->addWidget(new QLabel(QStringLiteral("Name:"), this), 0, 0);
    company->addWidget(name, 0, 1, 1, 3);
    company->addWidget(new QLabel(QStringLiteral("Rental Company:"), this), 1, 0);
    company->addWidget(make.combo(QStringLiteral("IsRental")), 1, 1);
    company->addWidget(new QLabel(QStringLiteral("Lease Company:"), this), 1, 2);
    company->addWidget(make.combo(QStringLiteral("IsLease")), 1, 3);
    company->addWidget(new QLabel(QStringLiteral("ID #:"), this), 2, 0);
    company->addWidget(make.edit(QStringLiteral("CompanyID")), 2, 1);
    company->addWidget(new QLabel(QStringLiteral("Type:"), this), 2, 2);
    company->addWidget(make.combo(QStringLiteral("CompanyType")), 2, 3);
    company->addWidget(new QLabel(QStringLiteral("Day Phone:"), this), 3, 0);
    company->addWidget(make.edit(QStringLiteral("DayPhone")), 3, 1);
    company->addWidget(new QLabel(QStringLiteral("Evening Phone:"), this), 3, 2);
    company->addWidget(make.edit(QStringLiteral("EvePhone")), 3, 3);
    company->addWidget(new QLabel(QStringLiteral("Fax Number:"), this), 4, 0);
    company->addWidget(make.edit(QStringLiteral("FaxNumber")), 4, 1);
    company->addWidget(new QLabel(QStringLiteral("* numbers only"), this), 4, 2, 1, 2);
    auto* email = make.edit(QStringLiteral("EmailAddress"));
    // The email box keeps the case as typed, because setUpperCase(false) is applied to it alone.
    email->setUpperCase(false);
    AllowedKeys(QStringLiteral("@_"), email);
    company->addWidget(new QLabel(QStringLiteral("Email:"), this), 5, 0);
    company->addWidget(email, 5, 1, 1, 3);

    // Builds one address group from a column prefix, e.g. "Legal" gives LegalCountry through
    // LegalTownship and a group named gbLegal. The editable city combo is handed back through the
    // reference so the dialog keeps it in m_legalCity or m_mailCity.
    auto addressGroup = [&](const QString& title, const QString& prefix, TCDVDBComboBox*& city) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(QStringLiteral("gb") + prefix);
        auto* form = new QFormLayout(group);
        form->addRow(QStringLiteral("Country:"), make.combo(prefix + QStringLiteral("Country")));
        form->addRow(QStringLiteral("Address:"), make.edit(prefix + QStringLiteral("Address1")));
        form->addRow(QString(), make.edit(prefix + QStringLiteral("Address2")));
        form->addRow(QStringLiteral("Zipcode:"), make.edit(prefix + QStringLiteral("Zip")));
        auto* place = new QHBoxLayout;
        city = make.combo(prefix + QStringLiteral("City"), true);
        place->addWidget(city, 1);
        place->addWidget(make.combo(prefix + QStringLiteral("State")));
        form->addRow(QStringLiteral("City/State:"), place);
        form->addRow(QStringLiteral("County:"), make.edit(prefix + QStringLiteral("County")));
        form->addRow(QStringLiteral("Township:"), make.edit(prefix + QStringLiteral("Township")));
        return group;
    };
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(addressGroup(QStringLiteral(" Legal Address "), QStringLiteral("Legal"), m_legalCity));
    addresses->addWidget(addressGroup(QStringLiteral(" Mailing Address "), QStringLiteral("Mail"), m_mailCity));
    // Only the legal city box is given the row's stored city here, so a value that is not in its
    // list still shows. The mailing box gets its text in copyLegalToMailing.
    m_legalCity->setCurrentText(text(addCo, QStringLiteral("LegalCity")));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(company);
    layout->addLayout(addresses);
    layout->addWidget(m_same);
    layout->addWidget(m_messages);
    layout->addLayout(buttons);
    setMinimumWidth(720);

    m_engine->setObjectName(QStringLiteral("ddvAddCompany"));
    m_engine->setCDVScheme(scheme);
    m_engine->setComboList(comboList);
    // On a ZIP explosion, ExplodeZIP fills the city list, state, county and index. The county is
    // then passed through countyName before the engine uses it.
    m_engine->setOnZipExplosion([](TCDV&, const QString& z, QStringList& c, QString& s, QString& county, int& index) {
        ExplodeZIP(z, c, s, county, index);
        county = countyName(county);
    });
    m_engine->setTable(&addCo);
    // validationChanged re-evaluates the Add button. Each field edit reaching the data source is
    // passed to the engine with true as its second argument.
    connect(m_engine, &TCDV::validationChanged, this, &TAddCompanyDialog::updateAdd);
    connect(m_source, &TDataSource::fieldChanged, this, [this](TField* f) { m_engine->FieldChanged(f, true); });
    m_engine->AttachWindow(this);
    // The rules section runs only after the scheme, combo list, table and window are set. The
    // engine is switched on and refreshed afterwards.
    m_engine->ExecuteSection(QStringLiteral("INIT AddCompanyDialog"));
    m_engine->setActive(true);
    m_engine->Refresh();

    // Only checking the box copies the address; unchecking it leaves the mailing columns as they
    // are.
    connect(m_same, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            formactions::guarded([this] { copyLegalToMailing(); });
    });
    connect(m_add, &QPushButton::clicked, this, [this] { formactions::guarded([this] { addCompany(); }); });
    // Once addCompany has succeeded, this button accepts the dialog. Otherwise it rejects it, and
    // AddBusinessCustomer then cancels the row's edit.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_accepted)
            accept();
        else
            reject();
    });
    // Sets the button's first state before the dialog is shown, since no validationChanged may
    // have arrived yet.
    updateAdd();
}

TAddCompanyDialog::~TAddCompanyDialog()
{
    // Stops the engine and detaches it from addCo, which outlives the dialog.
    m_engine->setActive(false);
    m_engine->setTable(nullptr);
}

void TAddCompanyDialog::updateAdd()
{
    // Add stays disabled after an accepted send, and otherwise follows what GetErrors(nullptr)
    // returns.
    m_add->setEnabled(!m_accepted && m_engine->GetErrors(nullptr));
}

void TAddCompanyDialog::copyLegalToMailing()
{
    // Copies each Legal column to the Mail column of the same suffix as text, e.g. LegalZip to
    // MailZip.
    for (const char* part : {"Country", "Address1", "Address2", "Zip", "City", "State", "County", "Township"})
        set(m_addCo, QStringLiteral("Mail") + QLatin1String(part), text(m_addCo, QStringLiteral("Legal") + QLatin1String(part)));
    // The mailing city box gets the legal box's whole item list, since copying the field value
    // alone would leave its list as it was.
    QStringList cities;
    for (int i = 0; i < m_legalCity->count(); ++i)
        cities << m_legalCity->itemText(i);
    m_mailCity->clear();
    m_mailCity->addItems(cities);
    m_mailCity->setCurrentText(text(m_addCo, QStringLiteral("MailCity")));
    // Only MailZip and MailCounty are reported to the engine, with false as the second argument
    // unlike the true used for typed edits. A missing column is skipped, and a single Refresh
    // follows.
    for (const char* f : {"MailZip", "MailCounty"})
        if (TField* field = m_addCo.findField(QString::fromLatin1(f)))
            m_engine->FieldChanged(field, false);
    m_engine->Refresh();
}

bool TAddCompanyDialog::addCompany()
{
    QStringList messages;
    m_messages->clear();
    // The host's messages are shown whether the send succeeded or failed, and they replace the
    // earlier ones.
    const bool accepted = m_flow.send(&messages);
    m_messages->addItems(messages);
    m_accepted = accepted;
    // After success, Add is hidden and Cancel becomes Close. A failure puts the Cancel caption
    // back.
    if (accepted) {
        m_add->setVisible(false);
        m_close->setText(QStringLiteral("Close"));
    } else {
        m_close->setText(QStringLiteral("Cancel"));
    }
    updateAdd();
    return accepted;
}

void TAddCompanyDialog::done(int result)
{
    // The engine is deactivated before the base class closes the dialog, whatever the result.
    m_engine->setActive(false);
    TCustomDialogForm::done(result);
}

bool TAddCompanyDialog::AddBusinessCustomer(TAddBusinessCustomer& flow, TDataSet& addCo, int party, TCDVScheme* scheme,
                                            TCDVComboItemList* comboList, QWidget* parent)
{
    // The flow is prepared for the party before the dialog is built, so the controls and rules see
    // the filled row.
    flow.prepare(party);
    bool accepted = false;
    {
        // The dialog lives in this inner scope so its destructor detaches the engine before the
        // row is cancelled or applied.
        TAddCompanyDialog dialog(addCo, flow, scheme, comboList, parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // On any result other than Accepted, a row still in edit mode has its edit cancelled, and
    // false is returned.
    if (!accepted) {
        if (addCo.inEditMode())
            addCo.cancel();
        return false;
    }
    // Runs only after the dialog accepted, which happens only through Close after a successful
    // send.
    flow.applyAccepted(party);
    return true;
}

} // namespace raz
