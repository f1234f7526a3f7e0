#include "app/clock.h"
#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "cli/cli_backup_progress.h"
#include "cli/cli_startup.h"
#include "cli/cli_transmission.h"
#include "upkeep/backup.h"

#include <QDir>
#include <QFileInfo>

namespace {

using raz::cli::Invocation;

const char* const kUsage = "--cmf C [--out FILE.zip]";

// raz-cli backup: the common data and the company of --cmf into one archive
// (by default the company's Backup folder, named by the date and time).
int runBackup(Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    QString out = inv.option(QStringLiteral("out"));
    if (cmf.isEmpty()) {
        inv.err << "raz-cli: usage: backup " << kUsage << '\n';
        return 2;
    }
    if (raz::cli::startCoreCounting(inv) > 0)
        return 1;
    raz::cli::activateCompany(cmf);
    if (out.isEmpty())
        out = raz::company().CompanyPath() + QStringLiteral("Backup/")
            + raz::Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".zip");
    out = QFileInfo(out).absoluteFilePath();
    raz::cli::CliBackupProgress progress(inv.out);
    raz::TBackup backup(&progress);
    if (!backup.RunBackup(out))
        return 1;
    inv.out << QDir::toNativeSeparators(out) << '\n';
    return 0;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("backup"), QString::fromLatin1(kUsage), &runBackup);

} // namespace
