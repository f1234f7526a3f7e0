#include "cli/cli_transmission.h"
#include "upkeep/mox_data_updater.h"

namespace {

using raz::cli::Invocation;

const char* const kUsage = "--cmf C --user U [--all]   (--all: every file whatever its date)";

// raz-cli update-files: brings the lookup tables up to date from the host's
// file server; one line per installed file type, the run's lines in "OvrNight.Log".
int runUpdateFiles(Invocation& inv)
{
    const bool all = inv.flag(QStringLiteral("all"));
    raz::cli::TransmissionSession session(inv);
    QList<raz::TMoxFileInfo> installed;
    const bool ok = raz::updateDataFiles(session.host().link(), all, &installed);
    for (const raz::TMoxFileInfo& info : installed)
        inv.out << info.fileType << '\t' << info.localPath << '\n';
    return ok ? 0 : 1;
}

const bool registered = raz::cli::registerCommand(QStringLiteral("update-files"), QString::fromLatin1(kUsage), &runUpdateFiles);

} // namespace
