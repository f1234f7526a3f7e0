/*
 * Implements the message command, which turns FIELD=VALUE pairs into a host message text or splits
 * a message text back into FIELD=VALUE lines. runMessage takes the verb off the arguments, picks
 * the layout with chosenLayout, then hands the remaining arguments to runBuild or runParse. Both
 * verbs use a TParse codec and exit 1 when it reports errors. messageText lets either verb read
 * standard input through a lone "-". The command registers itself during static initialisation
 * through registerCommand.
 */
#include "cli/cli_command.h"

#include "app/raz_error.h"
#include "host/message_layout.h"
#include "host/parse.h"

#include <QFile>

namespace {

using raz::cli::Invocation;

const char* const kUsage =
    "build (--layout N | --layout-file PATH) [FIELD=VALUE ...] | "
    "parse (--layout N | --layout-file PATH) TEXT|-";

// The layout named by --layout (0 to 5) or read from --layout-file.
raz::MessageLayout chosenLayout(Invocation& inv)
{
    // --layout-file takes precedence over --layout: when both are given, the layout number is
    // never read.
    const QString file = inv.option(QStringLiteral("layout-file"));
    if (!file.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw raz::RazError(QStringLiteral("Cannot read layout file %1: %2").arg(file, f.errorString()));
        return raz::MessageLayout::fromText(QString::fromUtf8(f.readAll()), file);
    }
    const QString number = inv.option(QStringLiteral("layout"));
    bool ok = false;
    // toInt fails on an empty or non-numeric option, so a missing --layout ends in the error
    // below. Only whether the text is a number is checked here; its range is not checked in this
    // function.
    const int n = number.toInt(&ok);
    if (!ok)
        throw raz::RazError(QStringLiteral("message: --layout N (0 to 5) or --layout-file PATH is required"));
    return raz::MessageLayout::standard(n);
}

// TEXT, or standard input when it is "-" (one trailing line break dropped).
QString messageText(const QString& arg)
{
    if (arg != QLatin1String("-"))
        return arg;
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw raz::RazError(QStringLiteral("Cannot read standard input"));
    QString text = QString::fromUtf8(in.readAll());
    // At most one line ending is dropped, the \n first and then the \r, so a "\r\n" ending goes
    // entirely while "a\n\n" keeps one \n.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

int runBuild(Invocation& inv, const raz::MessageLayout& layout)
{
    raz::NameValueList list;
    for (const QString& arg : std::as_const(inv.args)) {
        // Only a lone "-" reads standard input; every other argument is used as it stands. Each
        // argument may carry several pairs, one per line, and empty lines are skipped.
        const QString pair = arg == QLatin1String("-") ? messageText(arg) : arg;
        for (const QString& line : pair.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int eq = int(line.indexOf(QLatin1Char('=')));
            // eq is -1 when the line has no '=' and 0 when the field name is empty, and both are
            // rejected. The value is everything after the first '=', so "A=b=c" sets A to "b=c".
            if (eq <= 0)
                throw raz::RazError(QStringLiteral("message build: \"%1\" is not FIELD=VALUE").arg(line));
            list.setValue(line.left(eq), line.mid(eq + 1));
        }
    }
    raz::TParse codec;
    inv.out << codec.buildFromList(list, layout) << '\n';
    // The built text is printed even when the codec reported errors; only the exit code tells the
    // two cases apart.
    return codec.errors().isEmpty() ? 0 : 1;
}

int runParse(Invocation& inv, const raz::MessageLayout& layout)
{
    if (inv.args.size() != 1)
        throw raz::RazError(QStringLiteral("message parse: give the message TEXT, or - to read it from standard input"));
    raz::NameValueList list;
    raz::TParse codec;
    codec.parseIntoList(list, messageText(inv.args.first()), layout);
    // Output follows the layout's field order, and fields that the parse did not set are left out.
    for (const QString& name : layout.fieldNames()) {
        const int i = list.indexOfName(name);
        if (i >= 0)
            inv.out << list.nameAt(i) << '=' << list.valueAt(i) << '\n';
    }
    return codec.errors().isEmpty() ? 0 : 1;
}

int runMessage(Invocation& inv)
{
    // An empty argument list gives an empty verb, which falls through to the usage message and
    // exit code 2.
    const QString verb = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    if (verb != QLatin1String("build") && verb != QLatin1String("parse")) {
        inv.err << "usage: raz-cli message " << kUsage << '\n';
        return 2;
    }
    const raz::MessageLayout layout = chosenLayout(inv);
    return verb == QLatin1String("build") ? runBuild(inv, layout) : runParse(inv, layout);
}

const bool registered = raz::cli::registerCommand(QStringLiteral("message"), QString::fromLatin1(kUsage), &runMessage);

} // namespace
