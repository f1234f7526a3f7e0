#pragma once

#include "accounting/acct_definitions.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace raz {

class TMaskedFields;
namespace acct {
class TAcctTables;
}

// The options window's page of one accounting interface ("ADP Acco&unting"
// or "R&&R Account&ing"): the interface's settings row of the active company,
// the choice of what "Up&date" opens (the posting definitions or the posting
// template), "Se&nd" and "Reco&ver" of every template table. The settings are
// stored when the page is left (and before each button's job); an ADP login
// name always ends in "*MOX". The product fields of ADP show asterisks until
// Ctrl+Alt+E reveals them.
class TfraAcctInterface : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // Sends every template table to the host; fetches them back.
        std::function<void()> send, recover;
    };
    TfraAcctInterface(acct::Interface which, Services services, QWidget* parent = nullptr);
    // The services of pages built by the options window: installed by the
    // desktop's accounting module once a host link exists.
    static void setHostServices(Services services);
    static const Services& hostServices();

    QLineEdit* field(const QString& column) const;
    // The ADP product fields behind asterisks (null for R&R).
    TMaskedFields* masked() const { return m_masked; }
    QPushButton* button(const QString& objectName) const;
    // Reads the settings row (on first showing; again after "&Recover").
    void load();
    // Writes the edited values into the settings row (nothing when unchanged).
    void save();
    void update();
    void send();
    void recover();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    acct::Table table() const { return m_which == acct::Interface::Adp ? acct::Table::Adp : acct::Table::Rr; }
    // The active company's accounting tables, as this page's interface, opened.
    acct::TAcctTables openTables() const;
    QRadioButton* radio(QButtonGroup* group, const QString& text, const QString& value);

    acct::Interface m_which;
    Services m_services;
    QHash<QString, QLineEdit*> m_edits;      // column -> edit
    QHash<QString, QButtonGroup*> m_choices; // column -> radio group (values in the buttons' property "value")
    TMaskedFields* m_masked = nullptr;
    QRadioButton* m_template = nullptr;      // "&Update" opens the template (else the definitions)
    bool m_loaded = false; // the settings were read (on first showing)
};

} // namespace raz
