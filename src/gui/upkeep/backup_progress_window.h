#pragma once

#include "gui/app/custom_dialog_form.h"
#include "upkeep/backup_progress.h"

class QLabel;
class QProgressBar;

namespace raz {

// "Backup Progress Status" ("Restore Progress Status" during a restore): a
// meter for the file being stored, one for the whole archive, three text
// panels and the active company's name. Shown while a backup or restore runs
// on the user-interface thread; each change repaints at once.
class TfrmBackupProgress : public TCustomDialogForm, public BackupProgress {
    Q_OBJECT
public:
    explicit TfrmBackupProgress(QWidget* parent = nullptr);

    void showFor(const QString& caption, const QString& companyName) override;
    void setFile(const QString& name, int percent) override;
    void setTotal(int percent) override;
    void setPanels(const QString& first, const QString& second, const QString& third) override;
    void hideWindow() override;

    QProgressBar* fileMeter() const { return m_file; }
    QProgressBar* totalMeter() const { return m_total; }
    QString panelText(int index) const;
    QString companyText() const;

private:
    void repaintNow();

    QProgressBar* m_file;
    QProgressBar* m_total;
    QLabel* m_panels[3];
    QLabel* m_company;
};

} // namespace raz
