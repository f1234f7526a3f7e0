/*
 * Draws a one-shot PDF report of a vehicle's title history into a byte array. PageWriter wraps a
 * QPainter on the QPdfWriter and lays out text line by line from the top. It tracks the vertical
 * position and starts a new page whenever the next line would not fit. render sets up a Letter
 * page at 300 dpi, writes the vehicle block, then runs one generic section per event kind. Each
 * section filters the shared event list and formats its own columns. The writer and painter live
 * in an inner scope, so the document is complete before the buffer is closed and returned.
 */
#include "nmvtis_report.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace raz::testhost {

namespace {

// Writes lines top to bottom, starting a new page when one is full.
class PageWriter {
public:
    // The painter starts on the writer here, so the writer's page size, margins and resolution
    // must already be set. The viewport gives the printable area in device units, which at 300 dpi
    // and 18 mm margins is what m_width and m_height measure.
    explicit PageWriter(QPdfWriter& writer) : m_writer(writer), m_painter(&writer)
    {
        m_width = m_painter.viewport().width();
        m_height = m_painter.viewport().height();
    }

    // Without shaping there are no ligatures, so the report's text reads back
    // (search, copy) exactly as written.
    static QFont font(int pointSize, bool bold = false)
    {
        QFont f(QStringLiteral("DejaVu Sans"), pointSize, bold ? QFont::Bold : QFont::Normal);
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }

    // A heading is a single bold full-width column, followed by an extra gap.
    void heading(const QString& text, int pointSize)
    {
        const QFont f = font(pointSize, true);
        line(f, {text}, {});
        m_y += gap();
    }

    // One line of columns at the given fractions of the width.
    void row(const QStringList& columns, const QList<double>& stops, bool bold = false)
    {
        line(font(9, bold), columns, stops);
    }

    void text(const QString& text)
    {
        line(font(9), {text}, {});
    }

    void space() { m_y += gap(); }

private:
    // One eighth of an inch in device units: at 300 dpi that is 37.
    int gap() const { return m_writer.resolution() / 8; }

    // Draws one line at m_y and moves down by the font's height. If the line would cross the
    // bottom, it first starts a new page and returns to the top. Column i spans from stops[i] to
    // stops[i+1] of the width, and the last column runs to the right edge. For example, stops
    // {0.0, 0.25} put the label in the first quarter and the value in the rest. With no stops, a
    // single column covers the full width.
    void line(const QFont& font, const QStringList& columns, const QList<double>& stops)
    {
        m_painter.setFont(font);
        const QFontMetrics metrics(font, &m_writer);
        const int h = metrics.height();
        if (m_y + h > m_height) {
            m_writer.newPage();
            m_y = 0;
        }
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const int x = i < stops.size() ? int(stops.at(i) * m_width) : 0;
            const int w = (i + 1 < stops.size() ? int(stops.at(i + 1) * m_width) : m_width) - x;
            // Text that is too wide for its column is cut and ends with an ellipsis, so it never
            // runs into the next column.
            m_painter.drawText(QRect(x, m_y, w, h), Qt::AlignLeft | Qt::AlignVCenter,
                               metrics.elidedText(columns.at(i), Qt::ElideRight, w));
        }
        m_y += h;
    }

    QPdfWriter& m_writer;
    QPainter m_painter;
    int m_width = 0;
    int m_height = 0;
    // Vertical position on the current page in device units. It is reset to 0 on each new page.
    int m_y = 0;
};

QString date(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

QString odometerStatusName(const QString& code)
{
    if (code == QLatin1String("A"))
        return QStringLiteral("Actual");
    if (code == QLatin1String("N"))
        return QStringLiteral("Not actual");
    if (code == QLatin1String("X"))
        return QStringLiteral("Exceeds mechanical limits");
    return code;
}

// A negative reading leaves the cell empty. Otherwise the number gets US grouping, so 123456 gives
// "123,456 mi".
QString miles(int odometer)
{
    return odometer < 0 ? QString() : QLocale(QLocale::English, QLocale::UnitedStates).toString(odometer) + QStringLiteral(" mi");
}

} // namespace

QByteArray NmvtisReport::render(const HostRegistry::Vehicle& vehicle, const QList<TitleEvent>& events,
                                const QDateTime& producedAt, const QString& requestedBy)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
        // PageWriter's gap and line heights are measured in units of this resolution.
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("NMVTIS Vehicle History Report %1").arg(vehicle.vin));
        writer.setCreator(QStringLiteral("raz-testhost"));

        PageWriter page(writer);
        page.heading(QStringLiteral("NMVTIS Vehicle History Report"), 16);
        page.text(QStringLiteral("Produced %1 for %2").arg(producedAt.toString(QStringLiteral("MM/dd/yyyy hh:mm")), requestedBy));
        page.space();

        page.heading(QStringLiteral("Vehicle"), 12);
        const QList<double> pair{0.0, 0.25};
        page.row({QStringLiteral("VIN"), vehicle.vin}, pair);
        page.row({QStringLiteral("Year / Make / Model"),
                  QStringLiteral("%1 %2 %3").arg(vehicle.year).arg(vehicle.make, vehicle.model)},
                 pair);
        page.row({QStringLiteral("Body"), vehicle.body}, pair);
        page.row({QStringLiteral("Color"), vehicle.color}, pair);
        page.row({QStringLiteral("Current title"), QStringLiteral("%1 %2").arg(vehicle.titleState, vehicle.titleNumber)}, pair);
        page.space();

        // Prints the events of one kind in the order they appear in events, using the caller's
        // column formatter. A kind with no events still gets its heading and column header, plus a
        // "No records reported." line.
        const auto section = [&](const QString& title, TitleEvent::Kind kind, const QStringList& header,
                                 const QList<double>& stops, const auto& columns) {
            page.heading(title, 12);
            page.row(header, stops, true);
            int count = 0;
            for (const TitleEvent& e : events) {
                if (e.kind != kind)
                    continue;
                page.row(columns(e), stops);
                ++count;
            }
            if (count == 0)
                page.text(QStringLiteral("No records reported."));
            page.space();
        };

        section(QStringLiteral("Title History"), TitleEvent::Kind::Title,
                {QStringLiteral("Date"), QStringLiteral("State"), QStringLiteral("Title number"), QStringLiteral("Brand"),
                 QStringLiteral("Odometer"), QStringLiteral("Remarks")},
                {0.0, 0.13, 0.21, 0.36, 0.48, 0.66}, [](const TitleEvent& e) {
                    return QStringList{date(e.date), e.state, e.titleNumber, e.brand,
                                       miles(e.odometer), e.detail};
                });
        section(QStringLiteral("Brand History"), TitleEvent::Kind::Brand,
                {QStringLiteral("Date"), QStringLiteral("State"), QStringLiteral("Brand"), QStringLiteral("Remarks")},
                {0.0, 0.13, 0.21, 0.48}, [](const TitleEvent& e) {
                    return QStringList{date(e.date), e.state, e.brand, e.detail};
                });
        section(QStringLiteral("Odometer History"), TitleEvent::Kind::Odometer,
                {QStringLiteral("Date"), QStringLiteral("State"), QStringLiteral("Reading"), QStringLiteral("Status"),
                 QStringLiteral("Remarks")},
                {0.0, 0.13, 0.21, 0.36, 0.58}, [](const TitleEvent& e) {
                    return QStringList{date(e.date), e.state, miles(e.odometer), odometerStatusName(e.odometerStatus),
                                       e.detail};
                });
        section(QStringLiteral("Junk, Salvage and Insurance Reports"), TitleEvent::Kind::JunkSalvage,
                {QStringLiteral("Date"), QStringLiteral("State"), QStringLiteral("Reported by"), QStringLiteral("Remarks")},
                {0.0, 0.13, 0.21, 0.5}, [](const TitleEvent& e) {
                    return QStringList{date(e.date), e.state, e.reporter, e.detail};
                });
    }
    buffer.close();
    return pdf;
}

} // namespace raz::testhost
