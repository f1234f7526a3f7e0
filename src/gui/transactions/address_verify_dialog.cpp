/*
 * Edits a one-time mailing address for the current registration row in a small form. The form
 * shows the owner's name and the Own1Time columns, and its TCDV engine validates them. Save copies
 * the address into the Usr columns, sets OwnExempt from whether an address was entered, and
 * empties the one-time columns. The Save button is enabled from the engine's GetErrors result, and
 * pressing it always accepts after Save.
 */
#include "gui/transactions/address_verify_dialog.h"

#include "data/data_source.h"
#include "data/dataset.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/transactions/bound_fields.h"
#include "host/record_fields.h"
#include "maintenance/explode_zip.h"
#include "maintenance/lookup_codes.h"
#include "validation/cdv.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

using namespace recordfields;

QString TAddressVerifyDialog::ownerName(const TDataSet& regt)
{
    // Trims each name part and skips empty ones, so first "A", empty middle and last "B" give "A
    // B". All three empty give an empty string.
    QStringList parts;
    for (const char* f : {"Own1FirstName", "Own1MiddleName", "Own1LastName"}) {
        const QString part = text(regt, QString::fromLatin1(f)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

TAddressVerifyDialog::TAddressVerifyDialog(TDataSet& regt, TCDVScheme* scheme, TCDVComboItemList* comboList,
                                           const QStringList& cities, QWidget* parent)
    : TCustomDialogForm(parent), m_regt(regt), m_engine(new TCDV(this)), m_source(new TDataSource(this)),
      m_name(new QLineEdit(this)), m_save(new QPushButton(QStringLiteral("Save"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("AddressVerifyDialog"));
    setWindowTitle(QStringLiteral("Enter One-time Mailing Address"));
    m_source->setDataSet(&regt);
    m_name->setObjectName(QStringLiteral("edtName"));
    // The name box is not bound to a field; Save reads it into UsrAddress1.
    m_name->setText(ownerName(regt));
    m_save->setObjectName(QStringLiteral("btnSave"));
    m_save->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    const TBoundFields make(m_source, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), m_name);
    auto* address = make.edit(QStringLiteral("Own1TimeAddress1"));
    form->addRow(QStringLiteral("Address:"), address);
    form->addRow(QString(), make.edit(QStringLiteral("OwnLocAddress1")));
    auto* zip = make.edit(QStringLiteral("Own1TimeZip"));
    form->addRow(QStringLiteral("Zip:"), zip);
    auto* place = new QHBoxLayout;
    m_city = make.combo(QStringLiteral("Own1TimeCity"), true);
    // The city box lists the cities passed in, then shows the row's stored Own1TimeCity even if
    // that city is not in the list.
    m_city->addItems(cities);
    m_city->setCurrentText(text(regt, QStringLiteral("Own1TimeCity")));
    place->addWidget(m_city, 1);
    place->addWidget(make.combo(QStringLiteral("Own1TimeState")));
    form->addRow(QStringLiteral("City/State:"), place);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    m_engine->setObjectName(QStringLiteral("ddvAddressVerify"));
    m_engine->setCDVScheme(scheme);
    m_engine->setComboList(comboList);
    // Unlike the add-company dialog, the exploded county is left as ExplodeZIP gives it here.
    m_engine->setOnZipExplosion([](TCDV&, const QString& z, QStringList& c, QString& s, QString& county, int& index) {
        ExplodeZIP(z, c, s, county, index);
    });
    // The county of the ZIP arrives as its name; the record keeps its code.
    m_engine->setOnMapTranslate([](TCDV&, const QString& map, QString& value) {
        // Only the MapMailCounty map with a non-empty value is translated. When COUNTYCODE has no
        // code for the name, the value passes through unchanged.
        if (map.compare(QLatin1String("MapMailCounty"), Qt::CaseInsensitive) != 0 || value.isEmpty())
            return;
        const QString code = LookupCodes::code(QStringLiteral("COUNTYCODE"), value);
        if (!code.isEmpty())
            value = code;
    });
    m_engine->setTable(&regt);
    connect(m_engine, &TCDV::validationChanged, this, &TAddressVerifyDialog::updateSave);
    connect(m_source, &TDataSource::fieldChanged, this, [this](TField* f) { m_engine->FieldChanged(f, true); });
    m_engine->AttachWindow(this);
    // The rules section runs once the table and window are attached; the engine is activated and
    // refreshed after it.
    m_engine->ExecuteSection(QStringLiteral("INIT AddressVerifyDialog"));
    m_engine->setActive(true);
    m_engine->Refresh();

    connect(m_save, &QPushButton::clicked, this, [this] {
        // Save's errors are swallowed step by step, so accept always follows.
        Save();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    updateSave();
    // The first address edit gets the focus rather than the name box above it.
    address->setFocus();
}

TAddressVerifyDialog::~TAddressVerifyDialog()
{
    m_engine->setActive(false);
    // Detaches the engine from regt, which outlives the dialog.
    m_engine->setTable(nullptr);
}

void TAddressVerifyDialog::updateSave()
{
    // Save follows the boolean GetErrors(nullptr) returns, re-checked on every validationChanged.
    m_save->setEnabled(m_engine->GetErrors(nullptr));
}

bool TAddressVerifyDialog::Execute()
{
    return exec() == QDialog::Accepted;
}

void TAddressVerifyDialog::Save()
{
    // Runs one step and catches only std::exception, so a failed step does not stop the later
    // ones. Other exception types still leave Save.
    auto step = [](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception&) {
            // The mailing address is a convenience: a failed step leaves the rest to run.
        }
    };
    TDataSet& r = m_regt;
    // The engine is switched off before any column is written, and Save does not switch it back
    // on.
    m_engine->setActive(false);
    // OwnExempt is "A" when a one-time address line was entered, and empty otherwise.
    step([&] { set(r, QStringLiteral("OwnExempt"), text(r, QStringLiteral("Own1TimeAddress1")).isEmpty() ? QString() : QStringLiteral("A")); });
    // UsrAddress2 joins both address lines with one blank, e.g. "12 MAIN ST" and "APT 3" give "12
    // MAIN ST APT 3". An empty second line leaves a trailing blank.
    step([&] {
        set(r, QStringLiteral("UsrAddress1"), m_name->text().trimmed());
        set(r, QStringLiteral("UsrAddress2"),
            text(r, QStringLiteral("Own1TimeAddress1")) + QLatin1Char(' ') + text(r, QStringLiteral("OwnLocAddress1")));
    });
    step([&] {
        // Zip, city and state are copied only for state "IN". For any other state all three Usr
        // columns are emptied.
        const bool indiana = text(r, QStringLiteral("Own1TimeState")) == QLatin1String("IN");
        set(r, QStringLiteral("UsrZipCode"), indiana ? text(r, QStringLiteral("Own1TimeZip")) : QString());
        set(r, QStringLiteral("UsrCity"), indiana ? text(r, QStringLiteral("Own1TimeCity")) : QString());
        set(r, QStringLiteral("UsrState"), indiana ? text(r, QStringLiteral("Own1TimeState")) : QString());
    });
    step([&] {
        // Runs last, so the copies above have already read the one-time columns it empties.
        for (const char* f : {"Own1TimeAddress1", "OwnLocAddress1", "Own1TimeZip", "Own1TimeCity", "Own1TimeState",
                              "OwnLocCity", "OwnExempt"})
            set(r, QString::fromLatin1(f), QString());
    });
}

void TAddressVerifyDialog::done(int result)
{
    // The engine is stopped before the base class closes the dialog.
    m_engine->setActive(false);
    TCustomDialogForm::done(result);
}

} // namespace raz
