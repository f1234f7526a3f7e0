#pragma once

#include <QString>

namespace raz {

class TGateway;

// Links the active company to its ATC customer account ("Link ATC" of the
// company window) through the ATC single sign-on with the customer's name,
// user name and password. The password goes to the service only; it is never
// logged or kept.
class TAtcLink {
public:
    static inline const QString Mandatory =
        QStringLiteral("ATC Customer Name, Username and Password fields are mandatory to proceed.");
    static inline const QString Linked = QStringLiteral("Linkage has been established!");
    static inline const QString Unable = QStringLiteral("Unable to establish the link with ATC");

    struct Outcome {
        bool linked = false;
        QString text; // what to tell the user (an information box)
    };

    // The dealer-system values sent: the company's direct-import DMS,
    // enterprise and store when its settings hold a DMS and an extension,
    // otherwise "GEN", "MTM5167" and the company's MOX code.
    struct DealerSystem {
        QString dms, enterpriseId, storeId;
    };
    static DealerSystem dealerSystem(const QString& cmf);

    // Empty fields (trimmed) give linked false and the Mandatory text, and no call.
    static Outcome link(TGateway& gateway, const QString& customerName, const QString& userName, const QString& password);
};

} // namespace raz
