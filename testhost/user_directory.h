#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace raz::testhost {

class HostStore;

struct CompanyRecord {
    QString cmf;
    QString name;
    QString jurisdiction;
};

struct UserRecord {
    QString cmf;
    QString userId;
    QString displayName;
    QString authMethod;  // "E" e-mail, "M" mobile, empty = none
    QString authContact;
    int failedCount = 0;
    qint64 lockedUntil = 0; // ms since the epoch, 0 = not locked
};

// Companies and their users: passwords (as PBKDF2 hashes only), the verification
// method, and the count of refused sign-ons that locks an account for a while.
class UserDirectory {
public:
    enum class Check { Accepted, Refused, Locked };

    explicit UserDirectory(HostStore& store);

    // Adds the company or updates its name and jurisdiction.
    void putCompany(const QString& cmf, const QString& name, const QString& jurisdiction);
    std::optional<CompanyRecord> company(const QString& cmf) const;

    // Adds a user (the company is created when it is new). Throws when the user
    // exists or the password breaks the policy.
    void addUser(const QString& cmf, const QString& userId, const QString& displayName, const QString& password);
    // Sets a new password, clearing refusals and any lock. Throws on a policy breach.
    void setPassword(const QString& cmf, const QString& userId, const QString& password);
    std::optional<UserRecord> user(const QString& cmf, const QString& userId) const;
    QList<UserRecord> users(const QString& cmf = QString()) const;

    // Checks a password, counting refusals; the refusal that reaches the threshold
    // locks the account for the configured time. A locked account is refused without
    // looking at the password.
    Check authenticate(const QString& cmf, const QString& userId, const QString& password);
    void setAuthPref(const QString& cmf, const QString& userId, const QString& method, const QString& contact);

    // Empty when the password is acceptable, else the reason.
    QString passwordProblem(const QString& userId, const QString& password) const;

    // Keys are compared in upper case: the client upper-cases user IDs.
    static QString key(const QString& text) { return text.trimmed().toUpper(); }

private:
    HostStore& m_store;
};

} // namespace raz::testhost
