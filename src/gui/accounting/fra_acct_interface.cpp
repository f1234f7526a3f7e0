#include "gui/accounting/fra_acct_interface.h"

#include "accounting/acct_tables.h"
#include "app/prompt.h"
#include "gui/accounting/dlg_posting_definitions.h"
#include "gui/accounting/dlg_posting_template.h"
#include "gui/app/availability.h"
#include "gui/forms/form_actions.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace raz {

namespace {

const QString Masked = QStringLiteral("********");
const QString LoginSuffix = QStringLiteral("*MOX");

struct Column {
    const char* name;
    const char* label;
    bool password = false;
    bool upper = false;
};

TfraAcctInterface::Services& installed()
{
    static TfraAcctInterface::Services services;
    return services;
}

} // namespace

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
    const bool adp = which == acct::Interface::Adp;
    setObjectName(adp ? QStringLiteral("fraAdpAccounting") : QStringLiteral("fraRrAccounting"));
    auto* settings = new QGroupBox(adp ? QStringLiteral("ADP Accounting Interface Information")
                                       : QStringLiteral("R&&R Accounting Interface Information"),
                                   this);
    auto* form = new QFormLayout(settings);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const QList<Column> columns = adp
        ? QList<Column>{{"UserID", "User ID:", false, true},
                        {"LoginName", "Login Name:", false, true},
                        {"LoginPassword", "Login Password:", true},
                        {"HostDmsIpAddress", "Host DMS IP Address:", false, true},
                        {"GroupName", "Group Name:", false, true},
                        {"TimeOut", "Time Out (seconds):"}}
        : QList<Column>{{"ProcSysID", "Process System ID:", false, true},
                        {"BranchNo", "Branch Number:", false, true},
                        {"ClientID", "Client ID:", false, true},
                        {"LoginName", "Login Name:", false, true},
                        {"LoginPassword", "Login Password:", true},
                        {"HostDmsIpAddress", "Host DMS IP Address:", false, true},
                        {"ScriptName", "Script Name:"},
                        {"TransOptType", "Transaction Option:"},
                        {"TimeOut", "Time Out (seconds):"}};
    for (const Column& c : columns) {
        auto* edit = new QLineEdit(settings);
        const QString column = QString::fromLatin1(c.name);
        edit->setObjectName(QStringLiteral("edt") + column);
        edit->setAccessibleName(QString::fromLatin1(c.label));
        edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
        if (c.password)
            edit->setEchoMode(QLineEdit::Password);
        if (column == QLatin1String("TimeOut")) {
            edit->setMaxLength(4);
            edit->setInputMask(QStringLiteral("9999"));
        }
        if (c.upper)
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
                if (text != text.toUpper()) {
                    const int at = edit->cursorPosition();
                    edit->setText(text.toUpper());
                    edit->setCursorPosition(at);
                }
            });
        form->addRow(QString::fromLatin1(c.label), edit);
        m_edits.insert(column, edit);
    }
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
    if (adp) {
        for (const auto& [column, label] : {std::pair{"ProductName", "Product Name:"}, std::pair{"ProductServerName", "Product Server Name:"},
                                            std::pair{"ProductServerPassword", "Product Server Password:"},
                                            std::pair{"PortNumber", "Port Number:"}}) {
            auto* edit = new QLineEdit(Masked, settings);
            edit->setObjectName(QStringLiteral("edt") + QString::fromLatin1(column));
            edit->setReadOnly(true);
            edit->setAccessibleName(QString::fromLatin1(label));
            form->addRow(QString::fromLatin1(label), edit);
            m_edits.insert(QString::fromLatin1(column), edit);
            m_hidden.insert(QString::fromLatin1(column), QString());
        }
        auto* reveal = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+E")), this);
        reveal->setContext(Qt::WidgetWithChildrenShortcut);
        connect(reveal, &QShortcut::activated, this, &TfraAcctInterface::toggleReveal);
    }

    auto* templates = new QGroupBox(QStringLiteral("Posting Templates"), this);
    auto* tRow = new QHBoxLayout(templates);
    auto* which_ = new QButtonGroup(this);
    auto* definitions = new QRadioButton(QStringLiteral("Posting Definitions"), templates);
    definitions->setObjectName(QStringLiteral("rbDefinitions"));
    m_template = new QRadioButton(QStringLiteral("Posting Template"), templates);
    m_template->setObjectName(QStringLiteral("rbTemplate"));
    which_->addButton(definitions);
    which_->addButton(m_template);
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
        connect(push, &QPushButton::clicked, this, [this, slot = b.slot] { formactions::guarded([this, slot] { (this->*slot)(); }); });
        tRow->addWidget(push);
    }
    setAvailable(button(QStringLiteral("btnSend")), bool(m_services.send), QStringLiteral("Sign on to reach the host first."));
    setAvailable(button(QStringLiteral("btnRecover")), bool(m_services.recover), QStringLiteral("Sign on to reach the host first."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addWidget(templates);
    layout->addStretch(1);
}

void TfraAcctInterface::showEvent(QShowEvent* event)
{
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

QPushButton* TfraAcctInterface::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TfraAcctInterface::load()
{
    acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
    tables.setActiveInterface(m_which);
    tables.OpenTables();
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const QString value = tables.setting(table(), it.key());
        if (m_hidden.contains(it.key()))
            m_hidden[it.key()] = value;
        else
            it.value()->setText(value);
    }
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it) {
        const QString value = tables.setting(table(), it.key()).trimmed().toUpper();
        for (QAbstractButton* b : it.value()->buttons())
            if (b->property("value").toString() == value)
                b->setChecked(true);
    }
    m_revealed = true;
    toggleReveal();
    m_loaded = true;
}

void TfraAcctInterface::toggleReveal()
{
    m_revealed = !m_revealed;
    for (auto it = m_hidden.cbegin(); it != m_hidden.cend(); ++it)
        m_edits.value(it.key())->setText(m_revealed ? it.value() : Masked);
}

void TfraAcctInterface::save()
{
    if (!m_loaded)
        return;
    acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
    tables.setActiveInterface(m_which);
    tables.OpenTables();
    QList<QPair<QString, QVariant>> changed;
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        if (m_hidden.contains(it.key()))
            continue;
        QString value = it.value()->text().trimmed();
        if (m_which == acct::Interface::Adp && it.key() == QLatin1String("LoginName") && !value.isEmpty()
            && !value.endsWith(LoginSuffix)) {
            value += LoginSuffix;
            it.value()->setText(value);
        }
        if (value != tables.setting(table(), it.key()))
            changed.append({it.key(), value});
    }
    for (auto it = m_choices.cbegin(); it != m_choices.cend(); ++it) {
        const QAbstractButton* chosen = it.value()->checkedButton();
        if (chosen && chosen->property("value").toString() != tables.setting(table(), it.key()))
            changed.append({it.key(), chosen->property("value")});
    }
    if (!changed.isEmpty())
        tables.setSettings(table(), changed);
}

void TfraAcctInterface::update()
{
    save();
    acct::TAcctTables tables = acct::TAcctTables::forActiveCompany();
    tables.setActiveInterface(m_which);
    tables.OpenTables();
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
    m_services.recover();
    load(); // the options fetched
}

void TfraAcctInterface::hideEvent(QHideEvent* event)
{
    if (m_loaded)
        formactions::guarded([this] { save(); });
    QWidget::hideEvent(event);
}

} // namespace raz
