// The rule-profile reader's fuzz corpus replayed in the normal build.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_cdv_profile.cpp"
#include "../../../fuzz/corpus_replay.h"

TEST(FuzzCorpus, RuleProfilesKeepOrReportEveryLine)
{
    raz::fuzz::replayCorpus("cdv_profile", raz::fuzz::fuzzCdvProfile);
}
