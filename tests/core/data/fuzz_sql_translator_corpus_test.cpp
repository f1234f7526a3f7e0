// The statement translator's fuzz corpus replayed in the normal build.
#define RAZ_FUZZ_REPLAY
#include "../../../fuzz/fuzz_sql_translator.cpp"
#include "../../../fuzz/corpus_replay.h"

TEST(FuzzCorpus, TranslatedStatementsKeepTheirLiteralsAndParameters)
{
    raz::fuzz::replayCorpus("sql_translator", raz::fuzz::fuzzSqlTranslator);
}
