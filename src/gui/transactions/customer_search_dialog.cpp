/*
 * Shows the rows a customer search returned in a read-only grid where one row can be selected,
 * under read-only boxes that echo the search criteria and above a list of the search's messages.
 * choose() calls load() and then runs the dialog modally. load() fits the title, columns and boxes
 * to the kind of search, refills the grid and keeps each row's id in m_ids in grid order.
 * selectedId() reads m_ids by the current row. Select, a double click and Enter in the grid accept
 * only while Select is enabled, which is only when there is at least one row.
 */
#include "gui/transactions/customer_search_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {

enum Column { ColUid, ColName, ColLicense, ColAddress, ColSuite, ColCity, ColState, ColZip };

} // namespace

const QStringList& TCustomerSearchDialog::columnTitles()
{
    // Built on the first call. Its size sets the grid's column count, so a new title needs a
    // matching Column value and a matching entry in load()'s values list.
    static const QStringList titles = {QStringLiteral("UID"),     QStringLiteral("Name"),           QStringLiteral("License"),
                                       QStringLiteral("Address"), QStringLiteral("Address Line 2"), QStringLiteral("City"),
                                       QStringLiteral("State"),   QStringLiteral("Zip")};
    return titles;
}

TCustomerSearchDialog::TCustomerSearchDialog(QWidget* parent)
    : TCustomDialogForm(parent), m_grid(new QTableWidget(this)), m_messages(new QListWidget(this)),
      m_select(new QPushButton(QStringLiteral("Select"), this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_lblFid(new QLabel(QStringLiteral("FID#:"), this)), m_lblZip(new QLabel(QStringLiteral("Zip:"), this)),
      m_lblType(new QLabel(QStringLiteral("OwnerType:"), this)), m_edtFid(new QLineEdit(this)), m_edtZip(new QLineEdit(this)),
      m_edtType(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CustomerSearchDialog"));
    setWindowTitle(QStringLiteral("Name Search"));
    m_grid->setObjectName(QStringLiteral("grdCustomers"));
    m_messages->setObjectName(QStringLiteral("lstMessages"));
    m_select->setObjectName(QStringLiteral("btnSelect"));
    m_select->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    // Each label and box is named lbl or edt plus the matching entry of names, for example lblZip
    // and edtZip; label() and box() find them by those names. The boxes are read only because they
    // only echo the criteria.
    const QList<QPair<QLabel*, QLineEdit*>> boxes = {{m_lblFid, m_edtFid}, {m_lblZip, m_edtZip}, {m_lblType, m_edtType}};
    const char* names[] = {"Fid", "Zip", "Type"};
    auto* top = new QHBoxLayout;
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i].first->setObjectName(QStringLiteral("lbl") + QLatin1String(names[i]));
        boxes[i].second->setObjectName(QStringLiteral("edt") + QLatin1String(names[i]));
        boxes[i].second->setReadOnly(true);
        boxes[i].first->setBuddy(boxes[i].second);
        top->addWidget(boxes[i].first);
        top->addWidget(boxes[i].second);
    }
    top->addStretch(1);

    m_grid->setColumnCount(int(columnTitles().size()));
    m_grid->setHorizontalHeaderLabels(columnTitles());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setAlternatingRowColors(true);
    // load() never touches this column, so the suite stays hidden for every kind of search even
    // though each row fills it.
    m_grid->setColumnHidden(ColSuite, true);
    // Lets eventFilter() turn Return and Enter on the grid into Select.
    m_grid->installEventFilter(this);
    m_messages->setMaximumHeight(90);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_select);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_messages);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(m_select, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click accepts only while Select is enabled, so an empty grid never closes with
    // Accepted through this path.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_select->isEnabled())
            accept();
    });
}

void TCustomerSearchDialog::load(Search search, const Criteria& criteria, const QList<Row>& rows,
                                 const QStringList& messages)
{
    const bool addresses = search == Search::Addresses;
    const bool liens = search == Search::Liens;
    // Every call sets the title, the column visibility, the License heading and the type label.
    // This lets one dialog be reused across kinds: an address search hides UID, Name, License and
    // the FID box; a lien search hides UID and both the FID and Zip boxes, and relabels License
    // and the type; a name search shows all but the suite.
    setWindowTitle(addresses ? QStringLiteral("Experian Search") : liens ? QStringLiteral("Lien Search")
                                                                          : QStringLiteral("Name Search"));
    m_grid->setColumnHidden(ColUid, addresses || liens);
    m_grid->setColumnHidden(ColName, addresses);
    m_grid->setColumnHidden(ColLicense, addresses);
    m_grid->horizontalHeaderItem(ColLicense)->setText(liens ? QStringLiteral("ELT Lien ID  ") : QStringLiteral("License"));
    m_lblType->setText(liens ? QStringLiteral("Lender Type:") : QStringLiteral("OwnerType:"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblFid, m_edtFid})
        w->setVisible(!addresses && !liens);
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblZip, m_edtZip})
        w->setVisible(!liens);
    m_edtFid->setText(criteria.id);
    m_edtZip->setText(criteria.zip);
    m_edtType->setText(criteria.type);

    // m_ids is rebuilt in step with the grid, so grid row r shows rows[r] and m_ids[r] holds its
    // id.
    m_ids.clear();
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        m_ids << row.id;
        const QStringList values = {row.uid, row.name, row.license, row.address, row.suite, row.city, row.state, row.zip};
        for (int c = 0; c < values.size(); ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(values[c]));
    }
    m_grid->resizeColumnsToContents();
    // The first row starts selected, so Select or Enter picks it at once. With no rows, nothing is
    // selected and Select is disabled below.
    if (!rows.isEmpty())
        m_grid->selectRow(0);
    m_messages->clear();
    m_messages->addItems(messages);
    m_select->setEnabled(!rows.isEmpty());
}

qint64 TCustomerSearchDialog::selectedId() const
{
    const int row = m_grid->currentRow();
    // Needs a current row that is also selected. If the selection was cleared while a current row
    // remains, the result is -1. The bounds check keeps a row past m_ids from being read.
    return row >= 0 && row < m_ids.size() && m_grid->selectionModel()->isRowSelected(row, {}) ? m_ids[row] : -1;
}

qint64 TCustomerSearchDialog::choose(Search search, const Criteria& criteria, const QList<Row>& rows,
                                     const QStringList& messages)
{
    load(search, criteria, rows, messages);
    // Cancel or closing the window gives -1, and so does an accept with no row selected.
    return exec() == QDialog::Accepted ? selectedId() : -1;
}

QLabel* TCustomerSearchDialog::label(const QString& name) const
{
    return findChild<QLabel*>(name);
}

QLineEdit* TCustomerSearchDialog::box(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

bool TCustomerSearchDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the grid are handled here; every other event goes to the base class.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the key from reaching the grid after it has accepted the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_select->isEnabled()) {
            accept();
            return true;
        }
    }
    return TCustomDialogForm::eventFilter(watched, event);
}

} // namespace raz
