#pragma once

#include "imports/converter_interface.h"

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace raz {

// A deal converter plugin: the library named prefix + "Import" (libDMSImport.so
// for the prefix "DMS") in the program's own plugin folder, with its entry
// point ImportFiles (converter_interface.h). Plugins are looked for nowhere
// else: never in a data folder anyone could write to.
class TConverterLibrary {
public:
    // Beside the executables in a build tree (bin/plugins/import), else the
    // installed folder (lib/raz/plugins/import beside bin/).
    static QString pluginFolder();

    // Loads the library; loaded() says whether it and its entry point are there.
    explicit TConverterLibrary(const QString& prefix);
    ~TConverterLibrary();
    TConverterLibrary(const TConverterLibrary&) = delete;
    TConverterLibrary& operator=(const TConverterLibrary&) = delete;

    bool loaded() const { return m_entry != nullptr; }
    // Why it did not load (file and reason).
    const QString& problem() const { return m_problem; }

    // Converts the files (UTF-8 paths, "name=value" parameters); the number of
    // deals appended to the buffer. Throws RazError with the converter's reason.
    int importFiles(const QStringList& files, const QStringList& params);

private:
    QLibrary m_library;
    RazImportFilesFunction m_entry = nullptr;
    QString m_problem;
};

} // namespace raz
