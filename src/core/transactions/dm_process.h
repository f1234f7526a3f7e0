#pragma once

#include "transactions/regt_map_translator.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace raz {

class TCDV;
class TCDVComboItemList;
class TCDVEncBase;
class TCDVScheme;
class TCDVTable;
class TDataSet;
class TQuery;
class TTable;
class VinExplosionHost;

// The transaction data module: the registration (RegT) and inquiry records of
// the active company, their archives and scratch tables, and the two
// validation engines bound to the working tables, ddvRegT and ddvInq.
//
// It numbers new records, gives them their defaults, keeps their status from
// the engines' record reports, encrypts the identifier columns before a
// registration is written, and answers the engines' hooks: map translation,
// the lienholder and selling-dealer checks, ZIP and VIN explosion.
class TdmProcess : public QObject {
    Q_OBJECT
public:
    // The scheme, the combo lists and the encryption object are shared and
    // not owned.
    TdmProcess(TCDVScheme* scheme, TCDVComboItemList* comboList, TCDVEncBase* encBase, QObject* parent = nullptr);
    ~TdmProcess() override;
    // The module created last and still alive; nullptr when none.
    static TdmProcess* current();

    // ---- Tables and engines ----
    TCDVTable& tblRegT() const { return *m_regt; }
    TCDVTable& tblRegtPg() const { return *m_regtPg; }
    TCDVTable& tblRegtComm() const { return *m_regtComm; }
    TCDVTable& tblInquiry() const { return *m_inquiry; }
    TCDVTable& tblInqArc() const { return *m_inqArc; }
    TTable& tblAddCo() const { return *m_addCo; }
    TCDV& ddvRegT() const { return *m_ddvRegT; }
    TCDV& ddvInq() const { return *m_ddvInq; }

    // Opens the working tables of the active company and binds the engines
    // to them (after a change of company too); the numbering caches start over.
    void Open();
    void Close();

    // Reads the company's kind and type and the settings the map translation
    // uses again (Open does it; so must a change of the company's settings).
    void loadCompanyFacts();

    // The rule sets the registration window runs when it shows: its init
    // section and the plate tag code list of the company.
    void StartRegtRules();
    // The same for the inquiry window.
    void StartInqRules();

    // The control number of the registration open in the registration entry
    // window (set by that window); map keys of other records are not
    // translated into transaction types.
    const QString& openRegtControl() const { return m_openRegtControl; }
    void setOpenRegtControl(const QString& control) { m_openRegtControl = control; }

    // ---- Record numbers ----
    // The next record number, unique across the working table and its archive.
    int NextRegtId();
    int NextInqId();

    // ---- New records ----
    // Gives the registration in edit or insert state the defaults of a new record.
    void NewRegtRecord(const QString& control);
    // Gives the inquiry in edit or insert state the defaults of a new record.
    void NewInqRecord(const QString& reference, const QString& requestor);
    // Adds a bare registration row for a control number unless one exists.
    struct InsertResult {
        bool found = false; // a record with that control number was there
        QString control;
    };
    InsertResult InsertByControl(const QString& control);
    // Deletes the rows whose key column holds the key; a database error shows
    // "There was an error deleting record." with the error and gives false.
    // table: Regt, RegtPg, Inquiry or inqArc; keyColumn: Control, Reference or Id.
    bool DeleteRecord(const QString& table, const QString& keyColumn, const QVariant& key);

    // ---- Editing as a clerk does ----
    // Reports a typed value to the registration engine, then stores it.
    void KeyRegtValue(const QString& field, const QString& value);
    void KeyInqValue(const QString& field, const QString& value);
    // Validates the current registration in full and posts it. A record that
    // may no longer change (status other than blank, I or R) is validated
    // with the engine read-only, so no rule writes into it.
    void ValidateRegt();
    // Locates a registration by control number (working table).
    bool LocateRegt(const QString& control);

    // ---- Imports ----
    // Every registration described "Imported" is put in edit state, validated
    // in full and posted; with 6 or more records a progress report
    // "Validating imported data..." counts them. The cursor comes back.
    void RevalidateImported();

    // ---- Business customers ----
    // Fills the one-row AddCo table from a party of the current registration
    // (0 owner 1, 1 owner 2, 2 lessee), and copies it back after the host
    // added the customer.
    void FillAddCo(int party);
    void CopyAddCoBack(int party);
    static QStringList addCoMapping(int party);

    // ---- Lists ----
    // The working table and its archive together.
    static QString regtListStatement(const QString& condition = QString());
    // A control number in the working table or the archive.
    static QString regtLookupStatement();

    // ---- The engines' hooks ----
    // The shared VIN explosion (decoder over the station's choice); another
    // explosion may be installed (the maintenance data module's, tests).
    using VinExplosion = std::function<void(const QString& vin, QStringList& values)>;
    void setVinExplosion(VinExplosion explosion) { m_vinExplosion = std::move(explosion); }
    // The registration's reading of the explosion's lines: the decoder's
    // vehicle types P, M and T become PA, MC and TK; an unknown weight (0 or
    // 9999) becomes empty.
    static void RegtVinValues(QStringList& values);
    // The registration engine's VIN explosion (key=value lines); throws RazError when no decoder works.
    void ExplodeVIN(const QString& vin, QStringList& values) { regtVinExplosion(vin, values); }
    TRegtMapTranslator& translator() { return m_translator; }
    TMapContext mapContext(TCDV& engine) const;

    // The status a validation report gives a record (applied by the engines' reports).
    static void SetRegtStatus(TDataSet& record, int failCount);
    static void SetInqStatus(TDataSet& record, int failCount);
    // The rules applied before a registration is written.
    void BeforeRegtPost(TDataSet& record);

private:
    void createEngines();
    void regtMapTranslate(TCDV& engine, const QString& map, QString& value);
    void regtCustomValidation(TCDV& engine, const QString& name, bool& valid);
    void regtVinExplosion(const QString& vin, QStringList& values);
    bool lienExists(TCDV& engine, int lien) const;
    int nextId(int& cache, const QString& table, const QString& archive);
    void keyValue(TCDV& engine, TDataSet& record, const QString& field, const QString& value);

    QPointer<TCDVScheme> m_scheme;
    QPointer<TCDVComboItemList> m_comboList;
    QPointer<TCDVEncBase> m_encBase;
    TCDVTable* m_regt = nullptr;
    TCDVTable* m_regtPg = nullptr;
    TCDVTable* m_regtComm = nullptr;
    TCDVTable* m_inquiry = nullptr;
    TCDVTable* m_inqArc = nullptr;
    TTable* m_addCo = nullptr;
    TCDV* m_ddvRegT = nullptr;
    TCDV* m_ddvInq = nullptr;
    TRegtMapTranslator m_translator;
    TMapContext m_facts; // the company's part of the map context
    QString m_openRegtControl;
    int m_regtIdCache = -1;
    int m_inqIdCache = -1;
    VinExplosion m_vinExplosion;
    std::unique_ptr<VinExplosionHost> m_vinHost;
};

} // namespace raz
