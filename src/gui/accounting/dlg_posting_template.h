#pragma once

#include "accounting/acct_definitions.h"
#include "gui/app/custom_dialog_form.h"

#include <QHash>

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace raz {

namespace acct {
class TAcctTables;
}

// "Define ADP Posting Template" / "Define R&R Posting Template": the header
// slots, the grid of detail lines and the detail-line editor. Every slot is a
// choice among the definitions of one element type ("None" for none), the
// amounts of line 1 several at once. "&Add" adds the editor's line, "&Delete"
// removes the selected one, "&OK" stores the header and closes.
class TdlgPostingTemplate : public TCustomDialogForm {
    Q_OBJECT
public:
    TdlgPostingTemplate(acct::TAcctTables& tables, acct::Interface which, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& objectName) const;
    // The choice of a slot (by column name: "SourceCo", "AccountNo", "Sign2" ...).
    QComboBox* slotBox(const QString& column) const { return m_boxes.value(column); }
    QListWidget* amounts() const { return m_amounts; }

    void addLine();
    void deleteLine();
    // The grid's line at row into the editor, to be changed in place.
    void loadLine(int row);
    // The editor's changes into the loaded line (after "All required fields
    // must be entered." when incomplete: false).
    bool storeLine();
    int loadedLine() const { return m_loadedLine; }
    void done(int result) override;

private:
    QComboBox* choice(const QString& column, const QString& type, QWidget* parent);
    void refreshGrid();
    QVariantMap detailValues() const;
    bool detailComplete() const;
    bool detailStarted() const;
    QStringList detailColumns() const;
    // An empty editor for a new line.
    void clearEditor();
    void focusMoved(QWidget* from, QWidget* to);

    acct::TAcctTables& m_tables;
    acct::Interface m_interface;
    QTableWidget* m_grid;
    QListWidget* m_amounts;
    QHash<QString, QComboBox*> m_boxes;
    QStringList m_headerSlots;
    QStringList m_gridColumns;
    QWidget* m_header = nullptr;
    QList<QWidget*> m_detailGroups;
    int m_loadedLine = -1;      // the grid line the editor shows, -1 for a new line
    bool m_lineChanged = false; // the editor differs from the loaded line
    bool m_loading = false;
};

} // namespace raz
