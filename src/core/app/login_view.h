#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace raz {

// The login dialog as the sign-on sees it: a request in (the company names,
// the preselection, whether the set-up link shows), the person's answer out,
// or nothing when they cancelled. The desktop shows the login dialog; tests
// answer from a script.
class TLoginView {
public:
    struct Request {
        QStringList companyNames;   // Name1 of every company, in table order; empty: a free-text CMF box
        int selectedCompany = -1;
        QString userId;
        bool showSetupLink = false;
        // The dialog's links.
        std::function<void()> setupCommunication;
        // path "A" (authorisation code) or "P" (support), the company box's text and the user ID box's.
        std::function<void(const QString& path, const QString& companyText, const QString& userId)> resetPassword;
    };
    struct Answer {
        QString company; // the company box's text
        QString userId;
        QString password;
    };

    virtual ~TLoginView() = default;
    virtual std::optional<Answer> execute(const Request& request) = 0;

    // The rules that enable "&Logon".
    static bool companyOk(const QString& text) { return text.size() >= 2 && text.size() <= 30; }
    static bool userOk(const QString& text) { return text.size() >= 2 && text.size() <= 8; }
    static bool passwordOk(const QString& text) { return text.size() >= 3 && text.size() <= 8; }
};

} // namespace raz
