// raz-testhost: the host a dealer trains on and every automated test talks to.
//
//   raz-testhost serve   --data DIR [--address A] [--port P] [--demo]
//   raz-testhost user    add|list|passwd --data DIR [--cmf C] [--user U] [--name N]
//   raz-testhost company add --data DIR --cmf C --name N [--jurisdiction J]
//   raz-testhost message add --data DIR --cmf C --text T
//   raz-testhost setting list|get|set --data DIR [NAME [VALUE]]
//   raz-testhost outbox  --data DIR [--cmf C]
//
// Passwords are read from standard input (one line), never from the command line.

#include "message_service.h"
#include "test_host.h"

#include "app/clock.h"
#include "app/raz_error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

using namespace raz;
using namespace raz::testhost;

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QString readPassword()
{
    std::string line;
    if (!std::getline(std::cin, line))
        throw RazError(QStringLiteral("Expected the password on standard input"));
    QString pw = QString::fromStdString(line);
    while (pw.endsWith(QLatin1Char('\r')))
        pw.chop(1);
    if (pw.isEmpty())
        throw RazError(QStringLiteral("The password is empty"));
    return pw;
}

QString required(const QCommandLineParser& p, const QString& name)
{
    const QString v = p.value(name);
    if (v.isEmpty())
        throw RazError(QStringLiteral("--%1 is required").arg(name));
    return v;
}

int serve(const QCommandLineParser& p)
{
    TestHost host(required(p, QStringLiteral("data")));
    if (p.isSet(QStringLiteral("demo")))
        host.seedDemo();
    bool ok = false;
    const uint port = p.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535)
        throw RazError(QStringLiteral("--port takes a number from 0 to 65535"));
    const QHostAddress address(p.value(QStringLiteral("address")));
    if (address.isNull())
        throw RazError(QStringLiteral("--address takes an IP address"));
    host.listen(address, static_cast<quint16>(port));
    out() << "listening " << host.address().toString() << ':' << host.port() << Qt::endl;
    return QCoreApplication::exec();
}

int user(const QCommandLineParser& p, const QString& action)
{
    TestHost host(required(p, QStringLiteral("data")));
    UserDirectory& users = host.users();
    if (action == QLatin1String("add")) {
        users.addUser(required(p, QStringLiteral("cmf")), required(p, QStringLiteral("user")),
                      required(p, QStringLiteral("name")), readPassword());
        return 0;
    }
    if (action == QLatin1String("passwd")) {
        users.setPassword(required(p, QStringLiteral("cmf")), required(p, QStringLiteral("user")), readPassword());
        return 0;
    }
    if (action == QLatin1String("list")) {
        const qint64 now = Clock::now().toMSecsSinceEpoch();
        for (const UserRecord& u : users.users(p.value(QStringLiteral("cmf")))) {
            out() << u.cmf << '\t' << u.userId << '\t' << u.displayName << '\t'
                  << (u.authMethod.isEmpty() ? QStringLiteral("-") : u.authMethod) << '\t'
                  << (u.lockedUntil > now ? QStringLiteral("locked") : QStringLiteral("active")) << '\n';
        }
        return 0;
    }
    throw RazError(QStringLiteral("user takes add, list or passwd"));
}

int company(const QCommandLineParser& p, const QString& action)
{
    if (action != QLatin1String("add"))
        throw RazError(QStringLiteral("company takes add"));
    TestHost host(required(p, QStringLiteral("data")));
    const QString jurisdiction = p.value(QStringLiteral("jurisdiction"));
    host.users().putCompany(required(p, QStringLiteral("cmf")), required(p, QStringLiteral("name")),
                            jurisdiction.isEmpty() ? host.store().setting(QStringLiteral("jurisdiction")) : jurisdiction);
    return 0;
}

int message(const QCommandLineParser& p, const QString& action)
{
    if (action != QLatin1String("add"))
        throw RazError(QStringLiteral("message takes add"));
    TestHost host(required(p, QStringLiteral("data")));
    MessageService::post(host.store(), required(p, QStringLiteral("cmf")), required(p, QStringLiteral("text")));
    return 0;
}

int setting(const QCommandLineParser& p, const QStringList& words)
{
    TestHost host(required(p, QStringLiteral("data")));
    const QString action = words.value(1);
    if (action == QLatin1String("list")) {
        for (const auto& d : HostStore::settingDefinitions())
            out() << d.name << '=' << host.store().setting(QString::fromLatin1(d.name)) << "\t# " << d.meaning << '\n';
        return 0;
    }
    if (action == QLatin1String("get") && words.size() == 3) {
        out() << host.store().setting(words[2]) << '\n';
        return 0;
    }
    if (action == QLatin1String("set") && words.size() == 4) {
        host.store().setSetting(words[2], words[3]);
        return 0;
    }
    throw RazError(QStringLiteral("setting takes list, get NAME or set NAME VALUE"));
}

int outbox(const QCommandLineParser& p)
{
    TestHost host(required(p, QStringLiteral("data")));
    const QString cmf = UserDirectory::key(p.value(QStringLiteral("cmf")));
    QSqlQuery q = host.store().exec(QStringLiteral("SELECT cmf, user_id, channel, address, text FROM outbox"
                                                   " WHERE ? = '' OR cmf = ? ORDER BY id"),
                                    {cmf, cmf});
    while (q.next()) {
        for (int i = 0; i < 5; ++i)
            out() << q.value(i).toString() << (i < 4 ? '\t' : '\n');
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("raz-testhost"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The RAZ test host"));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("serve | user | company | message | setting | outbox"));
    p.addOptions({
        {QStringLiteral("data"), QStringLiteral("Data folder of the host."), QStringLiteral("DIR")},
        {QStringLiteral("address"), QStringLiteral("Address to listen on."), QStringLiteral("A"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), QStringLiteral("Port to listen on (0 = any free port)."), QStringLiteral("P"), QStringLiteral("8443")},
        {QStringLiteral("demo"), QStringLiteral("Add the demo company and clerk.")},
        {QStringLiteral("cmf"), QStringLiteral("CMF code of a company."), QStringLiteral("C")},
        {QStringLiteral("user"), QStringLiteral("User ID."), QStringLiteral("U")},
        {QStringLiteral("name"), QStringLiteral("Display name of a user, or name of a company."), QStringLiteral("N")},
        {QStringLiteral("jurisdiction"), QStringLiteral("Jurisdiction of a company."), QStringLiteral("J")},
        {QStringLiteral("text"), QStringLiteral("Text of a message."), QStringLiteral("T")},
    });
    p.process(app);
    const QStringList words = p.positionalArguments();
    try {
        const QString command = words.value(0);
        if (command == QLatin1String("serve"))
            return serve(p);
        if (command == QLatin1String("user"))
            return user(p, words.value(1));
        if (command == QLatin1String("company"))
            return company(p, words.value(1));
        if (command == QLatin1String("message"))
            return message(p, words.value(1));
        if (command == QLatin1String("setting"))
            return setting(p, words);
        if (command == QLatin1String("outbox"))
            return outbox(p);
        std::fprintf(stderr, "%s\n", qPrintable(p.helpText()));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "raz-testhost: %s\n", e.what());
        return 1;
    }
}
