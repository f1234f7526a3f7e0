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
    // exists nowhere (so the caller's message names a sensible place). The
    // program's file names were chosen where case did not matter ("CDVQuery.TXT"
    // names "CDVQuery.Txt"): where the exact name is missing, a file whose
    // name differs only in case is taken.
    QString path(const QString& name) const;
    bool exists(const QString& name) const;
    // The folders searched, in order, each ending in "/".
    QStringList folders() const;

private:
    // The entry of dir named name without regard to case; empty when none.
    static QString foldedMatch(const QString& dir, const QString& name);

    QString m_exeDir;
};

} // namespace raz
