#pragma once

#include "gui/app/custom_dialog_form.h"

#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace raz {

namespace acct {
class TAcctTables;
}

// "Define Posting Template Definition": the definitions sorted by template use
// and display description, and the "Definition" editor. "&Add" adds the
// editor's definition, "&Delete" removes the selected one (never the version
// control entry nor one the templates use), "&OK" posts the edited one and
// closes. A protected definition is shown but not edited.
class TdlgPostingDefinitions : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TdlgPostingDefinitions(acct::TAcctTables& tables, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    QPushButton* button(const QString& objectName) const;
    QLineEdit* field(const QString& objectName) const;
    QComboBox* templateUse() const { return m_use; }

    void refresh(int selectSeq = -1);
    void addDefinition();
    void deleteDefinition();
    // Posts the editor into the selected definition; false (with the message) when incomplete.
    bool postEditor();
    void done(int result) override;

private:
    QVariantMap editorValues() const;
    void loadEditor();
    int selectedSeq() const;

    acct::TAcctTables& m_tables;
    QTableWidget* m_grid;
    QComboBox* m_use;
    QComboBox* m_source;
    QComboBox* m_format;
    QLabel* m_version;
    QLabel* m_hostVersion;
    bool m_loading = false;
    bool m_dirty = false;
    int m_editing = -1;
};

} // namespace raz
