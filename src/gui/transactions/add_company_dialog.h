#pragma once

#include "gui/app/custom_dialog_form.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace raz {

class TAddBusinessCustomer;
class TCDV;
class TCDVComboItemList;
class TCDVDBComboBox;
class TCDVScheme;
class TDataSet;
class TDataSource;

// "Add Company Transaction": a business customer the host does not know yet,
// edited in the one-row table AddCo through the dialog's own engine (rules
// "INIT AddCompanyDialog") and added at the host with "Add Company". Once the
// host accepted, the other button reads "Close" and accepts the dialog.
class TAddCompanyDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    TAddCompanyDialog(TDataSet& addCo, TAddBusinessCustomer& flow, TCDVScheme* scheme, TCDVComboItemList* comboList,
                      QWidget* parent = nullptr);
    ~TAddCompanyDialog() override;

    // The whole flow for a party of the current registration (0 owner 1,
    // 1 owner 2, 2 lessee): AddCo filled from the party, the dialog, and on
    // acceptance the host's customer copied back. True when added.
    static bool AddBusinessCustomer(TAddBusinessCustomer& flow, TDataSet& addCo, int party, TCDVScheme* scheme,
                                    TCDVComboItemList* comboList, QWidget* parent = nullptr);

    // "Add Company": posts the row and sends it; true when the host accepted.
    bool addCompany();
    // Copies the legal address to the mailing address.
    void copyLegalToMailing();

    TCDV& engine() const { return *m_engine; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* closeButton() const { return m_close; }
    QListWidget* messageList() const { return m_messages; }
    QCheckBox* sameAddress() const { return m_same; }

protected:
    void done(int result) override;

private:
    void updateAdd();

    TDataSet& m_addCo;
    TAddBusinessCustomer& m_flow;
    TCDV* m_engine;
    TDataSource* m_source;
    TCDVDBComboBox* m_legalCity = nullptr;
    TCDVDBComboBox* m_mailCity = nullptr;
    QCheckBox* m_same;
    QListWidget* m_messages;
    QPushButton* m_add;
    QPushButton* m_close;
    bool m_accepted = false;
};

} // namespace raz
