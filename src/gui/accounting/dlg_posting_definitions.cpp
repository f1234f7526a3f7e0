/*
 * Edits the posting template definitions kept in TAcctTables: a grid lists them in the tables'
 * order, and the selected row is loaded into the form below. The m_loading flag marks programmatic
 * refreshes, so neither the grid's selection signal nor the editors' change signals react to them;
 * only user edits set m_dirty. Pending edits are posted into the definition being edited before
 * another row is loaded, and again in done. Sequence 1 is never posted from the editor, and the
 * Delete button is disabled for it and for protected definitions.
 */
#include "gui/accounting/dlg_posting_definitions.h"

#include "accounting/acct_tables.h"
#include "app/prompt.h"
#include "gui/accounting/acct_grid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {
const QString RequiredText = QStringLiteral("All required fields must be entered.");
// Each row gives a line edit's object name, its form label and the definition column it edits; the
// column goes into the edit's "column" property, which loadEditor and editorValues use to move
// text between edits and definition maps.
const char* const kEdits[][3] = {{"edtDisplayDescription", "Display Description:", "DisplayDescription"},
                                 {"edtFieldNumber", "Field Number:", "RecFieldNo"},
                                 {"edtStartPos", "Starting Position:", "StartPos"},
                                 {"edtEndPos", "Ending Position:", "EndPos"},
                                 {"edtOutputValue", "Output Value:", "ConstantText"},
                                 {"edtCharacteristics", "Characteristics:", "Characteristics"}};
} // namespace

TdlgPostingDefinitions::TdlgPostingDefinitions(acct::TAcctTables& tables, QWidget* parent)
    : TCustomDialogForm(parent), m_tables(tables), m_grid(new QTableWidget(0, 8, this)), m_use(new QComboBox(this)),
      m_source(new QComboBox(this)), m_format(new QComboBox(this)), m_version(new QLabel(this)), m_hostVersion(new QLabel(this))
{
    setObjectName(QStringLiteral("dlgPostingDefinitions"));
    setWindowTitle(QStringLiteral("Define Posting Template Definition"));
    m_grid->setObjectName(QStringLiteral("grdDefinitions"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Template Use"), QStringLiteral("Display Description"), QStringLiteral("Rec Source"),
                                       QStringLiteral("Field No"), QStringLiteral("Start Pos"), QStringLiteral("End Pos"),
                                       QStringLiteral("Data Format"), QStringLiteral("Output Value")});
    setUpAcctGrid(m_grid);

    auto* editor = new QGroupBox(QStringLiteral("Definition"), this);
    auto* form = new QFormLayout(editor);
    form->addRow(QStringLiteral("Current Version:"), m_version);
    form->addRow(QStringLiteral("MOX Host Version:"), m_hostVersion);
    m_use->setObjectName(QStringLiteral("cbTemplateUse"));
    // Blank first entry with empty data, so a definition without a template use can be shown and
    // chosen.
    m_use->addItem(QString(), QString());
    for (const acct::ElementType& t : acct::elementTypes())
        m_use->addItem(QString::fromLatin1(t.name), QString::fromLatin1(t.code));
    form->addRow(QStringLiteral("Template Use:"), m_use);
    m_source->setObjectName(QStringLiteral("cbRecordSource"));
    m_source->addItems({QString(), QStringLiteral("1")});
    m_format->setObjectName(QStringLiteral("cbDataFormat"));
    m_format->addItem(QString());
    m_format->addItems(acct::dataFormats());
    for (const auto& e : kEdits) {
        auto* edit = new QLineEdit(editor);
        edit->setObjectName(QLatin1String(e[0]));
        edit->setProperty("column", QLatin1String(e[2]));
        form->addRow(QLatin1String(e[1]), edit);
        // Display Description is limited to 30 characters, and the Record Source box goes right
        // after it, so the form order differs from the kEdits order.
        if (QLatin1String(e[0]) == QLatin1String("edtDisplayDescription")) {
            edit->setMaxLength(30);
            form->addRow(QStringLiteral("Record Source:"), m_source);
        }
        connect(edit, &QLineEdit::textEdited, this, [this] { m_dirty = !m_loading; });
    }
    form->addRow(QStringLiteral("Data Format:"), m_format);
    // Field number accepts up to five digits or dots, e.g. "12.3"; both positions accept integers
    // 1 to 30.
    field(QStringLiteral("edtFieldNumber"))->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,5}")), this));
    for (const char* pos : {"edtStartPos", "edtEndPos"})
        field(QLatin1String(pos))->setValidator(new QIntValidator(1, 30, this));
    // currentIndexChanged also fires when loadEditor sets the boxes, so the m_loading check keeps
    // programmatic loads from marking the editor dirty.
    for (QComboBox* box : {m_use, m_source, m_format})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { m_dirty = !m_loading; });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    addAcctButtons(this, buttons, {{"btnAdd", "&Add", [this] { addDefinition(); }},
                                   {"btnDelete", "&Delete", [this] { deleteDefinition(); }},
                                   {"btnOK", "&OK", [this] { accept(); }}});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(editor);
    layout->addLayout(buttons);
    // If postEditor cannot post the pending edits (it has already shown the warning), the editor
    // keeps them instead of loading the newly selected row.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_loading)
            return;
        if (m_dirty && m_editing > 0 && !postEditor()) {
            return;
        }
        loadEditor();
    });
    resize(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 60, fontMetrics().height() * 36);
    refresh();
}

QPushButton* TdlgPostingDefinitions::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QLineEdit* TdlgPostingDefinitions::field(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

void TdlgPostingDefinitions::refresh(int selectSeq)
{
    // m_loading stays true while rows are rebuilt, so the selection signals from setRowCount and
    // selectRow neither post nor reload the editor; loadEditor runs once at the end.
    m_loading = true;
    const QList<int> order = m_tables.definitionsInOrder();
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(order.size()));
    // Row 0 is selected unless a row's sequence equals selectSeq; the default -1 matches no row,
    // so refresh() after a delete selects the first definition.
    int selectRow = 0;
    for (int r = 0; r < order.size(); ++r) {
        const QVariantMap d = m_tables.definition(order[r]);
        const QString values[] = {acct::elementTypeName(d.value(QStringLiteral("ElementType")).toString()),
                                  d.value(QStringLiteral("DisplayDescription")).toString(), d.value(QStringLiteral("RecSourceID")).toString(),
                                  d.value(QStringLiteral("RecFieldNo")).toString(), d.value(QStringLiteral("StartPos")).toString(),
                                  d.value(QStringLiteral("EndPos")).toString(), d.value(QStringLiteral("DataConversion")).toString(),
                                  d.value(QStringLiteral("ConstantText")).toString()};
        for (int c = 0; c < 8; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(values[c]));
        m_grid->item(r, 0)->setData(Qt::UserRole, order[r]);
        if (order[r] == selectSeq)
            selectRow = r;
    }
    m_grid->resizeColumnsToContents();
    m_version->setText(QString::number(m_tables.version(acct::Table::Def)));
    m_hostVersion->setText(QString::number(m_tables.hostVersion(acct::Table::Def)));
    if (!order.isEmpty())
        m_grid->selectRow(selectRow);
    m_loading = false;
    loadEditor();
}

int TdlgPostingDefinitions::selectedSeq() const
{
    const QList<QTableWidgetItem*> items = m_grid->selectedItems();
    // -1 when nothing is selected; otherwise the sequence stored in column 0 of the first selected
    // item's row, whichever column was clicked.
    return items.isEmpty() ? -1 : m_grid->item(items.first()->row(), 0)->data(Qt::UserRole).toInt();
}

void TdlgPostingDefinitions::loadEditor()
{
    m_loading = true;
    // m_editing records which definition the editor shows; postEditor writes into this sequence
    // even after the grid's selection has moved.
    m_editing = selectedSeq();
    const QVariantMap d = m_editing > 0 ? m_tables.definition(m_editing) : QVariantMap();
    // findData returns -1 for a code not in the list, and qMax turns that into the blank first
    // entry.
    m_use->setCurrentIndex(qMax(0, m_use->findData(d.value(QStringLiteral("ElementType")).toString())));
    m_source->setCurrentText(d.value(QStringLiteral("RecSourceID")).toString());
    m_format->setCurrentText(d.value(QStringLiteral("DataConversion")).toString());
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->property("column").isValid())
            e->setText(d.value(e->property("column").toString()).toString());
    // A protected definition disables the boxes and makes every line edit read-only; an empty map
    // (no selection) reads as unprotected.
    const bool locked = d.value(QStringLiteral("Protected")).toBool();
    for (QWidget* w : QList<QWidget*>{m_use, m_source, m_format})
        w->setEnabled(!locked);
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setReadOnly(locked);
    // Delete stays disabled for protected definitions and for sequences 1 and below, which
    // deleteDefinition would refuse or ignore.
    button(QStringLiteral("btnDelete"))->setEnabled(!locked && m_editing > 1);
    button(QStringLiteral("btnDelete"))->setToolTip(locked ? QStringLiteral("A protected definition cannot be deleted.") : QString());
    m_dirty = false;
    m_loading = false;
}

QVariantMap TdlgPostingDefinitions::editorValues() const
{
    QVariantMap v;
    v.insert(QStringLiteral("ElementType"), m_use->currentData().toString());
    // Only "1" can be chosen, so any non-blank text stores the integer 1 and blank stores a null
    // value.
    v.insert(QStringLiteral("RecSourceID"), m_source->currentText().isEmpty() ? QVariant() : QVariant(1));
    v.insert(QStringLiteral("DataConversion"), m_format->currentText());
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->property("column").isValid())
            v.insert(e->property("column").toString(), e->text().trimmed());
    return v;
}

bool TdlgPostingDefinitions::postEditor()
{
    // Nothing to post when unchanged, when no definition is loaded (-1), or for sequence 1, which
    // is never overwritten from the editor.
    if (!m_dirty || m_editing <= 1)
        return true;
    const QVariantMap v = editorValues();
    if (!acct::TAcctTables::definitionComplete(v)) {
        Prompt::current().warning(RequiredText);
        return false;
    }
    m_tables.updateDefinition(m_editing, v);
    m_dirty = false;
    refresh(m_editing);
    return true;
}

void TdlgPostingDefinitions::addDefinition()
{
    // The editor's values become a new definition whatever row is selected; the selected
    // definition itself stays unchanged.
    const QVariantMap v = editorValues();
    if (!acct::TAcctTables::definitionComplete(v)) {
        Prompt::current().warning(RequiredText);
        return;
    }
    m_dirty = false;
    // appendRow's result is passed as the sequence to select, so the grid highlights the new row
    // and loads it into the editor.
    refresh(m_tables.appendRow(acct::Table::Def, v));
}

void TdlgPostingDefinitions::deleteDefinition()
{
    // Checks run in order: no selection, the version control entry (sequence 1), a definition
    // still in use, then the user's confirmation; only then is the delete tried.
    const int seq = selectedSeq();
    if (seq <= 0)
        return;
    if (seq == 1) {
        Prompt::current().warning(QStringLiteral("The version control entry cannot be deleted."));
        return;
    }
    if (m_tables.DefinitionInUse(seq)) {
        Prompt::current().warning(QStringLiteral("Definition is currently in use and cannot be deleted."));
        return;
    }
    if (!Prompt::current().confirm(QStringLiteral("Delete selected Definition item?")))
        return;
    QString refusal;
    // TAcctTables can still refuse, and its reason is shown; the grid is refreshed either way.
    if (!m_tables.deleteDefinition(seq, &refusal))
        Prompt::current().warning(refusal);
    m_dirty = false;
    refresh();
}

// QDialog's accept and reject both end here, so "&OK" and closing both post pending edits; an
// incomplete definition keeps the dialog open.
void TdlgPostingDefinitions::done(int result)
{
    if (!postEditor())
        return; // stays open with the message
    TCustomDialogForm::done(result);
}

} // namespace raz
