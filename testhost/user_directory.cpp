/*
 * Keeps companies and their users in the host store's companies and users tables, keying every
 * read and write by CMF and user ID passed through key(), so case and surrounding blanks never
 * split one record into two. New passwords go through passwordProblem, then PasswordHasher with
 * the current "pbkdf2_iterations" setting, and the row records the iteration count used so
 * authenticate can re-hash when the setting changes. authenticate also keeps the refusal counter
 * and lock time that setPassword clears. The password, lock and jurisdiction settings are read
 * from the store on each call, so changes take effect on the next call.
 */
#include "user_directory.h"

#include "host_store.h"
#include "password_hasher.h"

#include "app/clock.h"
#include "app/raz_error.h"

#include <QSqlQuery>

namespace raz::testhost {

namespace {

// The upper bound is fixed whatever "password_min_length" says; a configured minimum above 8 makes
// every password fail the length rule.
constexpr int MaxPasswordLength = 8;

qint64 nowMs()
{
    return Clock::now().toMSecsSinceEpoch();
}

// Column positions must follow the order of UserColumns, which every user query selects.
UserRecord readUser(const QSqlQuery& q)
{
    UserRecord u;
    u.cmf = q.value(0).toString();
    u.userId = q.value(1).toString();
    u.displayName = q.value(2).toString();
    u.authMethod = q.value(3).toString();
    u.authContact = q.value(4).toString();
    u.failedCount = q.value(5).toInt();
    u.lockedUntil = q.value(6).toLongLong();
    return u;
}

const QString UserColumns = QStringLiteral(
    "cmf, user_id, display_name, auth_method, auth_contact, failed_count, locked_until");

} // namespace

UserDirectory::UserDirectory(HostStore& store) : m_store(store) {}

void UserDirectory::putCompany(const QString& cmf, const QString& name, const QString& jurisdiction)
{
    const QString k = key(cmf);
    // The length is checked after trimming and upper-casing, so "  ab " counts as 2 characters.
    if (k.isEmpty() || k.size() > 8)
        throw RazError(QStringLiteral("A CMF code has 1 to 8 characters"));
    // Upsert: an existing CMF keeps its row but takes the new name and jurisdiction; the
    // jurisdiction is stored trimmed and upper-cased, the name as given.
    m_store.exec(QStringLiteral("INSERT INTO companies(cmf, name, jurisdiction) VALUES(?, ?, ?)"
                                " ON CONFLICT(cmf) DO UPDATE SET name = excluded.name,"
                                " jurisdiction = excluded.jurisdiction"),
                 {k, name, jurisdiction.trimmed().toUpper()});
}

std::optional<CompanyRecord> UserDirectory::company(const QString& cmf) const
{
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT cmf, name, jurisdiction FROM companies WHERE cmf = ?"), {key(cmf)});
    if (!q.next())
        return std::nullopt;
    return CompanyRecord{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QString UserDirectory::passwordProblem(const QString& userId, const QString& password) const
{
    // With a minimum of 6, "abc" (3) and "abcdefghi" (9) are both refused with "6 to 8
    // characters".
    const qint64 minimum = m_store.integerSetting(QStringLiteral("password_min_length"));
    if (password.size() < minimum || password.size() > MaxPasswordLength)
        return QStringLiteral("The password must have %1 to %2 characters.").arg(minimum).arg(MaxPasswordLength);
    for (QChar c : password) {
        // Space, control characters, DEL and every non-ASCII character are refused, leaving
        // printable ASCII 0x21 to 0x7E.
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7f)
            return QStringLiteral("The password may hold only letters, digits and punctuation.");
    }
    // Compared through key, so user "JSMITH" with password "jsmith" is refused.
    if (key(password) == key(userId))
        return QStringLiteral("The password must not be the user ID.");
    // An empty string means the password is acceptable.
    return {};
}

void UserDirectory::addUser(const QString& cmf, const QString& userId, const QString& displayName,
                            const QString& password)
{
    const QString u = key(userId);
    // User ID length is checked after normalising, 2 to 8 characters.
    if (u.size() < 2 || u.size() > 8)
        throw RazError(QStringLiteral("A user ID has 2 to 8 characters"));
    if (displayName.trimmed().isEmpty())
        throw RazError(QStringLiteral("A user needs a display name"));
    if (const QString problem = passwordProblem(u, password); !problem.isEmpty())
        throw RazError(problem);
    // The duplicate check comes before the company is created, so a refused add never leaves a new
    // company row behind.
    if (user(cmf, u))
        throw RazError(QStringLiteral("User %1 of CMF %2 exists already").arg(u, key(cmf)));
    // A missing company is created with the placeholder name "Company <CMF>" and the host's
    // "jurisdiction" setting; putCompany throws here for a CMF outside 1 to 8 characters.
    if (!company(cmf))
        putCompany(cmf, QStringLiteral("Company ") + key(cmf), m_store.setting(QStringLiteral("jurisdiction")));
    // The hash's own iteration count is stored with it, so authenticate can tell when
    // "pbkdf2_iterations" has since changed.
    const auto h = PasswordHasher::hash(password, static_cast<int>(m_store.integerSetting(QStringLiteral("pbkdf2_iterations"))));
    m_store.exec(QStringLiteral("INSERT INTO users(cmf, user_id, display_name, salt, hash, iterations)"
                                " VALUES(?, ?, ?, ?, ?, ?)"),
                 {key(cmf), u, displayName.trimmed(), h.salt, h.hash, h.iterations});
}

void UserDirectory::setPassword(const QString& cmf, const QString& userId, const QString& password)
{
    // Existence is checked first, so an unknown user gets "No user" rather than a policy message.
    if (!user(cmf, userId))
        throw RazError(QStringLiteral("No user %1 in CMF %2").arg(key(userId), key(cmf)));
    if (const QString problem = passwordProblem(userId, password); !problem.isEmpty())
        throw RazError(problem);
    const auto h = PasswordHasher::hash(password, static_cast<int>(m_store.integerSetting(QStringLiteral("pbkdf2_iterations"))));
    // Clearing failed_count and locked_until with the new hash unlocks the account at once.
    m_store.exec(QStringLiteral("UPDATE users SET salt = ?, hash = ?, iterations = ?, failed_count = 0, locked_until = 0"
                                " WHERE cmf = ? AND user_id = ?"),
                 {h.salt, h.hash, h.iterations, key(cmf), key(userId)});
}

std::optional<UserRecord> UserDirectory::user(const QString& cmf, const QString& userId) const
{
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT ") + UserColumns + QStringLiteral(" FROM users WHERE cmf = ? AND user_id = ?"),
                               {key(cmf), key(userId)});
    if (!q.next())
        return std::nullopt;
    return readUser(q);
}

QList<UserRecord> UserDirectory::users(const QString& cmf) const
{
    // An empty CMF lists every company's users, ordered by CMF then user ID; otherwise one
    // company's, by user ID.
    QSqlQuery q = cmf.isEmpty()
        ? m_store.exec(QStringLiteral("SELECT ") + UserColumns + QStringLiteral(" FROM users ORDER BY cmf, user_id"))
        : m_store.exec(QStringLiteral("SELECT ") + UserColumns + QStringLiteral(" FROM users WHERE cmf = ? ORDER BY user_id"),
                       {key(cmf)});
    QList<UserRecord> out;
    while (q.next())
        out << readUser(q);
    return out;
}

UserDirectory::Check UserDirectory::authenticate(const QString& cmf, const QString& userId, const QString& password)
{
    // The current cost setting serves both the dummy check for an unknown user and the re-hash of
    // an outdated one.
    const int iterations = static_cast<int>(m_store.integerSetting(QStringLiteral("pbkdf2_iterations")));
    QSqlQuery q = m_store.exec(QStringLiteral("SELECT salt, hash, iterations, failed_count, locked_until FROM users"
                                              " WHERE cmf = ? AND user_id = ?"),
                               {key(cmf), key(userId)});
    if (!q.next()) {
        // Spend the same effort as for a known user, so that timing does not tell
        // which user IDs exist.
        PasswordHasher::verify(password, PasswordHasher::Hash{QByteArray(16, 'x'), QByteArray(32, 'x'), iterations});
        return Check::Refused;
    }
    const PasswordHasher::Hash stored{q.value(0).toByteArray(), q.value(1).toByteArray(), q.value(2).toInt()};
    const int failed = q.value(3).toInt();
    const qint64 lockedUntil = q.value(4).toLongLong();
    const qint64 now = nowMs();
    // The lock is checked before the password, so during a lock even the right password gets
    // Locked and wrong ones do not raise the counter.
    if (lockedUntil > now)
        return Check::Locked;

    if (PasswordHasher::verify(password, stored)) {
        // A correct password is the only moment the plain text is at hand to re-hash under the new
        // count.
        if (stored.iterations != iterations) {
            // The cost setting changed since this hash was made: bring it in line.
            const auto h = PasswordHasher::hash(password, iterations);
            m_store.exec(QStringLiteral("UPDATE users SET salt = ?, hash = ?, iterations = ? WHERE cmf = ? AND user_id = ?"),
                         {h.salt, h.hash, h.iterations, key(cmf), key(userId)});
        }
        // The reset write is skipped when there is nothing to clear; a lock time left in the past
        // after expiry is nonzero, so it is cleared here.
        if (failed != 0 || lockedUntil != 0)
            m_store.exec(QStringLiteral("UPDATE users SET failed_count = 0, locked_until = 0 WHERE cmf = ? AND user_id = ?"),
                         {key(cmf), key(userId)});
        return Check::Accepted;
    }

    const qint64 threshold = m_store.integerSetting(QStringLiteral("lock_threshold"));
    // With a threshold of 3, refusals raise the counter 0→1→2, and the third sees 2 + 1 >= 3 and
    // locks; the counter goes back to 0, so after the lock the user again has the full count.
    if (failed + 1 >= threshold) {
        // "lock_seconds" is in seconds, e.g. 900 locks until now + 900 000 ms.
        const qint64 until = now + m_store.integerSetting(QStringLiteral("lock_seconds")) * 1000;
        m_store.exec(QStringLiteral("UPDATE users SET failed_count = 0, locked_until = ? WHERE cmf = ? AND user_id = ?"),
                     {until, key(cmf), key(userId)});
    } else {
        m_store.exec(QStringLiteral("UPDATE users SET failed_count = ? WHERE cmf = ? AND user_id = ?"),
                     {failed + 1, key(cmf), key(userId)});
    }
    return Check::Refused;
}

void UserDirectory::setAuthPref(const QString& cmf, const QString& userId, const QString& method, const QString& contact)
{
    // Neither value is checked, and an unknown user updates no row without any error.
    m_store.exec(QStringLiteral("UPDATE users SET auth_method = ?, auth_contact = ? WHERE cmf = ? AND user_id = ?"),
                 {method, contact, key(cmf), key(userId)});
}

} // namespace raz::testhost
