/*
 * Serves the document image service on one POST route and keeps bundles and their PNG pages in two
 * tables of the host store. The constructor creates the tables. addRoutes registers a handler that
 * authenticates the caller, applies the "docimaging_error" drill and dispatches on the operation
 * field. Operation 5 finds or makes a control number's bundle, 0 lists a bundle's pages with their
 * data, and 3 only checks that the bundle is known. Operation 2 checks every page before touching
 * the store, then replaces the bundle's pages in one transaction. Every lookup is limited to the
 * caller's company, so another company's bundle is answered as unknown.
 */
#include "doc_imaging_service.h"

#include "host_store.h"
#include "router.h"
#include "web_service_auth.h"

#include "app/clock.h"
#include "imaging/image_folder.h"

#include <QJsonArray>
#include <QSqlQuery>

namespace raz::testhost {

namespace {

// The longest document code passed to isSafeCode.
constexpr int MaxCode = 10;

// A refusal is still an HTTP 200 answer, with success false and the reason in both message and
// errorText.
HttpResponse refused(const QString& why)
{
    return HttpResponse::ok({{QStringLiteral("success"), false},
                             {QStringLiteral("message"), why},
                             {QStringLiteral("errorText"), why}});
}

// A comma list as the client sends it; a final "," (the codes' list) ends it.
QStringList commaItems(const QString& text)
{
    // Only one trailing empty item is dropped: "a.png,b.png," gives two items, "a,," gives ["a",
    // ""], and an empty text gives an empty list.
    QStringList items = text.split(QLatin1Char(','));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

bool isPng(const QByteArray& data)
{
    // Compares the first eight bytes with the PNG file signature.
    return data.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

} // namespace

DocImagingService::DocImagingService(HostStore& store, const WebServiceAuth& auth) : m_store(store), m_auth(auth)
{
    createSchema();
}

void DocImagingService::createSchema()
{
    // UNIQUE(cmf, control) allows at most one bundle per company and control number; saves counts
    // completed saves and feeds the image IDs.
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS doc_bundles(bundle_id TEXT PRIMARY KEY, cmf TEXT NOT NULL,"
                                " control TEXT NOT NULL, created INTEGER NOT NULL, saves INTEGER NOT NULL DEFAULT 0,"
                                " UNIQUE(cmf, control))"));
    m_store.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS doc_pages(bundle_id TEXT NOT NULL REFERENCES doc_bundles(bundle_id),"
                                " number INTEGER NOT NULL, file_name TEXT NOT NULL, doc_code TEXT NOT NULL,"
                                " image_id TEXT NOT NULL, data BLOB NOT NULL, PRIMARY KEY(bundle_id, number))"));
}

QList<DocImagingService::Bundle> DocImagingService::bundles(HostStore& store, const QString& cmf)
{
    QList<Bundle> out;
    // Passing the company twice lets an empty cmf match every bundle through "? = ''".
    QSqlQuery q = store.exec(QStringLiteral("SELECT bundle_id, cmf, control, saves FROM doc_bundles"
                                            " WHERE ? = '' OR cmf = ? ORDER BY cmf, control"),
                             {cmf, cmf});
    while (q.next()) {
        Bundle b{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(), {}};
        // length(data) gives each page's byte size without reading the image itself.
        QSqlQuery pages = store.exec(QStringLiteral("SELECT number, file_name, doc_code, image_id, length(data) FROM doc_pages"
                                                    " WHERE bundle_id = ? ORDER BY number"),
                                     {b.id});
        while (pages.next())
            b.pages.append({pages.value(0).toInt(), pages.value(1).toString(), pages.value(2).toString(),
                            pages.value(3).toString(), pages.value(4).toLongLong()});
        out.append(std::move(b));
    }
    return out;
}

void DocImagingService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/ws/docimaging"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        const WebCaller caller = m_auth.require(body, QStringLiteral("POLK"));
        const QString drill = m_store.setting(QStringLiteral("docimaging_error")).trimmed().toLower();
        // The "unavailable" drill fails every operation with HTTP 503, but only after the caller
        // is authenticated.
        if (drill == QLatin1String("unavailable"))
            throw HttpError(503, QStringLiteral("The document image service is not available."));
        const QString operation = body.optionalText(QStringLiteral("operation"), 2).trimmed();
        // The control number is uppercased, so "ab12" and "AB12" find the same bundle.
        const QString control = body.optionalText(QStringLiteral("control"), 64).trimmed().toUpper();
        const QString bundleId = body.optionalText(QStringLiteral("bundleId"), 64).trimmed();

        // The caller's bundle by its identifier: another company's is unknown.
        const auto known = [&](const QString& id) -> QString {
            return m_store.exec(QStringLiteral("SELECT control FROM doc_bundles WHERE bundle_id = ? AND cmf = ?"), {id, caller.cmf})
                       .next()
                ? id
                : QString();
        };
        // Finds the caller's bundle for control c. With make, it creates one named from
        // max(rowid)+1, padded to seven digits: an empty table gives "BDL0000001", and rowids up
        // to 41 give "BDL0000042".
        const auto bundleOf = [&](const QString& c, bool make) -> QString {
            QSqlQuery q = m_store.exec(QStringLiteral("SELECT bundle_id FROM doc_bundles WHERE cmf = ? AND control = ?"),
                                       {caller.cmf, c});
            if (q.next())
                return q.value(0).toString();
            if (!make)
                return {};
            QSqlQuery next = m_store.exec(QStringLiteral("SELECT coalesce(max(rowid), 0) + 1 FROM doc_bundles"));
            next.next();
            const QString id = QStringLiteral("BDL%1").arg(next.value(0).toLongLong(), 7, 10, QLatin1Char('0'));
            m_store.exec(QStringLiteral("INSERT INTO doc_bundles(bundle_id, cmf, control, created) VALUES(?, ?, ?, ?)"),
                         {id, caller.cmf, c, Clock::now().toMSecsSinceEpoch()});
            return id;
        };

        // Asking again for the same control number answers the existing bundle rather than a new
        // one.
        if (operation == QLatin1String("5")) {
            if (drill == QLatin1String("create"))
                return refused(QStringLiteral("Bundles cannot be made now (drill)."));
            if (!ImageFolder::isValidControl(control))
                return refused(QStringLiteral("The control number \"%1\" is not valid.").arg(control.left(20)));
            return HttpResponse::ok({{QStringLiteral("success"), true},
                                     {QStringLiteral("errorText"), QString()},
                                     {QStringLiteral("bundleId"), bundleOf(control, true)}});
        }

        if (operation == QLatin1String("0")) {
            if (drill == QLatin1String("fetch"))
                return refused(QStringLiteral("The pages cannot be fetched now (drill)."));
            const QString id = known(bundleId);
            if (id.isEmpty())
                return refused(QStringLiteral("The bundle \"%1\" is not known.").arg(bundleId.left(40)));
            QJsonArray pages;
            QStringList names, ids, codes;
            QSqlQuery q = m_store.exec(QStringLiteral("SELECT file_name, doc_code, image_id, data FROM doc_pages"
                                                      " WHERE bundle_id = ? ORDER BY number"),
                                       {id});
            // Keeps the pages array and the three comma lists in the same order.
            const auto add = [&](const QString& name, const QString& code, const QString& imageId, const QByteArray& data) {
                pages.append(QJsonObject{{QStringLiteral("fileName"), name},
                                         {QStringLiteral("documentCode"), code},
                                         {QStringLiteral("imageId"), imageId},
                                         {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}});
                names << name;
                ids << imageId;
                codes << code;
            };
            // sample keeps the last page's data; with no pages the hostile entries are not added.
            QByteArray sample;
            while (q.next()) {
                add(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toByteArray());
                sample = q.value(3).toByteArray();
            }
            if (drill == QLatin1String("hostile") && !sample.isEmpty()) {
                // A service gone wrong: names that would leave the image folder, a code with a path in it.
                add(QStringLiteral("../../RACONFIG.INI"), QStringLiteral("MISC1"), QStringLiteral("X1"), sample);
                add(QStringLiteral("/tmp/evil.PNG"), QStringLiteral("MISC1"), QStringLiteral("X2"), sample);
                add(QStringLiteral("IMG_HOSTILE.PNG"), QStringLiteral("../MISC1"), QStringLiteral("X3"), sample);
            }
            return HttpResponse::ok({{QStringLiteral("success"), true},
                                     {QStringLiteral("errorText"), QString()},
                                     {QStringLiteral("bundleId"), id},
                                     {QStringLiteral("fileNames"), names.join(QLatin1Char(','))},
                                     {QStringLiteral("imageIds"), ids.join(QLatin1Char(','))},
                                     {QStringLiteral("documentCodes"), codes.join(QLatin1Char(','))},
                                     {QStringLiteral("pages"), pages}});
        }

        if (operation == QLatin1String("3")) {
            // Operation 3 only confirms that the bundle is known; nothing is stored.
            if (known(bundleId).isEmpty())
                return refused(QStringLiteral("The bundle \"%1\" is not known.").arg(bundleId.left(40)));
            return HttpResponse::ok({{QStringLiteral("success"), true}, {QStringLiteral("errorText"), QString()}});
        }

        if (operation != QLatin1String("2"))
            return refused(QStringLiteral("Operation \"%1\" is not known.").arg(operation));
        // The "save" drill refuses before any page is checked.
        if (drill == QLatin1String("save"))
            return refused(QStringLiteral("The document store is not available (drill)."));
        if (!ImageFolder::isValidControl(control))
            return refused(QStringLiteral("The control number \"%1\" is not valid.").arg(control.left(20)));
        const QJsonArray pages = body.object().value(QStringLiteral("pages")).toArray();
        if (pages.isEmpty())
            return refused(QStringLiteral("No pages were sent."));
        const qint64 maxPages = m_store.integerSetting(QStringLiteral("docimaging_max_pages"));
        // At most "docimaging_max_pages" pages per save; a setting of 0 refuses every save.
        if (pages.size() > maxPages)
            return refused(QStringLiteral("A bundle holds at most %1 pages; %2 were sent.").arg(maxPages).arg(pages.size()));
        const QStringList names = commaItems(body.optionalText(QStringLiteral("fileNames"), 40 * 1000));
        const QStringList codes = commaItems(body.optionalText(QStringLiteral("documentCodes"), 40 * 1000));
        // Both lists must have one item per page: two pages need fileNames such as "a.png,b.png,".
        if (names.size() != pages.size() || codes.size() != pages.size())
            return refused(QStringLiteral("The lists of file names and document codes do not match the %1 pages sent.").arg(pages.size()));
        const qint64 maxBytes = m_store.integerSetting(QStringLiteral("docimaging_page_bytes"));
        struct Incoming {
            QString name;
            QString code;
            QByteArray data;
        };
        QList<Incoming> incoming;
        QStringList seen;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            const QJsonObject p = pages.at(i).toObject();
            const QString name = p.value(QStringLiteral("fileName")).toString();
            const QString code = p.value(QStringLiteral("documentCode")).toString();
            const QString page = QStringLiteral("Page %1").arg(i + 1);
            // Each page's own name must pass isSafeFileName and equal the entry at the same place
            // in the fileNames list.
            if (!ImageFolder::isSafeFileName(name) || name != names.at(i))
                return refused(QStringLiteral("%1: the file name \"%2\" is not allowed.").arg(page, name.left(40)));
            // Names are compared without regard to case, so "A.PNG" after "a.png" is refused.
            if (seen.contains(name, Qt::CaseInsensitive))
                return refused(QStringLiteral("%1: the file name %2 is sent twice.").arg(page, name));
            seen << name;
            // The code must be non-empty, pass isSafeCode with MaxCode, and equal its entry in the
            // documentCodes list.
            if (code.isEmpty() || !ImageFolder::isSafeCode(code, MaxCode) || code != codes.at(i))
                return refused(QStringLiteral("%1: the document code \"%2\" is not allowed.").arg(page, code.left(20)));
            const QString text = p.value(QStringLiteral("data")).toString();
            // Bounds the Base64 text before decoding, since n bytes encode to 4*ceil(n/3)
            // characters. With maxBytes 3000 the limit is 3002/3*4+4 = 4004 characters.
            if (text.size() > (maxBytes + 2) / 3 * 4 + 4)
                return refused(QStringLiteral("%1 is larger than %2 bytes.").arg(page).arg(maxBytes));
            // With AbortOnBase64DecodingErrors, a character outside Base64 fails the decode
            // instead of being skipped.
            const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // The decoded size is checked again, because the text bound allows a few bytes over.
            if (!decoded || decoded.decoded.size() > maxBytes)
                return refused(decoded ? QStringLiteral("%1 is larger than %2 bytes.").arg(page).arg(maxBytes)
                                       : QStringLiteral("%1 is not Base64.").arg(page));
            if (!isPng(*decoded))
                return refused(QStringLiteral("%1 is not a PNG file.").arg(page));
            incoming.append({name, code, *decoded});
        }

        // All pages are checked before the transaction begins, so a refused page leaves the bundle
        // unchanged.
        m_store.begin();
        try {
            QString id = known(bundleId);
            // A known bundle of a different control number is not used; the control number's own
            // bundle is found or made instead.
            if (!id.isEmpty()
                && !m_store.exec(QStringLiteral("SELECT 1 FROM doc_bundles WHERE bundle_id = ? AND control = ?"), {id, control}).next())
                id.clear(); // a bundle of another control number: the control number's own is used
            if (id.isEmpty())
                id = bundleOf(control, true);
            // The counter is raised and then read back to give this save's number for the image
            // IDs.
            m_store.exec(QStringLiteral("UPDATE doc_bundles SET saves = saves + 1 WHERE bundle_id = ?"), {id});
            QSqlQuery s = m_store.exec(QStringLiteral("SELECT saves FROM doc_bundles WHERE bundle_id = ?"), {id});
            s.next();
            const int save = s.value(0).toInt();
            // Every earlier page is deleted, so a save replaces the bundle's pages rather than
            // adding to them.
            m_store.exec(QStringLiteral("DELETE FROM doc_pages WHERE bundle_id = ?"), {id});
            QStringList imageIds;
            for (qsizetype i = 0; i < incoming.size(); ++i) {
                // The third save of bundle BDL0000042 names its first page "BDL0000042-3-001".
                const QString imageId = QStringLiteral("%1-%2-%3").arg(id).arg(save).arg(i + 1, 3, 10, QLatin1Char('0'));
                m_store.exec(QStringLiteral("INSERT INTO doc_pages(bundle_id, number, file_name, doc_code, image_id, data)"
                                            " VALUES(?, ?, ?, ?, ?, ?)"),
                             {id, int(i + 1), incoming[i].name, incoming[i].code, imageId, incoming[i].data});
                imageIds << imageId;
            }
            m_store.commit();
            return HttpResponse::ok({{QStringLiteral("success"), true},
                                     {QStringLiteral("errorText"), QString()},
                                     {QStringLiteral("bundleId"), id},
                                     {QStringLiteral("imageIds"), imageIds.join(QLatin1Char(','))}});
        } catch (...) {
            // Any exception undoes the bundle, counter and page changes before it is rethrown.
            m_store.rollback();
            throw;
        }
    });
}

} // namespace raz::testhost
