// libFuzzer target for the comma-text reader and writer (rule profiles, the
// combo-list file, seed files, project settings). An input is read as UTF-8
// text under both rules; the items read, and the input cut at every U+001F,
// must come back unchanged when written with toCommaText and read again.
#include "app/comma_text.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

namespace raz::fuzz {

inline void checkCommaRoundTrip(const QStringList& items)
{
    RAZ_FUZZ_CHECK(parseCommaText(toCommaText(items), CommaRule::Blanks) == items);
}

inline void fuzzCommaText(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList blanks = parseCommaText(text, CommaRule::Blanks);
    const QStringList plain = parseCommaText(text, CommaRule::Plain);
    for (const QString& item : plain)
        RAZ_FUZZ_CHECK(!item.isEmpty());
    checkCommaRoundTrip(blanks);
    checkCommaRoundTrip(plain);
    checkCommaRoundTrip(text.split(QChar(0x1f)));
}

} // namespace raz::fuzz

#ifndef RAZ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    raz::fuzz::fuzzCommaText(data, size);
    return 0;
}
#endif
