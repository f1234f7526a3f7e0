#pragma once

#include <QString>

namespace raz {

// Finds the files shipped with the program (project settings, strings, rule
// profile, seeds...). They sit in "data/" beside the executable in the build
// tree (build/bin/data/) and in share/raz/data/ once installed.
class ShippedFiles {
public:
    // exeDir: the executable's folder, with or without a trailing "/".
    explicit ShippedFiles(QString exeDir);

    // Full path of data/<name>; the first candidate folder's path when the file
    // exists nowhere (so the caller's message names a sensible place).
    QString path(const QString& name) const;
    bool exists(const QString& name) const;
    // The folders searched, in order, each ending in "/".
    QStringList folders() const;

private:
    QString m_exeDir;
};

} // namespace raz
