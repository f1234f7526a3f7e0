#pragma once

#include "gui/app/custom_child_form.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QToolBar;

namespace Ui {
class TCustomEntryForm;
}

namespace raz {

class TCDV;
class TCDVPageControl;
class TDataSet;
class TDataSource;
class TFieldExplainer;
class TLinkMenu;

// What a sending run did: whether anything was sent (false: refused before
// sending, nothing to report), the controls the host accepted, the run's own
// messages (host unreachable ...) and the text a person reads about it.
struct TSendOutcome {
    bool ran = false;
    QStringList accepted;
    QStringList messages;
    QString resultText;
};

// The base of the transaction entry windows: a work list of control numbers
// on the left (a tick: ready to send), one record at a time on the right,
// bound to a validation engine that checks every field as it is typed, the
// record's host messages below, and the record actions New, Save, Cancel,
// Delete, Remove, Transmit and Submit documents.
//
// A concrete window puts its fields into entryArea(), binds its controls to
// dataSource(), calls setEngine() and fills in the hooks.
class TCustomEntryForm : public TCustomChildForm {
    Q_OBJECT
public:
    explicit TCustomEntryForm(QWidget* parent = nullptr);
    ~TCustomEntryForm() override;

    // The engine and its table (the window's data source shows the engine's
    // table), the control-number field and the status-text field.
    void setEngine(TCDV* engine, const QString& controlField, const QString& statusField);
    TCDV* engine() const;
    TDataSet* table() const;
    TDataSource* dataSource() const { return m_dataSource; }
    const QString& controlField() const { return m_controlField; }
    // The rule section run when the window shows; "INIT " + the window's name unless set.
    QString initSection() const;
    void setInitSection(const QString& section) { m_initSection = section; }

    // Where a concrete window puts its fields.
    QWidget* entryArea() const;
    QListWidget* workList() const;
    QListWidget* errorList() const;
    QProgressBar* progressBar() const;
    QToolBar* toolBar() const { return m_toolBar; }
    TLinkMenu* linkMenu() const { return m_linkMenu; }

    // ---- Hooks (base behaviour in the comments) ----
    // The engine reports a change of the record's validity: Transmit is
    // enabled when the table has records and CheckReady is true.
    virtual void RecordStateChanged(TCDV& engine);
    // Detach / reattach the controls from the table.
    virtual void BeginBulkUpdate();
    virtual void EndBulkUpdate();
    virtual void GoNextRecord() {}
    virtual void GoPriorRecord() {}
    virtual QString KeyFieldName() const { return QStringLiteral("ID"); }
    virtual bool CanDeleteRecord() { return true; }
    // Fills the record New appended; clear confirmed to refuse it. When
    // confirmed, the record's messages are shown.
    virtual void PrepareNewRecord(bool& confirmed);
    // Sends the ticked control numbers and tells what became of them.
    virtual TSendOutcome TransmitControls(const QStringList& controls);
    // ValidateRecord, and the selected entry's tick set to the result.
    virtual bool CheckReady();
    virtual bool ValidateRecord() { return true; }
    // Shows the record of a control number.
    virtual void ShowRecord(const QString& control);
    // Fills the work list from control=TRUE/FALSE pairs; none means New.
    virtual void LoadWorkList(const std::optional<QStringList>& pairs);
    virtual void AddToWorkList(const QString& control);
    // A record the host accepted: shown read-only, changed only through the
    // back-out road. False in the base.
    virtual bool RecordLocked() const { return false; }
    // The key field's value; empty without a key field.
    virtual QString CurrentKeyValue() const;

    // ---- Operations ----
    void New();
    void Save();
    void Cancel();
    void Delete();
    void Remove();
    void Transmit();
    void SubmitDocuments();
    // Shows the record's host messages (Msg1 to Msg10) in the error list.
    void ShowMessages();
    // The control number of the selected entry.
    QString CurrentControl() const;
    // Ticked control numbers in list order.
    QStringList tickedControls() const;
    // The record's failing fields as a menu (a click on the record status, or
    // F8); choosing one goes to its field.
    void showFailures();
    TFieldExplainer* explainer() const { return m_explainer; }
    // Puts the focus into the first field of the shown page a person can key.
    void focusFirstField();
    // Shows the first visible page of a page control, the entry area hidden meanwhile.
    void ShowFirstPage(TCDVPageControl* pages);
    // Sets the enabling of the actions from the record state.
    void updateActions();

    // Developer switches read at creation.
    bool ddvFeedback() const { return m_ddvFeedback; }
    bool alwaysCanSend() const { return m_alwaysCanSend; }

    QAction* actNew() const { return m_actNew; }
    QAction* actSave() const { return m_actSave; }
    QAction* actCancel() const { return m_actCancel; }
    QAction* actDelete() const { return m_actDelete; }
    QAction* actRemove() const { return m_actRemove; }
    QAction* actTransmit() const { return m_actTransmit; }
    QAction* actSubmitDocs() const { return m_actSubmitDocs; }
    QAction* actSendToATC() const { return m_actSendToATC; }
    QAction* actExit() const { return m_actExit; }
    QAction* actLinks() const { return m_actLinks; }
    QAction* actHelp() const { return m_actHelp; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tabbing off either end of the entry area wraps round (GoNextRecord / GoPriorRecord).
    bool focusNextPrevChild(bool next) override;
    // Posts the record when it is being edited (the controls' values first).
    void postPending();
    // Selects a work-list entry without showing its record.
    void selectEntry(int row);
    int entryRow(const QString& control) const;

private:
    void buildToolBar();
    // Runs an action's body; a refusal is shown (a silent one is not).
    void guarded(const std::function<void()>& body);
    void entrySelected();
    QList<QWidget*> entryChain() const;
    void showValidationList();
    QListWidgetItem* addEntry(const QString& control, bool ticked);
    // Takes an entry off the list without showing another record.
    void dropEntry(QListWidgetItem* item);
    // Read-only controls (and disabled choice controls) while the record is locked.
    void applyLock(bool locked);

    std::unique_ptr<Ui::TCustomEntryForm> ui;
    QPointer<QObject> m_engine; // the TCDV
    QMetaObject::Connection m_engineConnection;
    TDataSource* m_dataSource;
    QString m_controlField;
    QString m_statusField;
    QString m_initSection;
    QToolBar* m_toolBar = nullptr;
    TLinkMenu* m_linkMenu = nullptr;
    QAction *m_actNew, *m_actSave, *m_actCancel, *m_actDelete, *m_actRemove, *m_actTransmit, *m_actSubmitDocs,
        *m_actSendToATC, *m_actExit = nullptr, *m_actLinks = nullptr, *m_actHelp = nullptr;
    int m_rememberedRow = -1;
    // The entry New made, until it is saved or left.
    QListWidgetItem* m_newEntry = nullptr;
    bool m_selecting = false;
    bool m_shown = false;
    bool m_ddvFeedback = false;
    bool m_alwaysCanSend = false;
    bool m_locked = false;
    TFieldExplainer* m_explainer = nullptr;
};

} // namespace raz
