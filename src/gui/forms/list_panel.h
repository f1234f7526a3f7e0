#pragma once

#include "gui/forms/grid_prefs.h"

#include <QWidget>

class QAction;
class QMenu;

namespace raz {

class TSearchBar;
class TSqlGrid;
class TSqlListModel;

// The searchable, sortable grid of the list and maintenance windows with its
// layout in "userprefs.ini".
//
// The statement is the base statement, and, while a sort column is set (and
// is not "N/A"), a line break, " order by " and the column with its
// direction. The search ("Find" term "in" column) filters as it is typed.
// The layout read at creation is written back at closing when it changed;
// widths are saved at once when the window is left or a column moved.
// With the developer switch "gridshowall" every column is shown and nothing
// is saved.
class TListPanel : public QWidget {
    Q_OBJECT
public:
    explicit TListPanel(QWidget* parent = nullptr);

    TSqlGrid* grid() const { return m_grid; }
    TSearchBar* searchBar() const { return m_search; }
    TSqlListModel& model() const;
    QMenu* contextMenu() const { return m_menu; }
    QAction* actSelectAll() const { return m_actSelectAll; }
    QAction* actDeselectAll() const { return m_actDeselectAll; }
    QAction* actRemoveSort() const { return m_actRemoveSort; }

    // Reads the layout of a "userprefs.ini" section: columns, widths, titles,
    // the sort column; the titles fill the search column chooser.
    void loadLayout(const QString& section, bool showAll);
    const QString& section() const { return m_section; }
    bool showAll() const { return m_showAll; }
    // The layout's lines as read at creation.
    const QStringList& layoutAtCreation() const { return m_created; }

    void setStatement(const QString& databaseName, const QString& baseStatement);
    const QString& baseStatement() const { return m_base; }
    // Replaces the base statement (views); the statement is rebuilt.
    void replaceBaseStatement(const QString& baseStatement);
    // The statement text as it runs (base, then the order line).
    QString statementText() const;
    // Runs the statement: reopened when its text changed, else refreshed.
    void rebuildStatement();
    bool hasStatement() const { return !m_base.trimmed().isEmpty(); }
    // At a window's first showing: without a statement, says so and closes
    // the window (true then).
    bool closeWithoutStatement(QWidget* window);

    // Writes the layout when it differs from the one read at creation.
    void saveLayout();
    // Writes the widths at once: every line (after a move, or when the grid
    // has fewer columns than the section lines), else the lines whose width
    // changed; such lines have no sort mark and the field name as title.
    void saveWidths(bool all);

Q_SIGNALS:
    // The selection or the rows changed.
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(const QString& field, const QString& term);
    void sortChanged();

    TSearchBar* m_search;
    TSqlGrid* m_grid;
    QMenu* m_menu;
    QAction* m_actSelectAll;
    QAction* m_actDeselectAll;
    QAction* m_actRemoveSort;
    QString m_section;
    bool m_showAll = false;
    bool m_noLayout = false; // the section had no columns: every column shows
    QStringList m_created;
    QString m_databaseName;
    QString m_base;
    QString m_runningText;
    bool m_upperDesc = false; // the sort came from the preferences (" DESC")
};

} // namespace raz
