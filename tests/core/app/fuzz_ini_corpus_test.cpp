// The settings-file fuzz target's corpus replayed in the normal build.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_ini.cpp"
#include "../../../fuzz/corpus_replay.h"

TEST(FuzzCorpus, SettingsFilesReadWriteAndReadBackTheSame)
{
    raz::fuzz::replayCorpus("ini", raz::fuzz::fuzzIni);
    QDir(QFileInfo(raz::fuzz::ini::scratchFile()).path()).removeRecursively();
}
