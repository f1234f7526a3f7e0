#pragma once

#include "gui/app/custom_child_form.h"

#include <QStringList>
#include <optional>

class QAction;
class QRadioButton;
class QToolBar;

namespace raz {

class TLinkMenu;
class TListPanel;
class TSqlGrid;
class TSqlListModel;

// The base of the transaction lists: the rows of the working table or of its
// archive in a multi-select grid whose columns, widths and sort order come
// from "userprefs.ini" (section = the window's name); a search over a chosen
// column; New, Open and Delete on the selection.
//
// A concrete list names its window, sets the base statement, the view tables
// and the key column, and fills in the hooks; then calls openList().
class TCustomListForm : public TCustomChildForm {
    Q_OBJECT
public:
    explicit TCustomListForm(const QString& name, QWidget* parent = nullptr);
    ~TCustomListForm() override;

    // ---- Set up by the concrete list ----
    void setBaseStatement(const QString& databaseName, const QString& sql);
    // The table names of the current and the archive view ("Regt.Db" / "RegtPg.Db").
    void setViewTables(const QString& current, const QString& archive);
    void setKeyColumn(const QString& column) { m_keyColumn = column; }
    const QString& keyColumn() const { return m_keyColumn; }
    void setPresetSearchColumn(const QString& column) { m_presetSearch = column; }
    // Reads the layout and runs the statement.
    void openList();

    // ---- Hooks ----
    // Opens the entry window with control=TRUE/FALSE pairs, or with none for New.
    virtual void OpenEntryWindow(const std::optional<QStringList>& pairs);
    // The row is ready to send.
    virtual bool RowReady(int row) const;
    virtual void DeleteSelected() {}
    virtual void PrintSelected() {}
    virtual void ImportRun() {}
    virtual void AfterImport() {}
    // The view changed (the report module is told which table to print from).
    virtual void ViewChanged(bool archive);
    virtual bool PrintEnabled() const;
    // Why Print cannot run now (its tooltip while it is disabled).
    virtual QString PrintUnavailableReason() const;

    // ---- Operations ----
    void New();
    void Open();
    void setArchiveView(bool archive);
    bool archiveView() const { return m_archive; }
    void refreshList();
    void updateActions();
    // The pairs Open hands over (each key once, "TRUE" for rows ready to send).
    QStringList selectedPairs() const;

    TListPanel* listPanel() const { return m_panel; }
    TSqlGrid* grid() const;
    TSqlListModel& model() const;
    QToolBar* toolBar() const { return m_toolBar; }
    TLinkMenu* linkMenu() const { return m_linkMenu; }
    QWidget* viewGroup() const;

    bool gridShowAll() const { return m_gridShowAll; }
    bool ddvFeedback() const { return m_ddvFeedback; }
    bool alwaysCanSend() const { return m_alwaysCanSend; }

    QAction* actNew() const { return m_actNew; }
    QAction* actOpen() const { return m_actOpen; }
    QAction* actDelete() const { return m_actDelete; }
    QAction* actPrint() const { return m_actPrint; }
    QAction* actImport() const { return m_actImport; }
    QAction* actExit() const { return m_actExit; }
    QAction* actLinks() const { return m_actLinks; }
    QAction* actHelp() const { return m_actHelp; }
    QAction* actFind() const { return m_actFind; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void guarded(const std::function<void()>& body);

private:
    void buildToolBar();

    TListPanel* m_panel;
    QWidget* m_nav;
    QRadioButton* m_rbCurrent;
    QRadioButton* m_rbArchive;
    QToolBar* m_toolBar;
    TLinkMenu* m_linkMenu = nullptr;
    QAction *m_actNew, *m_actOpen, *m_actDelete, *m_actPrint, *m_actImport, *m_actFind;
    QAction *m_actExit = nullptr, *m_actLinks = nullptr, *m_actHelp = nullptr;
    QString m_currentTable;
    QString m_archiveTable;
    QString m_keyColumn;
    QString m_presetSearch;
    bool m_archive = false;
    bool m_gridShowAll = false;
    bool m_ddvFeedback = false;
    bool m_alwaysCanSend = false;
    bool m_shown = false;
    bool m_saved = false;
};

} // namespace raz
