#pragma once

#include "gui/app/custom_dialog_form.h"
#include "gui/forms/grid_prefs.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace raz {

class TQuery;

// Picks a row of a common table: owners (1), lienholders (2), insurance
// companies (3) or dealers (5). A filter box narrows the rows to those whose
// sort column begins with the text; a click on a column title sorts by it
// (again: the other way round). Lienholders marked favourite come first and
// are painted in a colour of their own. The grid's columns come from
// "userprefs.ini" and are written back on closing.
class TMaintSelectDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    struct Kind {
        int number = 0;
        QString caption;
        QString statement;
        QString database;
        QString section;
    };
    // The kinds offered; RazError for any other number.
    static Kind kind(int number);

    explicit TMaintSelectDialog(int kind, QWidget* parent = nullptr);
    ~TMaintSelectDialog() override;

    // Shows the dialog modally; true when a row was chosen (then read it from query()).
    bool Execute();

    // The statement as it runs and its bound filter.
    QString statementText() const;
    QString sortField() const { return m_sortField; }
    bool descending() const { return m_descending; }
    void setFilter(const QString& text);
    // A click on a column's title.
    void sortByColumn(int column);
    // Runs the statement again and fills the grid.
    void rebuild();

    // The query, on the chosen row after Execute.
    TQuery& query() const { return *m_query; }
    // The chosen row's value of a field.
    QVariant value(const QString& field) const;
    // Moves the query to the grid's current row; false when none.
    bool takeCurrentRow();

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* filterBox() const { return m_filter; }
    // Rows painted as favourites.
    static QColor favouriteColour() { return QColor(255, 239, 213); }

protected:
    void done(int result) override;

private:
    void saveLayout();

    Kind m_kind;
    std::unique_ptr<TQuery> m_query;
    QTableWidget* m_grid;
    QLineEdit* m_filter;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QList<TGridPrefs::Column> m_columns;
    QStringList m_fields; // columns of the table
    QString m_sortField = QStringLiteral("Name");
    bool m_descending = false;
};

} // namespace raz
