#pragma once

#include <QHash>

#include "host/host_link_dialogs.h"
#include "host/host_link_log.h"
#include "host/host_link_settings.h"
#include "host/host_link_socket.h"
#include "host/host_transport.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace raz {

// The host link: sign-on, the signed-on user's preferences and password, tokens
// and tickets for the web services, terminal information, host messages, host
// sessions, and the dealer-system sockets. Every call that reaches the host blocks
// until the host answers or the settings' time-out passes; every exchange is
// written to the communications log with its secrets masked.
//
// Refusals the person must see (a refused sign-on, a failed password change) are
// shown through the prompt, as the link's own message; lastMessage() keeps the
// text for callers without a screen.
class THostLink {
public:
    // The settings key the host-link calls pass along ("key").
    static inline const QString RegistryKey = QStringLiteral("\\Software\\MOX\\ORBEX");

    // Results of HlinkMoxHostUpdatePw.
    enum UpdatePwResult { UpdatePwDone = 0, UpdatePwAborted = 3, UpdatePwFailed = 4, UpdatePwUnrecognized = 5 };
    // Results of HlinkMoxHostOpen besides 0 (open).
    enum OpenResult { OpenDone = 0, OpenRefused = 1, OpenNotSignedOn = 2, OpenNoAnswer = 3 };
    // Results of HlinkMoxHostSendRcv: 1 a reply to parse, 2 a message for the
    // user in the buffer; the others are failures (lastMessage() says why).
    // SendRcvLost: the host has the whole message but its answer never came
    // back, so the host may have acted on it.
    enum SendRcvResult { SendRcvFailed = 0, SendRcvReply = 1, SendRcvMessage = 2, SendRcvNoSession = 3, SendRcvLost = 4 };
    // Characters the exchange buffer holds.
    static constexpr int SendRcvBufferSize = 4096;

    // dialogs may be null: every form is then declined.
    THostLink(HostLinkSettings settings, const QString& logPath, THostLinkDialogs* dialogs = nullptr);
    ~THostLink();
    THostLink(const THostLink&) = delete;
    THostLink& operator=(const THostLink&) = delete;

    // Terminal.
    void HlinkInitTerminal2(const QString& cmf, const QString& product);
    void HlinkInitialize(const QString& application, const QString& key);

    // Sign-on and the signed-on user.
    bool HlinkPreAuthenticate(const QString& cmf, const QString& user, const QString& password, const QString& key,
                              const QString& product);
    QString HlinkGetLastPassword() const { return m_lastPassword; }
    QString HlinkGetUserName() const { return m_displayName; }
    bool HlinkIsAuthPrefExist();
    bool HlinkMoxAuthPref();
    bool HlinkMoxResetPassword(const QString& path, const QString& cmf, const QString& user, const QString& product,
                               const QString& key);
    int HlinkMoxHostUpdatePw(const QString& cmf, const QString& product, const QString& user);

    // What the link holds of the current sign-on, to go back to it when a
    // later sign-on is not taken up (a change of user that was stopped).
    struct SignOnState {
        QString token, cmf, user, displayName, jurisdiction, lastPassword, product;
        QDateTime tokenExpires;
    };
    SignOnState signOnState() const;
    // Goes back to an earlier sign-on; the token of a sign-on made since is
    // ended at the host.
    void restoreSignOn(const SignOnState& state);

    // Tokens and tickets.
    void HlinkClearToken();
    // Ends at the host the token that the last sign-on replaced (the previous
    // user's), leaving the current sign-on as it is.
    void HlinkClearReplacedToken();
    QString HlinkGetToken(const QString& cmf, const QString& product, const QString& user);
    QString HlinkGetTicket(const QString& service);

    // Terminal information.
    QString HlinkGetCMF() const;
    QString HlinkGetJurisdiction() const { return m_jurisdiction; }
    QString HlinkGetRegion();
    QString HlinkPCID();

    // Proxy values for the web-service calls.
    bool HlinkGetUseProxyServer() const { return m_settings.useProxyServer; }
    int HlinkGetProxyPort() const { return m_settings.proxyPort; }
    QString HlinkGetProxyServer() const { return m_settings.proxyServer; }
    QString HlinkGetProxyUser() const { return m_settings.proxyUser; }
    QString HlinkGetProxyPassword() const { return m_settings.proxyPassword; }

    // Host messages and program updates.
    bool HlinkMessagePending();
    void HlinkViewMsg();
    void HlinkEnableMessage(const QString& cmf);
    void HlinkUpdatePending(bool& pending);

    // Files of the maker's file-transfer server, by path ("/RAZ/prod/IN_MOXFiles.ini").
    // The file's date and time on the server (UTC), invalid when it has none
    // or cannot be asked; the reason is in lastMessage().
    QDateTime HlinkGetFileDateTime(const QString& path);
    // The same as text "yyyymmddhhnnss"; empty when none.
    QString HlinkGetFileDateTimeString(const QString& path);
    // Downloads the file to target (written beside it and renamed when whole:
    // the size and SHA-256 the server gives must match); false with the reason
    // in lastMessage(), and target untouched.
    bool HlinkGetFile(const QString& path, const QString& target);

    // Set-up and the communications log.
    bool HlinkConfiguration();
    QString HlinkViewLog() const { return m_log.path(); }

    // Host sessions.
    int HlinkMoxHostOpen(int mode, const QString& user, const QString& product);
    void HlinkMoxHostClose();
    // One request/reply exchange within the open session. In: the first `length`
    // characters of buffer; out: the reply (or the message for the user) in
    // buffer, at most SendRcvBufferSize characters, and its length. cmf: at most
    // 8 characters; terminal: the terminal's name ("T01").
    int HlinkMoxHostSendRcv(QString& buffer, quint16& length, const QString& cmf, const QString& terminal);
    bool isSessionOpen() const { return m_session >= 0; }

    // Accounting templates and postings (results: 0 done, 1 no answer or a
    // host fault, 2 refused, 3 not signed on; the reason in message, at most
    // 255 characters). The settings tables ("ADP", "RR") carry the DMS
    // passwords, so their text travels in a member the log masks.
    int HlinkSendAcctTable(const QString& cmf, const QString& code, const QString& path, QString& message);
    int HlinkGetAcctTable(const QString& cmf, const QString& code, const QString& path, QString& message);
    // Writes the request files of a day's posting; a request the host does not
    // give is not written. paths: file name -> full path.
    int HlinkGeneratePosting(const QString& cmf, const QString& day, const QString& interfaceCode, QString& message,
                             const QHash<QString, QString>& paths);

    // Dealer-system sockets.
    bool HlinkSocketOpen(const QString& address, quint16 port) { return m_socket.open(address, port); }
    bool HlinkSocketWriteFromFile(const QString& path) { return m_socket.writeFromFile(path); }
    bool HlinkSocketWriteFromFileDelim(const QString& path, char delimiter)
    {
        return m_socket.writeFromFileDelim(path, delimiter);
    }
    bool HlinkSocketReadUntilToFile(const QString& path, const QByteArray& terminator, int timeoutSeconds)
    {
        return m_socket.readUntilToFile(path, terminator, timeoutSeconds);
    }
    bool HlinkSocketReadUntilToFileDelim(const QString& path, char delimiter, int timeoutSeconds)
    {
        return m_socket.readUntilToFileDelim(path, delimiter, timeoutSeconds);
    }
    void HlinkSocketClose() { m_socket.close(); }

    // The text of the last refusal or failure.
    const QString& lastMessage() const { return m_lastMessage; }
    bool isSignedOn() const { return !m_token.isEmpty(); }
    const HostLinkSettings& settings() const { return m_settings; }

private:
    HostTransport::Reply call(const QByteArray& method, const QString& path, const QJsonObject* body = nullptr,
                              bool withToken = false, const QUrlQuery& query = {});
    bool fail(const QString& text, bool show);
    void dropToken();
    QString machineIdentifier() const;

    HostLinkSettings m_settings;
    HostLinkLog m_log;
    HostTransport m_transport;
    HostLinkSocket m_socket;
    DeclineHostLinkDialogs m_declining;
    THostLinkDialogs* m_dialogs;

    QString m_application;
    QString m_terminalCmf;
    QString m_product;
    QString m_messageCmf;
    QString m_region;
    QString m_pcid;
    QString m_pcidCmf;

    QString m_token;
    QString m_replacedToken;
    QDateTime m_tokenExpires;
    QString m_cmf;
    QString m_user;
    QString m_displayName;
    QString m_jurisdiction;
    QString m_lastPassword;
    qint64 m_session = -1;
    QString m_lastMessage;
};

} // namespace raz
