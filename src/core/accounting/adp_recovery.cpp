/*
 * Keeps an ADP deal-recovery list and its connection settings in company tables, and turns each
 * listed deal into a scrambled import file. OfferAdpRecovery seeds the settings row and hands the
 * object to a window. The window adds deal numbers, groups and settings, then calls RecoverDeals.
 * That call opens one socket, stored in m_socket, which exchange uses for every request. For each
 * deal, recoverDeal searches the groups in order, gathers the related replies into AdpReplyValues
 * and passes them to writeDealFile. Each deal's outcome is written back as its Status text.
 */
#include "accounting/adp_recovery.h"

#include "accounting/acct_files.h"
#include "accounting/acct_tables.h"
#include "accounting/adp_request.h"
#include "app/clock.h"
#include "app/log_file.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/sql_transaction.h"
#include "host/host_link_socket.h"
#include "imports/deal_scrambler.h"
#include "imports/dm_import.h"
#include "imports/dms_mapping.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>

namespace raz::acct {

TAdpRecovery::TAdpRecovery() = default;
TAdpRecovery::~TAdpRecovery() = default;

void TAdpRecovery::OfferAdpRecovery(const std::function<void(TAdpRecovery&)>& window)
{
    // Recovery is offered only when a company schema is open and it has an AdpWebSuite table;
    // otherwise the window is never shown.
    auto& db = TDatabase::instance();
    const QString schema = db.schema(QString::fromLatin1(TDatabase::dbCompany));
    if (schema.isEmpty() || !db.tableExists(schema, QStringLiteral("AdpWebSuite")))
        return;
    TAdpRecovery recovery;
    // OpenTables creates the settings row if it is missing. The CloseTables right after it empties
    // any deal list from an earlier run, so the window starts with no deals.
    recovery.OpenTables();
    recovery.CloseTables();
    try {
        window(recovery);
    } catch (...) {
        // If the window throws, the deal list is still emptied before the exception goes on to the
        // caller.
        recovery.CloseTables();
        throw;
    }
    recovery.CloseTables();
}

QString TAdpRecovery::table(const char* name) const
{
    // Every query goes through this helper, so each one throws when no company is open rather than
    // running against an unqualified table.
    const QString schema = TDatabase::instance().schema(QString::fromLatin1(TDatabase::dbCompany));
    if (schema.isEmpty())
        throw RazError(QStringLiteral("No company is open."));
    return schema + QLatin1Char('.') + TDatabase::quoteIdent(QString::fromLatin1(name));
}

QString TAdpRecovery::folder() const
{
    // The exchange files are built as folder plus a bare file name, so the folder is created here
    // and always ends with a slash.
    QString f = app().HlinkPath();
    QDir().mkpath(f);
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

void TAdpRecovery::OpenTables()
{
    auto& db = TDatabase::instance();
    // Defaults are inserted only into an empty table, so existing settings are never overwritten.
    // An unset project password is stored as NULL rather than sealed.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table("AdpWebSuite"))).toInt() > 0)
        return;
    const QString password = app().ProjectIni().readText(QStringLiteral("AdpProductServerPassword"), QString(), QStringLiteral("Project"));
    db.exec(QStringLiteral("INSERT INTO %1 (Enabled, TimeOut, ProductName, ProductServerName, ProductServerPassword, PortNumber) "
                           "VALUES (0, 30, 'MOX', 'VLKDL', ?, '10224')").arg(table("AdpWebSuite")),
            {password.isEmpty() ? QVariant() : QVariant(sealSecret(password))});
}

void TAdpRecovery::CloseTables()
{
    // Only AdpGetDeal is emptied; settings and groups stay.
    TDatabase::instance().exec(QStringLiteral("DELETE FROM %1").arg(table("AdpGetDeal")));
}

QString TAdpRecovery::setting(const QString& column) const
{
    const QVariant v = TDatabase::instance().scalar(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(TDatabase::quoteIdent(column), table("AdpWebSuite")));
    if (TAcctTables::isPassword(column) && !v.toString().isEmpty())
        return openSecret(v.toString());
    return v.toString();
}

void TAdpRecovery::setSettings(const QList<QPair<QString, QVariant>>& values)
{
    // OpenTables runs first because the UPDATE below has no WHERE clause and needs an existing row
    // to change.
    OpenTables();
    TSqlTransaction tx;
    for (const auto& [column, value] : values) {
        static const QStringList known = {QStringLiteral("Enabled"), QStringLiteral("LoginName"), QStringLiteral("LoginPassword"),
                                          QStringLiteral("HostDmsIpAddress"), QStringLiteral("TimeOut"), QStringLiteral("ProductName"),
                                          QStringLiteral("ProductServerName"), QStringLiteral("ProductServerPassword"),
                                          QStringLiteral("PortNumber")};
        // Only these names may be used as a column; any other name throws before the commit is
        // reached.
        if (!known.contains(column))
            throw RazError(QStringLiteral("Unknown column %1").arg(column));
        QVariant v = value;
        // An empty password is stored as given, not sealed, which matches the empty check in
        // setting.
        if (TAcctTables::isPassword(column) && !value.toString().isEmpty())
            v = sealSecret(value.toString());
        TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table("AdpWebSuite"), TDatabase::quoteIdent(column)), {v});
    }
    tx.commit();
}

QStringList TAdpRecovery::groups() const
{
    QStringList out;
    QSqlQuery q = TDatabase::instance().exec(QStringLiteral("SELECT GroupName FROM %1 ORDER BY GroupCode").arg(table("AdpGroups")));
    while (q.next())
        if (!q.value(0).toString().trimmed().isEmpty())
            out << q.value(0).toString().trimmed();
    return out;
}

void TAdpRecovery::addGroup(const QString& name)
{
    auto& db = TDatabase::instance();
    // The new code is the highest code plus one: with codes 1, 2 and 5 the next is 6, and on an
    // empty table it is 1.
    const int next = db.scalar(QStringLiteral("SELECT ifnull(max(GroupCode), 0) + 1 FROM %1").arg(table("AdpGroups"))).toInt();
    db.exec(QStringLiteral("INSERT INTO %1 (GroupCode, GroupName) VALUES (?, ?)").arg(table("AdpGroups")), {next, name.trimmed()});
}

void TAdpRecovery::deleteGroup(const QString& name)
{
    TDatabase::instance().exec(QStringLiteral("DELETE FROM %1 WHERE GroupName = ?").arg(table("AdpGroups")), {name});
}

bool TAdpRecovery::addDeal(const QString& number)
{
    // The number is normalised before the check, so " ab12 " is stored as "AB12" with status
    // Unsent.
    const QString n = number.trimmed().toUpper();
    if (!AdpRequest::isDealNumber(n))
        return false;
    TDatabase::instance().exec(QStringLiteral("INSERT INTO %1 (DealNumber, Status) VALUES (?, ?)").arg(table("AdpGetDeal")), {n, Unsent});
    return true;
}

void TAdpRecovery::deleteDeal(const QString& number)
{
    // Deletion matches the stored text exactly, so the caller must pass the number as deals()
    // returned it.
    TDatabase::instance().exec(QStringLiteral("DELETE FROM %1 WHERE DealNumber = ?").arg(table("AdpGetDeal")), {number});
}

QList<QPair<QString, QString>> TAdpRecovery::deals() const
{
    QList<QPair<QString, QString>> out;
    QSqlQuery q = TDatabase::instance().exec(QStringLiteral("SELECT DealNumber, Status FROM %1 ORDER BY rowid").arg(table("AdpGetDeal")));
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

void TAdpRecovery::setStatus(const QString& number, const QString& status)
{
    TDatabase::instance().exec(QStringLiteral("UPDATE %1 SET Status = ? WHERE DealNumber = ?").arg(table("AdpGetDeal")), {status, number});
}

void TAdpRecovery::logError(const QString& text)
{
    TLogFile log(QStringLiteral("Error"), QStringLiteral("Error.log"));
    log.setLogFileRoot(app().DataRoot());
    QString line = text;
    // Carriage returns in the text become spaces before the entry is written.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    try {
        log.Write(line, 1, true);
    } catch (const RazError&) {
        // The log is best effort; the message box already told the clerk.
    }
}

bool TAdpRecovery::RecoverDeals()
{
    const QList<QPair<QString, QString>> list = deals();
    // An empty list, or one whose first number is empty, counts as nothing to do and succeeds.
    if (list.isEmpty() || list.first().first.isEmpty())
        return true;
    if (onStatus)
        onStatus(QStringLiteral("Recovering ADP Deals"));
    OpenTables();
    // A TimeOut of 0, or one that is not a number, gives a 1-second wait.
    m_timeout = qMax(1, setting(QStringLiteral("TimeOut")).toInt());
    const QString address = setting(QStringLiteral("HostDmsIpAddress"));
    HostLinkSocket socket;
    // The socket lives only for this call; m_socket points to it while the deals are processed,
    // and exchange depends on it.
    m_socket = &socket;
    if (!socket.open(address, quint16(setting(QStringLiteral("PortNumber")).toUInt()))) {
        const QString text = QStringLiteral("Could not connect to Host DMS IP Address ") + address;
        Prompt::current().error(text);
        logError(text);
        m_socket = nullptr;
        // On a failed connect no row is touched, so every deal keeps its previous status.
        return false;
    }
    for (const auto& [number, status] : list) {
        if (number.isEmpty())
            continue;
        // recoverDeal marks the row Recovering first; its returned outcome then replaces that
        // text.
        setStatus(number, recoverDeal(number));
    }
    socket.close();
    m_socket = nullptr;
    return true;
}

bool TAdpRecovery::exchange(const QByteArray& request, QByteArray* reply)
{
    const QString requestPath = folder() + QStringLiteral("XML_Last_Request.xml");
    const QString replyPath = folder() + QStringLiteral("XML_Last_Reply.xml");
    // Old files are removed first so a reply left over from an earlier exchange is never read as
    // this one.
    QFile::remove(requestPath);
    QFile::remove(replyPath);
    // A failed write is shown and logged, but the reply is still awaited for up to the timeout.
    if (!writeExchangeFile(requestPath, request) || !m_socket->writeFromFile(requestPath)) {
        const QString text = QStringLiteral("HlinkSocketWriteFromFile failed ") + requestPath;
        Prompt::current().error(text);
        logError(text);
    }
    // The request names the product server's password: it does not stay on disk.
    QFile::remove(requestPath);
    // The reply is read up to the ETX byte, the same byte that ends each request.
    if (!m_socket->readUntilToFile(replyPath, QByteArray(1, '\x03'), m_timeout)) {
        logError(QStringLiteral("Timeout while waiting for XML reply."));
        return false;
    }
    *reply = readExchangeFile(replyPath);
    return true;
}

QString TAdpRecovery::recoverDeal(const QString& number)
{
    setStatus(number, Recovering);
    const AdpRequest::Connection c{setting(QStringLiteral("ProductName")), setting(QStringLiteral("ProductServerName")),
                                   setting(QStringLiteral("ProductServerPassword"))};
    const QStringList groupList = groups();
    AdpReplyValues values;
    QString foundGroup;
    // anyReadable records whether any group gave parseable XML. lastClean holds the result of the
    // last parseable reply. readable is left as the found group's parse result for the fetches
    // below.
    bool anyReadable = false, lastClean = false, readable = false;
    for (const QString& group : groupList) {
        QByteArray reply;
        if (!exchange(AdpRequest::setQuery(c, QStringLiteral("VehicleSales"), group, AdpRequest::dealSelection(number)), &reply))
            continue;
        writeExchangeFile(folder() + QStringLiteral("XML_Deal_Reply.xml"), reply);
        // Values are cleared for each group, so only the found group's Deal_ values remain.
        values.clear();
        readable = values.read(reply, QStringLiteral("Deal_"));
        bool found = false;
        if (readable) {
            anyReadable = true;
            const QString code = values.value(QStringLiteral("Deal_ErrorCode"));
            const QString message = values.value(QStringLiteral("Deal_ErrorMessage"));
            lastClean = code == QLatin1String("0") && message.isEmpty();
            // A reply must be at least MinDealReplyBytes long, and either carry code "0" or no
            // message. For example, a 200-byte reply with code "0" is not found, and the next
            // group is tried.
            found = (code == QLatin1String("0") || message.isEmpty()) && reply.size() >= MinDealReplyBytes;
        } else {
            Prompt::current().error(QStringLiteral("XML Scanner could not initialized "));
            found = reply.size() >= MinDealReplyBytes;
        }
        if (found) {
            foundGroup = group;
            break;
        }
    }
    if (foundGroup.isEmpty()) {
        if (groupList.isEmpty())
            return NoGroups;
        // Example: the first group answers cleanly but too short and the second times out.
        // lastClean is true, so the result is NotFound. A last readable reply with an error code
        // gives Problem.
        return (lastClean || !anyReadable) ? NotFound : Problem;
    }
    // The fetch helper sends one request, saves the reply for inspection and merges it into
    // values. A failed exchange leaves values as they were.
    const auto fetch = [&](const QByteArray& request, const char* file, const QString& prefix, bool dealer) {
        QByteArray reply;
        if (!exchange(request, &reply))
            return false;
        writeExchangeFile(folder() + QLatin1String(file), reply);
        if (dealer)
            values.readDealer(reply);
        else
            values.read(reply, prefix);
        return true;
    };
    fetch(AdpRequest::setQuery(c, QStringLiteral("PRIVLIBFinanceInsurance"), foundGroup, QStringLiteral("'DNA'")), "XML_Dealer_Reply.xml",
          QString(), true);
    // The follow-up lookups need the customer, finance and institute numbers, which exist only
    // when the deal reply was parseable.
    if (readable) {
        const QString customer = values.value(QStringLiteral("Deal_CustNo"));
        const QString coCustomer = values.value(QStringLiteral("Deal_CoCustNo"));
        const QString finance = values.value(QStringLiteral("Deal_FinanceSource"));
        const QString institute = values.value(QStringLiteral("Deal_FinInstituteCode"));
        if (!customer.isEmpty())
            fetch(AdpRequest::itemQuery(c, QStringLiteral("Customer"), foundGroup, QStringLiteral("4*") + customer), "XML_Owner_Reply.xml",
                  QStringLiteral("Owner_"), false);
        if (!coCustomer.isEmpty())
            fetch(AdpRequest::itemQuery(c, QStringLiteral("Customer"), foundGroup, QStringLiteral("4*") + coCustomer),
                  "XML_CoOwner_Reply.xml", QStringLiteral("CoOwner_"), false);
        QByteArray lienReply;
        if (!finance.isEmpty()
            && exchange(AdpRequest::itemQuery(c, QStringLiteral("Customer"), foundGroup, QStringLiteral("3*") + finance), &lienReply)) {
            writeExchangeFile(folder() + QStringLiteral("XML_LienHolder_Reply.xml"), lienReply);
            values.read(lienReply, QStringLiteral("LienHolder_"));
        }
        if (!institute.isEmpty()) {
            // When the institute equals the finance source, the lienholder reply is reused under
            // the Lessor_ prefix instead of sending a second request. If that exchange failed,
            // lienReply is empty and no Lessor_ values are set.
            if (institute != finance) {
                fetch(AdpRequest::itemQuery(c, QStringLiteral("Customer"), foundGroup, QStringLiteral("3*") + institute),
                      "XML_Lessor_Reply.txt", QStringLiteral("Lessor_"), false);
            } else if (!lienReply.isEmpty()) {
                values.read(lienReply, QStringLiteral("Lessor_"));
            }
        }
    }
    values.deriveNames(Clock::today(), QLocale().dateFormat(QLocale::ShortFormat));
    // Without an import folder no file is written, and the deal still counts as Recovered.
    if (!app().ImportDir().isEmpty() && !writeDealFile(number, values))
        return Problem;
    return Recovered;
}

bool TAdpRecovery::writeDealFile(const QString& number, const AdpReplyValues& values)
{
    const QString dir = app().ImportDir();
    const QString path = QDir(dir).filePath(number + QStringLiteral(".adp"));
    try {
        const DmsMapping mapping = DmsMapping::load(app().shippedFile(QStringLiteral("import/") + app().project().StateCode
                                                                      + QStringLiteral("_ADP.CSV")));
        QStringList header, fields;
        for (const DmsMapping::Entry& e : mapping.entries()) {
            QString value;
            // A source starting with '=' is a literal: ="ABC" gives ABC with its quotes stripped.
            // Type conversion is skipped, and the header uses the entry key.
            if (e.source.startsWith(QLatin1Char('='))) {
                value = e.source.mid(1);
                if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                    value = value.mid(1, value.size() - 2);
            } else {
                // A source that is not present as given is looked up with the Deal_ prefix, so
                // "CustNo" finds Deal_CustNo.
                value = values.values().contains(e.source) ? values.value(e.source) : values.value(QStringLiteral("Deal_") + e.source);
                bool ok = true;
                value = AdpReplyValues::convert(e.type, value, &ok);
                if (!ok)
                    throw RazError(QStringLiteral("%1: %2 is not a number").arg(e.source, value));
            }
            // Commas become spaces and quotes are removed, so each value fits inside its quoted
            // field in the two-line comma text.
            value.replace(QLatin1Char(','), QLatin1Char(' '));
            value.remove(QLatin1Char('"'));
            if (!e.source.startsWith(QLatin1Char('=')))
                header << QLatin1Char('"') + e.source + QLatin1Char('"');
            else
                header << QLatin1Char('"') + e.key + QLatin1Char('"');
            fields << QLatin1Char('"') + value + QLatin1Char('"');
        }
        // The file holds a header line, CR LF, then one line of values, encoded as UTF-8 before
        // scrambling.
        const QByteArray text = (header.join(QLatin1Char(',')) + QStringLiteral("\r\n") + fields.join(QLatin1Char(','))).toUtf8();
        const DealScrambler scrambler(DealScrambler::keysFrom(TdmdImport::dealFileKeyAddend(), TdmdImport::dealFileKey()));
        QDir().mkpath(dir);
        if (!writeExchangeFile(path, scrambler.apply(text, path)))
            throw RazError(QStringLiteral("Unable to write ") + path);
        return true;
    } catch (const RazError& e) {
        // Any failure removes a partly written file, so the import folder never holds a half-made
        // deal.
        QFile::remove(path);
        logError(QStringLiteral("Deal ") + number + QStringLiteral(": ") + e.text());
        return false;
    }
}

} // namespace raz::acct
