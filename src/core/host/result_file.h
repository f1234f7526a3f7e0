#pragma once

#include <QByteArray>
#include <QString>

namespace raz {

// The files a web-service call leaves for its caller: deleted before the call,
// written whole (never half) from the service's answer.
class ResultFile {
public:
    // Deletes the file when it is there; throws RazError when it cannot.
    static void remove(const QString& path);
    // Writes the file atomically, creating its folder; throws RazError when it cannot.
    static void write(const QString& path, const QByteArray& content);
};

} // namespace raz
