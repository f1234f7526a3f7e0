/*
 * Draws a report layout page by page from rows read forward once. The paginator compiles every
 * text item up front, giving each distinct sum and count a slot in both the report totals and the
 * group totals. fillQueue reads one row only when no band is pending and queues the bands that row
 * implies. drawNextPage measures the front band and leaves it for the next page when it does not
 * fit; only a band that fits is passed to consume, so the last row and the totals advance once per
 * drawn band.
 */
#include "reports/report_renderer.h"

#include "app/clock.h"
#include "app/raz_error.h"
#include "reports/report_values.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace raz {

namespace {

// Turns a value into its shown text by format name; an unknown name shows the plain string, as no
// format does. With "money$", an empty money text stays empty instead of becoming a lone "$".
QString formatted(const QVariant& value, const QString& format)
{
    if (format.isEmpty())
        return value.toString();
    if (format == QLatin1String("money"))
        return reportMoney(value);
    if (format == QLatin1String("money$")) {
        const QString m = reportMoney(value);
        return m.isEmpty() ? m : QStringLiteral("$") + m;
    }
    if (format == QLatin1String("date"))
        return reportDate(value);
    if (format == QLatin1String("upper"))
        return value.toString().toUpper();
    // Rounds through the value's text to no decimals: "12.6" shows as "13", and an empty value
    // shows nothing.
    if (format == QLatin1String("int"))
        return isEmptyValue(value) ? QString() : QString::number(value.toString().toDouble(), 'f', 0);
    return value.toString();
}

} // namespace

TReportPaginator::TReportPaginator(const TReportLayout& layout, ReportRowSource& rows, TReportContext context)
    : m_layout(layout), m_rows(rows), m_context(std::move(context))
{
    // A run time the caller left invalid is taken from the clock, so {now} always prints
    // something.
    if (!m_context.now.isValid())
        m_context.now = Clock::now();
    m_company = rowFromMap(m_context.company);
    m_params = rowFromMap(m_context.params);
    // Compile every text up front so the aggregates are known before the first row.
    for (const TReportBand* band : {&m_layout.title, &m_layout.pageHeader, &m_layout.detail, &m_layout.groupHeader,
                                    &m_layout.groupFooter, &m_layout.summary, &m_layout.pageFooter})
        for (const TReportItem& item : band->items)
            if (item.kind == TReportItem::Kind::Text)
                compile(item.text);
    // Each aggregate number handed out by compile owns one slot in these vectors. They can be
    // sized only after the loop above has registered every aggregate, and evaluate and consume
    // index them by that number.
    m_reportTotals.fill(0, m_aggregates.size());
    m_groupTotals.fill(0, m_aggregates.size());
}

TReportPaginator::~TReportPaginator() = default;

// Parses a text once and caches its segments under the text itself. Doubled braces give one
// literal brace, and a "{" with no later "}" stays literal. Otherwise the inside of the braces is
// split on ":" into a keyword and its arguments. Example: "Total {sum:Fee:money$}" gives the
// literal "Total " and a Sum of Fee shown as money$.
const QVector<TReportPaginator::Segment>& TReportPaginator::compile(const QString& text)
{
    auto it = m_compiled.constFind(text);
    if (it != m_compiled.constEnd())
        return *it;
    QVector<Segment> segments;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            segments.append(Segment{Segment::Kind::Literal, literal, {}, {}, -1});
        literal.clear();
    };
    // Returns the slot for an aggregate, reusing one with the same kind, field (any case) and
    // match. So the same {sum:Fee} in a group footer and in the summary shares one running total.
    auto aggregate = [this](Segment::Kind kind, const QString& field, const QString& match) {
        for (int i = 0; i < m_aggregates.size(); ++i) {
            const AggregateSpec& a = m_aggregates.at(i);
            if (a.kind == kind && a.field.compare(field, Qt::CaseInsensitive) == 0 && a.match == match)
                return i;
        }
        m_aggregates.append(AggregateSpec{kind, field, match});
        return int(m_aggregates.size() - 1);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && i + 1 < text.size() && text.at(i + 1) == c) {
            literal += c;
            ++i;
            continue;
        }
        // The first "}" after the "{" closes the placeholder, so its inside cannot hold a "}".
        const qsizetype close = c == QLatin1Char('{') ? text.indexOf(QLatin1Char('}'), i) : -1;
        if (close < 0) {
            literal += c;
            continue;
        }
        flush();
        const QStringList parts = text.mid(i + 1, close - i - 1).split(QLatin1Char(':'));
        const QString head = parts.value(0).trimmed().toLower();
        Segment s;
        if (head == QLatin1String("page")) {
            s.kind = Segment::Kind::Page;
        } else if (head == QLatin1String("now")) {
            s.kind = Segment::Kind::Now;
            s.format = parts.value(1).trimmed();
        } else if (head == QLatin1String("company") || head == QLatin1String("param") || head == QLatin1String("last")) {
            s.kind = head == QLatin1String("company") ? Segment::Kind::Company
                     : head == QLatin1String("param") ? Segment::Kind::Param
                                                      : Segment::Kind::Last;
            s.text = parts.value(1).trimmed();
            s.format = parts.value(2).trimmed();
        } else if (head == QLatin1String("sum")) {
            s.kind = Segment::Kind::Sum;
            s.text = parts.value(1).trimmed();
            // A sum with no format of its own is shown as money.
            s.format = parts.size() > 2 ? parts.value(2).trimmed() : QStringLiteral("money");
            s.aggregate = aggregate(s.kind, s.text, {});
        } else if (head == QLatin1String("count")) {
            // The condition is everything after the first ":", and the match is everything after
            // its first "=", untrimmed. So "{count:Status=SOLD}" counts rows whose trimmed Status
            // is exactly "SOLD". A plain {count} has no field, so all plain counts share one slot.
            const QString cond = parts.mid(1).join(QLatin1Char(':'));
            if (cond.contains(QLatin1Char('='))) {
                s.kind = Segment::Kind::CountIf;
                s.text = cond.section(QLatin1Char('='), 0, 0).trimmed();
                s.match = cond.section(QLatin1Char('='), 1);
            } else {
                s.kind = Segment::Kind::Count;
            }
            s.aggregate = aggregate(s.kind, s.text, s.match);
        } else {
            // Any other head is a column of the current row with an optional format, as in
            // "{Amount:money}".
            s.kind = Segment::Kind::Field;
            s.text = parts.value(0).trimmed();
            s.format = parts.value(1).trimmed();
        }
        segments.append(s);
        i = close;
    }
    flush();
    return *m_compiled.insert(text, segments);
}

// Builds the shown text of an item for a row. Group header and footer bands read the group totals;
// every other band reads the whole report's totals.
QString TReportPaginator::evaluate(const QString& text, const TReportRow& row, bool group)
{
    QString out;
    const QVector<qint64>& totals = group ? m_groupTotals : m_reportTotals;
    for (const Segment& s : compile(text)) {
        switch (s.kind) {
        case Segment::Kind::Literal:
            out += s.text;
            break;
        case Segment::Kind::Field:
            out += formatted(row.value(s.text), s.format);
            break;
        case Segment::Kind::Company:
            out += formatted(m_company.value(s.text), s.format);
            break;
        case Segment::Kind::Param:
            out += formatted(m_params.value(s.text), s.format);
            break;
        case Segment::Kind::Last:
            out += formatted(m_lastRow.value(s.text), s.format);
            break;
        case Segment::Kind::Sum:
            // Totals are kept in cents: 12345 becomes "123.45" before the format is applied.
            out += formatted(QString::number(double(totals.at(s.aggregate)) / 100.0, 'f', 2), s.format);
            break;
        case Segment::Kind::Count:
        case Segment::Kind::CountIf:
            // Counts ignore any format and print the bare number.
            out += QString::number(totals.at(s.aggregate));
            break;
        case Segment::Kind::Page:
            out += QString::number(m_page);
            break;
        case Segment::Kind::Now:
            if (s.format == QLatin1String("date"))
                out += m_context.now.toString(QStringLiteral("MM/dd/yyyy"));
            else if (s.format == QLatin1String("time"))
                out += reportRunDateTime(m_context.now).section(QLatin1Char(' '), 1);
            else
                out += reportRunDateTime(m_context.now);
            break;
        }
    }
    return out;
}

// Reads at most one row, and only once every queued band has been drawn, so the source is never
// read further ahead than the page needs. This also means m_lastRow is the last drawn detail
// whenever a group footer is queued. Example with groupBy Dealer and rows A1, A2, B1: header A,
// A1, A2, footer A, header B, B1; at the end, footer B and the summary.
void TReportPaginator::fillQueue()
{
    if (!m_queue.empty() || m_sourceDone)
        return;
    const TReportRow row = m_rows.next();
    const bool grouped = !m_layout.groupBy.isEmpty();
    if (row.isNull()) {
        m_sourceDone = true;
        // With no rows at all, no group footer is queued, but the summary still is, with a null
        // row.
        if (grouped && m_rowCount > 0)
            m_queue.push_back({BandKind::GroupFooter, m_lastRow});
        m_queue.push_back({BandKind::Summary, m_lastRow});
        return;
    }
    if (grouped) {
        const QVariant v = row.value(m_layout.groupBy);
        // Groups are compared by their string form, and the first row always opens a group.
        if (m_rowCount == 0 || v.toString() != m_groupValue.toString()) {
            if (m_rowCount > 0)
                m_queue.push_back({BandKind::GroupFooter, m_lastRow});
            m_queue.push_back({BandKind::GroupHeader, row});
        }
        m_groupValue = v;
    }
    ++m_rowCount;
    m_queue.push_back({BandKind::Detail, row});
}

// Applies a band once it is drawn. A group header clears the group totals. A detail becomes the
// last row and adds to every aggregate: cents for sums, one for counts, and for CountIf one when
// the trimmed text equals the match exactly, case included. Footers and the summary change
// nothing.
void TReportPaginator::consume(const Pending& p)
{
    if (p.kind == BandKind::GroupHeader) {
        m_groupTotals.fill(0);
        return;
    }
    if (p.kind != BandKind::Detail)
        return;
    m_lastRow = p.row;
    for (int i = 0; i < m_aggregates.size(); ++i) {
        const AggregateSpec& a = m_aggregates.at(i);
        qint64 add = 0;
        if (a.kind == Segment::Kind::Sum)
            add = reportCents(p.row.value(a.field));
        else if (a.kind == Segment::Kind::Count)
            add = 1;
        else
            add = p.row.text(a.field).trimmed() == a.match ? 1 : 0;
        m_reportTotals[i] += add;
        m_groupTotals[i] += add;
    }
}

namespace {

// A positive point size on the item overrides the layout's font size.
QFont itemFont(const TReportLayout& layout, const TReportItem& item)
{
    QFont f(layout.fontFamily);
    f.setPointSizeF(item.pointSize > 0 ? item.pointSize : layout.fontSize);
    f.setBold(item.bold);
    f.setItalic(item.italic);
    return f;
}

} // namespace

// Measures a band in device pixels for this row. The band's own height is the least it can be, and
// each item reaches down to its y plus its height. Only wrapping texts can grow, to the height
// their text takes when wrapped in the width left from x; other texts are cut short in drawBand
// instead. Example at 96 dpi: a 10 mm band is about 37.8 pixels.
double TReportPaginator::bandHeight(QPainter& painter, const TReportBand& band, const TReportRow& row, bool group)
{
    double height = mm(band.height);
    const double width = m_area.width();
    for (const TReportItem& item : band.items) {
        double h = mm(item.h);
        if (item.kind == TReportItem::Kind::Text && item.wrap) {
            const QFontMetricsF fm(itemFont(m_layout, item), painter.device());
            const QString text = evaluate(item.text, row, group);
            const double w = item.w > 0 ? std::min(mm(item.w), width - mm(item.x)) : width - mm(item.x);
            if (!text.isEmpty() && fm.horizontalAdvance(text) > w)
                h = std::max(h, fm.boundingRect(QRectF(0, 0, w, 0), Qt::TextWordWrap | Qt::TextWrapAnywhere, text).height());
            else
                h = std::max(h, fm.height());
        }
        height = std::max(height, mm(item.y) + h);
    }
    return height;
}

// Draws each item relative to the band's top. x is kept inside the page width, and a width of zero
// or less means the rest of the line. A line runs from its corner to the point w and h further on,
// cut at the right edge; a zero h draws it level.
void TReportPaginator::drawBand(QPainter& painter, const TReportBand& band, const TReportRow& row, double top,
                                double width, bool group)
{
    for (const TReportItem& item : band.items) {
        const double x = std::min(mm(item.x), width);
        const double y = top + mm(item.y);
        const double w = item.w > 0 ? std::min(mm(item.w), width - x) : width - x;
        switch (item.kind) {
        case TReportItem::Kind::Line:
            painter.setPen(QPen(Qt::black, mm(0.2)));
            painter.drawLine(QPointF(x, y), QPointF(std::min(x + mm(item.w), width), y + mm(item.h)));
            break;
        case TReportItem::Kind::Box:
            painter.setPen(QPen(Qt::black, mm(0.2)));
            painter.drawRect(QRectF(x, y, w, mm(item.h)));
            break;
        case TReportItem::Kind::Text: {
            const QString text = evaluate(item.text, row, group);
            if (text.isEmpty())
                break;
            painter.setPen(Qt::black);
            const QFont font = itemFont(m_layout, item);
            painter.setFont(font);
            const QFontMetricsF fm(font, painter.device());
            // A text that fits, or that may not wrap, is drawn as one line; a non-wrapping text
            // that is too wide ends in an ellipsis.
            if (!item.wrap || fm.horizontalAdvance(text) <= w) {
                const QString shown = item.wrap ? text : fm.elidedText(text, Qt::ElideRight, w);
                painter.drawText(QRectF(x, y, w, std::max(mm(item.h), fm.height())),
                                 int(item.align | Qt::AlignTop | Qt::TextSingleLine), shown);
            } else {
                // The wrapped text gets the whole area's height as its box, because bandHeight has
                // already reserved the room it takes.
                painter.drawText(QRectF(x, y, w, m_area.height()),
                                 int(item.align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere), text);
            }
            break;
        }
        }
    }
}

bool TReportPaginator::atEnd() const
{
    return m_finished;
}

// Draws one page and reports whether it drew anything. The resolution and area come from this
// call, so mm() converts at this device's resolution. Room for the page footer, measured with the
// last row so far, is kept at the bottom. The title goes on page 1 only, and the page header on
// every page.
bool TReportPaginator::drawNextPage(QPainter& painter, const QSizeF& area)
{
    if (m_finished)
        return false;
    m_dpi = painter.device()->logicalDpiY();
    m_area = area;
    ++m_page;
    const double width = area.width();
    const double footer = m_layout.pageFooter.isEmpty() ? 0 : bandHeight(painter, m_layout.pageFooter, m_lastRow, false);
    // Example: a 1000-pixel area with a 50-pixel footer leaves room for bands down to 950.
    const double limit = area.height() - footer;
    double y = 0;
    if (m_page == 1 && !m_layout.title.isEmpty()) {
        const double h = bandHeight(painter, m_layout.title, m_lastRow, false);
        drawBand(painter, m_layout.title, m_lastRow, y, width, false);
        y += h;
    }
    if (!m_layout.pageHeader.isEmpty()) {
        const double h = bandHeight(painter, m_layout.pageHeader, m_lastRow, false);
        drawBand(painter, m_layout.pageHeader, m_lastRow, y, width, false);
        y += h;
    }
    const double contentTop = y;
    for (;;) {
        fillQueue();
        // An empty queue after fillQueue means the rows and the summary are done; this page still
        // counts as drawn.
        if (m_queue.empty()) {
            m_finished = true;
            break;
        }
        const Pending p = m_queue.front();
        const bool group = p.kind == BandKind::GroupHeader || p.kind == BandKind::GroupFooter;
        const TReportBand& band = p.kind == BandKind::Detail        ? m_layout.detail
                                  : p.kind == BandKind::GroupHeader ? m_layout.groupHeader
                                  : p.kind == BandKind::GroupFooter ? m_layout.groupFooter
                                                                    : m_layout.summary;
        // A group header clears the group totals before it is measured, so its texts see the new
        // group's totals rather than the old one's. If the header then moves to the next page, the
        // totals are cleared again, which changes nothing.
        if (p.kind == BandKind::GroupHeader)
            consume(p);
        const double h = bandHeight(painter, band, p.row, group);
        // A band that does not fit starts the next page (unless the page is still
        // empty: a band taller than a page is drawn rather than repeated forever).
        if (y + h > limit && y > contentTop)
            break;
        // Other bands count only once they fit, so a band pushed to the next page is not added
        // twice.
        if (p.kind != BandKind::GroupHeader)
            consume(p);
        drawBand(painter, band, p.row, y, width, group);
        y += h;
        m_queue.pop_front();
    }
    // The page footer sits at the reserved limit and is filled from the last detail drawn so far.
    if (!m_layout.pageFooter.isEmpty())
        drawBand(painter, m_layout.pageFooter, m_lastRow, limit, width, false);
    return true;
}

// Sets the page layout before painting starts, so the first page uses it, and throws when the
// device cannot be painted. The first drawNextPage always draws, so even a report with no rows has
// one page. A new device page is started only when more remains, which leaves no blank page at the
// end.
int renderReport(const TReportLayout& layout, ReportRowSource& rows, const TReportContext& context,
                 QPagedPaintDevice& device)
{
    device.setPageLayout(layout.pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw RazError(QStringLiteral("The report \"%1\" cannot be drawn on its output").arg(layout.caption));
    TReportPaginator pages(layout, rows, context);
    const QSizeF area(device.width(), device.height());
    while (pages.drawNextPage(painter, area)) {
        if (pages.atEnd())
            break;
        device.newPage();
    }
    painter.end();
    return pages.pagesDrawn();
}

} // namespace raz
