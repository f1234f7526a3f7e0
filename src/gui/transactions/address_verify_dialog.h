#pragma once

#include "gui/app/custom_dialog_form.h"

class QLineEdit;
class QPushButton;

namespace raz {

class TCDV;
class TCDVComboItemList;
class TCDVDBComboBox;
class TCDVScheme;
class TDataSet;
class TDataSource;

// "Enter One-time Mailing Address": where the documents of the current
// registration go this once. It edits the one-time address columns through
// its own engine (rules "INIT AddressVerifyDialog"); Save moves them into the
// mailing columns the host reads and empties them again.
class TAddressVerifyDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    // regt: the registration table on the current record; cities: the owner's
    // city list offered in the city box.
    TAddressVerifyDialog(TDataSet& regt, TCDVScheme* scheme, TCDVComboItemList* comboList, const QStringList& cities,
                         QWidget* parent = nullptr);
    ~TAddressVerifyDialog() override;

    // Runs the dialog; true when saved.
    bool Execute();
    // The steps of Save (errors in them are ignored).
    void Save();

    TCDV& engine() const { return *m_engine; }
    QLineEdit* nameBox() const { return m_name; }
    QPushButton* saveButton() const { return m_save; }
    TCDVDBComboBox* cityBox() const { return m_city; }

    // Owner 1's first, middle and last name, the non-empty ones joined by single blanks.
    static QString ownerName(const TDataSet& regt);

protected:
    void done(int result) override;

private:
    void updateSave();

    TDataSet& m_regt;
    TCDV* m_engine;
    TDataSource* m_source;
    QLineEdit* m_name;
    TCDVDBComboBox* m_city;
    QPushButton* m_save;
    QPushButton* m_cancel;
};

} // namespace raz
