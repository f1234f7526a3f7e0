// libFuzzer target for the seed and update file reader (TSeedLoader, the
// lookup/seed ".csv" files) over a real SQLite table in a scratch folder. An
// input is the file's bytes. Checked:
//   - nothing is lost silently: every row line after the header is loaded or
//     counted as failed (and shown), and the table holds the loaded rows;
//   - nothing is cut: no stored text is longer than its field.
#include "app/comma_text.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/database.h"
#include "data/seed_loader.h"
#include "fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>

namespace raz::fuzz {

namespace seed {

class CountingPrompt : public raz::Prompt {
public:
    int errors = 0;
    Button ask(Kind kind, const QString&, Buttons, Button defaultButton) override
    {
        if (kind == Kind::Error)
            ++errors;
        return defaultButton;
    }
};

struct Scratch {
    QString folder;
    QString schema;
    QString file;
};

inline const Scratch& scratch()
{
    static const Scratch s = [] {
        Scratch out;
        out.folder = QDir::tempPath() + QStringLiteral("/raz-fuzz-seed-%1/").arg(QCoreApplication::applicationPid());
        QDir().mkpath(out.folder);
        QFile::remove(out.folder + QLatin1String(TDatabase::FileName));
        auto& db = TDatabase::instance();
        db.bind(QStringLiteral("dbTbls"), out.folder);
        out.schema = db.schema(QStringLiteral("dbTbls"));
        db.exec(QStringLiteral("CREATE TABLE %1.seed (ID INTEGER, Code VARCHAR(4), Description VARCHAR(40), "
                               "Amount CURRENCY, Flag BOOLEAN, Issued DATE, At TIME, Stamp DATETIME, "
                               "Count SMALLINT, Notes MEMO, Seq AUTOINC)")
                    .arg(out.schema));
        out.file = out.folder + QStringLiteral("seed.csv");
        return out;
    }();
    return s;
}

// Row lines of a seed text as the loader counts them: after the header, not
// empty and not a comment.
inline int rowLines(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = false;
    int rows = 0;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringList items = parseCommaText(line);
        if (items.isEmpty() || TSeedLoader::isCommentItem(items.first()))
            continue;
        if (header)
            ++rows;
        header = true;
    }
    return rows;
}

} // namespace seed

inline void fuzzSeedLoader(const uint8_t* data, size_t size)
{
    using namespace seed;
    const Scratch& s = scratch();
    auto& db = TDatabase::instance();
    db.exec(QStringLiteral("DELETE FROM %1.seed").arg(s.schema));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(s.file);
        RAZ_FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    CountingPrompt prompt;
    ScopedPrompt scoped(&prompt);
    TSeedLoader::Result r;
    try {
        r = TSeedLoader::load(s.file, s.schema, QStringLiteral("seed"));
    } catch (const RazError&) {
        RAZ_FUZZ_CHECK(false); // the table exists: a bad file is reported row by row
    }
    RAZ_FUZZ_CHECK(!r.missing);
    RAZ_FUZZ_CHECK(r.failed == prompt.errors);
    const int stored = db.scalar(QStringLiteral("SELECT count(*) FROM %1.seed").arg(s.schema)).toInt();
    RAZ_FUZZ_CHECK(stored == r.loaded);

    // The loader reads UTF-8, or Latin-1 when the bytes are no UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // The table's first field is ID, so every row line is read.
    RAZ_FUZZ_CHECK(r.loaded + r.failed == rowLines(text));

    QSqlQuery q = db.exec(QStringLiteral("SELECT max(length(Code)), max(length(Description)) FROM %1.seed").arg(s.schema));
    if (q.next()) {
        RAZ_FUZZ_CHECK(q.value(0).toInt() <= 4);
        RAZ_FUZZ_CHECK(q.value(1).toInt() <= 40);
    }
}

} // namespace raz::fuzz

#ifndef RAZ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    raz::fuzz::fuzzSeedLoader(data, size);
    return 0;
}
#endif
