#pragma once

#include "gui/app/custom_dialog.h"
#include "gui/app/custom_dialog_form.h"

#include <memory>

namespace Ui {
class dlgLogView;
}

namespace raz {

class TLogFile;

// The form of the log viewer: the log's lines in a read-only box; Exit, Clear
// (deletes the file) and Print (default printer, or a PDF when there is none)
// each close it.
class TdlgLogView : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TdlgLogView(QWidget* parent = nullptr);
    ~TdlgLogView() override;

    void setLog(TLogFile* log);
    QString text() const;
    // Where the last print went when it became a PDF.
    const QString& printedPdf() const { return m_pdf; }

private:
    void clearLog();
    void printLog();

    std::unique_ptr<Ui::dlgLogView> ui;
    TLogFile* m_log = nullptr;
    QString m_pdf;
};

// Shows one log: the application's log of an index, or any log file.
class TLogViewDialog : public TCustomDialog {
public:
    TLogViewDialog(TLogFile& log, QWidget* owner = nullptr);
    TLogViewDialog(int logIndex, QWidget* owner = nullptr);
    TdlgLogView* viewForm() { return static_cast<TdlgLogView*>(form()); }

protected:
    std::unique_ptr<TCustomDialogForm> createForm(QWidget* owner) override;
    void beforeShow() override;

private:
    TLogFile& m_log;
};

} // namespace raz
