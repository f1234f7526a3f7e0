// The fuzz target's seed corpus (and the inputs it once failed on) replayed in
// the normal build, without clang: every file goes through every layout, both
// into lists and into typed records, without a crash.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_parse.cpp"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, EveryFileGoesThroughEveryLayout)
{
    const QDir dir(QStringLiteral(RAZ_SOURCE_DIR "/fuzz/corpus/parse"));
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << qPrintable(dir.path());
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        parseThroughEveryLayout(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
}
