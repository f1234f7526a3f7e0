/*
 * Checks the reports window: its two groups and report lists, which inputs each report shows,
 * preview through a captured output, CSV export, the bundle viewer and the fee report.
 * CapturedPreview swaps the preview output for a lambda that keeps each job, so a preview only
 * records the job and the test can render it itself. Its destructor sets an empty function when
 * the test ends. Export goes through a save-name asker injected with setSaveNameAsker in place of
 * a file dialog, and the written file is read back from the test root.
 */
#include "../../core/reports/report_fixture.h"
#include "../transactions/next_dialog.h"

#include "gui/reports/bundle_viewer.h"
#include "gui/reports/frm_fee_report.h"
#include "gui/reports/frm_reports.h"
#include "gui/reports/report_preview.h"
#include "reports/bundle_reports.h"
#include "reports/fee_report.h"
#include "transactions/fee_items.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolBox>

namespace raz::test {
namespace {

using ReportsWindowTest = ReportFixture;

// The preview output for the test's lifetime: records the jobs it is given.
struct CapturedPreview {
    CapturedPreview()
    {
        // The lambda captures this, so the object must outlive every preview that runs. Here it
        // lives on the test's stack.
        ReportOutputs::setPreview([this](const TReportJob& job) { jobs << job; });
    }
    ~CapturedPreview() { ReportOutputs::setPreview({}); }
    QList<TReportJob> jobs;
};

TEST_F(ReportsWindowTest, GroupsReportsAndTheFieldsEachReportAsksFor)
{
    TfrmReports w;
    w.show();
    auto* groups = w.findChild<QToolBox*>(QStringLiteral("nbReports"));
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->itemText(0), QStringLiteral("System(Ctrl+M)"));
    EXPECT_EQ(groups->itemText(1), QStringLiteral("Title\\Registration(Ctrl+N)"));
    auto texts = [](QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    };
    EXPECT_EQ(texts(w.findChild<QListWidget*>(QStringLiteral("lstSystem"))), QStringList{"Bundle"});
    EXPECT_EQ(texts(w.findChild<QListWidget*>(QStringLiteral("lstTitleRegistration"))),
              (QStringList{"Debit Summary", "Transaction Count", "Title Report", "Registration Report", "Inquiry Report",
                           "Doc Scan Report", "ZUR Dealer Transaction Report"}));

    // cmf and doc say whether the CMF box and the document-state combo show; exports says whether
    // Export is enabled, and when it is not, its tooltip must be non-empty.
    struct Case {
        const char* report;
        bool cmf, doc, exports;
    };
    for (const Case& c : {Case{"Debit Summary", false, false, true}, Case{"ZUR Dealer Transaction Report", true, false, true},
                          Case{"Doc Scan Report", false, true, false}, Case{"Inquiry Report", false, false, true}}) {
        // Names the report in any failure inside this iteration.
        SCOPED_TRACE(c.report);
        w.choose(QString::fromLatin1(c.report));
        EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("edtCMF"))->isVisible(), c.cmf);
        EXPECT_EQ(w.findChild<QComboBox*>(QStringLiteral("cbDocState"))->isVisible(), c.doc);
        auto* exportButton = w.findChild<QPushButton*>(QStringLiteral("btnExport"));
        EXPECT_EQ(exportButton->isEnabled(), c.exports);
        if (!c.exports) {
            EXPECT_FALSE(exportButton->toolTip().isEmpty());
        }
    }

    // Ctrl+M and Ctrl+N open their groups.
    auto* system = w.findChild<QAction*>(QStringLiteral("actSystemGroup"));
    auto* titleReg = w.findChild<QAction*>(QStringLiteral("actTitleRegGroup"));
    EXPECT_EQ(system->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    EXPECT_EQ(titleReg->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    // Triggering each action switches the toolbox to its group index.
    system->trigger();
    EXPECT_EQ(groups->currentIndex(), 0);
    titleReg->trigger();
    EXPECT_EQ(groups->currentIndex(), 1);
}

TEST_F(ReportsWindowTest, GetDatesPreviewsAndExportWritesTheFile)
{
    CapturedPreview preview;
    TfrmReports w;
    w.show();
    w.choose(QStringLiteral("ZUR Dealer Transaction Report"));
    w.findChild<QDateEdit*>(QStringLiteral("edtFromDate"))->setDate(QDate(2026, 3, 1));
    w.findChild<QDateEdit*>(QStringLiteral("edtToDate"))->setDate(QDate(2026, 3, 5));
    w.findChild<QLineEdit*>(QStringLiteral("edtCMF"))->setText(QStringLiteral("sell01"));

    // Get Dates sends exactly one job to the preview, laid out with rptZURDealerTransaction.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnGetDates")), Qt::LeftButton);
    ASSERT_EQ(preview.jobs.size(), 1);
    EXPECT_EQ(preview.jobs.first().layout.name, QStringLiteral("rptZURDealerTransaction"));

    // The preview itself: the first page is drawn, the report fits on it.
    TReportPreview dialog(preview.jobs.first());
    EXPECT_EQ(dialog.pagesDrawn(), 1);
    EXPECT_TRUE(dialog.atLastPage());
    EXPECT_FALSE(dialog.findChild<QAction*>(QStringLiteral("actNextPage"))->isEnabled());

    QString filter;
    // Returns a name without an extension; the file opened below is zur.csv, so .csv is added on
    // export.
    w.setSaveNameAsker([&](const QString& f) {
        filter = f;
        return s_root->path() + QStringLiteral("/zur");
    });
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnExport")), Qt::LeftButton);
    EXPECT_EQ(filter, QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*.*)|*.*"));
    // Turns the pipe-separated pairs into Qt's ;; form, keeping each description and dropping its
    // pattern: the two pairs become CSV Files (*.csv);;All Files (*.*).
    EXPECT_EQ(TfrmReports::qtFilter(filter), QStringLiteral("CSV Files (*.csv);;All Files (*.*)"));
    QFile file(s_root->path() + QStringLiteral("/zur.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The typed sell01 is written upper-cased, lines end in CRLF, and the total counts 3
    // transactions.
    EXPECT_TRUE(text.contains(QLatin1String("SELLING DEALER CMF#:,SELL01\r\n")));
    EXPECT_TRUE(text.contains(QLatin1String("Total Transactions:,3\r\n")));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Report data exported successfully")));
}

TEST_F(ReportsWindowTest, BundleViewerStepsThroughTheDaysReports)
{
    // Builds six bundle files for the company; the progress callback ignores its text.
    const QStringList made = TBundleReports::MakeBundleReports(company(), [](const QString&) {});
    ASSERT_EQ(made.size(), 6);
    TfrmReports w;
    w.show();
    w.choose(QStringLiteral("Bundle"));
    auto* viewer = w.findChild<TBundleViewer*>();
    ASSERT_TRUE(viewer);
    auto* dates = w.findChild<QListWidget*>(QStringLiteral("lstBundleDates"));
    ASSERT_EQ(dates->count(), 1);
    EXPECT_EQ(dates->item(0)->text(), QStringLiteral("03/05/2026")); // four complete reports add up to 4: no mark
    ASSERT_EQ(viewer->files().size(), 6);
    // Files are ordered with the inquiry file first and the overall Complete file last.
    EXPECT_TRUE(viewer->files().first().endsWith(QLatin1String("20260305InquiryComplete.ndr")));
    EXPECT_TRUE(viewer->files().last().endsWith(QLatin1String("20260305Complete.ndr")));
    auto* next = w.findChild<QPushButton*>(QStringLiteral("btnNextReport"));
    auto* previous = w.findChild<QPushButton*>(QStringLiteral("btnPreviousReport"));
    EXPECT_FALSE(previous->isEnabled());
    // Five Next clicks walk indices 0 to 5 across the six files; at the last file Next is disabled
    // and Previous is enabled.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
    }
    EXPECT_EQ(viewer->currentIndex(), 5);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
}

TEST_F(ReportsWindowTest, FeeReportShowsTheFeeLinesAndTheTotal)
{
    // Two fee lines, 15.00 + 21.35 = 36.35, which the report must show as TOTAL.
    TFeeItems::store({{QStringLiteral("TITLE FEE"), 15.0}, {QStringLiteral("REGISTRATION FEE"), 21.35}});
    TfrmFeeReport report(QStringLiteral("C0001"), QStringLiteral("JOHN Q PUBLIC"));
    EXPECT_EQ(report.objectName(), QStringLiteral("frmFeeReport"));
    EXPECT_EQ(report.pagesDrawn(), 1);
    const QString path = s_root->path() + QStringLiteral("/fees.pdf");
    renderJobToPdf(TFeeReport::job(QStringLiteral("C0001"), QStringLiteral("JOHN Q PUBLIC")), path);
    QProcess p;
    // Extracts the PDF text with its layout, waiting up to 60 s. Each expected string is searched
    // for anywhere in the text, so their order is not checked.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"Fee Report", "Company Name:", "ACME MOTORS", "CMF:", "ACME0001", "Dealer No.:", "D1234",
                                 "Date:", "03/05/2026", "Time:", "02:07 PM", "User ID:", "Control No.:", "C0001",
                                 "Owner Name:", "JOHN Q PUBLIC", "TITLE FEE", "15.00", "REGISTRATION FEE", "21.35", "TOTAL",
                                 "36.35"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
}

} // namespace
} // namespace raz::test
