#pragma once

#include "gui/app/custom_dialog_form.h"
#include "imports/import_dialogs.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace raz {

// "Direct Import Request": the stock or deal numbers to fetch from the deal
// service, one per line or separated by commas. "&Import" checks them, runs
// the fetch with the hourglass and closes with OK (also when the fetch
// failed: its failure was shown); "&Cancel" closes without a run.
class TfrmDirectImportRequest : public TCustomDialogForm {
    Q_OBJECT
public:
    using Fetch = std::function<void(const TDirectImportRequest&)>;
    TfrmDirectImportRequest(const QString& searchField, Fetch fetch, QWidget* parent = nullptr);

    QPlainTextEdit* numbersBox() const { return m_numbers; }
    QLabel* errorLabel() const { return m_error; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* cancelButton() const { return m_cancel; }

    void runImport();
    // "Importing i of n Deal(s)" and the bar.
    void showProgress(int i, int n);

private:
    QString m_searchField;
    Fetch m_fetch;
    QPlainTextEdit* m_numbers;
    QLabel* m_error;
    QLabel* m_progressLabel;
    QProgressBar* m_progress;
    QPushButton* m_import;
    QPushButton* m_cancel;
};

} // namespace raz
