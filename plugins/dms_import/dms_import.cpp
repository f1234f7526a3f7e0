// The converter of the delimited deal exports: each deal file (a header row of
// column names, then one deal per line) is descrambled when its extension says
// so, read through the dealer system's mapping file and appended to the deal
// buffer "FBuffer.txt" of the company folder, one comma-text line per deal.

#include "app/comma_text.h"
#include "app/raz_error.h"
#include "imports/converter_interface.h"
#include "imports/deal_scrambler.h"
#include "imports/dms_mapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <cstring>

namespace {

using namespace raz;

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Unable to open import file: %1").arg(path));
    return file.readAll();
}

// Returns the number of deals appended. Nothing reaches the buffer until every file has been read
// and checked.
int convert(const QStringList& files, const QHash<QString, QString>& params)
{
    const QString company = params.value(QStringLiteral("CompPath"));
    if (company.isEmpty() || !QFileInfo(company).isDir())
        throw RazError(QStringLiteral("The company folder \"%1\" is not there.").arg(company));
    // An empty list returns 0 before the mapping is loaded or the buffer is touched; the company
    // folder is still checked first.
    if (files.isEmpty())
        return 0;
    const DmsMapping mapping = DmsMapping::load(params.value(QStringLiteral("ImportCSVPath")));
    const DealScrambler scrambler(DealScrambler::keysFrom(params.value(QStringLiteral("DealFileKeyAddend")),
                                                          params.value(QStringLiteral("DealFileKey"))));
    QByteArray out;
    int deals = 0;
    for (const QString& path : files) {
        QByteArray content = readWhole(path);
        const QString suffix = QFileInfo(path).suffix().toUpper();
        // Only the REY and ADP extensions, in any case, are descrambled; every other file is read
        // as plain UTF-8.
        if (suffix == QLatin1String("REY") || suffix == QLatin1String("ADP"))
            content = scrambler.apply(content, path);
        const DelimitedDeals parsed = DelimitedDeals::parse(QString::fromUtf8(content));
        // A file with no header row adds no deals and is passed over without an error.
        if (parsed.header.isEmpty())
            continue;
        // Mapping sources starting with '=' are not columns, so only the others must be in the
        // header. One missing column throws for the whole run.
        for (const DmsMapping::Entry& e : mapping.entries()) {
            if (!e.source.startsWith(QLatin1Char('=')) && !parsed.header.contains(e.source))
                throw RazError(QStringLiteral("%1 has no column %2 (is it scrambled with other keys?)")
                                   .arg(QFileInfo(path).fileName(), e.source));
        }
        for (const auto& row : parsed.rows) {
            // Each row becomes one comma-text line ending in CRLF.
            out += toCommaText(mapping.map(row)).toUtf8() + "\r\n";
            ++deals;
        }
    }
    // All files or none: a half-written buffer would import some deals twice.
    QFile buffer(QDir(company).filePath(QStringLiteral("FBuffer.txt")));
    // With files but no deals, an empty append still creates FBuffer.txt if it is absent, and 0 is
    // returned.
    if (!buffer.open(QIODevice::WriteOnly | QIODevice::Append) || buffer.write(out) != out.size())
        throw RazError(QStringLiteral("Unable to write %1").arg(buffer.fileName()));
    return deals;
}

} // namespace

// Each parameter is "name=value"; an item with no '=' or with '=' first is ignored, and a later
// duplicate name replaces an earlier one. The result is the deal count, or -1 with the message in
// errorText.
extern "C" Q_DECL_EXPORT int ImportFiles(const char* const* files, int fileCount, const char* const* params,
                                         int paramCount, char* errorText, int errorTextSize)
{
    try {
        QStringList list;
        for (int i = 0; i < fileCount; ++i)
            list << QString::fromUtf8(files[i]);
        QHash<QString, QString> values;
        for (int i = 0; i < paramCount; ++i) {
            const QString item = QString::fromUtf8(params[i]);
            const qsizetype eq = item.indexOf(QLatin1Char('='));
            if (eq > 0)
                values.insert(item.left(eq), item.mid(eq + 1));
        }
        return convert(list, values);
    } catch (const std::exception& e) {
        if (errorText && errorTextSize > 0) {
            // The copy stops at errorTextSize - 1 characters and is always terminated, e.g. a
            // buffer of 8 holds 7 characters and the NUL.
            std::strncpy(errorText, e.what(), size_t(errorTextSize) - 1);
            errorText[errorTextSize - 1] = '\0';
        }
        return -1;
    }
}
