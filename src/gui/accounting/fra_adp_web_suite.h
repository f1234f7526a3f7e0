#pragma once

#include <QHash>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace raz {

namespace acct {
class TAdpRecovery;
}
class TMaskedFields;

// The options window's "ADP &WebSuite" page: the connection row of the ADP
// deal recovery ("ADP Web Suite Interface Information": login name, password,
// DMS address, time-out; the product fields behind asterisks until
// Ctrl+Alt+E) and the groups searched for a deal (" Define ADP Web Suite
// Groups": "&Add", "&Delete"). The tables are opened when the page first
// shows; edits are stored when the page is left and the tables closed with it.
class TfraAdpWebSuite : public QWidget {
    Q_OBJECT
public:
    explicit TfraAdpWebSuite(QWidget* parent = nullptr);
    ~TfraAdpWebSuite() override;

    QLineEdit* field(const QString& column) const;
    QTableWidget* groups() const { return m_groups; }
    QPushButton* button(const QString& objectName) const;
    TMaskedFields& masked() const { return *m_masked; }

    void load();
    void save();
    // "&Add": a new row to key the group's name into.
    void addGroup();
    // "&Delete": the selected group, after "Delete Group?".
    void deleteGroup();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void groupEdited(int row);
    // The stored groups into the grid (the edits of the connection row stay).
    void loadGroups();

    std::unique_ptr<acct::TAdpRecovery> m_recovery; // open while loaded
    QHash<QString, QLineEdit*> m_edits;
    TMaskedFields* m_masked;
    QTableWidget* m_groups;
    bool m_filling = false;
};

} // namespace raz
