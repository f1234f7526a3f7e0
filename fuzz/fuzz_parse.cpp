// libFuzzer target for the host message codec: an input is read as a host
// reply by one layout (chosen by its last byte), into a list and into a typed
// record, and built back; it is also tried as a layout text. The corpus replay
// test runs every corpus file through every layout in the normal build.
#include "app/prompt.h"
#include "app/raz_error.h"
#include "host/message_layout.h"
#include "host/parse.h"
#include "host/value_record.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Problems the codec reports are expected here; they go nowhere.
class QuietPrompt : public raz::Prompt {
public:
    Button ask(Kind, const QString&, Buttons, Button defaultButton) override { return defaultButton; }
};

const std::array<raz::ValueRecord, raz::MessageLayout::kStandardCount>& typedRecords()
{
    static const auto records = [] {
        std::array<raz::ValueRecord, raz::MessageLayout::kStandardCount> r;
        for (int i = 0; i < raz::MessageLayout::kStandardCount; ++i)
            r[size_t(i)] = raz::ValueRecord::forLayout(raz::MessageLayout::standard(i));
        return r;
    }();
    return records;
}

// One input through one layout; the document-submission flag varies with it.
void parseOne(const QString& text, int layout, bool documentSubmission)
{
    QuietPrompt quiet;
    raz::ScopedPrompt scoped(&quiet);
    raz::TParse codec;
    codec.setDocumentSubmission(documentSubmission);
    raz::NameValueList list;
    codec.parseIntoList(list, text, layout);
    codec.buildFromList(list, layout);
    raz::ValueRecord record = typedRecords()[size_t(layout)];
    codec.parseIntoRecord(record, text, layout);
    codec.buildFromRecord(record, layout);
    try {
        const raz::MessageLayout custom = raz::MessageLayout::fromText(text, QStringLiteral("fuzz"));
        raz::NameValueList customList;
        codec.parseIntoList(customList, text, custom);
        codec.buildFromList(customList, custom);
    } catch (const raz::RazError&) {
        // Refusing a text that is no layout is the expected outcome.
    }
}

QString inputText(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
}

} // namespace

// Every layout, and layout 0 also as a document submission: the corpus replay.
void parseThroughEveryLayout(const uint8_t* data, size_t size)
{
    const QString text = inputText(data, size);
    for (int layout = 0; layout < raz::MessageLayout::kStandardCount; ++layout)
        parseOne(text, layout, false);
    parseOne(text, 0, true);
}

#ifndef RAZ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int selector = size > 0 ? data[size - 1] : 0;
    parseOne(inputText(data, size), selector % raz::MessageLayout::kStandardCount,
             selector / raz::MessageLayout::kStandardCount % 2 == 1);
    return 0;
}
#endif
