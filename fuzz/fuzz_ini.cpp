// libFuzzer target for the settings files (TMoxIniFile over IniDocument), which
// users edit by hand. An input is up to four parts separated by NUL bytes: the
// file's text, then a section, a key and a text value to write into it.
//   - the text read, written back and read again gives the same settings;
//   - every value that reads as a type (integer, flag, float, date, time,
//     date-time) writes back to a text that reads as the same value;
//   - a write either is refused with an error or reads back as written and
//     leaves every other setting as it was (names are compared trimmed).
#include "app/ini_document.h"
#include "app/mox_ini_file.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace raz::fuzz {

namespace ini {

class QuietPrompt : public raz::Prompt {
public:
    Button ask(Kind, const QString&, Buttons, Button defaultButton) override { return defaultButton; }
};

using Type = TMoxIniFile::ValueType;

// Every (section, key) -> value of a document, first occurrence of a key wins as when reading.
inline QList<QPair<QStringList, QString>> settingsOf(const IniDocument& doc)
{
    QList<QPair<QStringList, QString>> out;
    const QStringList sections = QStringList{QString()} + doc.sections();
    for (const QString& section : sections)
        for (const QString& key : doc.keys(section))
            out.append({{section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()},
                        doc.value(section, key).value_or(QString())});
    return out;
}

inline bool sameValue(const QVariant& a, const QVariant& b, Type type)
{
    if (type == Type::Float || type == Type::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    return a == b;
}

inline void checkTypedValue(const QString& text)
{
    for (Type type : {Type::Integer, Type::Flag, Type::Float, Type::Double, Type::Date, Type::Time, Type::DateTime}) {
        const QVariant v = TMoxIniFile::fromText(text, type);
        if (!v.isValid())
            continue;
        const QVariant again = TMoxIniFile::fromText(TMoxIniFile::toText(v, type), type);
        RAZ_FUZZ_CHECK(again.isValid());
        RAZ_FUZZ_CHECK(sameValue(v, again, type));
    }
}

inline QString scratchFile()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/raz-fuzz-ini-%1/SETTINGS.INI")
                                                       .arg(QCoreApplication::applicationPid());
    return path;
}

} // namespace ini

inline void fuzzIni(const uint8_t* data, size_t size)
{
    using namespace ini;
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const QString text = QString::fromUtf8(parts.value(0));

    IniDocument doc;
    doc.parse(text, QStringLiteral("SETTINGS.INI"));
    IniDocument again;
    again.parse(doc.toText(), QStringLiteral("SETTINGS.INI"));
    RAZ_FUZZ_CHECK(settingsOf(doc) == settingsOf(again));
    RAZ_FUZZ_CHECK(doc.problems().size() == again.problems().size());
    for (const auto& setting : settingsOf(doc))
        checkTypedValue(setting.second);

    if (parts.size() < 4)
        return;
    const QString section = QString::fromUtf8(parts[1]);
    const QString key = QString::fromUtf8(parts[2]);
    const QString value = QString::fromUtf8(parts[3]);
    QuietPrompt quiet;
    ScopedPrompt scoped(&quiet);
    const QString path = scratchFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile f(path);
        RAZ_FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(parts[0]);
    }
    try {
        TMoxIniFile(path).writeText(key, value, section);
    } catch (const RazError&) {
        return; // refused, the file is as it was
    }
    const TMoxIniFile reread(path, true);
    RAZ_FUZZ_CHECK(reread.readText(key, QString(), section) == value);
    IniDocument after;
    QFile f(path);
    RAZ_FUZZ_CHECK(f.open(QIODevice::ReadOnly));
    after.parse(QString::fromUtf8(f.readAll()));
    auto expected = settingsOf(doc);
    auto written = settingsOf(after);
    const QStringList changed{section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded()};
    expected.removeIf([&](const auto& s) { return s.first == changed; });
    written.removeIf([&](const auto& s) { return s.first == changed; });
    RAZ_FUZZ_CHECK(expected == written);
}

} // namespace raz::fuzz

#ifndef RAZ_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    raz::fuzz::fuzzIni(data, size);
    return 0;
}
#endif
