#include "app/clock.h"
#include "vin/vpic_decoder.h"
#include "vin/vpic_location.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace raz;

namespace {

struct Labelled {
    QString vin;
    QString source;
    int year = 0;
    QString make;
    QString model;
    int line = 0;
};

// One CSV record: fields separated by commas, double quotes around fields that
// hold commas or quotes, doubled quotes inside.
QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

struct LabelledSet {
    QDate labelledOn;
    QList<Labelled> rows;
};

LabelledSet readLabelled(const QString& path)
{
    LabelledSet set;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return set;
    }
    QTextStream in(&f);
    static const QRegularExpression onDate(QStringLiteral("on (\\d{4}-\\d{2}-\\d{2})"));
    int lineNo = 0;
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.startsWith(u'#')) {
            const auto m = onDate.match(line);
            if (m.hasMatch())
                set.labelledOn = QDate::fromString(m.captured(1), Qt::ISODate);
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        const QStringList f = csvFields(line);
        if (f.size() != 5) {
            ADD_FAILURE() << path.toStdString() << ':' << lineNo << ": expected 5 fields";
            continue;
        }
        set.rows.append({f[0], f[1], f[2].toInt(), f[3], f[4], lineNo});
    }
    return set;
}

class VpicDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString path = VpicLocation::databasePath();
        if (QFileInfo::exists(path))
            s_decoder = std::make_unique<VpicDecoder>(path);
    }
    static void TearDownTestSuite() { s_decoder.reset(); }

    void SetUp() override
    {
        if (!s_decoder)
            GTEST_SKIP() << "the vPIC database is not installed at " << VpicLocation::databasePath().toStdString()
                         << " (scripts/setup installs it)";
    }

    static std::unique_ptr<VpicDecoder> s_decoder;
};

std::unique_ptr<VpicDecoder> VpicDecoderTest::s_decoder;

} // namespace

TEST_F(VpicDecoderTest, AgreesWithTheReferenceDecoderOnYearMakeAndModel)
{
    const LabelledSet set = readLabelled(QStringLiteral(RAZ_SOURCE_DIR "/tests/core/vin/data/vins.csv"));
    ASSERT_GE(set.rows.size(), 200);
    ASSERT_TRUE(set.labelledOn.isValid()) << "the labelled set names no date";
    // The model year of a VIN depends on the current year: decode on the labelling day.
    ScopedClock day(QDateTime(set.labelledOn, QTime(12, 0)));

    int agreed = 0;
    QStringList disagreements;
    for (const Labelled& row : set.rows) {
        const VpicVehicle v = s_decoder->decode(row.vin);
        if (v.year == row.year && v.make == row.make && v.model == row.model) {
            ++agreed;
        } else {
            disagreements << QStringLiteral("line %1 %2: expected %3 %4 %5, decoded %6 %7 %8")
                                 .arg(row.line).arg(row.vin).arg(row.year).arg(row.make, row.model)
                                 .arg(v.year).arg(v.make, v.model);
        }
    }
    const double percent = 100.0 * agreed / set.rows.size();
    std::cout << "vPIC decoder agreement: " << agreed << '/' << set.rows.size() << " (" << percent << "%)\n";
    for (const QString& d : disagreements)
        std::cout << "  " << d.toStdString() << '\n';
    EXPECT_GE(agreed * 100, set.rows.size() * 99) << agreed << " of " << set.rows.size() << " agree";
}
