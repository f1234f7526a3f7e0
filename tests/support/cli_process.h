#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace raz::test {

// What a run of raz-cli left.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs raz-cli (program: RAZ_BIN_DIR "/raz-cli") with the arguments and
// "--data-root dataRoot", feeding it input on standard input; RAZ_PASSWORD is
// not passed on.
CliResult runCli(const QString& program, const QStringList& args, const QString& dataRoot, const QByteArray& input = {});

} // namespace raz::test
