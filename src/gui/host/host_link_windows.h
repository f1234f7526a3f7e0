#pragma once

#include "host/host_link_dialogs.h"

class QWidget;

namespace raz {

// The host link's own forms on the desktop: set-up (address, port, trusted
// certificate, time-out), verification method, password change, password
// reset confirmation and the host's messages.
class THostLinkWindows : public THostLinkDialogs {
public:
    explicit THostLinkWindows(QWidget* parent = nullptr) : m_parent(parent) {}

    std::optional<AuthPreference> authPreference(const QString& user) override;
    std::optional<PasswordChange> passwordUpdate(const QString& cmf, const QString& user) override;
    std::optional<ResetConfirmation> passwordReset(const QString& path, const QString& hostMessage) override;
    void showMessages(const QStringList& texts) override;
    bool configuration(HostLinkSettings& settings) override;

    // The communications log in the log viewer.
    static void showCommunicationsLog(const QString& path, QWidget* parent);

private:
    QWidget* m_parent;
};

} // namespace raz
