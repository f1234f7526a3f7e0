#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>

namespace raz {

// The support password of the day. Only the maker's support holds the key, so
// only support can tell a dealer the code that unlocks the station page, the
// company's inventory model and a restore. The code is an HMAC-SHA256 of the
// day ("yyyyMMdd") and the upper-cased, trimmed user ID under the key, reduced
// to four decimal digits. The key is the project setting "SupportCodeKey"; the
// test host's "support_code_key" reads the same shipped value.
QString supportCode(const QByteArray& key, const QDate& day, const QString& userId);

// One asking of the support password: checks entries against today's code for
// the user, and counts wrong entries so that guessing ends after MaxTries.
class TSupportPassword {
public:
    static constexpr int MaxTries = 3;
    enum class Check { Accepted, Wrong, Exhausted };

    // key: empty refuses every entry (no key configured).
    explicit TSupportPassword(QByteArray key);
    // With the project's "SupportCodeKey".
    static TSupportPassword fromProject();
    // The project setting "SupportCodeKey" (section "Project" of RAZ.ini); empty when absent.
    static QString projectKey();

    // An entry that is not one to four digits is wrong; a right one is
    // accepted only while tries are left. Uses Clock::today().
    Check check(const QString& userId, const QString& entry);
    int triesLeft() const { return MaxTries - m_wrong; }

    static QString invalidText();

private:
    QByteArray m_key;
    int m_wrong = 0;
};

// Asks a person for the support password (the "Password Entry" dialog in the
// desktop), with the user ID preset; true when an accepted code was given.
// Without a window (raz-cli, unattended runs) nobody can answer: false.
using SupportPasswordRequest = std::function<bool(const QString& presetUser)>;
// Installs the request; returns the previous one.
SupportPasswordRequest installSupportPasswordRequest(SupportPasswordRequest request);
bool askSupportPassword(const QString& presetUser);

} // namespace raz
