#pragma once

#include "maintenance/next_id_counter.h"

#include <QObject>
#include <QPointer>

namespace raz {

class TCDV;
class TDataSet;

// The rules the maintenance data module applies to the rows of the common
// tables as they are added, posted and deleted: record numbers taken as the
// table's highest plus one inside the post's write transaction, the defaults of new rows, the "Migration" mark, and the
// dealer row that mirrors every company (Id = minus the company's Id).
class TMaintenanceRowRules : public QObject {
    Q_OBJECT
public:
    explicit TMaintenanceRowRules(QObject* parent = nullptr);

    void installOwner(TDataSet& owner);
    void installLien(TDataSet& lien);
    void installInsurance(TDataSet& insurance);
    void installDealer(TDataSet& dealer);
    void installDefaults(TDataSet& defaults);
    // The company table with its engine (a company the engine finds invalid
    // is not posted; nullptr: no check).
    void installCompany(TDataSet& company, TCDV* exCompany);

Q_SIGNALS:
    // A company row is being deleted.
    void companyDeleted(int id);

private:
    void mirrorCompany(TDataSet& company);

    TNextIdCounter m_owner;
    TNextIdCounter m_insurance;
    TNextIdCounter m_company;
    TNextIdCounter m_defaults;
    TNextIdCounter m_lien;
    TNextIdCounter m_dealer;
    QPointer<TCDV> m_exCompany;
};

} // namespace raz
