#pragma once

#include "gui/app/custom_dialog_form.h"

#include <optional>

class QCheckBox;
class QPushButton;

namespace raz {

class TDataSet;

// "User Authorization for Special Plate Group": the owner authorises the
// bureau to disclose personal information to the group that sponsors the
// plate, or does not. The two boxes exclude each other; OK needs one ticked.
class TfrmUserConsentform : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TfrmUserConsentform(QWidget* parent = nullptr);

    // The answer: true authorised, false not; nothing when closed otherwise.
    std::optional<bool> Ask();
    bool authorized() const;

    QCheckBox* authorize() const { return m_authorize; }
    QCheckBox* refuse() const { return m_refuse; }
    QPushButton* okButton() const { return m_ok; }

    // The consent step of the current registration: for a plate whose group
    // asks consent the dialog runs and OK stores Lien2Chg "Y" or "N" and
    // posts (false when closed otherwise); for other plates a stored answer
    // is emptied and the result is true.
    static bool Confirm(TDataSet& regt, QWidget* parent = nullptr);

private:
    void clicked(QCheckBox* box);

    QCheckBox* m_authorize;
    QCheckBox* m_refuse;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace raz
