#pragma once

#include "imports/import_dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace raz {

class TCDVTable;
class TDataSet;
class TdmdImport;

// A request to the maker's deal service (RUZDealImport).
struct TDealImportParams {
    TCDVTable* table = nullptr; // the staging table the deals go to
    QString searchField;        // "StockNumber" or "DealNumber"
    QString numbers;            // comma list
    QString cmf, enterpriseId, storeId, dmsKind;
    QString product = QStringLiteral("15");
    QString source = QStringLiteral("MOX");
};

// The direct road of an import run: the clerk names stock or deal numbers, the
// deal service returns the deals through the gateway, "RUZImport.ini" maps
// each into a staging row, and every staged row is copied into a registration.
class TDirectImport {
public:
    explicit TDirectImport(TdmdImport& module);
    ~TDirectImport();

    // The whole road; the control numbers copied, sorted.
    QStringList RunDirectImport();

    // The request window's check of its text: the comma list of numbers, or
    // the error label's text ("Stock/Deal Number(s) is not entered.",
    // "Stock/Deal Number(s) entered not valid.").
    static QString checkNumbers(const QString& text, QString* numbers);
    // The search field of the station's setting DirImpDefaultImportBy.
    static QString searchField();

    // Fetches the deals into the staging table; false when the service refused.
    // progress(i, n) follows each staged deal. Throws RazError when the call fails.
    bool fetch(const TDirectImportRequest& request, const std::function<void(int, int)>& progress = {});
    // Copies every staged row into registrations; the control numbers copied.
    QStringList CopyAllStagedDeals();

    // What the service's result lines became: staged, and those left out with why.
    int staged() const { return m_staged; }
    const QStringList& leftOut() const { return m_leftOut; }

    TCDVTable& table();
    // The fill of a staged row before it is posted.
    void directFill(TDataSet& row, const QString& dmsKind);
    // The plate tag code of a directly imported registration.
    void directPlateRule(TDataSet& regt);

private:
    void parseResultList(const QStringList& lines, const QString& dmsKind, const std::function<void(int, int)>& progress);

    TdmdImport& m_module;
    std::unique_ptr<TCDVTable> m_table;
    int m_staged = 0;
    QStringList m_leftOut;
};

} // namespace raz
