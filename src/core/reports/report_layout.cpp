/*
 * Reads a report layout from INI-style text into a TReportLayout. The [Report] section sets the
 * name, query, page and font, and every other section must be one of the seven bands, whose lines
 * become a height and a list of drawn items. parse runs the text through IniDocument first and
 * stops at its first problem, then walks the sections in order. Any unknown section, key or style,
 * or any bad number, raises RazError with a prefix naming the file, section and line. fromFile and
 * load only locate and read the file and then hand it to parse.
 */
#include "reports/report_layout.h"

#include "app/ini_document.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"

#include <QFile>

namespace raz {

namespace {

// With an empty why the result ends in ": ", so callers append their own reason; e.g. ("a.rpt",
// "Detail", "Text=1|2", "") gives "a.rpt, [Detail] Text=1|2: ".
QString fault(const QString& fileName, const QString& section, const QString& line, const QString& why)
{
    return QStringLiteral("%1, [%2] %3: %4").arg(fileName, section, line, why);
}

// Trims first; ok is false for empty or non-numeric text.
double number(const QString& text, bool* ok)
{
    return text.trimmed().toDouble(ok);
}

// "x|y|w|h|style|content" (content only for texts; it may hold "|").
TReportItem parseItem(const QString& key, const QString& value, const QString& where)
{
    TReportItem item;
    // Keys match case-insensitively, so "text" and "TEXT" both give a Text item.
    if (key.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        item.kind = TReportItem::Kind::Text;
    else if (key.compare(QLatin1String("Line"), Qt::CaseInsensitive) == 0)
        item.kind = TReportItem::Kind::Line;
    else if (key.compare(QLatin1String("Box"), Qt::CaseInsensitive) == 0)
        item.kind = TReportItem::Kind::Box;
    else
        throw RazError(where + QStringLiteral("unknown key \"") + key + QLatin1Char('"'));
    const QStringList parts = value.split(QLatin1Char('|'));
    // A text needs a sixth part for its content; parts beyond the fixed ones are allowed.
    const int fixed = item.kind == TReportItem::Kind::Text ? 6 : 5;
    if (parts.size() < fixed)
        throw RazError(where + QStringLiteral("needs x|y|w|h|style") + (fixed == 6 ? QStringLiteral("|text") : QString()));
    double* dims[] = {&item.x, &item.y, &item.w, &item.h};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        *dims[i] = number(parts[i], &ok);
        // x and y must be non-negative; w and h only need to be numbers at this point.
        if (!ok || (i >= 2 ? false : *dims[i] < 0))
            throw RazError(where + QStringLiteral("\"") + parts[i].trimmed() + QStringLiteral("\" is not a position in mm"));
    }
    // Only a line may have a negative width or height; text and box sizes are checked here.
    if (item.kind != TReportItem::Kind::Line && (item.w < 0 || item.h < 0))
        throw RazError(where + QStringLiteral("width and height must not be negative"));
    // Style tokens are space-separated and case-insensitive. An empty style keeps the defaults,
    // and a later alignment overrides an earlier one, e.g. "L B R" is bold and right-aligned.
    for (const QString& token : parts[4].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString t = token.toUpper();
        if (t == QLatin1String("L"))
            item.align = Qt::AlignLeft;
        else if (t == QLatin1String("C"))
            item.align = Qt::AlignHCenter;
        else if (t == QLatin1String("R"))
            item.align = Qt::AlignRight;
        else if (t == QLatin1String("B"))
            item.bold = true;
        else if (t == QLatin1String("I"))
            item.italic = true;
        else if (t == QLatin1String("N"))
            item.wrap = false;
        else if (t.startsWith(QLatin1Char('S')) && t.size() > 1) {
            // Font size token: "S10" gives 10 points; a bare "S" falls through to the
            // unknown-style error.
            bool ok = false;
            item.pointSize = t.mid(1).toDouble(&ok);
            if (!ok || item.pointSize <= 0)
                throw RazError(where + QStringLiteral("bad font size \"") + token + QLatin1Char('"'));
        } else {
            throw RazError(where + QStringLiteral("unknown style \"") + token + QLatin1Char('"'));
        }
    }
    // The content is everything after the fifth bar, rejoined, so "0|0|50|5|B|A|B" gives the text
    // "A|B"; band values are taken untrimmed, so its spaces stay.
    if (item.kind == TReportItem::Kind::Text)
        item.text = parts.mid(5).join(QLatin1Char('|'));
    return item;
}

} // namespace

TReportLayout TReportLayout::parse(const QString& text, const QString& fileName)
{
    IniDocument ini;
    ini.parse(text, fileName);
    // Only the first IniDocument problem is reported.
    if (!ini.problems().isEmpty())
        throw RazError(ini.problems().first());
    TReportLayout layout;
    // Links each band section name to its member, so one lookup covers all seven bands.
    const struct {
        const char* section;
        TReportBand TReportLayout::*band;
    } bands[] = {{"Title", &TReportLayout::title},
                 {"PageHeader", &TReportLayout::pageHeader},
                 {"Detail", &TReportLayout::detail},
                 {"GroupHeader", &TReportLayout::groupHeader},
                 {"GroupFooter", &TReportLayout::groupFooter},
                 {"Summary", &TReportLayout::summary},
                 {"PageFooter", &TReportLayout::pageFooter}};

    // Sections are handled in the order the text gives them, and [Report] may come anywhere.
    for (const QString& section : ini.sections()) {
        if (section.compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0) {
            for (const QString& line : ini.sectionLines(section)) {
                // [Report] keys are lower-cased and values trimmed, so keys are case-insensitive.
                // A line without '=' gets the whole line as its key and an empty value.
                const QString key = line.section(QLatin1Char('='), 0, 0).trimmed().toLower();
                const QString value = line.section(QLatin1Char('='), 1).trimmed();
                const QString where = fault(fileName, section, line, QString());
                if (key == QLatin1String("name"))
                    layout.name = value;
                else if (key == QLatin1String("caption"))
                    layout.caption = value;
                else if (key == QLatin1String("query"))
                    layout.query = value;
                else if (key == QLatin1String("source"))
                    layout.source = value;
                else if (key == QLatin1String("groupby"))
                    layout.groupBy = value;
                else if (key == QLatin1String("page")) {
                    // Page and orientation values are case-insensitive too; anything else raises
                    // RazError.
                    const QString v = value.toLower();
                    if (v == QLatin1String("letter"))
                        layout.pageSize = QPageSize(QPageSize::Letter);
                    else if (v == QLatin1String("legal"))
                        layout.pageSize = QPageSize(QPageSize::Legal);
                    else if (v == QLatin1String("a4"))
                        layout.pageSize = QPageSize(QPageSize::A4);
                    else
                        throw RazError(where + QStringLiteral("page is Letter, Legal or A4"));
                } else if (key == QLatin1String("orientation")) {
                    const QString v = value.toLower();
                    if (v == QLatin1String("portrait"))
                        layout.orientation = QPageLayout::Portrait;
                    else if (v == QLatin1String("landscape"))
                        layout.orientation = QPageLayout::Landscape;
                    else
                        throw RazError(where + QStringLiteral("orientation is Portrait or Landscape"));
                } else if (key == QLatin1String("margins")) {
                    // Needs exactly four comma-separated, non-negative numbers in
                    // left,top,right,bottom order, e.g. "10,15,10,20"; the loop stops at the first
                    // bad one.
                    const QStringList m = value.split(QLatin1Char(','));
                    bool ok = m.size() == 4;
                    double v[4] = {0, 0, 0, 0};
                    for (int i = 0; ok && i < 4; ++i) {
                        v[i] = number(m[i], &ok);
                        ok = ok && v[i] >= 0;
                    }
                    if (!ok)
                        throw RazError(where + QStringLiteral("margins are left,top,right,bottom in mm"));
                    layout.margins = QMarginsF(v[0], v[1], v[2], v[3]);
                } else if (key == QLatin1String("font")) {
                    bool ok = false;
                    // The size is everything after the first comma: "Arial,9" gives family Arial
                    // and size 9, while "Arial,9,x" fails.
                    const double size = value.section(QLatin1Char(','), 1).toDouble(&ok);
                    if (!ok || size <= 0 || value.section(QLatin1Char(','), 0, 0).trimmed().isEmpty())
                        throw RazError(where + QStringLiteral("font is family,size"));
                    layout.fontFamily = value.section(QLatin1Char(','), 0, 0).trimmed();
                    layout.fontSize = size;
                } else {
                    throw RazError(where + QStringLiteral("unknown key"));
                }
            }
            continue;
        }
        // Band section names also match case-insensitively; the pointer targets the band in the
        // layout being built.
        TReportBand* band = nullptr;
        for (const auto& b : bands)
            if (section.compare(QLatin1String(b.section), Qt::CaseInsensitive) == 0)
                band = &(layout.*(b.band));
        if (!band)
            throw RazError(QStringLiteral("%1: unknown section [%2]").arg(fileName, section));
        for (const QString& line : ini.sectionLines(section)) {
            const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
            // Band values stay untrimmed so text content keeps its spaces; number trims them for
            // Height and positions.
            const QString value = line.section(QLatin1Char('='), 1);
            const QString where = fault(fileName, section, line, QString());
            // A repeated Height keeps the last value; every other key is parsed as an item and
            // appended in file order.
            if (key.compare(QLatin1String("Height"), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                band->height = number(value, &ok);
                if (!ok || band->height < 0)
                    throw RazError(where + QStringLiteral("height is mm"));
            } else {
                band->items.append(parseItem(key, value, where));
            }
        }
    }
    // Checked after all sections, so a missing [Report] section or Name key fails here.
    if (layout.name.isEmpty())
        throw RazError(QStringLiteral("%1: [Report] has no Name").arg(fileName));
    return layout;
}

TReportLayout TReportLayout::fromFile(const QString& path)
{
    QFile f(path);
    // The path is also the file name shown in parse errors; the content is decoded as UTF-8.
    if (!f.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Cannot read the report layout ") + path + QStringLiteral(": ") + f.errorString());
    return parse(QString::fromUtf8(f.readAll()), path);
}

QString TReportLayout::shippedPath(const QString& name)
{
    return app().shippedFile(QStringLiteral("reports/") + name + QStringLiteral(".rpt"));
}

TReportLayout TReportLayout::load(const QString& name)
{
    return fromFile(shippedPath(name));
}

QPageLayout TReportLayout::pageLayout() const
{
    // Margins and page size are taken in millimetres.
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

} // namespace raz
