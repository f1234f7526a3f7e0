/*
 * A dialog that asks the host, through the Request callback, for control numbers in a date range
 * and of a chosen type, gathers the answers in a list, and on Recover stores the selected numbers
 * in m_chosen and accepts. Transmit can be pressed several times: each reply is merged into the
 * list without duplicates and nothing is cleared in between. All buttons are disabled while a
 * request runs. m_chosen is filled only by recover(); Exit rejects without touching it.
 */
#include "gui/upkeep/frm_recovery_list.h"

#include "app/clock.h"
#include "app/prompt.h"
#include "app/raz_error.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace raz {

TfrmRecoveryList::TfrmRecoveryList(Request request, QWidget* parent)
    : TCustomDialogForm(parent), m_request(std::move(request)), m_from(new QDateEdit(Clock::today().addDays(-1), this)),
      m_to(new QDateEdit(Clock::today(), this)),
      m_types{new QRadioButton(QStringLiteral("Registration"), this), new QRadioButton(QStringLiteral("Inquiries"), this),
              new QRadioButton(QStringLiteral("All"), this)},
      m_list(new QListWidget(this)), m_transmit(new QPushButton(QStringLiteral("&Transmit"), this)),
      m_recover(new QPushButton(QStringLiteral("&Recover"), this)), m_exit(new QPushButton(QStringLiteral("E&xit"), this))
{
    setObjectName(QStringLiteral("frmRecoveryList"));
    setWindowTitle(QStringLiteral("Retrieve Recovery List"));
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    }
    m_from->setObjectName(QStringLiteral("dtFrom"));
    m_to->setObjectName(QStringLiteral("dtTo"));
    m_types[0]->setObjectName(QStringLiteral("rbRegistration"));
    m_types[1]->setObjectName(QStringLiteral("rbInquiries"));
    m_types[2]->setObjectName(QStringLiteral("rbAll"));
    // All is checked at start, so kind() gives G until the user picks another type.
    m_types[2]->setChecked(true);
    m_list->setObjectName(QStringLiteral("lstControls"));
    m_list->setAccessibleName(QStringLiteral("Control numbers the host holds"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_transmit->setObjectName(QStringLiteral("btnTransmit"));
    m_recover->setObjectName(QStringLiteral("btnRecover"));
    m_exit->setObjectName(QStringLiteral("btnExit"));
    m_transmit->setDefault(true);

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From:"), m_from);
    dates->addRow(QStringLiteral("To:"), m_to);
    dates->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    auto* type = new QGroupBox(QStringLiteral("Type"), this);
    auto* typeLayout = new QVBoxLayout(type);
    for (QRadioButton* r : m_types)
        typeLayout->addWidget(r);
    auto* top = new QHBoxLayout;
    top->addLayout(dates);
    top->addWidget(type);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_transmit, m_recover, m_exit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(460, 420);

    connect(m_transmit, &QPushButton::clicked, this, &TfrmRecoveryList::transmit);
    connect(m_recover, &QPushButton::clicked, this, &TfrmRecoveryList::recover);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    m_from->setFocus();
}

QString TfrmRecoveryList::kind() const
{
    if (m_types[0]->isChecked())
        return QStringLiteral("R");
    if (m_types[1]->isChecked())
        return QStringLiteral("I");
    return QStringLiteral("G");
}

void TfrmRecoveryList::enableButtons(bool on)
{
    for (QPushButton* b : {m_transmit, m_recover, m_exit})
        b->setEnabled(on);
}

void TfrmRecoveryList::transmit()
{
    if (!m_request)
        return;
    enableButtons(false);
    QStringList found;
    bool reached = false;
    try {
        // The callback fills found and returns whether the host was reached; if it throws, reached
        // stays false and any numbers already put in found are still merged below.
        reached = m_request(kind(), m_from->date(), m_to->date(), found);
    } catch (const RazError& e) {
        Prompt::current().error(e.text());
    }
    for (const QString& c : std::as_const(found))
        if (m_list->findItems(c, Qt::MatchExactly).isEmpty())
            m_list->addItem(c);
    enableButtons(true);
    // The empty-result message appears only when the host answered; after an unreachable host or a
    // reported error nothing more is said here.
    if (reached && m_list->count() == 0)
        Prompt::current().information(QStringLiteral("No transaction found."));
    if (m_list->count() > 0) {
        m_list->setFocus();
        // The first row becomes current only if no row is, so a later transmit keeps the user's
        // place.
        if (!m_list->currentItem())
            m_list->setCurrentRow(0);
    }
}

void TfrmRecoveryList::recover()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        Prompt::current().information(QStringLiteral("No items selected"));
        return;
    }
    // Cleared first so m_chosen holds only the current selection.
    m_chosen.clear();
    // In the list's order, not the order of clicking.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            m_chosen << m_list->item(i)->text();
    accept();
}

} // namespace raz
