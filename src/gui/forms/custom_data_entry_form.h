#pragma once

#include "gui/app/custom_child_form.h"

#include <QPointer>
#include <functional>

class QAction;
class QListWidget;
class QSplitter;
class QToolBar;

namespace raz {

class TCDV;
class TDataSet;
class TDataSource;
class TLinkMenu;
class TListPanel;
class TSqlGrid;
class TSqlListModel;

// The base of the maintenance windows (companies, owners, lienholders,
// insurers, templates): a searchable, sortable grid of all rows over an edit
// area bound to the same table through a validation engine, and the record's
// messages below. The grid's layout and whether the edit area is hidden are
// kept in "userprefs.ini".
//
// A concrete window names itself, sets the grid's statement and the engine
// (whose table is the edited dataset over the same table), puts its fields
// into editArea() bound to dataSource(), and calls openData().
class TCustomDataEntryForm : public TCustomChildForm {
    Q_OBJECT
public:
    explicit TCustomDataEntryForm(const QString& name, QWidget* parent = nullptr);
    ~TCustomDataEntryForm() override;

    void setQuerySource(const QString& databaseName, const QString& sql);
    void setEngine(TCDV* engine);
    TCDV* engine() const;
    TDataSet* table() const;
    TDataSource* dataSource() const { return m_source; }
    QString initSection() const;
    void setInitSection(const QString& section) { m_initSection = section; }
    // Reads the preferences and opens the grid and the dataset.
    void openData();

    QWidget* editArea() const { return m_editArea; }
    QListWidget* errorList() const { return m_errors; }
    TListPanel* listPanel() const { return m_panel; }
    TSqlGrid* grid() const;
    TSqlListModel& model() const;
    QToolBar* toolBar() const { return m_toolBar; }

    // ---- Operations ----
    void New();
    void Save();
    void Cancel();
    void Delete();
    void setEditAreaHidden(bool hidden);
    bool editAreaHidden() const;
    // "Delete " + the first word of the window caption + "?"
    QString deleteQuestion() const;
    // Asks about unsaved changes; false when the window is to stay open.
    bool confirmClose();
    void updateActions();
    void ShowMessages();

    // ---- Hooks ----
    // Shows the first page of the edit area (after New).
    virtual void showFirstEditPage();
    // Save is allowed: the record is being edited and valid.
    virtual bool canSave() const;
    // New is allowed (the base: whenever there is a table).
    virtual bool canNew() const;
    // A window that refuses to delete the current record says why and returns true.
    virtual bool refuseDelete() { return false; }

    bool gridShowAll() const { return m_gridShowAll; }

    QAction* actNew() const { return m_actNew; }
    QAction* actSave() const { return m_actSave; }
    QAction* actCancel() const { return m_actCancel; }
    QAction* actDelete() const { return m_actDelete; }
    QAction* actEditArea() const { return m_actEditArea; }
    QAction* actExit() const { return m_actExit; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void guarded(const std::function<void()>& body);
    void postPending();

private:
    void buildToolBar();
    void rowChosen();
    void reloadKeepingRecord();
    void selectRecordRow();
    QString optionsSection() const;

    TListPanel* m_panel;
    QWidget* m_editArea;
    QListWidget* m_errors;
    QSplitter* m_splitter;
    QToolBar* m_toolBar;
    TDataSource* m_source;
    QPointer<QObject> m_engine; // the TCDV
    QString m_initSection;
    TLinkMenu* m_linkMenu = nullptr;
    QAction *m_actNew, *m_actSave, *m_actCancel, *m_actDelete, *m_actEditArea;
    QAction* m_actExit = nullptr;
    bool m_gridShowAll = false;
    bool m_shown = false;
    bool m_closing = false;
    bool m_syncing = false;
};

} // namespace raz
