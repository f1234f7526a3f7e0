#include "gui/accounting/acct_grid.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace raz {

void setUpAcctGrid(QTableWidget* grid, QAbstractItemView::SelectionMode mode)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(mode);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

void addAcctButtons(QWidget* owner, QBoxLayout* row, const QList<AcctButton>& buttons)
{
    for (const AcctButton& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), owner);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAutoDefault(false);
        if (b.action)
            QObject::connect(button, &QPushButton::clicked, owner, b.action);
        row->addWidget(button);
    }
}

} // namespace raz
