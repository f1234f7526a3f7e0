/*
 * Implements restore. It checks the arguments and that the archive exists, then reads the day's
 * support code from one line of standard input. After that it starts the core, activates the
 * company and checks the code for --user. Only then does it run TRestore, with progress printed to
 * the output.
 */
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_backup_progress.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"
#include "upkeep/restore.h"
#include "app/support_code.h"

#include <QFileInfo>
#include <iostream>
#include <string>

namespace {

using raz::cli::Invocation;

const char* const kUsage = "--cmf C --user U FILE.zip   (the support code of the day on standard input)";

// raz-cli restore: puts a backup archive back after the support code of the
// day for the user named by --user (no sign-on).
int runRestore(Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString user = inv.option(QStringLiteral("user"));
    if (cmf.isEmpty() || user.isEmpty() || inv.args.size() != 1) {
        inv.err << "raz-cli: usage: restore " << kUsage << '\n';
        return 2;
    }
    const QString archive = QFileInfo(inv.args.first()).absoluteFilePath();
    if (!QFileInfo(archive).isFile()) {
        inv.err << "raz-cli: " << archive << ": no such file\n";
        return 2;
    }
    std::string line;
    // Standard input is read before start-up, and an empty line is checked like any other code.
    std::getline(std::cin, line);
    const QString code = QString::fromStdString(line).trimmed();
    if (raz::cli::startCoreCounting(inv) > 0)
        return 1;
    raz::cli::activateCompany(cmf);
    // A code that is not Accepted stops the command before anything is restored; the failure is
    // reported through the current Prompt with exit code 1.
    if (raz::TSupportPassword::fromProject().check(user, code) != raz::TSupportPassword::Check::Accepted) {
        raz::Prompt::current().error(raz::TSupportPassword::invalidText());
        return 1;
    }
    raz::cli::CliBackupProgress progress(inv.out);
    raz::TRestore restore(&progress);
    if (!restore.RunRestore(archive))
        return 1;
    inv.out << "Restored " << archive << '\n';
    // The snapshot line appears only when the restore left a pre-restore archive.
    if (!restore.preRestoreArchive().isEmpty())
        inv.out << "Snapshot before the restore: " << restore.preRestoreArchive() << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("restore"), QString::fromLatin1(kUsage), &runRestore);

} // namespace
