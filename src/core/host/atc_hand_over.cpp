/*
 * Runs one hand-over to the ATC service and acts on its answer. The gateway first fills the
 * parameters, then either signs on or sends the deal, depending on whether a deal text is present.
 * A returned address wins over any messages: it is opened only when it is an absolute http or
 * https address with a host, and otherwise an error is shown. Without an address, the service's
 * texts are shown. The opener is a parameter so that something other than the desktop browser can
 * receive the address.
 */
#include "host/atc_hand_over.h"

#include "app/prompt.h"
#include "host/atc_params.h"
#include "host/gateway.h"

#include <QDesktopServices>

namespace raz {

ATCHandOver::Opener ATCHandOver::browser()
{
    // The default opener of run; the result of QDesktopServices::openUrl becomes run's result.
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool ATCHandOver::run(TGateway& gateway, TATCParams& params, const Opener& open)
{
    // The common values must be in place before either gateway call, since both read them from the
    // same object.
    gateway.fillATC(params);
    if (params.DealText.isEmpty())
        gateway.SSOInATC(params);
    else
        gateway.SendToATC(params);

    if (!params.Address.isEmpty()) {
        // StrictMode makes a malformed address invalid instead of letting it be repaired, so the
        // checks below see exactly what was sent.
        const QUrl url(params.Address, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        // The address comes from the network: nothing but a web page is opened.
        if (url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty())
            return open(url);
        // Only the scheme is quoted in the error, never the whole address.
        Prompt::current().error(QStringLiteral("The ATC service sent an address that is not a web address (\"%1\").")
                                    .arg(scheme));
        return false;
    }
    // The info and error texts are shown only when no address came back; an address suppresses
    // them.
    if (!params.InfoMessage.isEmpty())
        Prompt::current().information(params.InfoMessage);
    // An error text takes precedence. Without one, a Status other than "0" falls back to the
    // generic Message, unless an info message was already shown.
    if (!params.ErrorMessage.isEmpty())
        Prompt::current().error(params.ErrorMessage);
    else if (params.Status != QLatin1String("0") && params.InfoMessage.isEmpty())
        Prompt::current().error(params.Message);
    // False whenever nothing was opened, including when only an informational message was shown.
    return false;
}

} // namespace raz
