#pragma once

#include "gui/app/custom_raz_form.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TFrmNewTransaction;
}

namespace raz {

class TCDV;
class TCDVComboItemList;
class TCDVScheme;
class TDataSet;
class TDataSource;

// The New Transaction dialog through which a registration record is born:
// transaction type, control number (the company's counter when it numbers
// automatically), template, and optionally a preload inquiry sent at once.
//
// It works on the registration record that the entry window has just
// appended, through its own validation engine.
class TFrmNewTransaction : public QDialog, public TCustomRazForm {
    Q_OBJECT
public:
    // What the dialog works with (the transaction module's tables and rules).
    struct Module {
        TDataSet* regt = nullptr;     // the registration table, a new record appended
        TDataSet* inquiry = nullptr;  // the inquiry table
        TCDVScheme* scheme = nullptr;
        TCDVComboItemList* comboList = nullptr;
        // Gives the record in edit or insert state the defaults of a new registration / inquiry.
        std::function<void(const QString& control)> newRegtRecord;
        std::function<void(const QString& reference, const QString& requestor)> newInqRecord;
    };

    explicit TFrmNewTransaction(const Module& module, QWidget* parent = nullptr);
    ~TFrmNewTransaction() override;

    TCDV& engine() const { return *m_engine; }
    // The control number the dialog closed with.
    const QString& CurrentControl() const { return m_currentControl; }
    // OK found an editable record with the control number and moved to it
    // instead of creating one.
    bool openedExisting() const { return m_openedExisting; }
    QString templateName() const;

    // The steps of showing (also run by showEvent once).
    void prepare();
    // The steps of "&OK"; false (dialog kept open) when refused.
    bool accept_();

    // The whole New of the registration window: runs the dialog on the
    // appended record and, on OK, finishes the record: MOXL5 from the combo
    // list "TRANSTYPES" when empty, Control from the dialog, VehCond cleared,
    // and the chosen template copied. False when the dialog was cancelled.
    static bool PrepareNewRegistration(const Module& module, QWidget* parent);

    // "Control : " + number + " already exists for company " + names + "."
    static QString existsMessage(const QString& control);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void controlLeft();
    void preloadToggled();
    void updateOk();
    static bool controlExists(const QString& control, QString* status = nullptr);

    std::unique_ptr<Ui::TFrmNewTransaction> ui;
    Module m_module;
    TCDV* m_engine;
    TDataSource* m_source;
    QString m_currentControl;
    bool m_prepared = false;
    bool m_openedExisting = false;
};

} // namespace raz
