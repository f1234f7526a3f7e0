// The comma-text fuzz target's corpus replayed in the normal build.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_comma_text.cpp"
#include "../../../fuzz/corpus_replay.h"

TEST(FuzzCorpus, CommaTextItemsRoundTrip)
{
    raz::fuzz::replayCorpus("comma_text", raz::fuzz::fuzzCommaText);
}
