/*
 * Shows the active company's bundle reports: a list of dates on the left and, for the chosen date,
 * a PDF view of one report at a time with previous, next and print buttons. reload fills the dates
 * and picks the first; chooseDate loads that date's files into m_files and puts m_index on the
 * first; NextReport and PreviousReport move m_index. Every change ends in showCurrent, which loads
 * the file and sets the buttons. Printing reverses m_files and sends each file's pages through
 * printFiles.
 */
#include "gui/reports/bundle_viewer.h"

#include "app/company.h"
#include "app/raz_error.h"
#include "gui/forms/form_actions.h"
#include "reports/bundle_reports.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace raz {

TBundleViewer::TBundleViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tsBundle"));
    m_dates = new QListWidget(this);
    m_dates->setObjectName(QStringLiteral("lstBundleDates"));
    m_dates->setAccessibleName(QStringLiteral("Bundle dates"));
    m_dates->setMaximumWidth(160);
    m_document = new QPdfDocument(this);
    m_view = new QPdfView(this);
    m_view->setObjectName(QStringLiteral("pdfBundle"));
    m_view->setAccessibleName(QStringLiteral("Bundle report"));
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblBundleReport"));
    m_previous = new QPushButton(QStringLiteral("&Previous Report"), this);
    m_previous->setObjectName(QStringLiteral("btnPreviousReport"));
    m_next = new QPushButton(QStringLiteral("&Next Report"), this);
    m_next->setObjectName(QStringLiteral("btnNextReport"));
    m_print = new QPushButton(QStringLiteral("&Print"), this);
    m_print->setObjectName(QStringLiteral("btnPrintBundle"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_name, 1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addWidget(m_print);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(m_view, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_dates);
    layout->addLayout(right, 1);

    // A date the user picks runs through formactions::guarded, like printing does; reload blocks
    // this signal and calls chooseDate itself.
    connect(m_dates, &QListWidget::currentTextChanged, this, [this](const QString& shown) {
        formactions::guarded([this, shown] { chooseDate(shown); });
    });
    connect(m_next, &QPushButton::clicked, this, &TBundleViewer::NextReport);
    connect(m_previous, &QPushButton::clicked, this, &TBundleViewer::PreviousReport);
    connect(m_print, &QPushButton::clicked, this, [this] { formactions::guarded([this] { PrintReports(); }); });
    // With no dates yet m_index is -1, so the label reads "No bundle reports" and every button
    // starts disabled.
    showCurrent();
}

TBundleViewer::~TBundleViewer() = default;

void TBundleViewer::reload()
{
    m_folder = TBundleReports::folder(company().CompanyPath());
    // Blocking stops clear, addItems and setCurrentRow from each calling chooseDate; the first
    // date is then chosen once, explicitly.
    const QSignalBlocker block(m_dates);
    m_dates->clear();
    m_dates->addItems(TBundleReports::bundleDates(m_folder));
    m_files.clear();
    m_index = -1;
    if (m_dates->count() > 0) {
        m_dates->setCurrentRow(0);
        chooseDate(m_dates->item(0)->text());
    } else {
        showCurrent();
    }
}

void TBundleViewer::chooseDate(const QString& shown)
{
    // An empty text leaves no day, no files and m_index at -1.
    m_day = shown.isEmpty() ? QString() : TBundleReports::dayOfShown(shown);
    m_files = m_day.isEmpty() ? QStringList() : TBundleReports::filesOf(m_folder, m_day, true);
    m_index = m_files.isEmpty() ? -1 : 0;
    showCurrent();
}

void TBundleViewer::NextReport()
{
    // With three files and m_index 2, 3 < 3 fails and nothing changes, so the last report stays
    // shown.
    if (m_index + 1 < m_files.size()) {
        ++m_index;
        showCurrent();
    }
}

void TBundleViewer::PreviousReport()
{
    if (m_index > 0) {
        --m_index;
        showCurrent();
    }
}

void TBundleViewer::showCurrent()
{
    // Closing first keeps the previous report from staying in view when nothing is loaded.
    m_document->close();
    if (m_index >= 0) {
        m_document->load(m_files.at(m_index));
        m_name->setText(QFileInfo(m_files.at(m_index)).fileName());
    } else {
        // The label is blank when dates exist but the chosen one has no files.
        m_name->setText(m_dates->count() == 0 ? QStringLiteral("No bundle reports") : QString());
    }
    m_next->setEnabled(m_index >= 0 && m_index + 1 < m_files.size());
    m_previous->setEnabled(m_index > 0);
    m_print->setEnabled(!m_files.isEmpty());
    m_print->setToolTip(m_files.isEmpty() ? QStringLiteral("Choose a date with bundle reports") : QString());
}

void TBundleViewer::PrintReports()
{
    if (m_files.isEmpty())
        return;
    // m_files is in preview order; reversing a copy prints in table order without changing the
    // preview.
    QStringList tableOrder = m_files;
    std::reverse(tableOrder.begin(), tableOrder.end());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Bundle ") + m_day);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printFiles(tableOrder, printer);
}

void TBundleViewer::printFiles(const QStringList& files, QPrinter& printer)
{
    QPainter painter;
    bool first = true;
    for (const QString& file : files) {
        // Each file is opened in its own document; a file that cannot be read stops printing with
        // a RazError.
        QPdfDocument doc;
        if (doc.load(file) != QPdfDocument::Error::None)
            throw RazError(QStringLiteral("Cannot read the bundle report ") + file);
        for (int page = 0; page < doc.pageCount(); ++page) {
            // The painter begins on the first page actually printed, so if the files hold no pages
            // at all no print job opens and no newPage is needed.
            if (first) {
                if (!painter.begin(&printer))
                    throw RazError(QStringLiteral("The printer cannot be used"));
                first = false;
            } else {
                printer.newPage();
            }
            const QRect target = painter.viewport();
            const QSizeF points = doc.pagePointSize(page);
            // Rendered at 300 dpi and scaled onto the printer's page.
            const QImage image = doc.render(page, (points * 300.0 / 72.0).toSize());
            // A letter page of 612 × 792 points renders as 2550 × 3300 pixels, then is drawn into
            // the largest rectangle of that shape that fits the printer viewport, from its
            // top-left corner.
            const QSize size = points.scaled(target.size(), Qt::KeepAspectRatio).toSize();
            painter.drawImage(QRect(target.topLeft(), size), image);
        }
    }
    if (!first)
        painter.end();
}

} // namespace raz
