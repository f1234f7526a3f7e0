/*
 * Builds the command line for a program kept at a fixed path under the program folder, with that
 * program's own folder as the working folder.
 */
#include "app/inventory_command.h"

#include <QFileInfo>

namespace raz {

InventoryCommand InventoryCommand::make(const QString& exePath, const QString& token, const QString& cmf,
                                        const QString& user, const QString& pcId)
{
    InventoryCommand c;
    // exePath is appended to directly, so it must end in a separator.
    c.program = exePath + RelativePath;
    c.workingFolder = QFileInfo(c.program).absolutePath();
    // Each flag is fused with its value, as in "-t" followed by the token; the token flag is
    // passed even when the token is empty.
    c.arguments << QStringLiteral("-t") + token;
    if (!cmf.isEmpty())
        c.arguments << QStringLiteral("-c") + cmf;
    if (!user.isEmpty())
        c.arguments << QStringLiteral("-u") + user;
    if (!pcId.isEmpty())
        c.arguments << QStringLiteral("-s") + pcId;
    return c;
}

} // namespace raz
