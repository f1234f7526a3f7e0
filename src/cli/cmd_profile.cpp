/*
 * Implements profile check, which loads a rule profile, either the given FILE or the shipped
 * CDV_Profile.txt, and prints each finding of TCDVProfileCheck as file name, line number and text.
 */
#include "cli/cli_app.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "validation/cdv_profile_check.h"

#include <QFileInfo>

namespace {

constexpr const char* kShippedProfile = "CDV_Profile.txt";

// profile check [FILE]: reports, one line each with its line number, what in
// a rule profile would fail or be lost. Exit code 0 when clean, 1 otherwise.
int runProfile(raz::cli::Invocation& inv)
{
    // Only "check" is accepted, with at most one path after it; anything else is a usage error
    // with exit code 2.
    if (inv.args.value(0) != QLatin1String("check") || inv.args.size() > 2) {
        inv.err << "usage: raz-cli profile check [FILE]\n";
        return 2;
    }
    QString path = inv.args.value(1);
    if (path.isEmpty())
        path = raz::cli::openApp(inv).shippedFile(QString::fromLatin1(kShippedProfile));
    if (!QFileInfo(path).isFile()) {
        inv.err << "raz-cli: rule profile not found: " << path << '\n';
        return 1;
    }
    raz::TCDVProfile profile;
    try {
        // A load error is reported with exit code 1, the same as a missing file, which leaves 2
        // for usage errors.
        profile = raz::TCDVProfile::fromFile(path);
    } catch (const raz::RazError& e) {
        inv.err << "raz-cli: " << e.text() << '\n';
        return 1;
    }
    const auto findings = raz::TCDVProfileCheck::check(profile);
    const QString name = QFileInfo(path).fileName();
    for (const auto& f : findings)
        inv.out << name << ':' << f.line << ": " << f.text << '\n';
    if (findings.isEmpty())
        inv.out << name << ": " << profile.sections().size() << " sections, no problems\n";
    return findings.isEmpty() ? 0 : 1;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("profile"), QStringLiteral("check [FILE]"), &runProfile);

} // namespace
