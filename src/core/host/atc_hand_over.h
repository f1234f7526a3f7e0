#pragma once

#include <QUrl>
#include <functional>

namespace raz {

class TATCParams;
class TGateway;

// The hand-over to ATC: the main window's "open ATC" and the registration's
// "Send To ATC". The gateway call answers with an address, which is opened
// with the system's browser, or with the service's informational and error
// messages, which are shown. Only web addresses (https, http) are opened.
class ATCHandOver {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // QDesktopServices::openUrl.
    static Opener browser();

    // Fills the common and single-sign-on values (fillATC), calls SendToATC
    // when the object carries a deal, else SSOInATC, and opens or reports.
    // True when an address was opened.
    static bool run(TGateway& gateway, TATCParams& params, const Opener& open = browser());
};

} // namespace raz
