#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// How the maker's inventory program is started: from its own folder under the
// program folder, with the host token, the CMF code, the user and the PC's
// identification as arguments (each of the last three only when not empty).
// The arguments carry a token: they are never logged.
struct InventoryCommand {
    QString program;
    QString workingFolder;
    QStringList arguments;

    static InventoryCommand make(const QString& exePath, const QString& token, const QString& cmf,
                                 const QString& user, const QString& pcId);
    // Its folder and file under the program folder.
    static inline const QString RelativePath = QStringLiteral("INVLINK/INVLINK");
};

} // namespace raz
