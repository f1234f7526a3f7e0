/*
 * Shows a report job page by page in a dialog. The constructor builds the toolbar, creates the row
 * source and a TReportPaginator over it, fits the zoom to the window and shows page 0. showPage
 * calls ensurePage, which records pages into m_pictures in order until the wanted one exists, and
 * then render paints the current picture scaled by the zoom. Printing goes through the static
 * print, and installOutputs routes the preview and printer destinations of ReportOutputs to this
 * class.
 */
#include "gui/reports/report_preview.h"

#include "gui/forms/form_actions.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QScrollArea>
#include <algorithm>
#include <QStyle>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace raz {

TReportPreview::TReportPreview(TReportJob job, QWidget* parent) : QDialog(parent), m_job(std::move(job))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(m_job.documentName());
    setAccessibleName(windowTitle());
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [this, bar](const char* name, const QString& caption, const QKeySequence& key) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        bar->addAction(a);
        return a;
    };
    m_first = add("actFirstPage", QStringLiteral("&First Page"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_previous = add("actPreviousPage", QStringLiteral("&Previous Page"), QKeySequence(Qt::Key_PageUp));
    m_next = add("actNextPage", QStringLiteral("&Next Page"), QKeySequence(Qt::Key_PageDown));
    bar->addSeparator();
    QAction* zoomIn = add("actZoomIn", QStringLiteral("Zoom &In"), QKeySequence::ZoomIn);
    QAction* zoomOut = add("actZoomOut", QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut);
    bar->addSeparator();
    QAction* printAction = add("actPrint", QStringLiteral("&Print..."), QKeySequence::Print);
    QAction* closeAction = add("actClose", QStringLiteral("&Close"), QKeySequence());
    m_pageText = new QLabel(this);
    m_pageText->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(m_pageText);

    m_page = new QLabel;
    m_page->setObjectName(QStringLiteral("imgPage"));
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setAccessibleName(QStringLiteral("Report page"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbPage"));
    m_scroll->setWidget(m_page);
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QAction::triggered, this, [this] { showPage(0); });
    connect(m_previous, &QAction::triggered, this, [this] { showPage(m_current - 1); });
    connect(m_next, &QAction::triggered, this, [this] { showPage(m_current + 1); });
    connect(zoomIn, &QAction::triggered, this, [this] {
        // Each step multiplies by 1.25, e.g. 1.0, 1.25, 1.5625, capped at 4.0; zooming out divides
        // and stops at 0.4.
        m_zoom = std::min(m_zoom * 1.25, 4.0);
        render();
    });
    connect(zoomOut, &QAction::triggered, this, [this] {
        m_zoom = std::max(m_zoom / 1.25, 0.4);
        render();
    });
    connect(printAction, &QAction::triggered, this, [this] {
        formactions::guarded([this] {
            QPrinter printer(QPrinter::HighResolution);
            printer.setDocName(m_job.documentName());
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() == QDialog::Accepted)
                print(m_job, printer);
        });
    });
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);

    // A job without a rows factory previews an empty list; m_rows is declared before m_pages, so
    // the paginator that refers to it is destroyed first.
    m_rows = m_job.rows ? m_job.rows() : std::make_unique<ListRowSource>(QList<QVariantMap>{});
    m_pages = std::make_unique<TReportPaginator>(m_job.layout, *m_rows, m_job.context);
    // Most of the screen, and the whole width of the page in view at first.
    const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    const QRect room = shownOn->availableGeometry();
    resize(std::min(1100, room.width() * 9 / 10), room.height() * 9 / 10);
    const double pageWidth = m_job.layout.pageLayout().fullRect(QPageLayout::Inch).width() * logicalDpiX();
    const int viewWidth = width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
    // Example: an 8.5-inch page at 96 dpi is 816 pixels; a 1000-pixel window less a 16-pixel
    // scroll bar and 8 leaves 976, a ratio of about 1.2, which is clamped to 1.0.
    if (pageWidth > 0)
        m_zoom = std::clamp(viewWidth / pageWidth, 0.4, 1.0);
    showPage(0);
}

TReportPreview::~TReportPreview() = default;

bool TReportPreview::atLastPage() const
{
    // True only when the paginator has no more pages and the current page is the last one
    // recorded.
    return m_pages->atEnd() && m_current + 1 >= m_pictures.size();
}

bool TReportPreview::ensurePage(int index)
{
    const QRectF paint = m_job.layout.pageLayout().paintRect(QPageLayout::Inch);
    // Pages are recorded at the picture's own resolution and scaled for the screen.
    while (m_pictures.size() <= index && !m_pages->atEnd()) {
        QPicture picture;
        // The drawing area is the page's paint rectangle in the picture's own pixels.
        const QSizeF area(paint.width() * picture.logicalDpiX(), paint.height() * picture.logicalDpiY());
        QPainter painter(&picture);
        // A false return means no page was produced; the loop stops and the partial picture is not
        // kept.
        if (!m_pages->drawNextPage(painter, area))
            break;
        painter.end();
        m_pictures.append(picture);
    }
    // False when the report ends before index, e.g. when asking for page 10 of a 7-page report.
    return index < m_pictures.size();
}

void TReportPreview::showPage(int index)
{
    formactions::guarded([this, index] {
        if (index < 0 || !ensurePage(index))
            return;
        m_current = index;
        render();
    });
    // Runs outside guarded, so the buttons and page text are refreshed even when drawing a page
    // fails.
    updateButtons();
}

void TReportPreview::render()
{
    if (m_pictures.isEmpty())
        return;
    const QPageLayout layout = m_job.layout.pageLayout();
    const QRectF full = layout.fullRect(QPageLayout::Inch);
    const QRectF paint = layout.paintRect(QPageLayout::Inch);
    const double screenDpi = logicalDpiX() * m_zoom;
    // The image covers the full page including margins; at 96 dpi and zoom 1 a letter page is 816
    // × 1056 pixels.
    QImage image(int(full.width() * screenDpi), int(full.height() * screenDpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The picture was recorded relative to the paint rectangle, so it is moved to the margin
    // offset and scaled from its own dpi to the screen's.
    p.translate(paint.left() * screenDpi, paint.top() * screenDpi);
    const QPicture& picture = m_pictures.at(m_current);
    const double scale = screenDpi / picture.logicalDpiX();
    p.scale(scale, scale);
    p.drawPicture(0, 0, picture);
    p.end();
    m_page->setPixmap(QPixmap::fromImage(image));
}

void TReportPreview::updateButtons()
{
    m_first->setEnabled(m_current > 0);
    m_previous->setEnabled(m_current > 0);
    m_next->setEnabled(!atLastPage());
    // The total is shown only once the paginator has finished, e.g. "Page 3" and later "Page 3 of
    // 7".
    m_pageText->setText(QStringLiteral("  Page %1%2").arg(m_current + 1).arg(m_pages->atEnd() ? QStringLiteral(" of %1").arg(m_pictures.size()) : QString()));
}

void TReportPreview::print(const TReportJob& job, QPrinter& printer)
{
    printer.setDocName(job.documentName());
    // Copies are set only when above one; otherwise the printer's own count stays.
    if (job.copies > 1)
        printer.setCopyCount(job.copies);
    renderJob(job, printer);
}

void TReportPreview::installOutputs(QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    // The QPointer gives a null parent if the main window is gone when a preview opens.
    ReportOutputs::setPreview([owner](const TReportJob& job) {
        TReportPreview preview(job, owner.data());
        preview.exec();
    });
    ReportOutputs::setPrinter([](const TReportJob& job) {
        // Prints straight to the default printer, with no dialog.
        QPrinter printer(QPrinter::HighResolution);
        print(job, printer);
    });
}

} // namespace raz
