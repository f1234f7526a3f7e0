/*
 * Serves sign-on, the signed-on user's record, the user's verification preference and the password
 * change, all as JSON. Sign-on and password change take cmf, user and password in the body and
 * check them with UserDirectory::authenticate. The record and preference routes instead resolve a
 * bearer token through TokenStore. Sign-on, the user route and the preference route all build
 * their user fields with userObject, so they share one field set.
 */
#include "sign_on_service.h"

#include "host_store.h"
#include "router.h"
#include "token_store.h"
#include "user_directory.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace raz::testhost {

namespace {

// authPrefExists is true only when the record has a non-empty authMethod, so a client can tell an
// unset preference from a set one.
QJsonObject userObject(const UserRecord& u)
{
    return QJsonObject{
        {QStringLiteral("cmf"), u.cmf},
        {QStringLiteral("user"), u.userId},
        {QStringLiteral("displayName"), u.displayName},
        {QStringLiteral("authPrefExists"), !u.authMethod.isEmpty()},
        {QStringLiteral("authMethod"), u.authMethod},
    };
}

// Refusals that the client shows as they stand.
// A password check that is not accepted ends the call with the refusal (locked or wrong).
void requireAccepted(UserDirectory::Check check)
{
    if (check == UserDirectory::Check::Accepted)
        return;
    if (check == UserDirectory::Check::Locked)
        throw HttpError(423, QString::fromLatin1(SignOnService::lockedText()));
    throw HttpError(401, QString::fromLatin1(SignOnService::refusedText()));
}

} // namespace

const char* SignOnService::refusedText()
{
    return "Invalid User ID or Password.";
}

const char* SignOnService::lockedText()
{
    return "This account is locked after repeated failed sign-on attempts. Try again later or call MOX Support.";
}

SignOnService::SignOnService(HostStore& store, UserDirectory& users, TokenStore& tokens)
    : m_store(store), m_users(users), m_tokens(tokens)
{
}

void SignOnService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/signon"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        // cmf and user go through UserDirectory::key before the check, so the check, the record
        // lookup and the token all use the same normalised keys. The password is passed as given.
        const QString cmf = UserDirectory::key(body.text(QStringLiteral("cmf"), 8));
        const QString user = UserDirectory::key(body.text(QStringLiteral("user"), 8));
        const QString password = body.text(QStringLiteral("password"));
        const QString product = body.optionalText(QStringLiteral("product"));
        requireAccepted(m_users.authenticate(cmf, user, password));
        // The record is read right after authenticate accepted the same cmf and user. The company
        // lookup may come back empty, and then the reply's jurisdiction is an empty string.
        const auto record = m_users.user(cmf, user);
        const auto company = m_users.company(cmf);
        qint64 expiresAt = 0;
        // issueToken writes the expiry through the pointer, and secondsLeft turns it into the
        // expiresIn value of the reply.
        const QString token = m_tokens.issueToken(cmf, user, product, &expiresAt);
        QJsonObject reply = userObject(*record);
        reply.insert(QStringLiteral("token"), token);
        reply.insert(QStringLiteral("expiresIn"), TokenStore::secondsLeft(expiresAt));
        reply.insert(QStringLiteral("jurisdiction"), company ? company->jurisdiction : QString());
        return HttpResponse::ok(reply);
    });

    router.add("GET", QStringLiteral("/v1/user"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const auto record = m_users.user(who.cmf, who.userId);
        // A valid token can outlive its user row, so a missing record is answered with 404 rather
        // than dereferenced.
        if (!record)
            throw HttpError(404, QStringLiteral("The signed-on user no longer exists."));
        return HttpResponse::ok(userObject(*record));
    });

    router.add("PUT", QStringLiteral("/v1/user/authpref"), [this](const HttpRequest& req, const Router::Params&) {
        const Principal who = m_tokens.requirePrincipal(req);
        const JsonBody body(req);
        // The method is upper-cased, so "e" and "m" are taken as E and M.
        const QString method = body.text(QStringLiteral("method"), 1).toUpper();
        QString contact = body.text(QStringLiteral("contact"), 100).trimmed();
        if (method == QLatin1String("E")) {
            static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
            if (!email.match(contact).hasMatch())
                throw HttpError(422, QStringLiteral("Enter a valid e-mail address."));
        } else if (method == QLatin1String("M")) {
            // Whitespace, brackets, dots and hyphens are stripped before the length test, and the
            // stripped form is what gets stored. For example, "(555) 123-4567" becomes 5551234567,
            // which has ten digits and passes.
            contact.remove(QRegularExpression(QStringLiteral("[\\s().-]")));
            static const QRegularExpression mobile(QStringLiteral("^\\+?[0-9]{10,15}$"));
            if (!mobile.match(contact).hasMatch())
                throw HttpError(422, QStringLiteral("Enter a mobile number of 10 to 15 digits."));
        } else {
            throw HttpError(400, QStringLiteral("The verification method is \"E\" (e-mail) or \"M\" (mobile)."));
        }
        m_users.setAuthPref(who.cmf, who.userId, method, contact);
        // The user is read again so the reply shows the preference just stored.
        return HttpResponse::ok(userObject(*m_users.user(who.cmf, who.userId)));
    });

    router.add("POST", QStringLiteral("/v1/password/update"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        const QString cmf = UserDirectory::key(body.text(QStringLiteral("cmf"), 8));
        const QString user = UserDirectory::key(body.text(QStringLiteral("user"), 8));
        const QString oldPassword = body.text(QStringLiteral("oldPassword"));
        const QString newPassword = body.text(QStringLiteral("newPassword"));
        // The old password is checked first, so a wrong password or a locked account gets 401 or
        // 423 before any rule on the new password applies.
        requireAccepted(m_users.authenticate(cmf, user, oldPassword));
        if (newPassword == oldPassword)
            throw HttpError(422, QStringLiteral("The new password must differ from the current one."));
        // passwordProblem gives an empty string for an acceptable password, or else the text sent
        // back as the 422 message.
        if (const QString problem = m_users.passwordProblem(user, newPassword); !problem.isEmpty())
            throw HttpError(422, problem);
        m_users.setPassword(cmf, user, newPassword);
        return HttpResponse::ok({{QStringLiteral("message"), QStringLiteral("Password changed.")}});
    });
}

} // namespace raz::testhost
