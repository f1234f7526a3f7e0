/*
 * Holds the command registry and the entry point of the command-line tool. Each command file
 * registers a handler, a usage text and its needs during static initialisation. main picks the
 * application type from the first argument, removes the command name and the --data-root option
 * from the arguments, and runs the handler. A RazError or std::exception from the handler becomes
 * exit code 1. Invocation's option, flag and options remove the arguments they match, so later
 * parsing and the handler see only what is left.
 */
#include "cli/cli_command.h"

#include "app/raz_error.h"

#include <QGuiApplication>
#include <memory>
#include <QMap>
#include <cstdio>

namespace raz::cli {

namespace {
struct Command {
    QString usage;
    Handler handler;
    Needs needs;
};

// The map is a function-local static, so registerCommand calls from other files' static
// initialisers find it built whatever the initialisation order; QMap also keeps the names sorted
// for the help listing.
QMap<QString, Command>& registry()
{
    static QMap<QString, Command> commands;
    return commands;
}
} // namespace

bool registerCommand(const QString& name, const QString& usage, Handler handler, Needs needs)
{
    // Registering a second command under the same name replaces the first.
    registry().insert(name, {usage, std::move(handler), needs});
    return true;
}

QString Invocation::option(const QString& name, const QString& fallback)
{
    const QString flagName = QStringLiteral("--") + name;
    for (int i = 0; i < args.size(); ++i) {
        // A trailing "--name" with no value after it does not match and stays in args.
        if (args[i] == flagName && i + 1 < args.size()) {
            const QString value = args[i + 1];
            args.remove(i, 2);
            return value;
        }
        if (args[i].startsWith(flagName + QLatin1Char('='))) {
            const QString value = args[i].mid(flagName.size() + 1);
            args.removeAt(i);
            return value;
        }
    }
    return fallback;
}

bool Invocation::flag(const QString& name)
{
    return args.removeAll(QStringLiteral("--") + name) > 0;
}

QStringList Invocation::options(const QString& name)
{
    QStringList values;
    for (;;) {
        // A control-character fallback marks "not found", so an empty value such as --name= is
        // still collected; each call removes one occurrence, and the loop ends once all have been
        // taken.
        const QString v = option(name, QStringLiteral("\x01"));
        if (v == QStringLiteral("\x01"))
            break;
        values << v;
    }
    return values;
}

} // namespace raz::cli

int main(int argc, char** argv)
{
    auto& commands = raz::cli::registry();
    // Commands that draw text get a windowless GUI application, off-screen
    // unless the caller chose a platform; the rest a plain core application.
    const auto drawing = argc > 1 ? commands.constFind(QString::fromLocal8Bit(argv[1])) : commands.cend();
    std::unique_ptr<QCoreApplication> application;
    if (drawing != commands.cend() && drawing->needs == raz::cli::Needs::Fonts) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("raz-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--version"))
        args.first() = QStringLiteral("version");
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("help")) {
        out << "usage: raz-cli COMMAND [--data-root DIR] ...\n"
               "The RAZ client's core without windows: set up a data root and companies, sign on,\n"
               "send, decode VINs, check rule files. Commands:\n";
        for (auto it = commands.cbegin(); it != commands.cend(); ++it)
            out << "  " << it.key() << ' ' << it->usage << '\n';
        // A bare call with no command exits 2 as a usage error; an explicit help request exits 0.
        return args.isEmpty() ? 2 : 0;
    }
    const QString name = args.takeFirst();
    const auto it = commands.constFind(name);
    if (it == commands.cend()) {
        err << "raz-cli: unknown command '" << name << "'\n";
        return 2;
    }
    raz::cli::Invocation inv{args, QString(), out, err};
    // The root is read before the handler runs, so every command sees it; RAZ_DATA_ROOT is the
    // fallback, and the option is removed from args.
    inv.dataRoot = inv.option(QStringLiteral("data-root"), qEnvironmentVariable("RAZ_DATA_ROOT"));
    try {
        const int rc = it->handler(inv);
        out.flush();
        return rc;
    } catch (const raz::RazError& e) {
        out.flush();
        err << "raz-cli: " << e.text() << '\n';
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        err << "raz-cli: " << e.what() << '\n';
        return 1;
    }
}
