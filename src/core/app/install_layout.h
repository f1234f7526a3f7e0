#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// Where the program's own files lie relative to its executable, so that a
// build tree (build/bin/...) and an installed tree (<prefix>/bin, share, lib)
// both work. The definition files are ShippedFiles'.
class InstallLayout {
public:
    // exeDir: the executable's folder, with or without a trailing "/".
    explicit InstallLayout(QString exeDir);

    // A documentation file (the rendered user guide, NEWS): doc/<name> beside
    // the executable, else <prefix>/share/doc/raz/<name>; empty when neither exists.
    QString docFile(const QString& name) const;
    // Folders searched for converter plugins: plugins/ beside the executable,
    // then <prefix>/lib/<triplet>/raz/plugins/; each ends in "/".
    QStringList pluginFolders() const;
    // The vPIC database of the data package: <prefix>/share/raz/vpic/<fileName>.
    QString packagedVpic(const QString& fileName) const;

private:
    QString m_exeDir;
};

} // namespace raz
