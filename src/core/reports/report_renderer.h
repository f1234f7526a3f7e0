#pragma once

#include "reports/report_layout.h"
#include "reports/report_row_source.h"

#include <QDateTime>
#include <deque>
#include <QHash>
#include <QSizeF>
#include <QVariantMap>
#include <QVector>

class QPainter;
class QPagedPaintDevice;

namespace raz {

// What a report shows besides its rows: the company row ({company:Name1}),
// named parameters ({param:FromDate}) and the run's date and time ({now}).
struct TReportContext {
    QVariantMap company;
    QVariantMap params;
    QDateTime now;
};

// Lays a report out page by page. Each call draws the next page with a painter
// whose origin is the top-left corner of the printable area; rows are read from
// the source only as far as the page needs them. A band never straddles a page
// edge: one that does not fit goes to the next page, and a text wider than its
// cell wraps and makes its band taller. Pages are numbered from 1.
class TReportPaginator {
public:
    TReportPaginator(const TReportLayout& layout, ReportRowSource& rows, TReportContext context);
    ~TReportPaginator();

    // Draws the next page into an area of the given size (device pixels at the
    // painter device's resolution); false when there was nothing left to draw.
    bool drawNextPage(QPainter& painter, const QSizeF& area);
    bool atEnd() const;
    int pagesDrawn() const { return m_page; }
    // Rows read so far.
    qint64 rowCount() const { return m_rowCount; }

private:
    enum class BandKind { Title, Detail, GroupHeader, GroupFooter, Summary };
    struct Pending {
        BandKind kind;
        TReportRow row;
    };
    struct Segment {
        enum class Kind { Literal, Field, Company, Param, Sum, Count, CountIf, Last, Page, Now };
        Kind kind = Kind::Literal;
        QString text;   // literal text, or the field / parameter name
        QString match;  // CountIf: the value counted
        QString format; // money, date, upper, ...
        int aggregate = -1;
    };
    struct AggregateSpec {
        Segment::Kind kind;
        QString field;
        QString match;
    };
    const QVector<Segment>& compile(const QString& text);
    void fillQueue();
    void consume(const Pending& p);
    double bandHeight(QPainter& painter, const TReportBand& band, const TReportRow& row, bool group);
    void drawBand(QPainter& painter, const TReportBand& band, const TReportRow& row, double top, double width, bool group);
    QString evaluate(const QString& text, const TReportRow& row, bool group);
    double mm(double v) const { return v * m_dpi / 25.4; }

    const TReportLayout& m_layout;
    ReportRowSource& m_rows;
    TReportContext m_context;
    TReportRow m_company;
    TReportRow m_params;
    QHash<QString, QVector<Segment>> m_compiled;
    QVector<AggregateSpec> m_aggregates;
    QVector<qint64> m_reportTotals, m_groupTotals;
    std::deque<Pending> m_queue;
    TReportRow m_lastRow;
    QVariant m_groupValue;
    bool m_started = false;
    bool m_sourceDone = false;
    bool m_finished = false;
    int m_page = 0;
    qint64 m_rowCount = 0;
    double m_dpi = 96;
    QSizeF m_area; // the page's drawing area (a recording device knows no size of its own)
};

// Renders a whole report onto a paged device (a PDF writer, a printer): sets
// the device's page layout from the layout, starts a new device page per
// report page. Returns the number of pages.
int renderReport(const TReportLayout& layout, ReportRowSource& rows, const TReportContext& context,
                 QPagedPaintDevice& device);

} // namespace raz
