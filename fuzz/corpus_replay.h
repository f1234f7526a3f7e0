#pragma once

// Replays a fuzz target's seed corpus (and the inputs it once failed on) in the
// normal test build, without clang: each test includes the target's source with
// RAZ_FUZZ_REPLAY defined (no libFuzzer entry point) and hands every file of
// fuzz/corpus/<name>/ to the target's function.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace raz::fuzz {

template <class Target>
void replayCorpus(const char* name, Target target)
{
    const QDir dir(QStringLiteral(RAZ_SOURCE_DIR "/fuzz/corpus/") + QLatin1String(name));
    const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << qPrintable(dir.path());
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        target(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    }
}

} // namespace raz::fuzz
