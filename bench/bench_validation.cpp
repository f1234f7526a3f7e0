// The validation engine on a RegT record: one keystroke (a control's change
// with refresh) and one whole-record validation, under a profile of more than
// 300 rule lines with sections, maps and group rules.
#include "bench_main.h"
#include "../tests/core/validation/regt_columns.h"

#include "app/prompt.h"
#include "data/database.h"
#include "validation/cdv.h"
#include "validation/cdv_error_log.h"
#include "validation/cdv_interface.h"
#include "validation/cdv_profile_check.h"
#include "validation/cdv_table.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace raz;

namespace {

// A control that only keeps what it is told, as a cheap widget would.
class BenchControl : public QObject, public ICDVInterface {
public:
    // The object name is "edt" or "lbl" plus the field, so Own1LastName yields edtOwn1LastName and
    // lblOwn1LastName.
    BenchControl(QObject* parent, const QString& field, quint8 kind) : QObject(parent), m_field(field), m_kind(kind)
    {
        setObjectName((kind == cdvkind::Label ? QStringLiteral("lbl") : QStringLiteral("edt")) + field);
    }
    // Stores state and colour only; the other setters ignore their arguments.
    void setState(TCDVFieldState s, const QColor& c) override
    {
        m_state = s;
        m_color = c;
    }
    QString validateField() const override { return m_field; }
    QString name() const override { return objectName(); }
    quint8 kind() const override { return m_kind; }
    // The control is this object, so the window's children are the controls themselves.
    QObject* control() override { return this; }
    void setValidateType(TCDVValidateType) override {}
    void setCaption(const QString&) override {}
    void setHint(const QString&) override {}
    void showButton(bool) override {}
    void setEngine(TCDV*) override {}

private:
    QString m_field;
    quint8 m_kind;
    TCDVFieldState m_state = TCDVFieldState::optional;
    QColor m_color;
};

// The RegT rule fixture of the tests plus a section of rules over the other
// columns: length and list checks, maps with keyed entries and group rules.
QString benchProfile()
{
    // An unreadable fixture ends the program through qFatal.
    QFile f(QStringLiteral(RAZ_SOURCE_DIR "/tests/core/validation/data/regt_rules.txt"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the RegT rule fixture");
    QString text = QString::fromUtf8(f.readAll());
    // Adds "Bench Extra" to the actRun list on the fixture's "Regt Defaults" line.
    text.replace(QStringLiteral("actRun=\"Regt Defaults\""), QStringLiteral("actRun=\"Regt Defaults\",\"Bench Extra\""));
    QStringList extra = {QStringLiteral("[Bench Extra]")};
    QStringList strings;
    // Collects the names of all String columns; the modulo indexing below needs at least one.
    for (const auto& c : test::kRegtColumns)
        if (c.type == TFieldType::String)
            strings << QString::fromLatin1(c.name);
    for (int i = 0; i < strings.size(); ++i) {
        // Every string column gets actLength from 0 to 80; even indexes also get actNotInListOf
        // with XX, YY, ZZ.
        extra << QStringLiteral("actLength=%1,0,80").arg(strings[i]);
        if (i % 2 == 0)
            extra << QStringLiteral("actNotInListOf=%1,XX,YY,ZZ").arg(strings[i]);
    }
    QStringList maps;
    // 20 maps over two columns picked by (m*7) and (m*11+3) modulo the count; m = 1 gives indexes
    // 7 and 14 when there are at least 15. The line reads actMap=BenchMap1,a:2,b:1, and each map
    // gets three keyed sections: =A_B requires b, =! makes b optional, =* has no lines.
    for (int m = 0; m < 20; ++m) {
        const QString a = strings[(m * 7) % strings.size()], b = strings[(m * 11 + 3) % strings.size()];
        extra << QStringLiteral("actMap=BenchMap%1,%2:2,%3:1").arg(m).arg(a, b);
        maps << QStringLiteral("[BenchMap%1=A_B]\nactRequire=%2\n[BenchMap%1=!]\nactOptional=%2\n[BenchMap%1=*]\n").arg(m).arg(b);
    }
    // 15 group rules, each over indexes g*5+1, g*5+2 and g*5+4, so g = 0 uses columns 1, 2 and 4.
    for (int g = 0; g < 15; ++g)
        extra << QStringLiteral("actAllOrNothing=%1,%2,%3")
                     .arg(strings[(g * 5 + 1) % strings.size()], strings[(g * 5 + 2) % strings.size()],
                          strings[(g * 5 + 4) % strings.size()]);
    extra << QStringLiteral("[END]");
    // [END] closes Bench Extra; the map sections follow, and a final [END] closes the text.
    return text + QLatin1Char('\n') + extra.join(QLatin1Char('\n')) + QLatin1Char('\n') + maps.join(QString())
        + QStringLiteral("[END]\n");
}

// Members are built in order, so the quiet prompt is installed before the engine exists; in
// reverse, window and its controls go first, and the destructor body shuts the database down
// before dir is removed.
struct RegtEngine {
    QTemporaryDir dir;
    LogPrompt quiet{[](Prompt::Kind, const QString&) {}};
    ScopedPrompt prompt{&quiet};
    TCDVEncBase enc;
    TCDVScheme scheme;
    TCDVTable table;
    TCDV engine;
    QObject window;
    int ruleLines = 0;

    RegtEngine()
    {
        // Drops any earlier binding, then binds dbTbls and dbCompany to files in the temporary
        // directory and points the error log there.
        TDatabase::shutdown();
        TDatabase::instance().bind(QStringLiteral("dbTbls"), dir.filePath(QStringLiteral("t")));
        TDatabase::instance().bind(QStringLiteral("dbCompany"), dir.filePath(QStringLiteral("c")));
        TCDVErrorLog::instance().setFolder(dir.filePath(QStringLiteral("logs")));

        TCDVProfile profile;
        profile.load(benchProfile().split(QLatin1Char('\n')), QStringLiteral("bench profile"));
        // Any problem reported by the profile check ends the program.
        if (!TCDVProfileCheck::check(profile).isEmpty())
            qFatal("the bench profile has problems");
        // Counts lines in every section plus those in its keyed entries, reported as rule_lines.
        for (const auto& s : profile.sections()) {
            ruleLines += int(s.lines.size());
            for (const auto& k : s.keys)
                ruleLines += int(k.lines.size());
        }
        scheme.setProfile(std::move(profile));

        // Opens a new RegT record and gives Own1ID a nine-digit value.
        test::openNewRegt(table, enc);
        table.fieldByName(QStringLiteral("Own1ID"))->setText(QStringLiteral("123456789"));
        // Two controls per column, an edit and a label, owned by window through QObject parenting.
        for (const auto& c : test::kRegtColumns) {
            new BenchControl(&window, QString::fromLatin1(c.name), cdvkind::Edit);
            new BenchControl(&window, QString::fromLatin1(c.name), cdvkind::Label);
        }
        // Scheme, table and window are set before INIT frmRegEntry runs, and the engine is
        // activated last.
        engine.setCDVScheme(&scheme);
        engine.setTable(&table);
        engine.AttachWindow(&window);
        engine.ExecuteSection(QStringLiteral("INIT frmRegEntry"));
        engine.setActive(true);
    }
    ~RegtEngine() { TDatabase::shutdown(); }
};

void BM_Keystroke(benchmark::State& state)
{
    RegtEngine r;
    // Own1LastName carries a copy rule, an occurrence count and a map key part.
    const QStringList typed = {QStringLiteral("S"), QStringLiteral("SM"), QStringLiteral("SMI"), QStringLiteral("SMIT")};
    // i cycles the typed values, so iterations send S, SM, SMI, SMIT, then S again, each with
    // refresh.
    int i = 0;
    for (auto _ : state)
        r.engine.ControlChanged(QStringLiteral("Own1LastName"), typed[i++ % typed.size()], true);
    state.counters["rule_lines"] = r.ruleLines;
    state.counters["fields"] = r.engine.fields().count();
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

void BM_ValidateRecord(benchmark::State& state)
{
    RegtEngine r;
    // Validates the whole record on every iteration; errors is the count left after the last one.
    for (auto _ : state)
        r.engine.ValidateRecord(false);
    state.counters["rule_lines"] = r.ruleLines;
    state.counters["errors"] = r.engine.errors().size();
}
BENCHMARK(BM_ValidateRecord)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
