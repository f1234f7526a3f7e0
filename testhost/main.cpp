// raz-testhost: the host a dealer trains on and every automated test talks to.
//
//   raz-testhost serve   --data DIR [--address A] [--port P] [--demo]
//   raz-testhost user    add|list|passwd --data DIR [--cmf C] [--user U] [--name N]
//   raz-testhost company add --data DIR --cmf C --name N [--jurisdiction J]
//   raz-testhost message add --data DIR --cmf C --text T
//   raz-testhost setting list|get|set --data DIR [NAME [VALUE]]
//   raz-testhost outbox  --data DIR [--cmf C]
//   raz-testhost ticket  expire --data DIR [--service S]
//   raz-testhost vehicle list|history --data DIR [--vin V]
//   raz-testhost support-code --data DIR --user U [--date YYYY-MM-DD]
//   raz-testhost printer jobs --data DIR
//   raz-testhost documents list --data DIR [--cmf C]
//   raz-testhost printer show --data DIR N [--out FILE.pdf]
//
// serve --printer-port P also starts the certificate printer stand-in (0 = any
// free port) and prints "printer ADDRESS:PORT" after the "listening" line;
// --dms-port P likewise starts the ADP DMS stand-in and prints "dms ADDRESS:PORT".
//   raz-testhost dms     drop --format ADP|REY|GEN|ILX --count N --dir D [--per-file K] [--first F]
//
// Passwords are read from standard input (one line), never from the command line.

#include "demo_deals.h"
#include "doc_imaging_service.h"
#include "dms_drop.h"
#include "message_service.h"
#include "support_code_key.h"
#include "printer_stand_in.h"
#include "dms_stand_in.h"
#include "test_host.h"
#include "zpl_renderer.h"

#include "app/clock.h"
#include "app/raz_error.h"
#include "app/support_code.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace raz;
using namespace raz::testhost;

namespace {

// One stdout text stream shared by every command, so output keeps call order. It buffers, so lines
// a waiting process must see at once end with Qt::endl, which flushes.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Reads one line from standard input. End of input throws, trailing carriage returns from CRLF
// line endings are removed, and a line that is then empty is refused.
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

// An option given with an empty value counts as missing, the same as one not given.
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
    // Demo data is seeded before listening, so the first client already sees it.
    if (p.isSet(QStringLiteral("demo")))
        host.seedDemo();
    bool ok = false;
    // The value is --port or its default 8443; 0 lets the system choose, and the printed line
    // shows the port actually bound.
    const uint port = p.value(QStringLiteral("port")).toUInt(&ok);
    if (!ok || port > 65535)
        throw RazError(QStringLiteral("--port takes a number from 0 to 65535"));
    const QHostAddress address(p.value(QStringLiteral("address")));
    if (address.isNull())
        throw RazError(QStringLiteral("--address takes an IP address"));
    host.listen(address, static_cast<quint16>(port));
    // Printed first, then the printer and dms lines in that order, each flushed so a process
    // reading stdout learns the ports as soon as they are bound.
    out() << "listening " << host.address().toString() << ':' << host.port() << Qt::endl;
    std::unique_ptr<PrinterStandIn> printer;
    if (p.isSet(QStringLiteral("printer-port"))) {
        const uint printerPort = p.value(QStringLiteral("printer-port")).toUInt(&ok);
        if (!ok || printerPort > 65535)
            throw RazError(QStringLiteral("--printer-port takes a number from 0 to 65535"));
        printer = std::make_unique<PrinterStandIn>(host.store());
        printer->listen(address, static_cast<quint16>(printerPort));
        out() << "printer " << printer->address().toString() << ':' << printer->port() << Qt::endl;
    }
    std::unique_ptr<DmsStandIn> dms;
    if (p.isSet(QStringLiteral("dms-port"))) {
        const uint dmsPort = p.value(QStringLiteral("dms-port")).toUInt(&ok);
        if (!ok || dmsPort > 65535)
            throw RazError(QStringLiteral("--dms-port takes a number from 0 to 65535"));
        dms = std::make_unique<DmsStandIn>(host.store());
        dms->listen(address, static_cast<quint16>(dmsPort));
        out() << "dms " << dms->address().toString() << ':' << dms->port() << Qt::endl;
    }
    // Blocks in the event loop; the value it returns becomes the exit code.
    return QCoreApplication::exec();
}

int user(const QCommandLineParser& p, const QString& action)
{
    TestHost host(required(p, QStringLiteral("data")));
    UserDirectory& users = host.users();
    // add needs --cmf, --user and --name and reads the password from standard input; passwd needs
    // only --cmf and --user.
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
        // Lock state is judged against Clock::now(): a lock ending at or before now shows as
        // active.
        const qint64 now = Clock::now().toMSecsSinceEpoch();
        for (const UserRecord& u : users.users(p.value(QStringLiteral("cmf")))) {
            // One tab-separated line per user: CMF, user ID, display name, auth method or "-" when
            // it has none, and locked or active.
            out() << u.cmf << '\t' << u.userId << '\t' << u.displayName << '\t'
                  << (u.authMethod.isEmpty() ? QStringLiteral("-") : u.authMethod) << '\t'
                  << (u.lockedUntil > now ? QStringLiteral("locked") : QStringLiteral("active")) << '\n';
        }
        return 0;
    }
    // A missing or unknown action ends as an error with exit code 1, through main's handler.
    throw RazError(QStringLiteral("user takes add, list or passwd"));
}

int company(const QCommandLineParser& p, const QString& action)
{
    if (action != QLatin1String("add"))
        throw RazError(QStringLiteral("company takes add"));
    TestHost host(required(p, QStringLiteral("data")));
    const QString jurisdiction = p.value(QStringLiteral("jurisdiction"));
    // Without --jurisdiction the company takes the store's jurisdiction setting.
    host.users().putCompany(required(p, QStringLiteral("cmf")), required(p, QStringLiteral("name")),
                            jurisdiction.isEmpty() ? host.store().setting(QStringLiteral("jurisdiction")) : jurisdiction);
    return 0;
}

int message(const QCommandLineParser& p, const QString& action)
{
    if (action != QLatin1String("add"))
        throw RazError(QStringLiteral("message takes add"));
    TestHost host(required(p, QStringLiteral("data")));
    // The message is posted for the given CMF through MessageService against the store of the data
    // folder.
    MessageService::post(host.store(), required(p, QStringLiteral("cmf")), required(p, QStringLiteral("text")));
    return 0;
}

int setting(const QCommandLineParser& p, const QStringList& words)
{
    TestHost host(required(p, QStringLiteral("data")));
    // words[0] is "setting"; get takes exactly NAME and set exactly NAME VALUE, so any extra word
    // falls to the usage error.
    const QString action = words.value(1);
    if (action == QLatin1String("list")) {
        // Every defined setting, one per line, as name=value followed by its meaning after "#".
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
    // The CMF is passed through UserDirectory::key before matching. When the key is empty, the
    // first WHERE test lets every row through; each placeholder needs its own copy.
    const QString cmf = UserDirectory::key(p.value(QStringLiteral("cmf")));
    QSqlQuery q = host.store().exec(QStringLiteral("SELECT cmf, user_id, channel, address, text FROM outbox"
                                                   " WHERE ? = '' OR cmf = ? ORDER BY id"),
                                    {cmf, cmf});
    while (q.next()) {
        // Five tab-separated columns per row, in outbox id order.
        for (int i = 0; i < 5; ++i)
            out() << q.value(i).toString() << (i < 4 ? '\t' : '\n');
    }
    return 0;
}

// Ends every live ticket now (of one service, or of all): the next web-service
// call with one of them is refused as expired.
int ticket(const QCommandLineParser& p, const QString& action)
{
    if (action != QLatin1String("expire"))
        throw RazError(QStringLiteral("ticket takes expire"));
    TestHost host(required(p, QStringLiteral("data")));
    // Service names are matched trimmed and upper-cased; when none is given, every service
    // matches.
    const QString service = p.value(QStringLiteral("service")).trimmed().toUpper();
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    // Only tickets that expire after now are moved to now, so tickets already expired keep their
    // time.
    host.store().exec(QStringLiteral("UPDATE tickets SET expires = ? WHERE expires > ? AND (? = '' OR service = ?)"),
                      {now, now, service, service});
    return 0;
}

int vehicle(const QCommandLineParser& p, const QString& action)
{
    TestHost host(required(p, QStringLiteral("data")));
    if (action == QLatin1String("list")) {
        for (const HostRegistry::Vehicle& v : host.registry().vehicles())
            out() << v.vin << '\t' << v.year << '\t' << v.make << '\t' << v.model << '\t' << v.titleState << '\t'
                  << v.titleNumber << '\n';
        return 0;
    }
    if (action == QLatin1String("history")) {
        const QString vin = required(p, QStringLiteral("vin"));
        // The VIN must be in the registry first, so a mistyped VIN ends as an error rather than an
        // empty list.
        if (!host.registry().vehicleByVin(vin.trimmed().toUpper()))
            throw RazError(QStringLiteral("No vehicle %1 in the registry").arg(vin));
        // One tab-separated line per event; a negative odometer prints as an empty column.
        for (const TitleEvent& e : host.history().events(vin))
            out() << e.date.toString(Qt::ISODate) << '\t' << TitleEvent::kindName(e.kind) << '\t' << e.state << '\t'
                  << e.titleNumber << '\t' << e.brand << '\t' << (e.odometer < 0 ? QString() : QString::number(e.odometer))
                  << '\t' << e.detail << '\n';
        return 0;
    }
    throw RazError(QStringLiteral("vehicle takes list or history"));
}

// The support password of the day for a user, as the maker's support reads it
// to a dealer on the telephone (today by the clock, which RAZ_NOW can fix).
int supportCodeCommand(const QCommandLineParser& p)
{
    TestHost host(required(p, QStringLiteral("data")));
    const QString user = required(p, QStringLiteral("user")).trimmed();
    // Defaults to Clock::today(); --date replaces it, and a date that fails to parse is refused
    // before any code is computed.
    QDate day = Clock::today();
    if (p.isSet(QStringLiteral("date"))) {
        day = QDate::fromString(p.value(QStringLiteral("date")).trimmed(), Qt::ISODate);
        if (!day.isValid())
            throw RazError(QStringLiteral("--date takes a date as YYYY-MM-DD"));
    }
    // The code is computed from the store's support code key, the day and the user ID.
    out() << supportCode(supportCodeKey(host.store()), day, user) << Qt::endl;
    return 0;
}

// The certificate printer stand-in's jobs: listed, shown as they were sent,
// or drawn into a PDF as the printer would print them.
int printer(const QCommandLineParser& p, const QStringList& words)
{
    TestHost host(required(p, QStringLiteral("data")));
    const QString action = words.value(1);
    if (action == QLatin1String("jobs")) {
        // One line per job: id, time received in UTC, sender, byte count and the label count from
        // ZplRenderer.
        for (const PrinterStandIn::Job& j : PrinterStandIn::jobs(host.store()))
            out() << j.id << '\t' << j.received.toUTC().toString(Qt::ISODate) << '\t' << j.peer << '\t'
                  << j.data.size() << '\t' << ZplRenderer::labelCount(j.data) << '\n';
        return 0;
    }
    if (action == QLatin1String("show") && words.size() == 3) {
        bool ok = false;
        // The job number is the third word, as in "printer show 12".
        const qint64 id = words[2].toLongLong(&ok);
        if (!ok)
            throw RazError(QStringLiteral("printer show takes a job number"));
        const PrinterStandIn::Job j = PrinterStandIn::job(host.store(), id);
        const QString pdf = p.value(QStringLiteral("out"));
        if (pdf.isEmpty()) {
            // The text stream is flushed first so nothing buffered in it lands after the raw job
            // bytes written straight to stdout.
            out().flush();
            std::fwrite(j.data.constData(), 1, size_t(j.data.size()), stdout);
            return 0;
        }
        // With --out the job is drawn into that PDF file instead of written out.
        ZplRenderer::toPdf(j.data, pdf);
        return 0;
    }
    throw RazError(QStringLiteral("printer takes jobs, or show N [--out FILE.pdf]"));
}

// What the document image service holds: one line per bundle (CMF, control
// number, bundle, pages, saves), then one indented line per page (number, file
// name, document code, image identifier, bytes).
int documents(const QCommandLineParser& p, const QString& action)
{
    if (action != QLatin1String("list"))
        throw RazError(QStringLiteral("documents takes list"));
    TestHost host(required(p, QStringLiteral("data")));
    for (const DocImagingService::Bundle& b : DocImagingService::bundles(host.store(), p.value(QStringLiteral("cmf")))) {
        // Bundle line first, then its pages indented by two spaces, so each page sits under the
        // bundle it belongs to.
        out() << b.cmf << '\t' << b.control << '\t' << b.id << '\t' << b.pages.size() << '\t' << b.saves << '\n';
        for (const DocImagingService::Page& page : b.pages)
            out() << "  " << page.number << '\t' << page.fileName << '\t' << page.documentCode << '\t' << page.imageId
                  << '\t' << page.bytes << '\n';
    }
    return 0;
}

// Writes deal files of a dealer system's export into a folder, one line per file.
int dms(const QCommandLineParser& p, const QString& action)
{
    if (action != QLatin1String("drop"))
        throw RazError(QStringLiteral("dms takes drop"));
    // Missing or empty gives the fallback; text that is not a whole number, such as --count x, is
    // an error.
    const auto number = [&](const char* name, int fallback) {
        const QString text = p.value(QLatin1String(name));
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            throw RazError(QStringLiteral("--%1 takes a number").arg(QLatin1String(name)));
        return n;
    };
    // Deals and keys come from the shipped files, not the data folder, so this command takes no
    // --data.
    const DemoDeals deals = DemoDeals::load(DemoDeals::shippedFile());
    DmsDrop drop(deals, DmsDrop::shippedKeys());
    DmsDrop::Options o;
    o.format = required(p, QStringLiteral("format"));
    o.count = number("count", 1);
    o.perFile = number("per-file", 1);
    o.first = number("first", 1);
    o.dir = required(p, QStringLiteral("dir"));
    // Prints each file written, one per line.
    for (const QString& file : drop.write(o))
        out() << file << '\n';
    return 0;
}

// Serving renders NMVTIS reports, whose text needs fonts: a GUI application,
// on the off-screen platform unless one is chosen. Other commands need none.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    // Only argv[1] is checked, before options are parsed, so serve or printer must come first to
    // get the GUI application. The platform variable must be set before it is built, and any value
    // already set is kept.
    if (argc > 1 && (qstrcmp(argv[1], "serve") == 0 || qstrcmp(argv[1], "printer") == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is created before any other Qt use and lives until main returns.
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("raz-testhost"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("The RAZ test host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RAZ_VERSION));
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument(QStringLiteral("command"), QStringLiteral("serve | user | company | message | setting | outbox | ticket | vehicle | support-code | printer | documents | dms"));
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
        {QStringLiteral("service"), QStringLiteral("Service of the tickets (all when not given)."), QStringLiteral("S")},
        {QStringLiteral("vin"), QStringLiteral("VIN of a vehicle."), QStringLiteral("V")},
        {QStringLiteral("date"), QStringLiteral("Day of a support code (today when not given)."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("dms-port"), QStringLiteral("Port of the ADP DMS stand-in (0 = any free port)."), QStringLiteral("P")},
        {QStringLiteral("printer-port"), QStringLiteral("Port of the certificate printer stand-in (0 = any free port)."),
         QStringLiteral("P")},
        {QStringLiteral("out"), QStringLiteral("File a printer job is drawn into (PDF)."), QStringLiteral("FILE")},
        {QStringLiteral("format"), QStringLiteral("Deal file format: ADP, REY, GEN or ILX."), QStringLiteral("F")},
        {QStringLiteral("count"), QStringLiteral("Number of deals."), QStringLiteral("N")},
        {QStringLiteral("per-file"), QStringLiteral("Deals per file (1)."), QStringLiteral("K")},
        {QStringLiteral("first"), QStringLiteral("Number of the first deal (1)."), QStringLiteral("F")},
        {QStringLiteral("dir"), QStringLiteral("Folder the deal files go to."), QStringLiteral("D")},
    });
    // process() itself handles --help, --version and unknown options, ending the process for them.
    p.process(app);
    const QStringList words = p.positionalArguments();
    try {
        // The first positional word picks the command; handlers get the options and either the
        // action word or the whole word list.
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
        if (command == QLatin1String("ticket"))
            return ticket(p, words.value(1));
        if (command == QLatin1String("vehicle"))
            return vehicle(p, words.value(1));
        if (command == QLatin1String("support-code"))
            return supportCodeCommand(p);
        if (command == QLatin1String("printer"))
            return printer(p, words);
        if (command == QLatin1String("dms"))
            return dms(p, words.value(1));
        if (command == QLatin1String("documents"))
            return documents(p, words.value(1));
        // A missing or unknown command prints the help text and exits with 2.
        std::fprintf(stderr, "%s\n", qPrintable(p.helpText()));
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "raz-testhost: %s\n", e.what());
        return 1;
    }
}
