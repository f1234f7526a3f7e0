#pragma once

#include <QString>
#include <functional>

namespace raz {

// What a sending run takes from the application, the active company and the
// station: the message header values, the company's inventory model, and which
// plate kinds draw their plates from the dealer's inventory.
struct TransmissionSettings {
    // The feature bit of "TransactionSpec" that marks the plate kinds whose plate
    // or sticker comes from the dealer's own inventory.
    static constexpr int InventoryFeature = 1;

    QString stateCode;    // "IN"
    QString cmf;          // the company's CMF code
    QString user;         // the signed-on user
    QString dealer;       // the company's dealer number
    QString version;      // last five characters of the product identification
    QString companyKind;  // "D" dealer inventory, else "C" (central)
    int companyType = 1;  // 1 to 12
    QString locationCode; // the station's location code
    bool pullTicket = false;
    std::function<bool(const QString& plateKind)> inventoryFeature; // TransactionSpec bit

    // From raz::app() and raz::company().
    static TransmissionSettings fromApplication();

    // A plate kind drawn from the dealer's inventory at this company.
    bool isInventoryKind(const QString& plateKind) const
    {
        return companyKind == QLatin1String("D") && inventoryFeature && inventoryFeature(plateKind.trimmed());
    }
};

} // namespace raz
