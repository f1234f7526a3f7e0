/*
 * Edits and saves the station's scan settings, starting from those loaded from the data root. The
 * device list is filled on the frame's first show or on Look Again; choosing a source opens that
 * device to learn which pixel types, resolutions and duplex it offers, and the stored choices are
 * restored only for the stored device. values() collects what is chosen, saveSettings writes it
 * and emits saved, and Test Scanner runs one asynchronous scan whose first page fills the preview.
 */
#include "gui/imaging/fra_scan_options.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "gui/app/availability.h"
#include "gui/app/named.h"
#include "imaging/doc_page_list.h"
#include "imaging/doc_scanner.h"
#include "imaging/sane_option_plan.h"
#include "imaging/sane_scanner.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TfraScanOptions::TfraScanOptions(QString dataRoot, QWidget* parent, bool mnemonics)
    : QWidget(parent), m_dataRoot(std::move(dataRoot)), m_stored(ScanSettings::load(m_dataRoot))
{
    setObjectName(QStringLiteral("fraScanOptions"));
    // Without mnemonics the ampersands are dropped, so "&Look Again" shows as "Look Again" with no
    // access key.
    const auto caption = [mnemonics](const char* text) {
        QString t = QString::fromUtf8(text);
        return mnemonics ? t : t.remove(QLatin1Char('&'));
    };
    m_cbSource = named(new QComboBox(this), "cbSource", QStringLiteral("Source"));
    m_cbSource->setMinimumContentsLength(30);
    m_cbSource->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* btnRefresh = named(new QPushButton(caption("&Look Again"), this), "btnRefreshSources",
                             QStringLiteral("Look for scanners again"));
    btnRefresh->setToolTip(QStringLiteral("Ask for the connected scanners again (a scanner plugged in since)"));
    m_cbPixelType = named(new QComboBox(this), "cbPixelType", QStringLiteral("Pixel Type"));
    m_cbResolution = named(new QComboBox(this), "cbResolution", QStringLiteral("Resolution"));
    m_chkDuplex = named(new QCheckBox(caption("Scan &both sides"), this), "chkDuplex", QStringLiteral("Scan both sides"));
    m_chkDialog = named(new QCheckBox(caption("Scanner &dialog visible"), this), "chkScannerDialog",
                        QStringLiteral("Scanner dialog visible"));
    m_chkDeleteBlank = named(new QCheckBox(caption("Auto delete bla&nk pages"), this), "chkDeleteBlank",
                             QStringLiteral("Auto delete blank pages"));
    m_cbPlace = named(new QComboBox(this), "cbImagePlace", QStringLiteral("New Image Place"));
    // The five places are added in order with their number as data, so a place's number is also
    // its index, which setCurrentIndex below relies on.
    for (int p = 0; p <= 4; ++p)
        m_cbPlace->addItem(insertPlaceName(InsertPlace(p)), p);
    m_btnTest = named(new QPushButton(caption("&Test Scanner"), this), "btnTestScanner", QStringLiteral("Test Scanner"));
    m_btnSave = named(new QPushButton(caption("&Save Scanner Settings"), this), "btnSaveScanner",
                      QStringLiteral("Save Scanner Settings"));
    m_preview = named(new QLabel(this), "imgPreview", QStringLiteral("Test scan preview"));
    m_preview->setMinimumSize(160, 200);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    auto* source = new QHBoxLayout;
    source->addWidget(m_cbSource, 1);
    source->addWidget(btnRefresh);
    // The source row is a layout (list and button): its label names the list itself.
    auto* lblSource = new QLabel(caption("S&ource:"), this);
    lblSource->setBuddy(m_cbSource);
    form->addRow(lblSource, source);
    form->addRow(caption("&Pixel Type:"), m_cbPixelType);
    form->addRow(caption("&Resolution:"), m_cbResolution);
    form->addRow(QString(), m_chkDuplex);
    form->addRow(QString(), m_chkDialog);
    form->addRow(QString(), m_chkDeleteBlank);
    form->addRow(caption("New &Image Place:"), m_cbPlace);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnTest);
    buttons->addWidget(m_btnSave);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(buttons);
    left->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(m_preview);

    m_chkDialog->setChecked(m_stored.showScannerDialog);
    m_chkDeleteBlank->setChecked(m_stored.deleteBlank);
    m_cbPlace->setCurrentIndex(int(m_stored.insertPlace));

    connect(btnRefresh, &QPushButton::clicked, this, [this] { fillDevices(true); });
    connect(m_cbSource, &QComboBox::currentIndexChanged, this, &TfraScanOptions::sourceChosen);
    connect(m_btnTest, &QPushButton::clicked, this, &TfraScanOptions::testScanner);
    connect(m_btnSave, &QPushButton::clicked, this, [this] { saveSettings(); });
    // Runs before any device is listed: with no source the lists stay empty and Test and Save
    // start unavailable.
    sourceChosen();
}

void TfraScanOptions::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show asks for the devices; later shows keep the list until Look Again.
    if (!m_asked) {
        m_asked = true;
        fillDevices(false);
    }
}

void TfraScanOptions::fillDevices(bool refresh)
{
    // Set here too, so that a Look Again before the first show keeps that show from asking a
    // second time.
    m_asked = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<SaneDevice> devices;
    try {
        // On a failure the list stays empty; the wait cursor is lifted while the error is shown
        // and set again, so the restore below still has one to undo.
        devices = TSaneScanner::devices(refresh);
    } catch (const RazError& e) {
        QApplication::restoreOverrideCursor();
        Prompt::current().error(e.text());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    // The current choice survives a refresh; with none yet the stored device is wanted. If it is
    // not listed, findData gives -1 and no source is current.
    const QString current = m_cbSource->currentData().toString();
    // Signals are blocked while the list is rebuilt, so sourceChosen runs once at the end instead
    // of on every change.
    const QSignalBlocker block(m_cbSource);
    m_cbSource->clear();
    for (const SaneDevice& d : devices)
        m_cbSource->addItem(d.label(), d.name);
    const QString wanted = current.isEmpty() ? m_stored.name : current;
    m_cbSource->setCurrentIndex(m_cbSource->findData(wanted));
    setAvailable(m_cbSource, !devices.isEmpty(), TDocScanner::NoDeviceText);
    sourceChosen();
}

void TfraScanOptions::sourceChosen()
{
    // Opening the device is how its options are learnt; a failure is reported and leaves the lists
    // empty.
    const QString name = m_cbSource->currentData().toString();
    QList<SaneOptionInfo> options;
    if (!name.isEmpty()) {
        try {
            TSaneScanner scanner;
            scanner.open(name);
            options = scanner.options();
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
        }
    }
    // The stored pixel type, resolution and duplex apply only to the stored device; any other
    // source starts at black and white and 200 dpi, and at the first entry when the device offers
    // neither.
    const bool stored = !name.isEmpty() && name == m_stored.name;
    m_cbPixelType->clear();
    for (int type : SanePlan::pixelTypes(options))
        m_cbPixelType->addItem(pixelTypeName(type), type);
    const int pixel = m_cbPixelType->findData(stored ? m_stored.pixelType : int(ScanSettings::BlackAndWhite));
    m_cbPixelType->setCurrentIndex(pixel >= 0 ? pixel : 0);
    m_cbResolution->clear();
    for (int r : SanePlan::resolutions(options))
        m_cbResolution->addItem(QString::number(r), r);
    const int resolution = m_cbResolution->findData(stored ? m_stored.dpi() : 200);
    m_cbResolution->setCurrentIndex(resolution >= 0 ? resolution : 0);
    const bool duplex = SanePlan::canDuplex(options);
    setAvailable(m_chkDuplex, duplex, QStringLiteral("This scanner scans one side only."));
    // Duplex is ticked only when the device can do it and the stored settings asked for it.
    m_chkDuplex->setChecked(duplex && stored && m_stored.duplex);
    const bool chosen = !name.isEmpty();
    setAvailable(m_btnTest, chosen, QStringLiteral("Choose a source first."));
    setAvailable(m_btnSave, chosen, QStringLiteral("Choose a source first."));
}

ScanSettings TfraScanOptions::values() const
{
    ScanSettings s;
    s.name = m_cbSource->currentData().toString();
    // Empty lists fall back to black and white and "200", the same defaults sourceChosen prefers.
    s.pixelType = m_cbPixelType->count() ? m_cbPixelType->currentData().toInt() : int(ScanSettings::BlackAndWhite);
    s.resolution = m_cbResolution->count() ? m_cbResolution->currentText() : QStringLiteral("200");
    // A disabled duplex box counts as one side, even when it is ticked.
    s.duplex = m_chkDuplex->isEnabled() && m_chkDuplex->isChecked();
    s.showScannerDialog = m_chkDialog->isChecked();
    s.deleteBlank = m_chkDeleteBlank->isChecked();
    s.insertPlace = InsertPlace(m_cbPlace->currentData().toInt());
    return s;
}

bool TfraScanOptions::saveSettings()
{
    const ScanSettings s = values();
    if (s.name.isEmpty())
        return false;
    s.save(m_dataRoot);
    // m_stored follows the saved values, so choosing this source again restores them.
    m_stored = s;
    Q_EMIT saved(s);
    return true;
}

void TfraScanOptions::testScanner()
{
    // One test at a time: a click while a job runs does nothing.
    if (m_job)
        return;
    ScanSettings s = values();
    s.deleteBlank = false; // the preview shows what the scanner gives
    m_job = new TScanJob(this);
    m_btnTest->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    connect(m_job, &TScanJob::finished, this, [this](const TDocScanner::Batch& batch) {
        QApplication::restoreOverrideCursor();
        m_btnTest->setEnabled(true);
        // deleteLater, not delete, because the job is still emitting finished when this runs.
        m_job->deleteLater();
        m_job = nullptr;
        // Only the first page is previewed, scaled to the preview's size; an error is shown only
        // when no page came back.
        if (!batch.pages.isEmpty())
            m_preview->setPixmap(QPixmap::fromImage(pageThumbnail(batch.pages.first(), m_preview->size())));
        else if (!batch.error.isEmpty())
            Prompt::current().error(batch.error);
    });
    // Scans with the source chosen in the frame, saved or not, asking for 1 page as the preview
    // needs.
    m_job->start(s.name, s, 1);
}

} // namespace raz
