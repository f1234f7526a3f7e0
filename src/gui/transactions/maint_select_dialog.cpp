/*
 * Lets the user pick one row from the table of the requested kind, shown in a grid. The
 * constructor reads the table's column names with a query that returns no rows. It then takes the
 * grid's columns from the kind's section of userprefs.ini, or falls back to every field, and fills
 * the grid. Typing in the filter box and clicking a column title change the sort state and call
 * rebuild, which recomposes the statement through statementText and refills the grid. OK or a
 * double-click moves the query to the chosen row before accepting, and done saves the column
 * layout on any close.
 */
#include "gui/transactions/maint_select_dialog.h"

#include "app/mox_ini_file.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/field.h"
#include "data/query.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {

// The result is null when ZAZAVizavidivav::exists() is false; reading and writing the layout are
// then skipped.
std::unique_ptr<TMoxIniFile> userPrefs()
{
    return ZAZAVizavidivav::exists() ? app().namedIni(QStringLiteral("userprefs.ini")) : nullptr;
}

} // namespace

// Number 4 and all others are not offered and throw RazError, so constructing the dialog with such
// a number fails.
TMaintSelectDialog::Kind TMaintSelectDialog::kind(int number)
{
    switch (number) {
    case 1:
        return {1, QStringLiteral("Select a Owner"), QStringLiteral("select * from Owner.DB"), QStringLiteral("dbData"),
                QStringLiteral("OwnerMaintSelect")};
    case 2:
        return {2, QStringLiteral("Select a Lien"), QStringLiteral("select * from Lien.DB"), QStringLiteral("dbData"),
                QStringLiteral("LienMaintSelect")};
    case 3:
        return {3, QStringLiteral("Select an Insurance Company"), QStringLiteral("select * from InsCo.DB"),
                QStringLiteral("dbData"), QStringLiteral("InsMaintSelect")};
    case 5:
        return {5, QStringLiteral("Select a Dealer"), QStringLiteral("select * from ZURCustomers.DB"),
                QStringLiteral("dbTbls"), QStringLiteral("DealerCMFMaintSelect")};
    default:
        throw RazError(QStringLiteral("Unknown selection kind %1").arg(number));
    }
}

TMaintSelectDialog::TMaintSelectDialog(int number, QWidget* parent)
    : TCustomDialogForm(parent), m_kind(kind(number)), m_query(std::make_unique<TQuery>()), m_grid(new QTableWidget(this)),
      m_filter(new QLineEdit(this)), m_ok(new QPushButton(QStringLiteral("&OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("MaintSelectDialog"));
    setWindowTitle(m_kind.caption);
    m_grid->setObjectName(QStringLiteral("grdSelect"));
    m_filter->setObjectName(QStringLiteral("edtFilter"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_query->setDatabaseName(m_kind.database);

    auto* top = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Filter:"), this);
    label->setBuddy(m_filter);
    top->addWidget(label);
    top->addWidget(m_filter, 1);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    // Each row is as high as the font plus 6 pixels of padding.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setMinimumSectionSize(TGridPrefs::MinWidth);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    // The table's columns name what may be sorted and filtered on.
    TQuery probe(m_kind.database, m_kind.statement + QStringLiteral(" WHERE 0 = 1"));
    // Because the condition is never true, opening the query loads no rows but still yields the
    // field names.
    probe.open();
    m_fields = probe.fieldNames();

    if (auto ini = userPrefs())
        m_columns = TGridPrefs::parse(TGridPrefs::read(*ini, m_kind.section)).columns;
    // With no saved layout, every table field becomes a column titled with its own name and 100
    // pixels wide.
    if (m_columns.isEmpty())
        for (const QString& f : std::as_const(m_fields))
            m_columns << TGridPrefs::Column{f, f, 100};
    m_grid->setColumnCount(int(m_columns.size()));
    QStringList titles;
    for (int i = 0; i < m_columns.size(); ++i) {
        // A saved column without a title shows its field name.
        titles << (m_columns[i].title.isEmpty() ? m_columns[i].field : m_columns[i].title);
        m_grid->setColumnWidth(i, m_columns[i].width);
    }
    m_grid->setHorizontalHeaderLabels(titles);

    // Every keystroke runs the query again.
    connect(m_filter, &QLineEdit::textChanged, this, &TMaintSelectDialog::setFilter);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TMaintSelectDialog::sortByColumn);
    // Double-click and OK accept only when a row is current; otherwise the dialog stays open.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (takeCurrentRow())
            accept();
    });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (takeCurrentRow())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The first fill sorts by the default field "Name", ascending.
    rebuild();
}

TMaintSelectDialog::~TMaintSelectDialog() = default;

QString TMaintSelectDialog::statementText() const
{
    QString sql = m_kind.statement;
    // Filtering and sorting apply only when the sort field names a column of the table, compared
    // without case. For example, filter "Sm" with sort "Name" gives "select * from Owner.DB WHERE
    // Name like :Filter ORDER BY Name", with "Sm%" bound.
    const bool sortable = m_fields.contains(m_sortField, Qt::CaseInsensitive);
    // The column name is one of the table's own; the filter text is bound.
    if (sortable && !m_filter->text().isEmpty())
        sql += QStringLiteral(" WHERE ") + m_sortField + QStringLiteral(" like :Filter");
    QStringList order;
    // For lienholders with a Favorite column, Favorite descending comes before the chosen sort, so
    // "Y" rows precede "N" rows.
    if (m_kind.number == 2 && m_fields.contains(QStringLiteral("Favorite"), Qt::CaseInsensitive))
        order << QStringLiteral("Favorite DESC");
    if (sortable)
        order << m_sortField + (m_descending ? QStringLiteral(" DESC") : QString());
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

void TMaintSelectDialog::setFilter(const QString&)
{
    rebuild();
}

void TMaintSelectDialog::sortByColumn(int column)
{
    // value() gives an empty Column for an index outside the list, so such a click is ignored.
    const QString field = m_columns.value(column).field;
    if (field.isEmpty())
        return;
    // Clicking the current sort column flips its direction; a different column starts ascending.
    if (field.compare(m_sortField, Qt::CaseInsensitive) == 0) {
        m_descending = !m_descending;
    } else {
        m_sortField = field;
        m_descending = false;
    }
    rebuild();
}

void TMaintSelectDialog::rebuild()
{
    // The query is closed first so that the new statement and parameter take effect on open.
    m_query->close();
    m_query->setSql(statementText());
    // The Filter parameter exists only when statementText added the WHERE clause; the appended '%'
    // makes it a prefix match.
    if (m_query->paramNames().contains(QStringLiteral("Filter"), Qt::CaseInsensitive))
        m_query->setParam(QStringLiteral("Filter"), m_filter->text() + QLatin1Char('%'));
    m_query->open();
    m_grid->setRowCount(m_query->recordCount());
    const TField* favorite = m_query->findField(QStringLiteral("Favorite"));
    int row = 0;
    for (m_query->first(); !m_query->eof(); m_query->next(), ++row) {
        // Colouring follows any Favorite field in the result whose trimmed value is "Y", whatever
        // the kind.
        const bool favourite = favorite && favorite->asString().trimmed() == QLatin1String("Y");
        for (int c = 0; c < m_columns.size(); ++c) {
            // A saved column that the result lacks gets empty cells.
            const TField* f = m_query->findField(m_columns[c].field);
            auto* item = new QTableWidgetItem(f ? f->asString() : QString());
            if (favourite)
                item->setBackground(favouriteColour());
            m_grid->setItem(row, c, item);
        }
    }
    m_grid->horizontalHeader()->setSortIndicatorShown(true);
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(m_sortField, Qt::CaseInsensitive) == 0)
            m_grid->horizontalHeader()->setSortIndicator(c, m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Selecting the first row lets OK accept at once.
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(0);
}

bool TMaintSelectDialog::takeCurrentRow()
{
    const int row = m_grid->currentRow();
    // Grid rows were filled in query order and setRecNo counts from 1, so grid row 0 is record 1.
    if (row < 0 || row >= m_query->recordCount())
        return false;
    m_query->setRecNo(row + 1);
    return true;
}

QVariant TMaintSelectDialog::value(const QString& field) const
{
    const TField* f = m_query->findField(field);
    // A field missing from the result gives an invalid QVariant.
    return f ? f->value() : QVariant();
}

bool TMaintSelectDialog::Execute()
{
    return exec() == QDialog::Accepted;
}

void TMaintSelectDialog::saveLayout()
{
    auto ini = userPrefs();
    if (!ini)
        return;
    QStringList lines;
    const QHeaderView* header = m_grid->horizontalHeader();
    // Columns are walked in visual order, so a column the user moved is saved at its new place,
    // with the width of its logical column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= m_columns.size())
            continue;
        const QString& field = m_columns[logical].field;
        lines << field + QLatin1Char('=') + TGridPrefs::value(m_grid->columnWidth(logical), QString(), field);
    }
    TGridPrefs::write(*ini, m_kind.section, lines);
}

void TMaintSelectDialog::done(int result)
{
    // done runs for both accept and reject, so the layout is saved on every close, before the base
    // class closes the dialog.
    saveLayout();
    TCustomDialogForm::done(result);
}

} // namespace raz
