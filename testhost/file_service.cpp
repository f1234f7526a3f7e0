/*
 * Serves files from one folder over two routes: the metadata of a file, and its content with a
 * SHA-256 digest. Both routes first require a signed-on principal and then pass the requested path
 * through resolve, which confines it to the folder and applies the "file_missing" drill. The
 * content route applies the "file_truncated" drill after the digest and size are taken from the
 * full file.
 */
#include "file_service.h"

#include "host_store.h"
#include "router.h"
#include "token_store.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrlQuery>

namespace raz::testhost {

namespace {
// Larger files are not served (the updater's files are a few megabytes).
constexpr qint64 MaxFileSize = qint64(64) << 20;
} // namespace

FileService::FileService(HostStore& store, TokenStore& tokens) : m_store(store), m_tokens(tokens) {}

QString FileService::shippedFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/testhost/files"));
}

QString FileService::resolve(const QString& path) const
{
    // Only "/"-rooted paths made of plain names are accepted, so no part can climb out of the
    // folder.
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        throw HttpError(400, QStringLiteral("Field 'path' must be an absolute path on the server"));
    for (const QString& part : path.mid(1).split(QLatin1Char('/')))
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            throw HttpError(400, QStringLiteral("Field 'path' holds an empty, \".\" or \"..\" part"));
    QString folder = m_store.setting(QStringLiteral("files_folder"));
    if (folder.isEmpty())
        folder = shippedFolder();
    const QString root = QDir(folder).canonicalPath();
    const QFileInfo file(root + path);
    const QString name = file.fileName();
    // The canonical path resolves links, and it must still lie below the root plus "/", so a link
    // pointing outside the folder counts as missing. An unreadable or absent folder leaves root
    // empty and is answered with 404 as well.
    if (root.isEmpty() || !file.isFile() || !file.canonicalFilePath().startsWith(root + QLatin1Char('/'))
        || name.compare(m_store.setting(QStringLiteral("file_missing")), Qt::CaseInsensitive) == 0)
        throw HttpError(404, QStringLiteral("No file %1 on the server").arg(path));
    if (file.size() > MaxFileSize)
        throw HttpError(413, QStringLiteral("The file %1 is too large to send").arg(path));
    return file.canonicalFilePath();
}

void FileService::addRoutes(Router& router)
{
    router.add("GET", QStringLiteral("/v1/files/info"), [this](const HttpRequest& req, const Router::Params&) {
        m_tokens.requirePrincipal(req);
        const QFileInfo file(resolve(req.query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded)));
        return HttpResponse::ok({{QStringLiteral("modified"), file.lastModified().toUTC().toString(Qt::ISODate)},
                                 {QStringLiteral("size"), file.size()}});
    });
    router.add("GET", QStringLiteral("/v1/files/content"), [this](const HttpRequest& req, const Router::Params&) {
        m_tokens.requirePrincipal(req);
        const QString path = resolve(req.query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw HttpError(500, QStringLiteral("The file cannot be read"));
        const QFileInfo info(path);
        QByteArray data = f.readAll();
        // The digest and size are taken before the truncation drill, so a client sees a body that
        // does not match them.
        const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
        const qint64 size = data.size();
        if (info.fileName().compare(m_store.setting(QStringLiteral("file_truncated")), Qt::CaseInsensitive) == 0)
            data.truncate(data.size() / 2);
        return HttpResponse::ok({{QStringLiteral("modified"), info.lastModified().toUTC().toString(Qt::ISODate)},
                                 {QStringLiteral("size"), size},
                                 {QStringLiteral("sha256"), QString::fromLatin1(digest)},
                                 {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}});
    });
}

} // namespace raz::testhost
