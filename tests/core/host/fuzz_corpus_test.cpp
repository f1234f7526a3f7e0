// The fuzz target's seed corpus (and the inputs it once failed on) replayed in
// the normal build, without clang: every file goes through every layout, both
// into lists and into typed records, without a crash.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_parse.cpp"
#include "../../../fuzz/corpus_replay.h"

TEST(FuzzCorpus, EveryFileGoesThroughEveryLayout)
{
    raz::fuzz::replayCorpus("parse", parseThroughEveryLayout);
}
