#pragma once

#include "gui/app/custom_dialog_form.h"
#include "host/recovery_list.h"

#include <functional>

class QTableWidget;
class QToolButton;

namespace raz {

// "Recover Registration Record": the company's recovery list, one row per
// control number with its status. "&New" adds a number, "&Delete" takes the
// selected ones off the list at once, "&Transmit" fetches every listed
// transaction back from the host and shows each one's new status. Closing
// drops the numbers that were processed, whatever the result.
class TfrmRecover : public TCustomDialogForm {
    Q_OBJECT
public:
    // Recovers every entry of the list and sets its status; false when the
    // host could not be reached (said to the user; statuses stay "Unsent").
    using Transmit = std::function<bool(TRecoveryList& list)>;
    // Asks for a control number to add; empty when cancelled.
    using AskControl = std::function<QString(QWidget* parent)>;

    TfrmRecover(const QString& companyPath, const QStringList& handedOver, Transmit transmit, QWidget* parent = nullptr);

    void setAskControl(AskControl ask) { m_askControl = std::move(ask); }

    // The tool buttons' actions (also what the buttons call).
    void newControl();
    void deleteSelected();
    void transmit();

    QTableWidget* grid() const { return m_grid; }
    QToolButton* button(const QString& objectName) const;
    const TRecoveryList& list() const { return m_list; }

    static inline const QString DeleteQuestion = QStringLiteral("Delete selected transaction?");

protected:
    void done(int result) override;

private:
    void showList();
    void updateButtons();

    TRecoveryList m_list;
    Transmit m_transmit;
    AskControl m_askControl;
    QTableWidget* m_grid;
    QToolButton* m_new;
    QToolButton* m_delete;
    QToolButton* m_transmitButton;
    QToolButton* m_exit;
    bool m_closed = false;
};

} // namespace raz
