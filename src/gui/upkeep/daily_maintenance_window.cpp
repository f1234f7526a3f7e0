/*
 * A progress dialog implementing OvernightView: a table with one row per entry of
 * TOvernightRun::Tasks and, once setCompanies() is called, one column per company. setTask()
 * writes a mark into a cell and bolds the running task's row header, setStatus() replaces the
 * heading, and finished() enables Close and may accept at once. Until finished() is called the
 * dialog cannot be dismissed, since it has no close button and reject() does nothing. Each update
 * pumps non-input events so the table repaints while the run holds the thread.
 */
#include "gui/upkeep/daily_maintenance_window.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

TfrmDailyMaintenance::TfrmDailyMaintenance(QWidget* parent)
    : TCustomDialogForm(parent), m_heading(new QLabel(Heading, this)), m_company(new QLabel(this)), m_task(new QLabel(this)),
      m_tasks(new QTableWidget(int(TOvernightRun::Tasks.size()), 0, this)),
      m_close(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("frmDailyMaintenance"));
    setWindowTitle(QStringLiteral("Daily Maintenance"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_heading->setFont(bold);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    m_company->setObjectName(QStringLiteral("lblCompany"));
    m_task->setObjectName(QStringLiteral("lblTask"));
    m_tasks->setObjectName(QStringLiteral("grdTasks"));
    m_tasks->setVerticalHeaderLabels(TOvernightRun::Tasks);
    m_tasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tasks->setSelectionMode(QAbstractItemView::NoSelection);
    m_tasks->setFocusPolicy(Qt::NoFocus);
    m_tasks->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_tasks->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setEnabled(false);
    m_close->setToolTip(QStringLiteral("Enabled when the daily processing is over"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Company:"), m_company);
    form->addRow(QStringLiteral("Task:"), m_task);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(form);
    layout->addWidget(m_tasks, 1);
    layout->addLayout(buttons);
    resize(560, 400);
}

void TfrmDailyMaintenance::setCompanies(const QStringList& names)
{
    // Every cell gets a fresh centred empty item, so calling this again wipes earlier marks; 7
    // tasks and 3 companies make 21 items.
    m_tasks->setColumnCount(int(names.size()));
    m_tasks->setHorizontalHeaderLabels(names);
    for (int r = 0; r < m_tasks->rowCount(); ++r)
        for (int c = 0; c < m_tasks->columnCount(); ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            m_tasks->setItem(r, c, item);
        }
    repaintNow();
}

void TfrmDailyMaintenance::setCompany(const QString& name)
{
    m_company->setText(name);
    repaintNow();
}

void TfrmDailyMaintenance::setTask(int task, int company, Mark mark)
{
    QTableWidgetItem* item = m_tasks->item(task, company);
    // Before setCompanies(), or for a task or company out of range, there is no item and the call
    // changes nothing, neither the Task label nor the header.
    if (!item)
        return;
    if (mark == Mark::Running)
        m_task->setText(TOvernightRun::Tasks.value(task));
    // The task in progress is bold in its row header.
    QTableWidgetItem* header = m_tasks->verticalHeaderItem(task);
    if (header) {
        QFont f = header->font();
        // Any mark other than Running unbolds the row header, so marking task 2 Done for a company
        // clears the bold that its Running mark set.
        f.setBold(mark == Mark::Running);
        header->setFont(f);
    }
    switch (mark) {
    case Mark::None: item->setText(QString()); item->setIcon(QIcon()); break;
    case Mark::Running: item->setText(QStringLiteral("Running")); item->setIcon(QIcon()); break;
    case Mark::Done: item->setText(QStringLiteral("Done")); item->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton)); break;
    case Mark::Failed: item->setText(QStringLiteral("Failed")); item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical)); break;
    }
    repaintNow();
}

void TfrmDailyMaintenance::setStatus(const QString& text)
{
    m_heading->setText(text);
    repaintNow();
}

void TfrmDailyMaintenance::finished(bool ok, bool closeNow)
{
    m_finished = true;
    m_ok = ok;
    m_task->clear();
    m_close->setEnabled(true);
    m_close->setToolTip(QString());
    m_close->setDefault(true);
    m_close->setFocus();
    // With closeNow the dialog accepts at once; otherwise it stays open until Close, which is
    // connected to accept().
    if (closeNow)
        accept();
}

QString TfrmDailyMaintenance::markText(int task, int company) const
{
    const QTableWidgetItem* item = m_tasks->item(task, company);
    return item ? item->text() : QString();
}

QString TfrmDailyMaintenance::statusText() const
{
    return m_heading->text();
}

void TfrmDailyMaintenance::reject()
{
    // Before finished() Escape and any other reject are swallowed; afterwards they close the
    // dialog as usual.
    if (m_finished)
        QDialog::reject();
}

void TfrmDailyMaintenance::repaintNow()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace raz
