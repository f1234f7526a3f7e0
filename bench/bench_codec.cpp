// Building and parsing a full layout-0 registration/title message.
#include "app/prompt.h"
#include "host/message_layout.h"
#include "host/parse.h"
#include "host/value_record.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

using raz::FieldKind;
using FieldType = raz::ParseRecord::FieldType;

// Every field of layout 0 holds a value of its kind, as a completed
// transaction coming back from the host does.
raz::ValueRecord fullRecord()
{
    const raz::MessageLayout& layout = raz::MessageLayout::standard(0);
    raz::ValueRecord record = raz::ValueRecord::forLayout(layout);
    int n = 0;
    for (const raz::LayoutEntry& e : layout.entries()) {
        ++n;
        const int field = record.indexOf(e.name);
        if (field < 0 || record.value(field).isValid())
            continue;
        QVariant v;
        switch (e.kind) {
        case FieldKind::Date: v = QDate(2025, 1, 1).addDays(n); break;
        case FieldKind::Cents: v = 10.0 + n / 4.0; break;
        case FieldKind::Whole: v = 15.0; break;
        case FieldKind::Int: v = qint64(n % 3 + 1); break;
        case FieldKind::YesNo: v = QStringLiteral("Y"); break;
        case FieldKind::Mdy: v = QStringLiteral("02/29/1980"); break;
        // A split value fills its run at most, as the host's own values do.
        case FieldKind::Split:
            v = QStringLiteral("%1 NORTH MERIDIAN STREET").arg(n).left(e.splitWidth).trimmed();
            break;
        case FieldKind::Rest: v = QStringLiteral("SMName=ANN LEE|SMAddress1=1 MAIN ST|SMCity=INDIANAPOLIS|SMZip=46204"); break;
        case FieldKind::Msg: v = QStringLiteral("TRANSACTION ACCEPTED BY THE HOST %1").arg(n); break;
        default: v = QStringLiteral("V%1").arg(n); break;
        }
        record.setValue(field, v);
    }
    return record;
}

// A figure is only worth having for messages that go through cleanly.
bool clean(benchmark::State& state, const raz::TParse& codec)
{
    if (codec.errors().isEmpty())
        return true;
    state.SkipWithError(codec.errors().first().toStdString().c_str());
    return false;
}

class Silent : public raz::Prompt {
public:
    Button ask(Kind, const QString&, Buttons, Button b) override { return b; }
};

void BM_BuildLayout0(benchmark::State& state)
{
    Silent silent;
    raz::ScopedPrompt scoped(&silent);
    const raz::ValueRecord record = fullRecord();
    raz::TParse codec;
    codec.buildFromRecord(record, 0);
    if (!clean(state, codec))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(codec.buildFromRecord(record, 0));
    state.SetItemsProcessed(state.iterations());
}

// Build, then parse the text back into the record it came from (the values
// compare equal, so nothing is stored): one round trip per iteration.
void BM_RoundTripLayout0(benchmark::State& state)
{
    Silent silent;
    raz::ScopedPrompt scoped(&silent);
    raz::ValueRecord record = fullRecord();
    raz::TParse codec;
    codec.parseIntoRecord(record, codec.buildFromRecord(record, 0), 0);
    if (!clean(state, codec))
        return;
    for (auto _ : state) {
        const QString message = codec.buildFromRecord(record, 0);
        codec.parseIntoRecord(record, message, 0);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chars"] = double(codec.buildFromRecord(record, 0).size());
}

// Parse into an empty record: every field is stored.
void BM_ParseLayout0IntoEmptyRecord(benchmark::State& state)
{
    Silent silent;
    raz::ScopedPrompt scoped(&silent);
    raz::TParse codec;
    const QString message = codec.buildFromRecord(fullRecord(), 0);
    const raz::ValueRecord empty = raz::ValueRecord::forLayout(raz::MessageLayout::standard(0));
    for (auto _ : state) {
        raz::ValueRecord record = empty;
        codec.parseIntoRecord(record, message, 0);
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseLayout0IntoList(benchmark::State& state)
{
    Silent silent;
    raz::ScopedPrompt scoped(&silent);
    raz::TParse codec;
    const QString message = codec.buildFromRecord(fullRecord(), 0);
    for (auto _ : state) {
        raz::NameValueList list;
        codec.parseIntoList(list, message, 0);
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_BuildLayout0);
BENCHMARK(BM_RoundTripLayout0);
BENCHMARK(BM_ParseLayout0IntoEmptyRecord);
BENCHMARK(BM_ParseLayout0IntoList);
BENCHMARK_MAIN();
