/*
 * Loads a deal converter plugin from the program's own folder and calls its C entry point. The
 * constructor checks the prefix, loads prefix + "Import", resolves ImportFiles and records any
 * reason for failure in m_problem. importFiles() turns the Qt strings into UTF-8 arrays for the
 * call and turns a negative result into RazError.
 */
#include "imports/converter_library.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

namespace raz {

QString TConverterLibrary::pluginFolder()
{
    const QDir exe(app().ExePath());
    // The build-tree folder wins when it exists; otherwise the installed path is used.
    const QString build = exe.filePath(QStringLiteral("plugins/import"));
    if (QFileInfo(build).isDir())
        return QDir::cleanPath(build);
    return QDir::cleanPath(exe.filePath(QStringLiteral("../lib/raz/plugins/import")));
}

TConverterLibrary::TConverterLibrary(const QString& prefix)
{
    // A prefix is a plain name: nothing that could lead out of the plugin folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,32}$"));
    // "DMS" passes, while "../x" or a 33-character name fails, and the library is then never
    // loaded.
    if (!plain.match(prefix).hasMatch()) {
        m_problem = QStringLiteral("\"%1\" is not a converter name.").arg(prefix);
        return;
    }
    // No suffix is given because QLibrary adds the platform's prefix and suffix, such as lib…so.
    m_library.setFileName(QDir(pluginFolder()).filePath(prefix + QStringLiteral("Import")));
    if (!m_library.load()) {
        m_problem = m_library.errorString();
        return;
    }
    m_entry = reinterpret_cast<RazImportFilesFunction>(m_library.resolve("ImportFiles"));
    if (!m_entry)
        m_problem = QStringLiteral("%1 has no entry point ImportFiles.").arg(m_library.fileName());
}

TConverterLibrary::~TConverterLibrary()
{
    if (m_library.isLoaded())
        m_library.unload();
}

int TConverterLibrary::importFiles(const QStringList& files, const QStringList& params)
{
    if (!m_entry)
        throw RazError(m_problem);
    // Pointers are taken only after every string is converted, and both vectors live until the
    // call returns. That keeps each const char* valid while the plugin reads it.
    std::vector<QByteArray> fileBytes, paramBytes;
    std::vector<const char*> filePtrs, paramPtrs;
    for (const QString& f : files)
        fileBytes.push_back(f.toUtf8());
    for (const QString& p : params)
        paramBytes.push_back(p.toUtf8());
    for (const QByteArray& b : fileBytes)
        filePtrs.push_back(b.constData());
    for (const QByteArray& b : paramBytes)
        paramPtrs.push_back(b.constData());
    // Zeroed, so the thrown text is empty if the plugin writes no reason.
    char error[1024] = {};
    const int result = m_entry(filePtrs.data(), int(filePtrs.size()), paramPtrs.data(), int(paramPtrs.size()), error,
                               int(sizeof error));
    if (result < 0)
        throw RazError(QString::fromUtf8(error));
    return result;
}

} // namespace raz
