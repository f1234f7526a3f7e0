// The seed file reader's fuzz corpus replayed in the normal build.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_seed_loader.cpp"
#include "../../../fuzz/corpus_replay.h"

TEST(FuzzCorpus, SeedFilesLoadOrReportEveryRow)
{
    raz::fuzz::replayCorpus("seed_loader", raz::fuzz::fuzzSeedLoader);
    const QString folder = raz::fuzz::seed::scratch().folder;
    raz::TDatabase::shutdown();
    QDir(folder).removeRecursively();
}
