#pragma once

#include "app/login_view.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace raz {

class THostLink;

// The sign-on: the first-run wizard when due, the login dialog with up to three
// attempts against the host, the verification-method check, and what changes
// when the company or the user changes. Also the login dialog's password reset
// links and the password update.
class TLoginLogic {
public:
    // Station setting (section APPLICATION): the user ID of the last sign-on,
    // offered by the login dialog of the next start.
    static inline const QString LastUserKey = QStringLiteral("LastUserID");
    // The company table as the sign-on sees it.
    class Companies {
    public:
        struct Entry {
            int id = 0;
            QString name;     // Name1
            QString cmf;      // MOXCode
        };
        virtual ~Companies() = default;
        virtual QList<Entry> list() const = 0;   // in table order
        virtual int activeId() const = 0;        // 0: none
        // Loads a company (its folder becomes dbCompany) and makes it the active one.
        virtual void load(int id) = 0;
        // The active company's type letter and CMF code.
        virtual QString activeType() const = 0;
        virtual QString activeCmf() const = 0;
        virtual QString activeName() const = 0;     // Name1
        virtual QString activeDmvCode() const = 0;
        // A company setting of the active company ("CompS1" ...).
        virtual QString activeSetting(const QString& name) const = 0;
    };

    // What the web-service gateway keeps of a sign-on.
    struct GatewaySignOn {
        QString stateCode, cmf, password, registryKey, user, product;
        int tokenTimeout = 0;
    };

    // Work of other parts of the program that a sign-on starts; each may be empty.
    struct Steps {
        std::function<bool()> welcome;                 // the first-run wizard; true when it ended with OK
        std::function<bool()> closeOtherWindows;       // true when all closed
        std::function<void()> reexpandQueries;         // the transaction module's statements
        std::function<void()> ensureCompanyTables;
        std::function<void(const QString&)> setComboQueryFile;
        std::function<void(const GatewaySignOn&)> gateway;
        std::function<void()> dataFileUpdate;          // once ("LoginValue")
        std::function<void()> ownerNameMigration;      // once ("DealListSorted")
        std::function<void()> overnight;               // when the daily processing is due
        std::function<void()> ensureVinDecoder;
    };

    struct Result {
        bool signedOn = false;
        int companyId = 0;
        QString userId;
        QString password;
    };

    static inline const QString VerificationMessage =
        QStringLiteral("You must provide a verification method (Email/ Mobile No.) for security purposes.");
    static constexpr int MaxAttempts = 3;

    TLoginLogic(THostLink& link, Companies& companies, TLoginView& view);

    Steps& steps() { return m_steps; }

    // At start-up (false) and for "&Change User/Company" (true).
    bool ChangeUserCompany(bool isChangeRequest);
    Result Login();
    // actCommPassUpdate.
    void UpdatePassword();
    // The login dialog's links.
    void resetPassword(const QString& path, const QString& companyText, const QString& userId);
    void setupCommunication();

    bool hasSignedOn() const { return m_signedOnOnce; }
    const QString& cmf() const { return m_cmf; }
    const QString& displayName() const { return m_displayName; }
    const QString& liveChatName() const { return m_liveChatName; }
    const QString& comboQueryFile() const { return m_comboQueryFile; }
    bool isCompanyType12() const { return m_type12; }
    THostLink& link() { return m_link; }

    // Each run of letters as one capitalised word, joined by "+":
    // "mary ann o'neil" -> "Mary+Ann+O+Neil".
    static QString liveChatForm(const QString& displayName);

private:
    bool verificationOk();
    QString cmfFor(const QString& companyText) const;
    int idFor(const QString& companyText) const;

    THostLink& m_link;
    Companies& m_companies;
    TLoginView& m_view;
    Steps m_steps;
    bool m_signedOnOnce = false;
    QString m_password; // in memory only, for the web-service gateway
    QString m_cmf;
    QString m_displayName;
    QString m_liveChatName;
    QString m_comboQueryFile = QStringLiteral("CDVQuery.TXT");
    bool m_type12 = false;
};

} // namespace raz
