#pragma once

#include "gui/app/custom_dialog_form.h"
#include "upkeep/overnight_run.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace raz {

// "Daily Maintenance": the overnight run's progress. The seven tasks are the
// rows, the companies the columns; each cell gets a mark when the company's
// task is done or failed, and the task in progress is shown in bold. "&Close"
// is enabled when the run is over (the window closes itself when told to).
class TfrmDailyMaintenance : public TCustomDialogForm, public OvernightView {
    Q_OBJECT
public:
    explicit TfrmDailyMaintenance(QWidget* parent = nullptr);

    void setCompanies(const QStringList& names) override;
    void setCompany(const QString& name) override;
    void setTask(int task, int company, Mark mark) override;
    void setStatus(const QString& text) override;
    void finished(bool ok, bool closeNow) override;

    // Whether the run reported its end, and how it went.
    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_ok; }
    // The mark shown for a task of a company ("" none, "Done", "Failed", "Running").
    QString markText(int task, int company) const;
    QTableWidget* taskTable() const { return m_tasks; }
    QPushButton* closeButton() const { return m_close; }
    QString statusText() const;

    static inline const QString Heading = QStringLiteral("Daily Processing in Progress...");

protected:
    void reject() override; // Escape closes only once the run is over

private:
    void repaintNow();

    QLabel* m_heading;
    QLabel* m_company;
    QLabel* m_task;
    QTableWidget* m_tasks;
    QPushButton* m_close;
    bool m_finished = false;
    bool m_ok = false;
};

} // namespace raz
