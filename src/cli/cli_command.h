#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace raz::cli {

// What a command gets: its words after the command name, with the global
// options (--data-root) already taken out, and the streams to write to.
struct Invocation {
    QStringList args;
    QString dataRoot;
    QTextStream& out;
    QTextStream& err;

    // Value of "--name VALUE" (or "--name=VALUE"); removes it from args.
    QString option(const QString& name, const QString& fallback = QString());
    // True when "--name" is present; removes it from args.
    bool flag(const QString& name);
    // All values of a repeated option, removed from args.
    QStringList options(const QString& name);
};

using Handler = std::function<int(Invocation&)>;

// Commands that draw text (reports, bundles, certificates) need fonts, so
// they run under a windowless GUI application; every other command runs
// under a plain core application and needs no display platform at all.
enum class Needs { Core, Fonts };

// Commands register themselves from their own source file:
//   static const bool registered = raz::cli::registerCommand("vin", "check|decode ...", &runVin);
bool registerCommand(const QString& name, const QString& usage, Handler handler, Needs needs = Needs::Core);

} // namespace raz::cli
