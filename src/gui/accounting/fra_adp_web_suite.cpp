/*
 * Builds and runs the ADP Web Suite options page: the connection settings, the masked product
 * rows, and a one-column grid of group names. A `TAdpRecovery` object is created and opened on the
 * first showing, and its presence in `m_recovery` serves as the page's "loaded" flag for `save()`,
 * `groupEdited()` and `deleteGroup()`. Group changes go straight to the recovery tables and then
 * the grid is reloaded from them. `m_filling` silences `cellChanged` while the code itself fills
 * the grid. Settings edits are written back when the page hides, and the tables are closed by the
 * destructor.
 */
#include "gui/accounting/fra_adp_web_suite.h"

#include "accounting/adp_recovery.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "gui/accounting/acct_grid.h"
#include "gui/accounting/masked_fields.h"
#include "gui/forms/form_actions.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

TfraAdpWebSuite::TfraAdpWebSuite(QWidget* parent)
    : QWidget(parent), m_masked(new TMaskedFields(this)), m_groups(new QTableWidget(0, 1, this))
{
    setObjectName(QStringLiteral("fraAdpWebSuite"));
    auto* info = new QGroupBox(QStringLiteral("ADP Web Suite Interface Information"), this);
    auto* form = new QFormLayout(info);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const struct {
        const char* column;
        const char* label;
        SettingEdit kind;
    } columns[] = {{"LoginName", "Login Name:", SettingEdit::Upper},
                   {"LoginPassword", "Login Password:", SettingEdit::Password},
                   {"HostDmsIpAddress", "Host DMS IP Address:", SettingEdit::Upper},
                   {"TimeOut", "Time Out (seconds):", SettingEdit::Digits4}};
    for (const auto& c : columns) {
        QLineEdit* edit = settingEdit(QString::fromLatin1(c.column), QString::fromLatin1(c.label), c.kind, info);
        form->addRow(QString::fromLatin1(c.label), edit);
        m_edits.insert(QString::fromLatin1(c.column), edit);
    }
    m_masked->addProductRows(form, info);

    auto* box = new QGroupBox(QStringLiteral(" Define ADP Web Suite Groups"), this);
    auto* boxLayout = new QVBoxLayout(box);
    m_groups->setObjectName(QStringLiteral("grdGroups"));
    m_groups->setHorizontalHeaderLabels({QStringLiteral("Group Name")});
    setUpAcctGrid(m_groups);
    m_groups->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    // Only edits the user makes reach `groupEdited`; rows the code inserts or refills are filtered
    // out by `m_filling`.
    connect(m_groups, &QTableWidget::cellChanged, this, [this](int row, int) {
        if (!m_filling)
            formactions::guarded([this, row] { groupEdited(row); });
    });
    boxLayout->addWidget(m_groups, 1);
    auto* row = new QHBoxLayout;
    // Add and Delete act on the group grid only, and neither is disabled before `load()`; both
    // handlers check `m_recovery`.
    addAcctButtons(this, row, {{"btnAddGroup", "&Add", [this] { addGroup(); }},
                               {"btnDeleteGroup", "&Delete", [this] { deleteGroup(); }}});
    row->addStretch(1);
    boxLayout->addLayout(row);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(box, 1);
}

// Closes only tables this page opened; a page never shown has no recovery object.
TfraAdpWebSuite::~TfraAdpWebSuite()
{
    if (m_recovery)
        m_recovery->CloseTables();
}

QLineEdit* TfraAdpWebSuite::field(const QString& column) const
{
    // A name in neither the plain edits nor the masked rows goes to the masked rows' lookup.
    return m_edits.contains(column) ? m_edits.value(column) : m_masked->edit(column);
}

QPushButton* TfraAdpWebSuite::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TfraAdpWebSuite::load()
{
    // The tables are opened once and kept for the page's life; later calls only reread the values.
    if (!m_recovery) {
        m_recovery = std::make_unique<acct::TAdpRecovery>();
        m_recovery->OpenTables();
    }
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_recovery->setting(it.key()));
    for (const QString& column : m_masked->columns())
        m_masked->setValue(column, m_recovery->setting(column));
    m_masked->hide();
    loadGroups();
}

void TfraAdpWebSuite::loadGroups()
{
    m_filling = true;
    const QStringList names = m_recovery->groups();
    // Clearing to zero first drops the old items before the grid is resized to the stored list.
    m_groups->setRowCount(0);
    m_groups->setRowCount(int(names.size()));
    for (int r = 0; r < names.size(); ++r)
        m_groups->setItem(r, 0, new QTableWidgetItem(names[r]));
    m_filling = false;
}

void TfraAdpWebSuite::save()
{
    // Nothing was read yet, so there is nothing to compare against or write.
    if (!m_recovery)
        return;
    QList<QPair<QString, QVariant>> changed;
    // Covers the plain edits only, compared trimmed against the stored value; unchanged columns
    // are left out.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        if (it.value()->text().trimmed() != m_recovery->setting(it.key()))
            changed.append({it.key(), it.value()->text().trimmed()});
    if (!changed.isEmpty())
        m_recovery->setSettings(changed);
}

void TfraAdpWebSuite::addGroup()
{
    // Suppresses `cellChanged` for the blank item, so the new row isn't handed to `groupEdited`
    // before anything is typed.
    m_filling = true;
    const int row = m_groups->rowCount();
    m_groups->insertRow(row);
    m_groups->setItem(row, 0, new QTableWidgetItem);
    m_filling = false;
    m_groups->setFocus();
    m_groups->setCurrentCell(row, 0);
    // Opens the editor at once; committing the text fires `cellChanged` and so `groupEdited`.
    m_groups->editItem(m_groups->item(row, 0));
}

void TfraAdpWebSuite::groupEdited(int row)
{
    QTableWidgetItem* item = m_groups->item(row, 0);
    // Names are stored trimmed and upper-cased. For example, " sales " becomes "SALES". A blank
    // name is ignored and its row stays in the grid.
    const QString name = item ? item->text().trimmed().toUpper() : QString();
    if (name.isEmpty() || !m_recovery)
        return;
    // A duplicate is not stored twice. The reload still drops the typed row, and an edited
    // existing row adds the new name alongside the old.
    if (!m_recovery->groups().contains(name))
        m_recovery->addGroup(name);
    loadGroups(); // the stored groups, in their order
}

void TfraAdpWebSuite::deleteGroup()
{
    const int row = m_groups->currentRow();
    QTableWidgetItem* item = row >= 0 ? m_groups->item(row, 0) : nullptr;
    if (!item || !m_recovery)
        return;
    if (!Prompt::current().confirm(QStringLiteral("Delete Group?"), Prompt::Ok | Prompt::Cancel, Prompt::Ok))
        return;
    try {
        // A blank row was never stored, so it is only removed by the reload below.
        if (!item->text().trimmed().isEmpty())
            m_recovery->deleteGroup(item->text().trimmed());
    } catch (const RazError& e) {
        Prompt::current().error(QStringLiteral("There was an error deleting this group.%1%2.").arg(QChar(u'\r'), e.text()));
    }
    // Reloads whether or not deleting failed, so the grid shows what is actually stored.
    loadGroups();
}

void TfraAdpWebSuite::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_recovery)
        formactions::guarded([this] { load(); });
}

void TfraAdpWebSuite::hideEvent(QHideEvent* event)
{
    formactions::guarded([this] { save(); });
    QWidget::hideEvent(event);
}

} // namespace raz
