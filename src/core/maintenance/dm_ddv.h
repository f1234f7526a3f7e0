#pragma once

#include "maintenance/field_texts.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

namespace raz {

class TCDV;
class TCDVComboItemList;
class TCDVEncBase;
class TCDVQuery;
class TDataSet;
class TTable;
class TCDVScheme;
class TMaintenanceRowRules;
class TQuery;
class TGateway;
class VinExplosionHost;

// The maintenance data module every window shares: the one scheme and the
// one combo list of the program, the validation engines of the maintenance
// windows (company, insurance, owner, defaults, lienholder, dealer) and the
// general engine that runs the windows' customisation sections, and the
// company query the company engine is bound to.
//
// Created after the dictionary module, once the databases are bound to their
// folders (the core start-up).
class TdmDDV : public QObject {
    Q_OBJECT
public:
    explicit TdmDDV(QObject* parent = nullptr);
    ~TdmDDV() override;
    // The module created last and still alive; nullptr when none.
    static TdmDDV* current();

    TCDVScheme& CDVScheme() const { return *m_scheme; }
    TCDVComboItemList& CDVComboItems() const { return *m_comboItems; }
    // The dictionary module's encryption object; nullptr without that module.
    TCDVEncBase* cebDMD() const;

    TCDV& ExCompany() const { return *m_exCompany; }
    TCDV& exInsurance() const { return *m_exInsurance; }
    TCDV& exOwner() const { return *m_exOwner; }
    TCDV& exDefault() const { return *m_exDefault; }
    TCDV& exLien() const { return *m_exLien; }
    TCDV& exDealer() const { return *m_exDealer; }
    TCDV& exGeneralGUI() const { return *m_exGeneralGUI; }

    // "select * from company.db", live; ExCompany is bound to it.
    TQuery& qryCompany() const { return *m_qryCompany; }
    TMaintenanceRowRules& rowRules() const { return *m_rowRules; }

    // The common tables the maintenance windows edit, live, with their row
    // rules and the record filter; closed until a window opens them.
    TQuery& qryLien() const { return *m_qryLien; }
    TQuery& qryOwner() const { return *m_qryOwner; }
    TQuery& qryInsCo() const { return *m_qryInsCo; }
    TQuery& qryDealer() const { return *m_qryDealer; }
    // Makes as code and description (read only).
    TQuery& qryMake() const { return *m_qryMake; }
    // The company's registration templates, with encrypted columns.
    TCDVQuery& qryDefault() const { return *m_qryDefault; }
    // Lookup queries.
    TQuery& qryBody() const { return *m_qryBody; }
    // Parameter "comptype" (default "%L%").
    TQuery& qryTransType() const { return *m_qryTransType; }
    TQuery& qryCompanyType() const { return *m_qryCompanyType; }
    TQuery& qrySticker() const { return *m_qrySticker; }
    // The second view of the company table: new rows numbered max(Id) + 1,
    // the active company may not be deleted, ZIP edit mask.
    TTable& dbCompanyHid() const { return *m_dbCompanyHid; }

    // The filter the maintenance windows set on their table; reopen the
    // dataset (or refresh it) to apply a change.
    const TRecordFilter& recordFilter() const { return m_filter; }
    void setRecordFilter(const QString& field, const QString& text);

    // Another company's folder is bound: the company's datasets are closed
    // (pending edits posted) and those that were open open again.
    void companyChanged();

    // The combo-list file of the signed-on company (the sign-on chooses it).
    void setComboQueryFile(const QString& fileName);

    // The shared VIN explosion every engine's VIN handler calls: the VIN
    // decoder object is made on first use (a failure is tried again at the
    // next VIN) and fills the values with key=value lines. Throws RazError
    // when no decoder can be made or the decoded year is no date.
    void ExplodeVIN(const QString& vin, QStringList& values);
    // The web-service gateway the VIN decoder may use (web-backed decoding
    // when the gateway is configured and answers the test VIN); null keeps
    // decoding local. The decoder is made again at the next VIN.
    void setGateway(TGateway* gateway);
    TGateway* gateway() const { return m_gateway; }

    // Runs a window's customisation section with the general engine: the
    // section may hide, disable, caption or colour the window's controls
    // (found by name from the window). A missing section does nothing.
    void customize(QObject* window, const QString& section);

private:
    TCDV* makeEngine(const char* name, const QString& hintSet);
    TQuery* makeQuery(const char* name, const char* database, const QString& sql);
    void installFilter(TDataSet& dataset);
    QList<TDataSet*> datasets() const;

    std::unique_ptr<TCDVScheme> m_scheme;
    std::unique_ptr<TCDVComboItemList> m_comboItems;
    TCDV* m_exCompany = nullptr;
    TCDV* m_exInsurance = nullptr;
    TCDV* m_exOwner = nullptr;
    TCDV* m_exDefault = nullptr;
    TCDV* m_exLien = nullptr;
    TCDV* m_exDealer = nullptr;
    TCDV* m_exGeneralGUI = nullptr;
    TQuery* m_qryCompany = nullptr;
    TQuery* m_qryLien = nullptr;
    TQuery* m_qryOwner = nullptr;
    TQuery* m_qryInsCo = nullptr;
    TQuery* m_qryDealer = nullptr;
    TQuery* m_qryMake = nullptr;
    TCDVQuery* m_qryDefault = nullptr;
    TQuery* m_qryBody = nullptr;
    TQuery* m_qryTransType = nullptr;
    TQuery* m_qryCompanyType = nullptr;
    TQuery* m_qrySticker = nullptr;
    TTable* m_dbCompanyHid = nullptr;
    TRecordFilter m_filter;
    QList<TDataSet*> m_filteredSets; // the datasets the record filter applies to
    TMaintenanceRowRules* m_rowRules = nullptr;
    TGateway* m_gateway = nullptr;
    std::unique_ptr<VinExplosionHost> m_vinHost;
};

} // namespace raz
