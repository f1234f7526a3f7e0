/*
 * Builds the reports window: a tool box of two report lists on the left and a stacked widget
 * holding the date-range page (index 0) and the bundle viewer (index 1). Picking a list item calls
 * choose, which either reloads the bundle viewer or sets m_report and shapes the date-range page
 * for it. Get Dates and Export Report read the page through values and run the chosen report,
 * either in the preview or to a file whose name comes from m_askName.
 */
#include "gui/reports/frm_reports.h"

#include "app/clock.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "gui/forms/form_actions.h"
#include "gui/reports/bundle_viewer.h"
#include "reports/report_export.h"
#include "reports/report_output.h"
#include "reports/report_runner.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>

namespace raz {

namespace {
// Tool box captions with their shortcut text; kBundle is also the only item of the System list and
// the caption that choose tests for.
const QString kSystem = QStringLiteral("System(Ctrl+M)");
const QString kTitleReg = QStringLiteral("Title\\Registration(Ctrl+N)");
const QString kBundle = QStringLiteral("Bundle");
} // namespace

TfrmReports::TfrmReports(QWidget* parent) : TCustomChildForm(parent)
{
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(QStringLiteral("Reports"));
    auto* bar = new QToolBar(this);
    formactions::fillToolBar(this, bar, {});

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcReports"));
    // The date page must be added before the bundle viewer, because choose and the item handlers
    // rely on it being index 0 and the viewer index 1.
    buildDatePage();
    m_bundle = new TBundleViewer(m_pages);
    m_pages->addWidget(m_bundle);
    // Built after the pages, since its handlers use m_pages and m_from; the body layout then
    // places the tool box's parent panel.
    buildNavigation();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_groups->parentWidget());
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->addWidget(bar);
    layout->addLayout(body, 1);

    // The save dialog starts in the application's export folder; setSaveNameAsker can replace it.
    m_askName = [this](const QString& filter) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Export Report"), app().ExportPath(), qtFilter(filter));
    };
    // If the catalog has no report with this caption, m_report stays null and Get Dates and Export
    // Report do nothing.
    choose(QStringLiteral("Debit Summary"));
    resize(900, 560);
}

TfrmReports::~TfrmReports() = default;

void TfrmReports::buildNavigation()
{
    auto* nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("pnlNav"));
    auto* navLayout = new QVBoxLayout(nav);
    navLayout->setContentsMargins(2, 2, 2, 2);
    m_groups = new QToolBox(nav);
    m_groups->setObjectName(QStringLiteral("nbReports"));
    auto list = [this](const char* name, const QStringList& items) {
        auto* l = new QListWidget(m_groups);
        l->setObjectName(QString::fromLatin1(name));
        l->addItems(items);
        l->setAccessibleName(QString::fromLatin1(name));
        connect(l, &QListWidget::currentTextChanged, this, [this](const QString& text) {
            // Empty text comes when a list has no current item, and it is ignored.
            if (!text.isEmpty())
                choose(text);
        });
        connect(l, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
            choose(item->text());
            // Activating an item while the date-range page is shown moves focus to the From date.
            if (m_pages->currentIndex() == 0)
                m_from->setFocus();
        });
        return l;
    };
    m_system = list("lstSystem", {kBundle});
    QStringList captions;
    for (const TReportInfo& r : TReportCatalog::all())
        if (r.key != QLatin1String("complete"))
            captions << r.caption;
    m_titleReg = list("lstTitleRegistration", captions);
    m_groups->addItem(m_system, kSystem);
    m_groups->addItem(m_titleReg, kTitleReg);
    // Index 1 is the Title\Registration group, matching the order of the addItem calls above.
    m_groups->setCurrentIndex(1);
    navLayout->addWidget(m_groups, 1);
    nav->setMinimumWidth(220);

    auto group = [this](int index, QListWidget* l) {
        m_groups->setCurrentIndex(index);
        // Selecting row 0 when nothing is selected fires currentTextChanged, which chooses that
        // report.
        if (!l->currentItem())
            l->setCurrentRow(0);
        l->setFocus();
    };
    QAction* system = formactions::make(this, QStringLiteral("actSystemGroup"), kSystem, QKeySequence(QStringLiteral("Ctrl+M")));
    connect(system, &QAction::triggered, this, [this, group] { group(0, m_system); });
    QAction* titleReg =
        formactions::make(this, QStringLiteral("actTitleRegGroup"), kTitleReg, QKeySequence(QStringLiteral("Ctrl+N")));
    connect(titleReg, &QAction::triggered, this, [this, group] { group(1, m_titleReg); });
}

void TfrmReports::buildDatePage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("tsDateRange"));
    auto* box = new QGroupBox(page);
    box->setObjectName(QStringLiteral("gbDateRange"));
    m_caption = new QLabel(page);
    m_caption->setObjectName(QStringLiteral("lblReport"));
    QFont f = m_caption->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_caption->setFont(f);
    auto dateEdit = [box](const char* name) {
        auto* e = new QDateEdit(Clock::today(), box);
        e->setObjectName(QString::fromLatin1(name));
        e->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        e->setCalendarPopup(true);
        return e;
    };
    m_from = dateEdit("edtFromDate");
    m_to = dateEdit("edtToDate");
    m_cmf = new QLineEdit(box);
    m_cmf->setObjectName(QStringLiteral("edtCMF"));
    m_cmf->setMaxLength(8);
    m_docState = new QComboBox(box);
    m_docState->setObjectName(QStringLiteral("cbDocState"));
    m_docState->addItems({QStringLiteral("NO DOCS"), QStringLiteral("SAVED"), QStringLiteral("UPLOADED")});
    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint); // a date box as wide as a date
    auto* fromLabel = new QLabel(QStringLiteral("From:"), box);
    fromLabel->setBuddy(m_from);
    auto* toLabel = new QLabel(QStringLiteral("To:"), box);
    toLabel->setBuddy(m_to);
    m_cmfLabel = new QLabel(QStringLiteral("CMF#:"), box);
    m_cmfLabel->setBuddy(m_cmf);
    m_docLabel = new QLabel(QStringLiteral("Documents:"), box);
    m_docLabel->setBuddy(m_docState);
    form->addRow(fromLabel, m_from);
    form->addRow(toLabel, m_to);
    form->addRow(m_cmfLabel, m_cmf);
    form->addRow(m_docLabel, m_docState);
    m_from->setAccessibleName(QStringLiteral("From:"));
    m_to->setAccessibleName(QStringLiteral("To:"));
    m_cmf->setAccessibleName(QStringLiteral("CMF#:"));
    m_docState->setAccessibleName(QStringLiteral("Documents:"));

    m_getDates = new QPushButton(QStringLiteral("&Get Dates"), page);
    m_getDates->setObjectName(QStringLiteral("btnGetDates"));
    m_getDates->setDefault(true);
    m_export = new QPushButton(QStringLiteral("&Export Report"), page);
    m_export->setObjectName(QStringLiteral("btnExport"));
    connect(m_getDates, &QPushButton::clicked, this, [this] { formactions::guarded([this] { GetDates(); }); });
    connect(m_export, &QPushButton::clicked, this, [this] { formactions::guarded([this] { ExportReport(); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_getDates);
    buttons->addWidget(m_export);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_caption);
    layout->addWidget(box);
    layout->addLayout(buttons);
    layout->addStretch(1);
    m_pages->addWidget(page);
}

void TfrmReports::choose(const QString& caption)
{
    if (caption == kBundle) {
        // With m_report null, Get Dates and Export Report return at once while the bundle viewer
        // is shown.
        m_report = nullptr;
        m_pages->setCurrentIndex(1);
        m_bundle->reload();
        return;
    }
    const TReportInfo* info = TReportCatalog::find(caption);
    // An unknown caption leaves the page and m_report as they were.
    if (!info)
        return;
    m_report = info;
    m_pages->setCurrentIndex(0);
    updatePage();
}

void TfrmReports::updatePage()
{
    // Needs m_report to be set; only choose calls this, right after setting it.
    m_caption->setText(m_report->caption);
    m_cmfLabel->setVisible(m_report->needsSellingCmf);
    m_cmf->setVisible(m_report->needsSellingCmf);
    m_docLabel->setVisible(m_report->needsDocStatus);
    m_docState->setVisible(m_report->needsDocStatus);
    // Reports whose export kind is None keep the button disabled, with a tooltip saying why.
    const bool exports = m_report->exportKind != TReportInfo::Export::None;
    m_export->setEnabled(exports);
    m_export->setToolTip(exports ? QStringLiteral("Write the report as a comma-separated file")
                                 : QStringLiteral("This report has no export file"));
}

TReportValues TfrmReports::values() const
{
    TReportValues v;
    v.fromDate = m_from->date();
    v.toDate = m_to->date();
    // The CMF is trimmed and upper-cased, e.g. " ab12 " becomes "AB12".
    v.sellingMoxCmf = m_cmf->text().trimmed().toUpper();
    v.docStatus = m_docState->currentText();
    return v;
}

void TfrmReports::GetDates()
{
    if (!m_report)
        return;
    const TReportRunner runner;
    // The job goes to ReportOutputs with the preview destination, which installOutputs points at a
    // TReportPreview.
    ReportOutputs::run(runner.job(*m_report, values()), int(ReportDestination::Preview));
}

void TfrmReports::ExportReport()
{
    if (!m_report || m_report->exportKind == TReportInfo::Export::None)
        return;
    const TReportRunner runner;
    // The name asker is passed as a callback, so TReportExport::run decides whether and when the
    // save dialog appears.
    TReportExport::run(runner, *m_report, values(), [this] { return m_askName(TReportExport::fileFilter()); });
}

QString TfrmReports::qtFilter(const QString& delphiFilter)
{
    // Keeps the text of each text|pattern pair, e.g. "CSV (*.csv)|*.csv|All (*.*)|*.*" gives "CSV
    // (*.csv);;All (*.*)"; a last text without a pattern, as in "A|*.a|B", is dropped, giving "A".
    const QStringList parts = delphiFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts.at(i);
    return filters.join(QStringLiteral(";;"));
}

} // namespace raz
