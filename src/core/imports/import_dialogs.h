#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace raz {

// The rows of the "Import Registration" dialog and what its buttons do. The
// converter road imports on "&Import"; the XML road only collects the chosen
// control numbers and copies them when the dialog closes.
class TDealSelection {
public:
    struct Row {
        QString control, name, vin;
        QString status = QStringLiteral("Available");
    };
    virtual ~TDealSelection() = default;

    QList<Row>& rows() { return m_rows; }
    // "&Import" on the given rows: marks them "Pending", then "Successful" or "Failed".
    void importRows(const QList<int>& indexes);
    // "&Delete": the rows leave the list (and, on the converter road, the buffer).
    void deleteRows(QList<int> indexes);

protected:
    // The control numbers that were imported.
    virtual QStringList importControls(const QStringList& controls) = 0;
    virtual void deleteControls(const QStringList& controls) = 0;

private:
    QList<Row> m_rows;
};

// The direct road's request, filled by the request window.
struct TDirectImportRequest {
    QString searchField; // "StockNumber" or "DealNumber"
    QString numbers;     // comma list
    // Follows each staged deal: i of n (the window's progress label and bar).
    std::function<void(int, int)> progress;
};

// The windows an import run opens. The desktop shows dialogs; raz-cli and
// tests answer from their options.
class ImportDialogs {
public:
    virtual ~ImportDialogs() = default;
    // The open-file dialog "Select a file to import" (several files, default
    // extension the DMS code, starting in the folder); empty when cancelled.
    virtual QStringList pickFiles(const QString& folder, const QString& extension) = 0;
    // The "Import Registration" dialog over the deals, modal.
    virtual void selectDeals(TDealSelection& selection) = 0;
    // The request window "Direct Import Request": false when cancelled. It
    // runs fetch (which reports its own failures) on "&Import".
    virtual bool directRequest(const QString& searchField,
                               const std::function<void(const TDirectImportRequest&)>& fetch) = 0;
};

// Answers without windows: every deal file of the folder, every deal chosen,
// the direct numbers given beforehand.
class AutomaticImportDialogs : public ImportDialogs {
public:
    QStringList pickFiles(const QString&, const QString&) override { return {}; }
    void selectDeals(TDealSelection& selection) override;
    bool directRequest(const QString& searchField,
                       const std::function<void(const TDirectImportRequest&)>& fetch) override;
    // The numbers the next direct request sends, and by which field (empty:
    // the station's setting).
    QString directNumbers;
    QString directSearchField;
};

} // namespace raz
