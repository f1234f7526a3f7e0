/*
 * Builds and runs the options page for one accounting interface, ADP or R&R, chosen by the
 * constructor's `which`. The constructor lays out the settings edits, the radio groups and the
 * template buttons, and keys each edit and group by its settings column in `m_edits` and
 * `m_choices`. `load()` fills them from the active company's settings row on the first showing,
 * and `m_loaded` records that it has run. `save()` writes back only the columns that differ, and
 * it runs when the page hides and before each button's job. The send and recover actions come from
 * the `Services` passed in; the static `setHostServices()`/`hostServices()` pair holds one
 * process-wide copy for callers to pass.
 */
#include "gui/accounting/fra_acct_interface.h"

#include "accounting/acct_tables.h"
#include "app/prompt.h"
#include "gui/accounting/dlg_posting_definitions.h"
#include "gui/accounting/dlg_posting_template.h"
#include "gui/accounting/acct_grid.h"
#include "gui/accounting/masked_fields.h"
#include "gui/app/availability.h"
#include "gui/forms/form_actions.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace raz {

namespace {

// `save()` appends this to a non-empty ADP login name that lacks it and writes the result back
// into the edit.
const QString LoginSuffix = QStringLiteral("*MOX");

// One settings edit. `name` is both the settings column and the key in `m_edits`; `label` is the
// form row's text. `kind` defaults to Plain, which the R&R ScriptName and TransOptType rows rely
// on.
struct Column {
    const char* name;
    const char* label;
    SettingEdit kind = SettingEdit::Plain;
};

// A function-local static, so the shared Services exists on first use whatever the order of static
// initialisation.
TfraAcctInterface::Services& installed()
{
    static TfraAcctInterface::Services services;
    return services;
}

} // namespace

// Replaces the shared copy only. Each page moved its own Services in at construction, so pages
// built earlier keep the functions they were given.
void TfraAcctInterface::setHostServices(Services services)
{
    installed() = std::move(services);
}

const TfraAcctInterface::Services& TfraAcctInterface::hostServices()
{
    return installed();
}

TfraAcctInterface::TfraAcctInterface(acct::Interface which, Services services, QWidget* parent)
    : QWidget(parent), m_which(which), m_services(std::move(services))
{
    // The ADP and R&R pages differ in object name, title, column list, the first radio group and
    // the masked product rows.
    const bool adp = which == acct::Interface::Adp;
    setObjectName(adp ? QStringLiteral("fraAdpAccounting") : QStringLiteral("fraRrAccounting"));
    auto* settings = new QGroupBox(adp ? QStringLiteral("ADP Accounting Interface Information")
                                       : QStringLiteral("R&&R Accounting Interface Information"),
                                   this);
    auto* form = new QFormLayout(settings);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // The order here is the order of the form rows. `load()`/`save()` walk the hash instead, so
    // the stored order doesn't depend on it.
    const QList<Column> columns = adp
        ? QList<Column>{{"UserID", "User ID:", SettingEdit::Upper},
                        {"LoginName", "Login Name:", SettingEdit::Upper},
                        {"LoginPassword", "Login Password:", SettingEdit::Password},
                        {"HostDmsIpAddress", "Host DMS IP Address:", SettingEdit::Upper},
                        {"GroupName", "Group Name:", SettingEdit::Upper},
                        {"TimeOut", "Time Out (seconds):", SettingEdit::Digits4}}
        : QList<Column>{{"ProcSysID", "Process System ID:", SettingEdit::Upper},
                        {"BranchNo", "Branch Number:", SettingEdit::Upper},
                        {"ClientID", "Client ID:", SettingEdit::Upper},
                        {"LoginName", "Login Name:", SettingEdit::Upper},
                        {"LoginPassword", "Login Password:", SettingEdit::Password},
                        {"HostDmsIpAddress", "Host DMS IP Address:", SettingEdit::Upper},
                        {"ScriptName", "Script Name:"},
                        {"TransOptType", "Transaction Option:"},
                        {"TimeOut", "Time Out (seconds):", SettingEdit::Digits4}};
    for (const Column& c : columns) {
        const QString column = QString::fromLatin1(c.name);
        QLineEdit* edit = settingEdit(column, QString::fromLatin1(c.label), c.kind, settings);
        form->addRow(QString::fromLatin1(c.label), edit);
        m_edits.insert(column, edit);
    }
    // Builds one radio row for a settings column. Each button carries its stored code in the
    // property "value", and the group is registered under the column so `load()`/`save()` can
    // match codes to buttons.
    auto choices = [&](const QString& column, const QList<QPair<QString, QString>>& items) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(this);
        for (const auto& [text, value] : items)
            row->addWidget(radio(group, text, value));
        row->addStretch(1);
        m_choices.insert(column, group);
        return row;
    };
    if (adp) {
        form->addRow(QStringLiteral("Posting Option:"),
                     choices(QStringLiteral("PostingOption"), {{QStringLiteral("SAVE TO WIP"), QStringLiteral("S")},
                                                               {QStringLiteral("POST TO ACCOUNTING"), QStringLiteral("P")},
                                                               {QStringLiteral("VALIDATION ONLY"), QStringLiteral("V")}}));
    } else {
        form->addRow(QStringLiteral("Journal:"), choices(QStringLiteral("TransCode"), {{QStringLiteral("GEJ"), QStringLiteral("GEJ")},
                                                                                       {QStringLiteral("CDJ"), QStringLiteral("CDJ")}}));
    }
    form->addRow(QStringLiteral("Posting:"), choices(QStringLiteral("PostingTrigger"),
                                                     {{QStringLiteral("OVERNIGHT PROCESSING"), QStringLiteral("O")},
                                                      {QStringLiteral("MANUAL PROCESSING"), QStringLiteral("M")}}));
    // Only ADP has masked product rows; for R&R `m_masked` stays null, which `field()` and
    // `load()` test for.
    if (adp) {
        m_masked = new TMaskedFields(this);
        m_masked->addProductRows(form, settings);
    }

    auto* templates = new QGroupBox(QStringLiteral("Posting Templates"), this);
    auto* tRow = new QHBoxLayout(templates);
    auto* which_ = new QButtonGroup(this);
    auto* definitions = new QRadioButton(QStringLiteral("Posting De&finitions"), templates);
    definitions->setObjectName(QStringLiteral("rbDefinitions"));
    m_template = new QRadioButton(QStringLiteral("Posting Templat&e"), templates);
    m_template->setObjectName(QStringLiteral("rbTemplate"));
    which_->addButton(definitions);
    which_->addButton(m_template);
    // "Up&date" opens the posting template unless the user picks the definitions.
    m_template->setChecked(true);
    tRow->addWidget(definitions);
    tRow->addWidget(m_template);
    tRow->addStretch(1);
    const struct {
        const char* name;
        const char* text;
        void (TfraAcctInterface::*slot)();
    } buttons[] = {// The page's tab takes Alt+U, the Station page Alt+S and Cancel Alt+C:
                   // each button takes a letter of its own.
                   {"btnUpdate", "Up&date", &TfraAcctInterface::update},
                   {"btnSend", "Se&nd", &TfraAcctInterface::send},
                   {"btnRecover", "Reco&ver", &TfraAcctInterface::recover}};
    for (const auto& b : buttons) {
        auto* push = new QPushButton(QString::fromLatin1(b.text), templates);
        push->setObjectName(QString::fromLatin1(b.name));
        // The member pointer is captured by value because the local `buttons` array is gone by the
        // time a click arrives. Each click runs inside `formactions::guarded`.
        connect(push, &QPushButton::clicked, this, [this, slot = b.slot] { formactions::guarded([this, slot] { (this->*slot)(); }); });
        tRow->addWidget(push);
    }
    // An empty std::function converts to false, so Send and Recover are disabled, with the tip, on
    // a page built before any host services were installed.
    setAvailable(button(QStringLiteral("btnSend")), bool(m_services.send), QStringLiteral("Sign on to reach the host first."));
    setAvailable(button(QStringLiteral("btnRecover")), bool(m_services.recover), QStringLiteral("Sign on to reach the host first."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(templates);
    layout->addStretch(1);
}

void TfraAcctInterface::showEvent(QShowEvent* event)
{
    // Later showings skip `load()`, so edits made before the page was hidden stay as typed rather
    // than being reread.
    QWidget::showEvent(event);
    // Read when first shown: a company that never opens the page gets no tables.
    if (!m_loaded)
        formactions::guarded([this] { load(); });
}

QRadioButton* TfraAcctInterface::radio(QButtonGroup* group, const QString& text, const QString& value)
{
    auto* r = new QRadioButton(text, this);
    r->setProperty("value", value);
    group->addButton(r);
    return r;
}

// A masked product column takes precedence over a plain edit of the same name.
QLineEdit* TfraAcctInterface::field(const QString& column) const
{
    if (m_masked && m_masked->contains(column))
        return m_masked->edit(column);
    return m_edits.value(column);
}

QPushButton* TfraAcctInterface::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// Each caller gets a freshly opened set of tables, so `load()`, `save()` and `update()` never
// share an open handle.
acct::TAcctTables TfraAcctInterface::openTables() const
{
    acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
    tables.setActiveInterface(m_which);
    tables.OpenTables();
    return tables;
}

void TfraAcctInterface::load()
{
    acct::TAcctTables tables = openTables();
    // Text edits take the stored value as it is; only the radio groups normalise it below.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(tables.setting(table(), it.key()));
    if (m_masked) {
        for (const QString& column : m_masked->columns())
            m_masked->setValue(column, tables.setting(table(), column));
        // The product values are loaded into the masked rows and then hidden again, so a reload
        // re-covers any revealed fields.
        m_masked->hide();
    }
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it) {
        // The stored code is trimmed and upper-cased before matching. For example, " p" checks the
        // "P" button. A value that matches no button checks nothing.
        const QString value = tables.setting(table(), it.key()).trimmed().toUpper();
        for (QAbstractButton* b : it.value()->buttons())
            if (b->property("value").toString() == value)
                b->setChecked(true);
    }
    m_loaded = true;
}

void TfraAcctInterface::save()
{
    // Before the first read the edits are blank, and writing them would wipe the stored row.
    if (!m_loaded)
        return;
    acct::TAcctTables tables = openTables();
    QList<QPair<QString, QVariant>> changed;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        QString value = it.value()->text().trimmed();
        // For example, "JSMITH" is stored as "JSMITH*MOX", while an empty name or one already
        // ending in the suffix is kept as it is.
        if (m_which == acct::Interface::Adp && it.key() == QLatin1String("LoginName") && !value.isEmpty()
            && !value.endsWith(LoginSuffix)) {
            value += LoginSuffix;
            it.value()->setText(value);
        }
        // Compares against the raw stored value, so only real differences are collected and
        // written in a single `setSettings` call.
        if (value != tables.setting(table(), it.key()))
            changed.append({it.key(), value});
    }
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it) {
        const QAbstractButton* chosen = it.value()->checkedButton();
        // A group with nothing checked writes nothing. The check is against the raw stored code,
        // so a stored "p" that loaded as "P" is rewritten as "P".
        if (chosen && chosen->property("value").toString() != tables.setting(table(), it.key()))
            changed.append({it.key(), chosen->property("value")});
    }
    if (!changed.isEmpty())
        tables.setSettings(table(), changed);
}

void TfraAcctInterface::update()
{
    // The dialogs open their own tables, so the page's edits are stored first for them to see.
    save();
    acct::TAcctTables tables = openTables();
    if (m_template->isChecked()) {
        TdlgPostingTemplate dialog(tables, m_which, this);
        dialog.exec();
    } else {
        TdlgPostingDefinitions dialog(tables, this);
        dialog.exec();
    }
}

void TfraAcctInterface::send()
{
    // The settings are stored even when the confirmation below is declined.
    save();
    if (!Prompt::current().confirm(QStringLiteral("Are you sure you want to\nSEND all posting template files ?")))
        return;
    m_services.send();
}

void TfraAcctInterface::recover()
{
    save();
    if (!Prompt::current().confirm(QStringLiteral("Are you sure you want to\nREPLACE all posting template files ?")))
        return;
    // Reloads after recovering so the page shows the row just fetched instead of the edits saved a
    // moment earlier.
    m_services.recover();
    load(); // the options fetched
}

void TfraAcctInterface::hideEvent(QHideEvent* event)
{
    // Stores before the base handler runs; a page never shown has nothing read and so nothing to
    // write.
    if (m_loaded)
        formactions::guarded([this] { save(); });
    QWidget::hideEvent(event);
}

} // namespace raz
