/*
 * Builds a tabbed options frame for one company and moves its settings between the widgets and a
 * TOptionsValues record. The constructor loads the stored record into m_loaded before the pages
 * are built. load() then pushes it into the widgets while m_filling is set, and values() reads the
 * widgets back over a copy of m_loaded, so fields without a widget keep their stored value. save()
 * writes the result through TOptionsSettings and reloads it. The accounting interface and a
 * company's direct-import DMS are stored the moment they are chosen. updateFileImportChain and
 * updatePages recompute enabled states, accounting frames and visible tabs after each relevant
 * change.
 */
#include "gui/maintenance/fra_options.h"

#include "app/company.h"
#include "app/prompt.h"
#include "app/stations.h"
#include "app/zazavizavidivav.h"
#include "data/edit_mask.h"
#include "gui/accounting/fra_acct_interface.h"
#include "gui/accounting/fra_adp_web_suite.h"
#include "gui/app/named.h"
#include "gui/imaging/fra_scan_options.h"
#include "maintenance/dm_ddv.h"
#include "maintenance/options_accounting.h"
#include "printing/printer_test.h"
#include "printing/reports_printer.h"
#include "validation/cdv_combo_item.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_scheme.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace raz {

namespace {

// Makes a caption usable as an accessible name: every '&' is removed, the ends are trimmed, then
// every ':' is removed. For example, "Long Year:" becomes "Long Year".
QString plain(const QString& caption)
{
    QString out = caption;
    out.remove(QLatin1Char('&'));
    return out.trimmed().remove(QLatin1Char(':'));
}

// The items are plain day counts as text, and values() stores currentText back, so a box's text is
// the saved retention. retentionIndex chooses which item matches the stored number.
void fillRetention(QComboBox* box, TOptionsSettings::Retention list, int stored)
{
    for (int days : TOptionsSettings::retentionItems(list))
        box->addItem(QString::number(days));
    box->setCurrentIndex(TOptionsSettings::retentionIndex(list, stored));
}


} // namespace

// m_loaded is filled before the build functions run because buildGeneral reads it for the ghosted
// checkbox. load() runs only after every tab exists because it fills widgets on all of them.
TfraOptions::TfraOptions(int companyId, QWidget* parent)
    : QWidget(parent), m_companyId(companyId), m_pages(new QTabWidget(this)), m_stations(std::make_unique<TStations>())
{
    setObjectName(QStringLiteral("fraOptions"));
    m_pages->setObjectName(QStringLiteral("pgcOptions"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    m_loaded = TOptionsSettings::load(companyId);
    m_pages->addTab(buildGeneral(), QStringLiteral("&General"));
    m_pages->addTab(buildPrinter(), QStringLiteral("&Printer"));
    m_pages->addTab(buildReporting(), QStringLiteral("&Reporting"));
    m_pages->addTab(buildStation(), QStringLiteral("&Station"));
    // These three start as empty pages; showAccountingFrame and updatePages add their frames only
    // when they are needed.
    m_pgWebSuite = accountingPage("pgWebSuite");
    m_pgADP = accountingPage("pgADPAccounting");
    m_pgRR = accountingPage("pgRRAccounting");
    // The scan page has no parent until addTab below places it in the tab widget, which then owns
    // it.
    m_pgScan = new TfraScanOptions(app().DataRoot());
    m_pgScan->setObjectName(QStringLiteral("pgScanImage"));
    // Every mnemonic of the window fires: "&ADP Accounting" would share Alt+A
    // with the station page's "&Add" and "&R&&R Accounting" Alt+R with
    // "&Reporting", so those two take another letter.
    m_pages->addTab(m_pgWebSuite, QStringLiteral("ADP &WebSuite"));
    m_pages->addTab(m_pgADP, QStringLiteral("ADP Acco&unting"));
    m_pages->addTab(m_pgRR, QStringLiteral("R&&R Account&ing"));
    m_pages->addTab(m_pgScan, QStringLiteral("Scan I&mage"));
    // Signals connected in the build functions are already live here, so loading fires handlers
    // such as companyChosen and updateImportKind. load() ends by recomputing which tabs are
    // visible.
    load();
    // Returns to General whatever tab the visibility changes in load() left selected.
    m_pages->setCurrentIndex(0);
}

TfraOptions::~TfraOptions() = default;

// The page is created without a parent and given a margin-less layout; showAccountingFrame and
// updatePages add frames through page->layout(), which relies on that layout existing.
QWidget* TfraOptions::accountingPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    return page;
}

// chosen uses the ids of the accounting radio buttons (0 none, 1 ADP, 2 R&R). With 0, every
// existing frame is saved and deleted. With 2, an ADP frame is saved and deleted and an R&R frame
// is built if the page has none.
void TfraOptions::showAccountingFrame(int chosen)
{
    // One interface's frame at a time (both carry the same buttons): the one
    // chosen is built when its page shows, the other's goes.
    const auto frameOf = [](QWidget* page) { return page->findChild<TfraAcctInterface*>(); };
    for (QWidget* page : {m_pgADP, m_pgRR}) {
        const bool wanted = (page == m_pgADP && chosen == 1) || (page == m_pgRR && chosen == 2);
        TfraAcctInterface* frame = frameOf(page);
        if (!wanted && frame) {
            // Saving before the delete keeps any edits made in a frame that is about to go.
            frame->save();
            delete frame;
        } else if (wanted && !frame) {
            // The frame is parented to the page, so the page's layout and the page own it;
            // findChild finds it on the next call.
            page->layout()->addWidget(new TfraAcctInterface(page == m_pgADP ? acct::Interface::Adp : acct::Interface::Rr,
                                                            TfraAcctInterface::hostServices(), page));
        }
    }
}

// Only builds and connects the General page; values arrive later from load(). Because the
// connections are made here, they also fire while load() fills the widgets.
QWidget* TfraOptions::buildGeneral()
{
    auto* page = named(new QWidget, "pgGeneral");
    auto* grid = new QGridLayout(page);

    auto* grpSecurity = named(new QGroupBox(QStringLiteral(" Security Code "), page), "grpSecurity");
    auto* ls = new QVBoxLayout(grpSecurity);
    m_lblSecurity = named(new QLabel(QStringLiteral("MOX System Security Code: ") + app().SystemSecurityCode(), grpSecurity), "lblSecurityCode");
    m_lblSecurity->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_chkGhosted = named(new QCheckBox(QStringLiteral("Security For Ghosted System"), grpSecurity), "chkGhosted");
    m_chkGhosted->setChecked(m_loaded.ghostedSystemSecurity);
    // Holds the stored flag but stays disabled and hidden, so the value is carried through
    // unchanged.
    m_chkGhosted->setEnabled(false);
    m_chkGhosted->hide();
    ls->addWidget(m_lblSecurity);
    ls->addWidget(m_chkGhosted);

    auto* grpImport = named(new QGroupBox(QStringLiteral(" Import/Export "), page), "rgImport");
    auto* li = new QHBoxLayout(grpImport);
    m_rbFile = named(new QRadioButton(QStringLiteral("File Import"), grpImport), "rbFileImport");
    m_rbDirect = named(new QRadioButton(QStringLiteral("Direct Import"), grpImport), "rbDirectImport");
    li->addWidget(m_rbFile);
    li->addWidget(m_rbDirect);

    // File import.
    m_grpFile = named(new QGroupBox(QStringLiteral(" File Import/Export "), page), "grpFileImport");
    auto* lf = new QFormLayout(m_grpFile);
    m_cbExtension = named(new QComboBox(m_grpFile), "cbImportExtension", QStringLiteral("Import Extension"));
    lf->addRow(QStringLiteral("Import Extension:"), m_cbExtension);
    m_edtImportDir = named(new QLineEdit(m_grpFile), "edtImportDir", QStringLiteral("Import Directory"));
    auto* btnDir = named(new QPushButton(QStringLiteral("Browse..."), m_grpFile), "btnImportDir", QStringLiteral("Browse import directory"));
    auto* rowDir = new QHBoxLayout;
    rowDir->addWidget(m_edtImportDir);
    rowDir->addWidget(btnDir);
    lf->addRow(QStringLiteral("Import Directory:"), rowDir);
    m_cbImportType = named(new QComboBox(m_grpFile), "cbDefaultImportType", QStringLiteral("Default Import Type"));
    // The event filter turns Backspace in this box into a return to the blank first entry.
    m_cbImportType->installEventFilter(this);
    lf->addRow(QStringLiteral("Default Import Type:"), m_cbImportType);
    m_chkADPWebSuite = named(new QCheckBox(QStringLiteral("ADP Web Suite Import"), m_grpFile), "chkADPWebSuite");
    lf->addRow(m_chkADPWebSuite);
    m_edtXMLFile = named(new QLineEdit(m_grpFile), "edtXMLFile", QStringLiteral("Text to XML Mapping File"));
    m_btnXMLFile = named(new QPushButton(QStringLiteral("Browse..."), m_grpFile), "btnXMLFile", QStringLiteral("Browse XML mapping file"));
    auto* rowXml = new QHBoxLayout;
    rowXml->addWidget(m_edtXMLFile);
    rowXml->addWidget(m_btnXMLFile);
    lf->addRow(QStringLiteral("Text to XML Mapping File:"), rowXml);
    m_edtXSLTFile = named(new QLineEdit(m_grpFile), "edtXSLTFile", QStringLiteral("XSLT Mapping File"));
    m_btnXSLTFile = named(new QPushButton(QStringLiteral("Browse..."), m_grpFile), "btnXSLTFile", QStringLiteral("Browse XSLT mapping file"));
    auto* rowXslt = new QHBoxLayout;
    rowXslt->addWidget(m_edtXSLTFile);
    rowXslt->addWidget(m_btnXSLTFile);
    lf->addRow(QStringLiteral("XSLT Mapping File:"), rowXslt);
    m_chkXMLLogging = named(new QCheckBox(QStringLiteral("XML Logging"), m_grpFile), "chkXMLLogging");
    m_chkShowList = named(new QCheckBox(QStringLiteral("Show Import Registration List"), m_grpFile), "chkShowImportList");
    m_chkRetain = named(new QCheckBox(QStringLiteral("Retain Deals"), m_grpFile), "chkRetainDeals");
    lf->addRow(m_chkXMLLogging);
    lf->addRow(m_chkShowList);
    lf->addRow(m_chkRetain);

    // Direct import.
    m_grpDirect = named(new QGroupBox(QStringLiteral(" Direct Import "), page), "grpDirectImport");
    auto* ld = new QFormLayout(m_grpDirect);
    m_cbCompanies = named(new QComboBox(m_grpDirect), "cbCompanies", QStringLiteral("Companies"));
    m_cbDMS = named(new QComboBox(m_grpDirect), "cbDMS", QStringLiteral("DMS"));
    m_cbDirImportType = named(new QComboBox(m_grpDirect), "cbDirImportType", QStringLiteral("Direct Default Import Type"));
    m_cbImportBy = named(new QComboBox(m_grpDirect), "cbImportBy", QStringLiteral("Import By"));
    // The box is editable so another code can be typed. The event filter refuses an empty entry on
    // focus out, and values() takes the text before '=' when no item data matches.
    m_cbImportBy->setEditable(true);
    m_cbImportBy->installEventFilter(this);
    m_edtEnterprise = named(new QLineEdit(m_grpDirect), "edtEnterpriseID", QStringLiteral("Enterprise ID"));
    m_edtStore = named(new QLineEdit(m_grpDirect), "edtStoreID", QStringLiteral("Store ID"));
    ld->addRow(QStringLiteral("Companies:"), m_cbCompanies);
    ld->addRow(QStringLiteral("DMS:"), m_cbDMS);
    ld->addRow(QStringLiteral("Default Import Type:"), m_cbDirImportType);
    ld->addRow(QStringLiteral("Import By:"), m_cbImportBy);
    ld->addRow(QStringLiteral("Enterprise ID:"), m_edtEnterprise);
    ld->addRow(QStringLiteral("Store ID:"), m_edtStore);
    auto* btnSave = named(new QPushButton(QStringLiteral("Save"), m_grpDirect), "btnDirSave");
    auto* btnDelete = named(new QPushButton(QStringLiteral("Delete"), m_grpDirect), "btnDirDelete");
    auto* dmsNote = named(new QLabel(QStringLiteral("A DMS is saved for the company as soon as it is chosen."), m_grpDirect),
                          "lblDMSNote");
    dmsNote->setWordWrap(true);
    ld->addRow(dmsNote);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(btnSave);
    rowButtons->addWidget(btnDelete);
    ld->addRow(rowButtons);

    // Daily processing and retention.
    auto* grpDaily = named(new QGroupBox(QStringLiteral(" Daily Processing "), page), "grpDaily");
    auto* ly = new QFormLayout(grpDaily);
    m_edtTime = named(new QLineEdit(grpDaily), "edtDailyTime", QStringLiteral("Daily Processing Time"));
    // The edit-mask string is converted to a Qt input mask. The event filter checks the text with
    // checkTimeBox when focus leaves the box.
    m_edtTime->setInputMask(TEditMask::toInputMask(QStringLiteral("!90:00 >LL;1; ")));
    m_edtTime->installEventFilter(this);
    m_edtDate = named(new QLineEdit(grpDaily), "edtDailyDate", QStringLiteral("Daily Processing Date"));
    // The date is shown read-only; values() keeps the stored date and replaces only the time.
    m_edtDate->setReadOnly(true);
    ly->addRow(QStringLiteral("Daily Processing Time:"), m_edtTime);
    ly->addRow(QStringLiteral("Daily Processing Date:"), m_edtDate);
    const ZAZAVizavidivav& a = app();
    m_cbBackups = named(new QComboBox(grpDaily), "cbBackups", QStringLiteral("Backups"));
    fillRetention(m_cbBackups, TOptionsSettings::Retention::Backups, a.FilePurgeDays());
    m_cbCompleted = named(new QComboBox(grpDaily), "cbCompleted", QStringLiteral("Completed"));
    fillRetention(m_cbCompleted, TOptionsSettings::Retention::Completed, a.RegPurgeDays());
    m_cbReports = named(new QComboBox(grpDaily), "cbReports", QStringLiteral("Reports"));
    fillRetention(m_cbReports, TOptionsSettings::Retention::Reports, a.ReportsPurgeDays());
    m_cbInquiry = named(new QComboBox(grpDaily), "cbInquiry", QStringLiteral("Inquiry"));
    fillRetention(m_cbInquiry, TOptionsSettings::Retention::Inquiry, a.InquiryPurgeDays());
    m_cbAccounting = named(new QComboBox(grpDaily), "cbAccounting", QStringLiteral("Accounting"));
    fillRetention(m_cbAccounting, TOptionsSettings::Retention::Accounting, a.AcctPurgeDays());
    ly->addRow(QStringLiteral("Backups:"), m_cbBackups);
    ly->addRow(QStringLiteral("Completed:"), m_cbCompleted);
    ly->addRow(QStringLiteral("Reports:"), m_cbReports);
    ly->addRow(QStringLiteral("Inquiry:"), m_cbInquiry);
    ly->addRow(QStringLiteral("Accounting:"), m_cbAccounting);

    auto* grpMisc = named(new QGroupBox(QStringLiteral("Miscellaneous"), page), "grpMisc");
    auto* lm = new QVBoxLayout(grpMisc);
    m_chkInsSave = named(new QCheckBox(QStringLiteral("Insurance Prompt To Save"), grpMisc), "chkInsSave");
    m_chkOwnSave = named(new QCheckBox(QStringLiteral("Owner Prompt To Save"), grpMisc), "chkOwnSave");
    m_chkLienSave = named(new QCheckBox(QStringLiteral("Lienholder Prompt To Save"), grpMisc), "chkLienSave");
    // The owner and lienholder boxes are hidden but still loaded and saved, so their stored values
    // survive.
    m_chkOwnSave->hide();
    m_chkLienSave->hide();
    lm->addWidget(m_chkInsSave);
    lm->addWidget(m_chkOwnSave);
    lm->addWidget(m_chkLienSave);

    auto* grpAcct = named(new QGroupBox(QStringLiteral("Accounting Interface"), page), "rgAccounting");
    auto* la = new QVBoxLayout(grpAcct);
    m_acctGroup = new QButtonGroup(this);
    const char* acctNames[] = {"rbAcctNone", "rbAcctADP", "rbAcctRR"};
    const QString acctCaptions[] = {QStringLiteral("None"), QStringLiteral("ADP Accounting Interface"),
                                    QStringLiteral("R&&R Accounting Interface")};
    // Button ids 0 to 2 are the stored acctInterface values and the choices showAccountingFrame
    // and updatePages act on.
    for (int i = 0; i < 3; ++i) {
        auto* rb = named(new QRadioButton(acctCaptions[i], grpAcct), acctNames[i]);
        m_acctGroup->addButton(rb, i);
        la->addWidget(rb);
    }
    auto* acctNote = named(new QLabel(QStringLiteral("The accounting interface is saved as soon as it is chosen, "
                                                     "also when the options are cancelled."),
                                      grpAcct),
                           "lblAcctNote");
    acctNote->setWordWrap(true);
    // Three line heights keep the wrapped note from being clipped when the column is narrow.
    acctNote->setMinimumHeight(acctNote->fontMetrics().lineSpacing() * 3);
    la->addWidget(acctNote);

    // The left column holds security, import kind, file import (rows 2 to 4) and direct import
    // (row 5). Only one of the two import groups is visible at a time. The right column holds
    // daily processing, miscellaneous and accounting. Row 6 stretches to push everything up.
    grid->addWidget(grpSecurity, 0, 0);
    grid->addWidget(grpImport, 1, 0);
    grid->addWidget(m_grpFile, 2, 0, 3, 1);
    grid->addWidget(m_grpDirect, 5, 0);
    grid->addWidget(grpDaily, 0, 1, 3, 1);
    grid->addWidget(grpMisc, 3, 1);
    grid->addWidget(grpAcct, 4, 1, 2, 1);
    grid->setRowStretch(6, 1);

    // Only the file button is connected: the two radios are exclusive, so any change of kind
    // toggles it.
    connect(m_rbFile, &QRadioButton::toggled, this, &TfraOptions::updateImportKind);
    connect(btnDir, &QPushButton::clicked, this, &TfraOptions::browseImportDir);
    connect(m_btnXMLFile, &QPushButton::clicked, this, [this] { browseMap(false); });
    connect(m_btnXSLTFile, &QPushButton::clicked, this, [this] { browseMap(true); });
    connect(m_cbExtension, &QComboBox::currentTextChanged, this, &TfraOptions::extensionChanged);
    connect(m_chkADPWebSuite, &QCheckBox::toggled, this, &TfraOptions::updatePages);
    connect(m_edtXSLTFile, &QLineEdit::textChanged, this, &TfraOptions::updateFileImportChain);
    connect(m_chkXMLLogging, &QCheckBox::toggled, this, &TfraOptions::updateFileImportChain);
    // Unchecking the list also unchecks Retain, before the chain recomputes which boxes are
    // enabled.
    connect(m_chkShowList, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            m_chkRetain->setChecked(false);
        updateFileImportChain();
    });
    // currentIndexChanged also fires when the index is set from code, so loading refreshes the DMS
    // fields. The DMS box uses activated instead, which fires only on a user choice, so filling it
    // from code never writes settings.
    connect(m_cbCompanies, &QComboBox::currentIndexChanged, this, &TfraOptions::companyChosen);
    connect(m_cbDMS, &QComboBox::activated, this, &TfraOptions::dmsChosen);
    connect(btnSave, &QPushButton::clicked, this, &TfraOptions::saveDirectImport);
    connect(btnDelete, &QPushButton::clicked, this, &TfraOptions::deleteDirectImport);
    // idClicked comes only from user clicks; checking a button in load() does not store anything.
    connect(m_acctGroup, &QButtonGroup::idClicked, this, &TfraOptions::accountingClicked);
    return page;
}

// Item 0, "Automatically Select", carries number 0, and each bin follows with its own number. The
// box is rebuilt on every printer change, so the choice falls back to automatic; load() picks the
// stored bin after choosing the printer.
void TfraOptions::fillPaperSources()
{
    m_cbPaper->clear();
    m_cbPaper->addItem(QStringLiteral("Automatically Select"), 0);
    for (const PaperBin& bin : TReportsPrinter::instance().paperBins(m_cbPrinter->currentText()))
        m_cbPaper->addItem(bin.name, bin.number);
    m_cbPaper->setCurrentIndex(0);
}

// A blank address does nothing. Both test buttons are found by object name and disabled for the
// duration of the test, so a second test cannot start, then enabled again.
void TfraOptions::testPrinter(QLineEdit* address, QLabel* status)
{
    if (address->text().trimmed().isEmpty())
        return;
    const QList<QPushButton*> buttons = {findChild<QPushButton*>(QStringLiteral("btnTestLongYear")),
                                         findChild<QPushButton*>(QStringLiteral("btnTestShortYear"))};
    for (QPushButton* b : buttons)
        if (b)
            b->setEnabled(false);
    status->setText(QStringLiteral("Testing"));
    // repaint() draws "Testing" now, because no events are handled until the test call returns.
    status->repaint();
    QString result;
    try {
        result = TestCertificatePrinter(address->text().trimmed());
    } catch (const std::exception&) {
        // Only std::exception is turned into "Failure"; other exception types pass on to the
        // caller.
        result = QStringLiteral("Failure");
    }
    status->setText(result);
    for (QPushButton* b : buttons)
        if (b)
            b->setEnabled(true);
}

QWidget* TfraOptions::buildPrinter()
{
    auto* page = named(new QWidget, "pgPrinter");
    auto* l = new QVBoxLayout(page);
    auto* grpReports = named(new QGroupBox(QStringLiteral("Reports Printer"), page), "grpReportsPrinter");
    auto* lr = new QFormLayout(grpReports);
    m_cbPrinter = named(new QComboBox(grpReports), "cbPrinter", QStringLiteral("Printer"));
    m_cbPrinter->addItems(QPrinterInfo::availablePrinterNames());
    // Left empty, the box shows a placeholder and a tooltip instead of a printer name.
    if (m_cbPrinter->count() == 0) {
        // A computer without printers: say where documents go instead.
        m_cbPrinter->setPlaceholderText(QStringLiteral("No printer on this computer"));
        m_cbPrinter->setToolTip(QStringLiteral("No printer is set up on this computer: documents are saved as PDF files "
                                               "in the company's Printer folder"));
    }
    m_cbPaper = named(new QComboBox(grpReports), "cbPaper", QStringLiteral("Paper"));
    fillPaperSources();
    connect(m_cbPrinter, &QComboBox::currentIndexChanged, this, &TfraOptions::fillPaperSources);
    lr->addRow(QStringLiteral("Printer:"), m_cbPrinter);
    lr->addRow(QStringLiteral("Paper:"), m_cbPaper);

    m_grpCertificate = named(new QGroupBox(QStringLiteral("IN Registration Certificate Printers"), page), "grpCertificatePrinters");
    auto* lc = new QGridLayout(m_grpCertificate);
    // Builds one grid row and returns its edit box. The row's test button passes that box and the
    // row's status label to testPrinter. Accessible names come from plain(), for example "Test
    // Long Year".
    const auto printerRow = [&](int row, const QString& caption, const char* edit, const char* button, const char* label) {
        auto* e = named(new QLineEdit(m_grpCertificate), edit, plain(caption));
        auto* b = named(new QPushButton(QStringLiteral("Test Printer"), m_grpCertificate), button, QStringLiteral("Test ") + plain(caption));
        b->setToolTip(QStringLiteral("Asks the printer at this address for its status"));
        auto* status = named(new QLabel(m_grpCertificate), label);
        connect(b, &QPushButton::clicked, this, [this, e, status] { testPrinter(e, status); });
        lc->addWidget(new QLabel(caption, m_grpCertificate), row, 0);
        lc->addWidget(e, row, 1);
        lc->addWidget(b, row, 2);
        lc->addWidget(status, row, 3);
        return e;
    };
    m_edtLongYear = printerRow(0, QStringLiteral("Long Year:"), "edtLongYear", "btnTestLongYear", "lblTestLongYear");
    m_edtShortYear = printerRow(1, QStringLiteral("Short Year:"), "edtShortYear", "btnTestShortYear", "lblTestShortYear");
    // The certificate printers are the dealer's own only where the plates are
    // (inventory model "D"); elsewhere the group stays hidden.
    m_grpCertificate->setVisible(company().Setting(QStringLiteral("CompS1")) == QLatin1String("D"));
    l->addWidget(grpReports);
    l->addWidget(m_grpCertificate);
    l->addStretch();
    return page;
}

// Both copy counts are limited to 1 to 10. The pull-ticket count is enabled only while its
// checkbox is checked, both through the connection and in load().
QWidget* TfraOptions::buildReporting()
{
    auto* page = named(new QWidget, "pgReporting");
    auto* l = new QVBoxLayout(page);
    auto* grp = named(new QGroupBox(QStringLiteral("Configuration "), page), "grpConfiguration");
    auto* lg = new QFormLayout(grp);
    m_chkPullTicket = named(new QCheckBox(QStringLiteral("Print Pull Ticket"), grp), "chkPullTicket");
    m_spnPullCopies = named(new QSpinBox(grp), "spnPullTicketCopies", QStringLiteral("Pull ticket copies"));
    m_spnPullCopies->setRange(1, 10);
    auto* row = new QHBoxLayout;
    row->addWidget(m_chkPullTicket);
    row->addWidget(new QLabel(QStringLiteral("Copies:"), grp));
    row->addWidget(m_spnPullCopies);
    row->addStretch();
    lg->addRow(row);
    m_spnTitleCopies = named(new QSpinBox(grp), "spnTitleAppCopies", QStringLiteral("Title Application # of Copies"));
    m_spnTitleCopies->setRange(1, 10);
    lg->addRow(QStringLiteral("Title Application # of Copies:"), m_spnTitleCopies);
    l->addWidget(grp);
    l->addStretch();
    connect(m_chkPullTicket, &QCheckBox::toggled, m_spnPullCopies, &QSpinBox::setEnabled);
    return page;
}

void TfraOptions::load()
{
    const TOptionsValues& v = m_loaded;
    m_filling = true;
    // Import kind and the file import group.
    (v.importTypeFileOrDirect == QLatin1String("D") ? m_rbDirect : m_rbFile)->setChecked(true);
    const QStringList extensions = TOptionsSettings::importExtensions(app().ImportPath(), app().project().StateCode);
    m_cbExtension->addItems(extensions);
    // A stored extension missing from the scanned list is appended so it stays selectable.
    if (!v.importExtension.isEmpty() && !extensions.contains(v.importExtension))
        m_cbExtension->addItem(v.importExtension);
    // m_filling is still set, so the extensionChanged this fires does not clear the stored map
    // files.
    m_cbExtension->setCurrentIndex(m_cbExtension->findText(v.importExtension));
    // The stored import directory is created if it does not exist yet.
    QDir().mkpath(v.importDir);
    m_edtImportDir->setText(v.importDir);
    // Each type box starts with a blank entry whose data is empty. A stored code that findData
    // cannot find gives -1, which qMax turns into that blank entry.
    m_cbImportType->addItem(QString(), QString());
    m_cbDirImportType->addItem(QString(), QString());
    if (TdmDDV* ddv = TdmDDV::current()) {
        if (TCDVComboItem* list = ddv->CDVComboItems().find(QStringLiteral("TRANSTYPES"))) {
            for (int i = 0; i < list->codes().size(); ++i) {
                // descriptions().value(i) gives an empty text when there are fewer descriptions
                // than codes; codes().at(i) sets the item data.
                m_cbImportType->addItem(list->descriptions().value(i), list->codes().at(i));
                m_cbDirImportType->addItem(list->descriptions().value(i), list->codes().at(i));
            }
        }
    }
    m_cbImportType->setCurrentIndex(qMax(0, m_cbImportType->findData(v.defaultImportType)));
    m_cbDirImportType->setCurrentIndex(qMax(0, m_cbDirImportType->findData(v.dirImpTransType)));
    m_chkADPWebSuite->setChecked(v.adpWebSuite);
    m_edtXMLFile->setText(v.importXMLFile);
    m_edtXSLTFile->setText(v.importXSLTFile);
    m_chkXMLLogging->setChecked(v.xmlLogging);
    m_chkShowList->setChecked(v.showImportList);
    m_chkRetain->setChecked(v.retainDeals);

    // Direct import.
    m_dms = TOptionsSettings::dmsList(app().TblsPath() + QStringLiteral("RUZDirectImportExtn.txt"));
    m_cbDMS->addItem(QString());
    for (const auto& d : m_dms)
        m_cbDMS->addItem(d.description, d.type);
    m_cbImportBy->addItem(QStringLiteral("SN=Stock Number"), QStringLiteral("SN"));
    m_cbImportBy->addItem(QStringLiteral("DN=Deal Number"), QStringLiteral("DN"));
    m_cbImportBy->setCurrentIndex(qMax(0, m_cbImportBy->findData(v.dirImpBy)));
    // Adding the first company already fires companyChosen; the setCurrentIndex below then moves
    // to this company's id, or to the first entry when it is not listed.
    for (const auto& [name, id] : company().List())
        m_cbCompanies->addItem(name, id);
    m_cbCompanies->setCurrentIndex(qMax(0, m_cbCompanies->findData(m_companyId)));

    // Daily processing.
    m_edtDate->setText(v.nextDailyProcessing.date().toString(QStringLiteral("MM/dd/yyyy")));
    m_edtTime->setText(TOptionsSettings::timeBoxText(v.nextDailyProcessing.time()));
    m_chkInsSave->setChecked(v.miscInsSave);
    m_chkOwnSave->setChecked(v.miscOwnSave);
    m_chkLienSave->setChecked(v.miscLienSave);
    // The stored interface is clamped to 0..2, so 5 checks the R&R button and -1 checks None.
    if (QAbstractButton* b = m_acctGroup->button(qBound(0, v.acctInterface, 2)))
        b->setChecked(true);

    // Printer and reporting.
    if (!v.reportPrinter.isEmpty() && m_cbPrinter->findText(v.reportPrinter) < 0)
        m_cbPrinter->addItem(v.reportPrinter);
    // Changing the printer rebuilds the paper box through fillPaperSources, so the stored bin must
    // be looked up after this line.
    m_cbPrinter->setCurrentIndex(m_cbPrinter->findText(v.reportPrinter));
    // The stored source by its number, else by its name (kept when the
    // printer does not list it now).
    int paper = v.paperIndex > 0 ? m_cbPaper->findData(v.paperIndex) : -1;
    if (paper < 0)
        paper = m_cbPaper->findText(v.paperBinName);
    if (paper < 0) {
        m_cbPaper->addItem(v.paperBinName, v.paperIndex);
        paper = m_cbPaper->count() - 1;
    }
    m_cbPaper->setCurrentIndex(paper);
    m_edtLongYear->setText(v.longYearAddress);
    m_edtShortYear->setText(v.shortYearAddress);
    m_chkPullTicket->setChecked(v.pullTicketPrint);
    m_spnPullCopies->setEnabled(v.pullTicketPrint);
    m_spnPullCopies->setValue(v.pullTicketCopies);
    m_spnTitleCopies->setValue(v.titleAppCopies);
    // The update calls run after filling ends so the derived states match the loaded values.
    // setChecked on a box that is already checked emits nothing, so some handlers may not have run
    // during filling.
    m_filling = false;

    companyChosen();
    updateImportKind();
    updateFileImportChain();
    updatePages();
}

TOptionsValues TfraOptions::values() const
{
    // Starting from the loaded record keeps every field that no widget on this frame edits.
    TOptionsValues v = m_loaded;
    v.importTypeFileOrDirect = m_rbDirect->isChecked() ? QStringLiteral("D") : QStringLiteral("F");
    v.importExtension = m_cbExtension->currentText();
    v.importDir = m_edtImportDir->text();
    v.defaultImportType = m_cbImportType->currentData().toString();
    // A checked box counts only while it is enabled, that is while the extension is ADP; otherwise
    // false is saved.
    v.adpWebSuite = m_chkADPWebSuite->isEnabled() && m_chkADPWebSuite->isChecked();
    v.importXMLFile = m_edtXMLFile->text();
    v.importXSLTFile = m_edtXSLTFile->text();
    v.xmlLogging = m_chkXMLLogging->isChecked();
    v.showImportList = m_chkShowList->isChecked();
    v.retainDeals = m_chkRetain->isChecked();
    v.dirImpTransType = m_cbDirImportType->currentData().toString();
    v.dirImpBy = m_cbImportBy->currentData().toString();
    // For typed text the code is the part before '=': "XY=Other" gives "XY", and "DN" stays "DN".
    if (v.dirImpBy.isEmpty())
        v.dirImpBy = m_cbImportBy->currentText().section(QLatin1Char('='), 0, 0).trimmed();
    // An invalid time keeps the stored date and time; a valid one is combined with the stored
    // date.
    const QTime time = TOptionsSettings::timeFromBox(m_edtTime->text());
    if (time.isValid())
        v.nextDailyProcessing = QDateTime(m_loaded.nextDailyProcessing.date(), time);
    v.filePurgeDays = m_cbBackups->currentText();
    v.regPurgeDays = m_cbCompleted->currentText();
    v.reportsPurgeDays = m_cbReports->currentText();
    v.inquiryPurgeDays = m_cbInquiry->currentText();
    v.acctPurgeDays = m_cbAccounting->currentText();
    v.miscInsSave = m_chkInsSave->isChecked();
    v.miscOwnSave = m_chkOwnSave->isChecked();
    v.miscLienSave = m_chkLienSave->isChecked();
    // checkedId() is -1 when no button is checked, which is stored as 0.
    v.acctInterface = qMax(0, m_acctGroup->checkedId());
    v.reportPrinter = m_cbPrinter->currentText();
    v.paperBinName = m_cbPaper->currentText();
    v.paperIndex = m_cbPaper->currentData().toInt();
    v.longYearAddress = m_edtLongYear->text().trimmed();
    v.shortYearAddress = m_edtShortYear->text().trimmed();
    v.pullTicketPrint = m_chkPullTicket->isChecked();
    v.pullTicketCopies = m_spnPullCopies->value();
    v.titleAppCopies = m_spnTitleCopies->value();
    if (QAbstractButton* b = m_typeGroup->checkedButton())
        v.stationType = m_typeGroup->id(b);
    if (m_grpProcType->isVisible() || m_grpProcType->isVisibleTo(m_grpProcType->parentWidget()))
        v.regProcType = qMax(1, m_procGroup->checkedId());
    return v;
}

// Returns false and writes nothing when the station row cannot be posted. Otherwise it passes both
// the new and the previously loaded record to TOptionsSettings::save, then reloads so the next
// save starts from what was stored.
bool TfraOptions::save()
{
    if (!postStationRow())
        return false;
    TOptionsSettings::save(values(), m_loaded, m_companyId);
    m_loaded = TOptionsSettings::load(m_companyId);
    // The scanner settings go with the rest (nothing when no source is chosen,
    // as when the page was never opened).
    if (auto* scan = qobject_cast<TfraScanOptions*>(m_pgScan))
        scan->saveSettings();
    return true;
}

// Index 2 is Reporting, by the order of addTab in the constructor.
void TfraOptions::setWizardMode()
{
    // General, Printer and Station only.
    for (QWidget* page : {m_pages->widget(2), m_pgWebSuite, m_pgADP, m_pgRR, m_pgScan})
        m_pages->setTabVisible(m_pages->indexOf(page), false);
    // The wizard walks the visible tabs in order: keep only those.
    for (int i = m_pages->count() - 1; i >= 0; --i) {
        if (!m_pages->isTabVisible(i))
            m_pages->removeTab(i);
    }
}

// Acts only when the company list is empty and a name is given. The item gets id 0 and carries cmf
// under UserRole+1, which currentCmf reads before any lookup by id.
void TfraOptions::addCompanyIfNone(const QString& name, const QString& cmf)
{
    if (m_cbCompanies->count() > 0 || name.isEmpty())
        return;
    m_cbCompanies->addItem(name, 0);
    m_cbCompanies->setItemData(0, cmf, Qt::UserRole + 1);
    m_cbCompanies->setCurrentIndex(0);
}

void TfraOptions::updateImportKind()
{
    const bool direct = m_rbDirect->isChecked();
    m_grpFile->setVisible(!direct);
    m_grpDirect->setVisible(direct);
}

// The chain: Web Suite needs extension "ADP" in any case; XML logging needs a non-blank XSLT path;
// the list follows logging; Retain needs the list enabled and checked. Clearing the XSLT path
// disables all three, though their checked states remain.
void TfraOptions::updateFileImportChain()
{
    const bool adp = m_cbExtension->currentText().compare(QLatin1String("ADP"), Qt::CaseInsensitive) == 0;
    m_chkADPWebSuite->setEnabled(adp);
    const bool logging = m_edtXSLTFile->isEnabled() && !m_edtXSLTFile->text().trimmed().isEmpty();
    m_chkXMLLogging->setEnabled(logging);
    m_chkShowList->setEnabled(m_chkXMLLogging->isEnabled());
    m_chkRetain->setEnabled(m_chkXMLLogging->isEnabled() && m_chkShowList->isEnabled() && m_chkShowList->isChecked());
    updatePages();
}

// The show lambda skips pages that are no longer in the tab widget, which is the case after
// setWizardMode removes them.
void TfraOptions::updatePages()
{
    const int acct = qMax(0, m_acctGroup->checkedId());
    const auto show = [this](QWidget* page, bool on) {
        const int index = m_pages->indexOf(page);
        if (index < 0)
            return;
        m_pages->setTabVisible(index, on);
        // A page whose frame could not be built is shown disabled.
        const bool framed = page == m_pgScan || page->findChild<TfraAcctInterface*>() != nullptr
            || page->findChild<TfraAdpWebSuite*>() != nullptr;
        m_pages->setTabEnabled(index, framed);
        m_pages->setTabToolTip(index, page->toolTip());
    };
    // Frames are built or removed before the show calls, so the framed test sees the current
    // state.
    showAccountingFrame(acct);
    const bool webSuite = m_chkADPWebSuite->isEnabled() && m_chkADPWebSuite->isChecked();
    // The Web Suite frame is built once, the first time it is needed, and is not removed here when
    // the box is cleared.
    if (webSuite && !m_pgWebSuite->findChild<TfraAdpWebSuite*>())
        m_pgWebSuite->layout()->addWidget(new TfraAdpWebSuite(m_pgWebSuite));
    show(m_pgADP, acct == 1);
    show(m_pgRR, acct == 2);
    show(m_pgWebSuite, m_chkADPWebSuite->isEnabled() && m_chkADPWebSuite->isChecked());
    show(m_pgScan, app().DocScanOption());
}

// Skipped while loading so that setting the stored extension does not wipe the stored map files.
void TfraOptions::extensionChanged()
{
    if (m_filling)
        return;
    // Maps belong to one dealer system.
    m_edtXMLFile->clear();
    m_edtXSLTFile->clear();
    updateFileImportChain();
}

void TfraOptions::accountingClicked(int choice)
{
    // Stored at once (also when the window is cancelled), as the window says.
    app().setACCTInterface(m_companyId, choice);
    // Choosing None also switches off the interfaces through TOptionsAccounting.
    // m_accountingChanged, when it is set, is told after the pages are updated.
    if (choice == 0)
        TOptionsAccounting::switchOffInterfaces();
    updatePages();
    if (m_accountingChanged)
        m_accountingChanged();
}

void TfraOptions::browseImportDir()
{
    // A cancelled dialog returns an empty string, which leaves the box unchanged; a chosen folder
    // always gets a trailing '/'.
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Import Directory"), m_edtImportDir->text());
    if (!dir.isEmpty())
        m_edtImportDir->setText(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
}

void TfraOptions::browseMap(bool xslt)
{
    QLineEdit* box = xslt ? m_edtXSLTFile : m_edtXMLFile;
    const QString ext = m_cbExtension->currentText();
    // The dialog opens in the current file's folder, or in ImportPath (created if needed) when the
    // box is empty or that folder is gone.
    QString folder = QFileInfo(box->text()).absolutePath();
    if (box->text().isEmpty() || !QDir(folder).exists()) {
        folder = app().ImportPath();
        QDir().mkpath(folder);
    }
    // The extension narrows the filter: with extension "ADP", the XSLT filter lists "*ADP.xslt"
    // files.
    const QString filter = xslt ? QStringLiteral("mapForce XSLT mapping (*.xslt) (*%1.xslt)").arg(ext)
                                : QStringLiteral("xmlLinguist XLM mapping (*.ltm) (*%1.ltm)").arg(ext);
    const QString title = QStringLiteral("Select %1 %2 Mapping file").arg(ext, xslt ? QStringLiteral("XSLT") : QStringLiteral("XML"));
    QString file = QFileDialog::getOpenFileName(this, title, folder, filter);
    if (file.isEmpty())
        return;
    const QString suffix = xslt ? QStringLiteral(".xslt") : QStringLiteral(".ltm");
    // A name typed without a suffix gets ".xslt" or ".ltm" added.
    if (QFileInfo(file).suffix().isEmpty())
        file += suffix;
    box->setText(file);
    // While the dialog setting has never been stored, picking an XSLT map turns on both the
    // registration list and Retain Deals.
    if (xslt && !m_loaded.importDialogSettingStored) {
        m_chkShowList->setChecked(true);
        updateFileImportChain();
        m_chkRetain->setChecked(true);
    }
    updateFileImportChain();
}

QString TfraOptions::currentCmf() const
{
    // A cmf stored by addCompanyIfNone comes first; otherwise it is looked up from the company id.
    const QVariant stored = m_cbCompanies->currentData(Qt::UserRole + 1);
    if (stored.isValid())
        return stored.toString();
    return company().CMFById(m_cbCompanies->currentData().toInt());
}

// The DMS is found by its stored type, or else by its extension, ignoring case; the last match
// wins. For example, extension "adp" matching m_dms entry 2 selects box index 3. With no match,
// the blank entry is selected.
void TfraOptions::companyChosen()
{
    const QString cmf = currentCmf();
    const auto s = app().directImportSettings(cmf);
    int index = m_cbDMS->findData(s.CISIMPDMS);
    if (index < 0 && !s.DMSExtn.isEmpty()) {
        for (int i = 0; i < m_dms.size(); ++i) {
            if (m_dms.at(i).extension.compare(s.DMSExtn, Qt::CaseInsensitive) == 0)
                index = i + 1;
        }
    }
    m_cbDMS->setCurrentIndex(qMax(0, index));
    m_edtEnterprise->setText(s.EnterpriseID);
    m_edtStore->setText(s.StoreID);
}

void TfraOptions::dmsChosen()
{
    const QString cmf = currentCmf();
    if (cmf.isEmpty())
        return;
    // Choosing the blank entry gives -1, which stores an empty extension with an empty DMS type.
    const int i = m_cbDMS->currentIndex() - 1;
    auto s = app().directImportSettings(cmf);
    s.CISIMPDMS = m_cbDMS->currentData().toString();
    s.DMSExtn = i >= 0 ? m_dms.at(i).extension : QString();
    s.EnterpriseID = m_edtEnterprise->text().trimmed();
    s.StoreID = m_edtStore->text().trimmed();
    // Stored at once (also when the window is cancelled).
    app().saveDirectImportSettings(cmf, s);
}

// All four values are required: a DMS other than the blank one, an enterprise id, a store id and a
// company cmf. Otherwise an error is shown and nothing is saved.
void TfraOptions::saveDirectImport()
{
    const QString cmf = currentCmf();
    const int i = m_cbDMS->currentIndex() - 1;
    if (i < 0 || m_edtEnterprise->text().trimmed().isEmpty() || m_edtStore->text().trimmed().isEmpty() || cmf.isEmpty()) {
        Prompt::current().error(QStringLiteral("Please Enter all the configuaration data for Direct Import"));
        return;
    }
    ZAZAVizavidivav::DirectImportSettings s{m_cbDMS->currentData().toString(), m_edtEnterprise->text().trimmed(),
                                            m_edtStore->text().trimmed(), m_dms.at(i).extension};
    if (!app().saveDirectImportSettings(cmf, s)) {
        Prompt::current().error(QStringLiteral("The direct import configuration could not be saved."));
        return;
    }
    Prompt::current().information(QStringLiteral("Direct Import Configuration is Saved!"));
}

void TfraOptions::deleteDirectImport()
{
    const QString cmf = currentCmf();
    if (cmf.isEmpty())
        return;
    // The settings are read before they are cleared because the erase needs their stored
    // extension. The entry with an empty extension is erased too, then companyChosen reloads the
    // now-empty fields.
    const auto s = app().directImportSettings(cmf);
    app().eraseDirectImportEntry(cmf, s.DMSExtn);
    app().saveDirectImportSettings(cmf, {});
    app().eraseDirectImportEntry(cmf, QString());
    companyChosen();
    Prompt::current().information(QStringLiteral("Direct Import Configuration is Deleted!"));
}

bool TfraOptions::checkTimeBox()
{
    const QString text = m_edtTime->text();
    // The hour is the text before ':'. Any hour above 12 is refused, whatever timeBoxValid says.
    const int hour = text.section(QLatin1Char(':'), 0, 0).trimmed().toInt();
    if (hour > 12 || !TOptionsSettings::timeBoxValid(text)) {
        Prompt::current().error(QStringLiteral("Invalid time entered"));
        return false;
    }
    return true;
}

bool TfraOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Backspace in the default import type box selects the blank entry and is consumed, so the key
    // goes no further.
    if (watched == m_cbImportType && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        m_cbImportType->setCurrentIndex(0);
        return true;
    }
    if (watched == m_edtTime && event->type() == QEvent::FocusOut && !m_filling) {
        // Focus is given back through a queued call, so it runs after the focus change in progress
        // has finished.
        if (!checkTimeBox())
            QMetaObject::invokeMethod(m_edtTime, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    if (watched == m_cbImportBy && event->type() == QEvent::FocusOut && m_cbImportBy->currentText().trimmed().isEmpty()) {
        Prompt::current().error(QStringLiteral("Import By can not be empty."));
        // An empty Import By falls back to the first entry, "SN", and focus is queued back to the
        // box.
        m_cbImportBy->setCurrentIndex(0);
        QMetaObject::invokeMethod(m_cbImportBy, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    if (watched == m_grid && event->type() == QEvent::FocusOut && m_grid->isEnabled()) {
        // Leaving the grid: a row with a name is saved, one without is dropped.
        if (!m_grid->isAncestorOf(QApplication::focusWidget()))
            postStationRow();
    }
    // None of the branches above except Backspace consume the event, so focus-out events still
    // reach their widgets.
    return QWidget::eventFilter(watched, event);
}

} // namespace raz
