#pragma once

#include "gui/app/custom_dialog.h"
#include "gui/app/custom_dialog_form.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class dlgWelcome;
}

namespace raz {

class TCDV;
class TDataSet;
class TDataSource;
class TfraCompany;

// The first-run wizard's form: a greeting, the company page, the options page.
// The company page is a new row of the company dataset, checked and coloured
// by the company engine as it is keyed ("INIT frmCompanyMaint"). "&Next" walks
// on (from the company page only when the engine finds no failing field, else
// its errors are shown), "&Back" goes back after the first page, "&Next" on the
// last page (after the options' tabs) ends with OK.
class TdlgWelcome : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TdlgWelcome(QWidget* parent = nullptr);
    ~TdlgWelcome() override;

    TfraCompany* companyFrame() const;
    int page() const;
    // The company rows and their engine; the row is appended when the company
    // page is first shown.
    void bindCompany(TCDV* engine, TDataSet* rows);
    TDataSet* companyRows() const;
    // Puts a frame of options (with its own tabs) on the last page.
    void setOptionsFrame(QWidget* frame);
    QWidget* optionsFrame() const { return m_options; }

    void next();
    void back();

Q_SIGNALS:
    void communicationsSetupClicked();
    // The options page is entered with the company just keyed.
    void optionsPageEntered(const QString& companyName, const QString& cmf);

private:
    void showPage(int index);
    void startCompany();
    bool companyValid();

    std::unique_ptr<Ui::dlgWelcome> ui;
    QPointer<TCDV> m_engine;
    TDataSource* m_source;
    bool m_companyStarted = false;
    QWidget* m_options = nullptr;
};

// Runs the wizard. OK posts the company row and saves the options; any other
// end drops the row.
class TWelcomeDialog : public TCustomDialog {
public:
    struct Services {
        TCDV* companyEngine = nullptr;  // ExCompany
        TDataSet* companyRows = nullptr; // qryCompany
        std::function<void(int id)> companyAdded; // after the post (the company's tables)
        std::function<void()> communicationsSetup;
        // The options frame of the options window, when there is one; null
        // leaves the page with a note that the options are set later.
        std::function<QWidget*()> optionsFrame;
        // The options frame learns the company just keyed (its station list).
        std::function<void(QWidget* frame, const QString& companyName, const QString& cmf)> optionsEntered;
        std::function<void()> saveOptions;
    };

    explicit TWelcomeDialog(Services services, QWidget* owner = nullptr);
    TdlgWelcome* welcomeForm() { return static_cast<TdlgWelcome*>(form()); }
    // True when it ended with OK and the company was posted.
    bool run();

protected:
    std::unique_ptr<TCustomDialogForm> createForm(QWidget* owner) override;
    void afterClose(int result) override;

private:
    Services m_services;
    bool m_posted = false;
};

} // namespace raz
