#include "dms_stand_in.h"

#include "host_store.h"

#include "app/raz_error.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <cmath>

namespace raz::testhost {

namespace {

constexpr char Etx = '\x03';
// The most bytes a socket may buffer before it sends an ETX; read aborts the connection beyond
// this.
constexpr qsizetype MaxRequestBytes = 16 * 1024 * 1024;

// Text from requests or settings is escaped before it goes inside reply elements, so a "<" or "&"
// cannot break the reply's XML.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// The request's root element, its attributes and its child elements' texts.
struct Request {
    QString root;
    QXmlStreamAttributes attributes;
    QHash<QString, QString> values;
    QList<QXmlStreamAttributes> lines;
    bool ok = false;
};

// Depth counting: the depth-1 element is the root, and a Line element at any deeper level adds its
// attributes. Other depth-2 elements are read whole by readElementText, which consumes their end
// tag, so depth is lowered by hand there. For example, <TransWIP TransID="7"><Line
// Amount="5"/><Memo>x</Memo></TransWIP> gives root TransWIP, one line and values {Memo: "x"}.
Request parse(const QByteArray& bytes)
{
    Request r;
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                r.root = xml.name().toString();
                r.attributes = xml.attributes();
            } else if (xml.name() == QLatin1String("Line")) {
                r.lines << xml.attributes();
            } else if (depth == 2) {
                const QString name = xml.name().toString();
                r.values.insert(name, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    // An empty request has no root, so it is not ok even though the reader reports no error.
    r.ok = !xml.hasError() && !r.root.isEmpty();
    return r;
}

const QByteArray Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

DmsStandIn::DmsStandIn(HostStore& store, QObject* parent) : QObject(parent), m_store(store), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &DmsStandIn::accept);
}

DmsStandIn::~DmsStandIn() = default;

void DmsStandIn::listen(const QHostAddress& address, quint16 port)
{
    if (!m_server->listen(address, port))
        throw RazError(QStringLiteral("The DMS stand-in cannot listen on %1:%2: %3")
                           .arg(address.toString()).arg(port).arg(m_server->errorString()));
}

QHostAddress DmsStandIn::address() const
{
    return m_server->serverAddress();
}

quint16 DmsStandIn::port() const
{
    return m_server->serverPort();
}

void DmsStandIn::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // deleteLater is used because this runs inside the socket's own signal.
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void DmsStandIn::read(QTcpSocket* socket)
{
    // operator[] recreates an empty buffer if none is held for the socket.
    QByteArray& pending = m_pending[socket];
    pending += socket->readAll();
    if (pending.size() > MaxRequestBytes) {
        pending.clear();
        socket->abort();
        return;
    }
    // Handles several requests in one read and keeps an unfinished tail: with pending
    // "A\x03B\x03C", A and B are answered and "C" waits for more bytes.
    for (qsizetype at = pending.indexOf(Etx); at >= 0; at = pending.indexOf(Etx)) {
        const QByteArray request = pending.left(at);
        pending.remove(0, at + 1);
        const QByteArray reply = answer(request);
        // An empty answer (the "silent" drill) sends nothing, not even the ETX.
        if (!reply.isEmpty())
            socket->write(reply + Etx);
    }
}

QByteArray DmsStandIn::answer(const QByteArray& bytes)
{
    // The drill is read for each request, so a change to "dms_error" takes effect on the next
    // message.
    const QString drill = m_store.setting(QStringLiteral("dms_error")).trimmed().toLower();
    if (drill == QLatin1String("silent"))
        return {};
    const Request r = parse(bytes);
    if (!r.ok)
        return Head + "<Error><ErrorMessage>The request is not readable XML.</ErrorMessage></Error>\n";
    if (r.root == QLatin1String("Request"))
        return m_deals.answer(bytes);
    if (r.root == QLatin1String("UserCheck")) {
        // The "user" drill, or a missing user ID or password, answers RetVal 1.
        if (drill == QLatin1String("user") || r.values.value(QStringLiteral("UserID")).isEmpty()
            || r.values.value(QStringLiteral("Password")).isEmpty())
            return Head + "<UserID><RetVal>1</RetVal><ErrorText>User ID or password not recognised by the DMS</ErrorText></UserID>\n";
        return Head + "<UserID><RetVal>0</RetVal><ErrorText></ErrorText><UserName>"
            + esc(m_store.setting(QStringLiteral("dms_user_name"))).toUtf8() + "</UserName></UserID>\n";
    }
    if (r.root == QLatin1String("StartWIP")) {
        const QString group = r.values.value(QStringLiteral("Group"));
        QStringList known;
        // The known groups are compared trimmed and uppercased; an empty "dms_groups" setting
        // refuses every StartWIP.
        for (const QString& g : m_store.setting(QStringLiteral("dms_groups")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            known << g.trimmed().toUpper();
        if (drill == QLatin1String("header") || !known.contains(group.trimmed().toUpper()))
            return Head + "<StartWIP><RtnCode>1</RtnCode><Sendline></Sendline><ErrorCode>17</ErrorCode><ErrorMessage>Group "
                + esc(group).toUtf8() + " is not defined on this DMS</ErrorMessage><TransID></TransID></StartWIP>\n";
        // The three texts fill %1 to %3 and the counter fills %4: Company "01", Journal "GJ",
        // Reference "R5" on the first entry gives "01*GJ*R5*1".
        const QString id = QStringLiteral("%1*%2*%3*%4")
                               .arg(r.values.value(QStringLiteral("Company")), r.values.value(QStringLiteral("Journal")),
                                    r.values.value(QStringLiteral("Reference")))
                               .arg(m_nextEntry++);
        return Head + "<StartWIP><RtnCode>0</RtnCode><Sendline></Sendline><ErrorCode>0</ErrorCode><ErrorMessage></ErrorMessage><TransID>"
            + esc(id).toUtf8() + "</TransID></StartWIP>\n";
    }
    // The remaining requests name their entry by the root's TransID attribute.
    const QString id = r.attributes.value(QStringLiteral("TransID")).toString();
    if (r.root == QLatin1String("TransWIP")) {
        double debit = 0, credit = 0;
        for (const QXmlStreamAttributes& line : r.lines) {
            const double amount = line.value(QStringLiteral("Amount")).toDouble();
            (amount >= 0 ? debit : credit) += std::abs(amount);
        }
        // The "detail" drill adds two errors whether or not the entry balances.
        int errors = drill == QLatin1String("detail") ? 2 : 0;
        if (std::abs(debit - credit) >= 0.005)
            ++errors;
        // A second TransWIP with the same ID replaces the earlier count.
        m_entryErrors.insert(id, errors);
        // The credit is sent as a minus sign followed by the absolute total.
        return Head + "<TransWIP><RtnCode>" + QByteArray::number(errors ? 1 : 0) + "</RtnCode><DebitAmt>"
            + QByteArray::number(debit, 'f', 2) + "</DebitAmt><CreditAmt>-" + QByteArray::number(credit, 'f', 2)
            + "</CreditAmt><LineCount>" + QByteArray::number(r.lines.size()) + "</LineCount></TransWIP>\n";
    }
    if (r.root == QLatin1String("ErrWIP")) {
        // An ID with no TransWIP on record answers zero errors.
        const int errors = m_entryErrors.value(id);
        QByteArray out = Head + "<ErrWIP><ErrCnt>" + QByteArray::number(errors) + "</ErrCnt>";
        for (int i = 1; i <= errors; ++i)
            out += "<ErrMsg>Line " + QByteArray::number(i) + ": account is closed to posting</ErrMsg>";
        return out + "</ErrWIP>\n";
    }
    if (r.root == QLatin1String("PostWIP")) {
        // PostWIP forgets the entry's errors and answers success whatever they were.
        m_entryErrors.remove(id);
        return Head + "<PostWIP RtnCode=\"0\" TransID=\"" + esc(id).toUtf8() + "\"/>\n";
    }
    return Head + "<Error><ErrorMessage>Unknown request " + esc(r.root).toUtf8() + "</ErrorMessage></Error>\n";
}

} // namespace raz::testhost
