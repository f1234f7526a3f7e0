/*
 * Reads the fee schedule text into lookup tables and prices one transaction from them. parse walks
 * the file line by line, section by section, through a small Reader that turns faults into
 * RazError messages naming the source and line. After the last line it checks that the sections
 * fit together. quote then walks the components of the requested plate kind in their listed order
 * and adds one FeeLine per fee. exciseTax is its helper for the excise component. A component that
 * cannot be priced becomes a text in problems rather than an exception.
 */
#include "fee_schedule.h"

#include "app/raz_error.h"

#include <QFile>
#include <QRegularExpression>

namespace raz::testhost {

namespace {

// Parsing state shared by the value readers: the source name and the current line, so every
// failure message reads "source, line N: text".
struct Reader {
    QString source;
    int line = 0;

    [[noreturn]] void fail(const QString& text) const
    {
        throw RazError(QStringLiteral("%1, line %2: %3").arg(source).arg(line).arg(text));
    }
    // Converts an amount of at most seven whole digits and up to two decimals to cents. For
    // example "12" gives 1200, "12.5" gives 1250 after padding the single decimal to "50", and
    // "12.05" gives 1205.
    qint64 money(const QString& text) const
    {
        static const QRegularExpression re(QStringLiteral("^\\d{1,7}(\\.\\d{1,2})?$"));
        const QString t = text.trimmed();
        if (!re.match(t).hasMatch())
            fail(QStringLiteral("\"%1\" is not an amount").arg(t));
        const int dot = int(t.indexOf(QLatin1Char('.')));
        if (dot < 0)
            return t.toLongLong() * 100;
        QString cents = t.mid(dot + 1);
        if (cents.size() == 1)
            cents += QLatin1Char('0');
        return t.left(dot).toLongLong() * 100 + cents.toLongLong();
    }
    // Accepts only a whole number within low..high inclusive after trimming; anything else,
    // including an empty text, fails.
    int number(const QString& text, int low, int high) const
    {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (!ok || n < low || n > high)
            fail(QStringLiteral("\"%1\" is not a number from %2 to %3").arg(text.trimmed()).arg(low).arg(high));
        return n;
    }
    // Splits a ";" separated value and trims each part. The part count must lie in least..most, so
    // optional trailing values show up as a shorter list.
    QStringList parts(const QString& value, int least, int most) const
    {
        QStringList p = value.split(QLatin1Char(';'));
        for (QString& s : p)
            s = s.trimmed();
        if (p.size() < least || p.size() > most)
            fail(QStringLiteral("expected %1 to %2 values separated by \";\"").arg(least).arg(most));
        return p;
    }
};

// Upper-cases each comma separated name and drops blank entries, so "title, ,plate" gives TITLE
// and PLATE.
QStringList commaList(const QString& text)
{
    QStringList out;
    for (const QString& s : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = s.trimmed().toUpper();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// The component names quote prices itself; any other component name in [Kinds] must be a flat fee.
const QStringList& knownComponents()
{
    static const QStringList c = {QStringLiteral("REGISTRATION"), QStringLiteral("EXCISE"), QStringLiteral("COUNTY"),
                                  QStringLiteral("ADMINISTRATIVE"), QStringLiteral("PLATE")};
    return c;
}

} // namespace

qint64 FeeQuote::field(int number) const
{
    qint64 sum = 0;
    for (const FeeLine& l : lines)
        if (l.field == number)
            sum += l.cents;
    return sum;
}

qint64 FeeQuote::total() const
{
    qint64 sum = 0;
    for (const FeeLine& l : lines)
        sum += l.cents;
    return sum;
}

// Throws when the file cannot be opened; parse errors carry the path as the source.
FeeSchedule FeeSchedule::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read the fee schedule %1: %2").arg(path, f.errorString()));
    return parse(QString::fromUtf8(f.readAll()), path);
}

// Blank lines and lines starting with ";" or "#" are skipped. Section names are matched
// case-insensitively and keys are upper-cased. A repeated key in a hashed section overwrites the
// earlier one, while [Administrative] rows accumulate.
FeeSchedule FeeSchedule::parse(const QString& text, const QString& source)
{
    FeeSchedule s;
    Reader r{source, 0};
    QString section;
    // Collects every component named in [Kinds] so they can be checked after the whole file is
    // read, which lets [Flat] come after [Kinds].
    QStringList kindComponents;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        ++r.line;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                r.fail(QStringLiteral("a section name ends with \"]\""));
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            static const QStringList known = {QStringLiteral("kinds"), QStringLiteral("flat"),
                                              QStringLiteral("registration"), QStringLiteral("vehicleclasses"),
                                              QStringLiteral("exciseclasses"), QStringLiteral("excise"),
                                              QStringLiteral("counties"), QStringLiteral("administrative"),
                                              QStringLiteral("plates")};
            if (!known.contains(section))
                r.fail(QStringLiteral("unknown section [%1]").arg(section));
            continue;
        }
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // Fails both when "=" is missing and when it is the first character, leaving no name.
        if (eq <= 0)
            r.fail(QStringLiteral("expected NAME = VALUE"));
        if (section.isEmpty())
            r.fail(QStringLiteral("a value before the first section"));
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("kinds")) {
            const QStringList comps = commaList(value);
            for (const QString& c : comps)
                kindComponents << c;
            s.m_kinds.insert(key, comps);
        } else if (section == QLatin1String("flat")) {
            const QStringList p = r.parts(value, 3, 3);
            // A flat row is "field; amount; text", with the field being one of the six fee fields.
            s.m_flat.insert(key, Flat{r.number(p[0], 1, 6), r.money(p[1]), p[2]});
        } else if (section == QLatin1String("registration")) {
            const QStringList p = r.parts(value, 2, 2);
            s.m_registration.insert(key, Amount{r.money(p[0]), p[1], false});
        } else if (section == QLatin1String("vehicleclasses")) {
            const QString v = value.toLower();
            if (v != QLatin1String("passenger") && v != QLatin1String("truck") && v != QLatin1String("trailer"))
                r.fail(QStringLiteral("a vehicle class is passenger, truck or trailer"));
            s.m_vehicleClass.insert(key, v);
        } else if (section == QLatin1String("exciseclasses")) {
            // The key is the class number and the value is the lowest price of that class. The
            // strictly rising order is what lets exciseTax pick the last class whose lowest price
            // the vehicle reaches.
            const int cls = r.number(key, 1, 99);
            const qint64 lowest = r.money(value);
            if (!s.m_exciseClasses.isEmpty() && s.m_exciseClasses.last().first >= lowest)
                r.fail(QStringLiteral("excise classes are listed with rising prices"));
            s.m_exciseClasses.append({lowest, cls});
        } else if (section == QLatin1String("excise")) {
            const int cls = r.number(key, 1, 99);
            QList<qint64> byAge;
            // Ten comma separated amounts, one for each vehicle age from 1 to 10.
            for (const QString& a : value.split(QLatin1Char(',')))
                byAge << r.money(a);
            if (byAge.size() != 10)
                r.fail(QStringLiteral("an excise row holds ten amounts (vehicle age 1 to 10)"));
            s.m_excise.insert(cls, byAge);
        } else if (section == QLatin1String("counties")) {
            const QStringList p = r.parts(value, 5, 5);
            // A county row is "surtax percent; surtax minimum; passenger wheel tax; truck wheel
            // tax; name". The key "*" serves counties that have no row of their own.
            s.m_counties.insert(key, County{r.number(p[0], 0, 100), r.money(p[1]), r.money(p[2]), r.money(p[3]), p[4]});
        } else if (section == QLatin1String("administrative")) {
            const QStringList p = r.parts(value, 2, 3);
            // An optional third value restricts the fee to the listed vehicle types; without it
            // the fee applies to every type.
            s.m_administrative.append(Administrative{r.money(p[0]), p[1], commaList(p.value(2))});
        } else if (section == QLatin1String("plates")) {
            const QStringList p = r.parts(value, 2, 3);
            const QString flag = p.value(2).toLower();
            if (!flag.isEmpty() && flag != QLatin1String("consent"))
                r.fail(QStringLiteral("the third value of a plate row is \"consent\" or nothing"));
            s.m_plates.insert(key, Amount{r.money(p[0]), p[1], !flag.isEmpty()});
        }
    }
    // The cross-section checks below report the last line of the file, since no single line is at
    // fault.
    r.line = int(lines.size());
    for (const QString& c : kindComponents)
        if (!knownComponents().contains(c) && !s.m_flat.contains(c))
            r.fail(QStringLiteral("the component \"%1\" of [Kinds] is neither a flat fee nor one of %2")
                       .arg(c.toLower(), knownComponents().join(QStringLiteral(", ")).toLower()));
    for (const auto& cls : std::as_const(s.m_exciseClasses))
        if (!s.m_excise.contains(cls.second))
            r.fail(QStringLiteral("excise class %1 has no row in [Excise]").arg(cls.second));
    if (s.m_kinds.isEmpty())
        r.fail(QStringLiteral("the schedule lists no plate kinds"));
    return s;
}

qint64 FeeSchedule::exciseTax(const FeeInput& input) const
{
    // A price below the lowest class still gets the first class. With no classes, class 0 has no
    // row, and the lookup below yields 0.
    int cls = m_exciseClasses.isEmpty() ? 0 : m_exciseClasses.first().second;
    for (const auto& c : m_exciseClasses)
        if (input.priceCents >= c.first)
            cls = c.second;
    const int year = input.today.year();
    // Age counts the model year itself as year 1: a model year three years before the current one
    // gives age 4, i.e. index 3. A missing model year (0) counts as age 1, and ages past 10 use
    // the tenth amount.
    int age = input.modelYear > 0 ? year - input.modelYear + 1 : 1;
    age = qBound(1, age, 10);
    return m_excise.value(cls).value(age - 1);
}

FeeQuote FeeSchedule::quote(const FeeInput& input) const
{
    FeeQuote q;
    const QString kind = input.kind.toUpper();
    // An unknown kind stops at once with a problem and no lines, so total() is 0.
    if (!m_kinds.contains(kind)) {
        q.problems << QStringLiteral("NO FEES DEFINED FOR PLATE KIND %1").arg(kind);
        return q;
    }
    const QString type = input.vehicleType.toUpper();
    // Vehicle types absent from [VehicleClasses] are treated as passenger.
    const QString vclass = m_vehicleClass.value(type, QStringLiteral("passenger"));
    qint64 excise = 0;
    for (const QString& comp : m_kinds.value(kind)) {
        // Flat fees are looked up first, so a flat fee named like a built-in component takes that
        // component's place.
        if (m_flat.contains(comp)) {
            const Flat& f = m_flat[comp];
            q.lines << FeeLine{f.text, f.cents, f.field};
        } else if (comp == QLatin1String("REGISTRATION")) {
            if (!m_registration.contains(type)) {
                q.problems << QStringLiteral("VEHICLE TYPE %1 HAS NO REGISTRATION FEE").arg(type.isEmpty() ? QStringLiteral("(NONE)") : type);
                continue;
            }
            const Amount& a = m_registration[type];
            q.lines << FeeLine{a.text, a.cents, 2};
        } else if (comp == QLatin1String("EXCISE")) {
            if (vclass == QLatin1String("trailer"))
                continue;
            // Remembered for the county surtax. The surtax sees this value only when EXCISE is
            // listed before COUNTY and the vehicle is not a trailer; otherwise it sees 0.
            excise = exciseTax(input);
            q.lines << FeeLine{QStringLiteral("Vehicle excise tax"), excise, 3};
        } else if (comp == QLatin1String("COUNTY")) {
            const County c = m_counties.value(input.county, m_counties.value(QStringLiteral("*")));
            // The surtax is a rounded percentage of the excise, but at least the county minimum.
            // For example, an excise of 12345 cents at 10% gives (123450 + 50) / 100 = 1235 cents,
            // or the minimum if that is higher. A percent of 0 means no surtax at all.
            const qint64 surtax = c.surtaxPercent > 0 ? qMax(c.surtaxMinimum, (excise * c.surtaxPercent + 50) / 100) : 0;
            if (surtax > 0)
                q.lines << FeeLine{QStringLiteral("%1 county surtax").arg(c.name), surtax, 4};
            const qint64 wheel = vclass == QLatin1String("trailer") ? 0
                : vclass == QLatin1String("truck")                  ? c.wheelTruck
                                                                    : c.wheelPassenger;
            if (wheel > 0)
                q.lines << FeeLine{QStringLiteral("%1 county wheel tax").arg(c.name), wheel, 4};
        } else if (comp == QLatin1String("ADMINISTRATIVE")) {
            for (const Administrative& a : m_administrative)
                if (a.vehicleTypes.isEmpty() || a.vehicleTypes.contains(type))
                    q.lines << FeeLine{a.text, a.cents, 5};
        } else if (comp == QLatin1String("PLATE")) {
            const QString plate = input.plateType.toUpper();
            // A plate type with no row in [Plates] adds no line and no problem.
            if (m_plates.contains(plate))
                q.lines << FeeLine{m_plates[plate].text, m_plates[plate].cents, 6};
        }
    }
    return q;
}

} // namespace raz::testhost
