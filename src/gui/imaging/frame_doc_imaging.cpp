/*
 * Shows and edits the pages of one registration's documents, held by a TDocImaging that setImaging
 * hands over. The thumbnail list, the page box and the editor all show the page list's current
 * page. Every change goes through the page list; refresh then rebuilds the thumbnails and showPage
 * reselects, with m_filling set so that the widgets' own signals do not come back in.
 * updateCommands works out again which commands are available after each step; scanning, adding a
 * file, loading and saving run under guarded, and each change emits documentsChanged.
 */
#include "gui/imaging/frame_doc_imaging.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "gui/app/availability.h"
#include "gui/forms/form_actions.h"
#include "gui/imaging/dlg_doc_image_option.h"
#include "gui/imaging/dlg_scanner_options.h"
#include "gui/imaging/page_editor.h"
#include "imaging/doc_scanner.h"
#include "imaging/document_codes.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace raz {

namespace {

// The reasons shown for unavailable commands: no current page, or no registration loaded.
const QString NoPage = QStringLiteral("There is no page: scan one or add a file first.");
const QString NoRecord = QStringLiteral("Open a registration first.");

// Returns an empty string when the user cancels, and AddFile then does nothing.
QString chooseImageFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open Image"), QString(),
                                        QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp);;All files (*)"));
}

// Runs work with the hourglass; a refusal is shown as an error (after the
// hourglass is gone).
void guarded(const std::function<void()>& work)
{
    // Qt keeps override cursors on a stack, so the flag makes the cursor set here come off exactly
    // once, whether work throws or not.
    bool restored = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    formactions::guarded([&] {
        try {
            work();
        } catch (...) {
            // Restored before the exception leaves this lambda for the outer guard.
            QApplication::restoreOverrideCursor();
            restored = true;
            throw;
        }
    });
    if (!restored)
        QApplication::restoreOverrideCursor();
}

} // namespace

// The file chooser, the options window and the scanner dialog are held as callables with these
// defaults; until setImaging supplies a data root, the options window opens with an empty root.
TframeDocImaging::TframeDocImaging(QWidget* parent)
    : QWidget(parent), m_chooseFile(&chooseImageFile),
      m_openOptions([](QWidget* w) { return TdlgDocImageOption::run(QString(), w); }),
      m_scannerDialog(&TdlgScannerOptions::run)
{
    setObjectName(QStringLiteral("frameDocImaging"));

    m_btnScan = button("btnScan", QStringLiteral("Scan"), QStringLiteral("Scan pages with the station's scanner"), QStyle::SP_DriveCDIcon);
    m_btnFile = button("btnFile", QStringLiteral("File"), QStringLiteral("Add a page from an image file"), QStyle::SP_DirOpenIcon);
    m_btnZoomIn = button("btnZoomIn", QStringLiteral("Zoom In"), QStringLiteral("Zoom in"), QStyle::SP_ArrowUp);
    m_btnZoomOut = button("btnZoomOut", QStringLiteral("Zoom Out"), QStringLiteral("Zoom out"), QStyle::SP_ArrowDown);
    m_btnZoomReset = button("btnZoom100", QStringLiteral("100%"), QStringLiteral("Show the page at 100%"), QStyle::SP_BrowserReload);
    m_btnRotateLeft = button("btnRotateLeft", QStringLiteral("Rotate Left"), QStringLiteral("Turn the page 90 degrees to the left"), QStyle::SP_ArrowLeft);
    m_btnRotateRight = button("btnRotateRight", QStringLiteral("Rotate Right"), QStringLiteral("Turn the page 90 degrees to the right"), QStyle::SP_ArrowRight);
    m_btnCrop = button("btnCrop", QStringLiteral("Crop"), QStringLiteral("Select the part of the page to keep (mouse, or arrow keys)"), QStyle::SP_TitleBarNormalButton);
    m_btnApply = button("btnApply", QStringLiteral("Apply"), QStringLiteral("Write the crop or the turn into the page"), QStyle::SP_DialogApplyButton);
    m_btnUndo = button("btnUndo", QStringLiteral("Undo"), QStringLiteral("Undo the last edit of the page"), QStyle::SP_ArrowBack);
    m_btnDelete = button("btnDelete", QStringLiteral("Delete"), QStringLiteral("Delete the page"), QStyle::SP_TrashIcon);
    m_btnUp = button("btnMoveUp", QStringLiteral("Move Up"), QStringLiteral("Move the page up"), QStyle::SP_ArrowUp);
    m_btnDown = button("btnMoveDown", QStringLiteral("Move Down"), QStringLiteral("Move the page down"), QStyle::SP_ArrowDown);
    m_btnPrint = button("btnPrint", QStringLiteral("Print"), QStringLiteral("Print the page"), QStyle::SP_FileIcon);
    m_btnSave = button("btnSaveImages", QStringLiteral("Save"), QStringLiteral("Save the pages to the document service"), QStyle::SP_DialogSaveButton);
    m_btnCrop->setCheckable(true);

    m_thumbs = new QListWidget(this);
    m_thumbs->setObjectName(QStringLiteral("lstThumbnails"));
    m_thumbs->setAccessibleName(QStringLiteral("Pages"));
    // A list (not icon mode, where a drag only moves the icon): dragging a
    // thumbnail reorders the pages.
    m_thumbs->setViewMode(QListView::ListMode);
    m_thumbs->setIconSize(QSize(96, 124));
    m_thumbs->setSpacing(2);
    // InternalMove makes a drag reorder rows inside the list; the model's rowsMoved then moves the
    // page itself through thumbnailsMoved.
    m_thumbs->setDragDropMode(QAbstractItemView::InternalMove);
    m_thumbs->setDefaultDropAction(Qt::MoveAction);
    m_thumbs->setMinimumWidth(130);
    m_thumbs->setMaximumWidth(170);

    m_editor = new TPageEditor(this);

    m_cbDocType = new QComboBox(this);
    m_cbDocType->setObjectName(QStringLiteral("cbDocType"));
    m_cbDocType->setAccessibleName(QStringLiteral("Document Type"));
    m_cbDocType->setMinimumContentsLength(24);
    m_edtPage = new QSpinBox(this);
    m_edtPage->setObjectName(QStringLiteral("edtPage"));
    m_edtPage->setAccessibleName(QStringLiteral("Page"));
    m_lblCount = new QLabel(QStringLiteral("/  0"), this);
    m_lblCount->setObjectName(QStringLiteral("lblPageCount"));
    m_tbRotate = new QSlider(Qt::Horizontal, this);
    m_tbRotate->setObjectName(QStringLiteral("tbRotate"));
    m_tbRotate->setAccessibleName(QStringLiteral("Rotation"));
    // The track bar turns the page up to half a turn either way, 15 degrees per page step.
    m_tbRotate->setRange(-180, 180);
    m_tbRotate->setPageStep(15);
    m_tbRotate->setMinimumWidth(120);
    m_tbRotate->setMaximumWidth(220);
    m_lblDegrees = new QLabel(QStringLiteral("0°"), this);
    m_lblDegrees->setObjectName(QStringLiteral("lblDegrees"));
    // Wide enough for the widest text, "-180°", so the row does not shift as the angle changes.
    m_lblDegrees->setMinimumWidth(m_lblDegrees->fontMetrics().horizontalAdvance(QStringLiteral("-180°")));

    // Two rows of commands, so that the frame fits the registration window on a small screen.
    auto* pageTools = new QHBoxLayout;
    pageTools->setSpacing(2);
    for (QToolButton* b : {m_btnScan, m_btnFile, m_btnSave, m_btnPrint})
        pageTools->addWidget(b);
    pageTools->addSpacing(16);
    for (QToolButton* b : {m_btnDelete, m_btnUp, m_btnDown})
        pageTools->addWidget(b);
    pageTools->addStretch();
    auto* editTools = new QHBoxLayout;
    editTools->setSpacing(2);
    for (QToolButton* b : {m_btnZoomIn, m_btnZoomOut, m_btnZoomReset})
        editTools->addWidget(b);
    editTools->addSpacing(16);
    for (QToolButton* b : {m_btnRotateLeft, m_btnRotateRight, m_btnCrop, m_btnApply, m_btnUndo})
        editTools->addWidget(b);
    editTools->addStretch();

    auto* details = new QHBoxLayout;
    auto* lblType = new QLabel(QStringLiteral("Document &Type:"), this);
    lblType->setBuddy(m_cbDocType);
    auto* lblPage = new QLabel(QStringLiteral("Pa&ge"), this);
    lblPage->setBuddy(m_edtPage);
    auto* lblRotate = new QLabel(QStringLiteral("Rotat&e"), this);
    lblRotate->setBuddy(m_tbRotate);
    details->addWidget(lblType);
    details->addWidget(m_cbDocType);
    details->addSpacing(12);
    details->addWidget(lblPage);
    details->addWidget(m_edtPage);
    details->addWidget(m_lblCount);
    details->addSpacing(12);
    details->addWidget(lblRotate);
    details->addWidget(m_tbRotate);
    details->addWidget(m_lblDegrees);
    details->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(details);
    right->addWidget(m_editor, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_thumbs);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(pageTools);
    layout->addLayout(editTools);
    layout->addLayout(body, 1);

    // Keys go through the commands as they stand on the screen.
    QWidget* previous = nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnScan, m_btnFile, m_btnSave, m_btnPrint, m_btnDelete, m_btnUp, m_btnDown,
                                                      m_btnZoomIn, m_btnZoomOut, m_btnZoomReset, m_btnRotateLeft, m_btnRotateRight,
                                                      m_btnCrop, m_btnApply, m_btnUndo, m_thumbs, m_cbDocType, m_edtPage,
                                                      m_tbRotate, m_editor}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    connect(m_btnScan, &QToolButton::clicked, this, &TframeDocImaging::Scan);
    connect(m_btnFile, &QToolButton::clicked, this, &TframeDocImaging::AddFile);
    connect(m_btnSave, &QToolButton::clicked, this, &TframeDocImaging::Save);
    connect(m_btnPrint, &QToolButton::clicked, this, &TframeDocImaging::PrintPage);
    connect(m_btnZoomIn, &QToolButton::clicked, m_editor, &TPageEditor::zoomIn);
    connect(m_btnZoomOut, &QToolButton::clicked, m_editor, &TPageEditor::zoomOut);
    connect(m_btnZoomReset, &QToolButton::clicked, m_editor, [this] { m_editor->setZoom(1.0); });
    // Shared by the page commands: it does nothing without a current page, and after the change
    // rebuilds the view and reports the change.
    const auto edit = [this](const std::function<void(TDocPageList&)>& f) {
        if (!m_imaging || m_imaging->pages().current() < 0)
            return;
        f(m_imaging->pages());
        refresh();
        Q_EMIT documentsChanged();
    };
    connect(m_btnRotateLeft, &QToolButton::clicked, this, [edit] { edit([](TDocPageList& p) { p.rotate(-90); }); });
    connect(m_btnRotateRight, &QToolButton::clicked, this, [edit] { edit([](TDocPageList& p) { p.rotate(90); }); });
    connect(m_btnUndo, &QToolButton::clicked, this, [edit] { edit([](TDocPageList& p) { p.undo(); }); });
    connect(m_btnDelete, &QToolButton::clicked, this, [edit] { edit([](TDocPageList& p) { p.removeCurrent(); }); });
    connect(m_btnUp, &QToolButton::clicked, this, [edit] { edit([](TDocPageList& p) { p.moveUp(); }); });
    connect(m_btnDown, &QToolButton::clicked, this, [edit] { edit([](TDocPageList& p) { p.moveDown(); }); });
    // Switching crop on gives the editor the focus, so the arrow keys move the selection at once;
    // Apply's availability depends on the crop state.
    connect(m_btnCrop, &QToolButton::toggled, this, [this](bool on) {
        m_editor->setCropping(on);
        if (on)
            m_editor->setFocus();
        updateCommands();
    });
    connect(m_btnApply, &QToolButton::clicked, this, &TframeDocImaging::apply);
    // The slider only previews the turn in the editor; the page itself changes on Apply.
    connect(m_tbRotate, &QSlider::valueChanged, this, [this](int v) {
        m_lblDegrees->setText(QStringLiteral("%1°").arg(v));
        m_editor->setAngle(v);
        updateCommands();
    });
    // activated fires on the user's choices only, not when showPage sets the index.
    connect(m_cbDocType, &QComboBox::activated, this, &TframeDocImaging::codeChosen);
    // Page numbers on screen start at 1, the page list at 0; changes made while refresh or
    // showPage fill the widgets are ignored.
    connect(m_edtPage, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            showPage(v - 1);
    });
    connect(m_thumbs, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling)
            showPage(row);
    });
    // Only the first moved row and the destination row are used, as one thumbnail is dragged at a
    // time.
    connect(m_thumbs->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) { thumbnailsMoved(start, row); });
    updateCommands();
}

TframeDocImaging::~TframeDocImaging() = default;

// Every tool button is made alike: text beside a standard icon, flat until hovered, with its text
// as the accessible name.
QToolButton* TframeDocImaging::button(const char* name, const QString& text, const QString& tip, QStyle::StandardPixmap icon)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setAccessibleName(text);
    b->setToolTip(tip);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// Takes ownership of the imaging object; a null one empties the frame. The type list always starts
// with an empty entry, shown for a page without a type, and a failure to read the codes is
// reported and leaves only that entry.
void TframeDocImaging::setImaging(std::unique_ptr<TDocImaging> imaging)
{
    m_imaging = std::move(imaging);
    m_filling = true;
    m_cbDocType->clear();
    m_cbDocType->addItem(QString(), QString());
    if (m_imaging) {
        try {
            for (const DocumentCodes::Code& c : DocumentCodes::all())
                m_cbDocType->addItem(c.text(), c.code);
        } catch (const RazError& e) {
            Prompt::current().error(e.text());
        }
        const QString root = m_imaging->dataRoot();
        // From now on the options window reads and saves settings under this data root.
        m_openOptions = [root](QWidget* w) { return TdlgDocImageOption::run(root, w); };
    }
    m_filling = false;
    refresh();
}

QString TframeDocImaging::loadedControl() const
{
    return m_imaging ? m_imaging->control() : QString();
}

// True only when there is at least one page and every page has an image id; an empty list counts
// as not saved.
bool TframeDocImaging::allSaved() const
{
    if (!m_imaging || m_imaging->pages().isEmpty())
        return false;
    for (const TDocPage& p : m_imaging->pages().pages())
        if (p.imageId.isEmpty())
            return false;
    return true;
}

void TframeDocImaging::LoadDocuments(const QString& control, const QString& certificate)
{
    if (!m_imaging)
        return;
    // The certificate is handed over before the load so the load has it.
    m_imaging->setCertificate(certificate);
    // A failure is reported by guarded; the view is refreshed and the change announced either way.
    guarded([&] { m_imaging->LoadDocuments(control); });
    refresh();
    Q_EMIT documentsChanged();
}

void TframeDocImaging::refresh()
{
    m_filling = true;
    m_thumbs->clear();
    const int count = m_imaging ? m_imaging->pages().count() : 0;
    for (int i = 0; i < count; ++i) {
        const TDocPage& p = m_imaging->pages().page(i);
        // The tooltip holds the page's file name, and the accessible text its number from 1
        // followed by its shown type.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(pageThumbnail(p.image, m_thumbs->iconSize()))),
                                         m_imaging->shownCode(i), m_thumbs);
        item->setToolTip(p.fileName);
        item->setData(Qt::AccessibleTextRole, QStringLiteral("Page %1 %2").arg(i + 1).arg(m_imaging->shownCode(i)));
    }
    // With no pages the page box runs from 0 to 0; with 3 pages, from 1 to 3.
    m_edtPage->setRange(count ? 1 : 0, count);
    m_lblCount->setText(m_imaging ? m_imaging->pages().countText() : QStringLiteral("/  0"));
    m_filling = false;
    // m_filling is cleared first because showPage sets and clears it itself.
    showPage(m_imaging ? m_imaging->pages().current() : -1);
}

// Makes the page at index current in the page list and shows it in every widget; an index out of
// range, such as -1 with no pages, empties the editor and selects the empty type.
void TframeDocImaging::showPage(int index)
{
    m_filling = true;
    if (m_imaging && index >= 0 && index < m_imaging->pages().count()) {
        m_imaging->pages().select(index);
        m_editor->setImage(m_imaging->pages().page(index).image);
        m_thumbs->setCurrentRow(index);
        m_edtPage->setValue(index + 1);
        // A page whose shown code is not in the list shows the empty type.
        const int code = m_cbDocType->findData(m_imaging->shownCode(index));
        m_cbDocType->setCurrentIndex(code >= 0 ? code : 0);
    } else {
        m_editor->setImage(QImage());
        m_cbDocType->setCurrentIndex(0);
    }
    // A page shows unturned: the track bar starts again at 0 degrees.
    m_tbRotate->setValue(0);
    // Unchecking Crop also turns cropping off in the editor through the toggled handler.
    m_btnCrop->setChecked(false);
    m_filling = false;
    updateCommands();
}

void TframeDocImaging::updateCommands()
{
    // Scan and File need a loaded registration, that is a non-empty control; the page commands
    // need a current page.
    const bool ready = m_imaging && !m_imaging->control().isEmpty();
    const bool page = m_imaging && m_imaging->pages().current() >= 0;
    const int current = page ? m_imaging->pages().current() : -1;
    const int count = m_imaging ? m_imaging->pages().count() : 0;
    setAvailable(m_btnScan, ready, NoRecord);
    setAvailable(m_btnFile, ready, NoRecord);
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnZoomIn, m_btnZoomOut, m_btnZoomReset, m_btnRotateLeft, m_btnRotateRight,
                                                      m_btnCrop, m_btnDelete, m_btnPrint, m_cbDocType, m_tbRotate, m_edtPage})
        setAvailable(w, page, NoPage);
    // Apply needs something to write: a turn on the track bar or a crop selection.
    setAvailable(m_btnApply, page && (m_tbRotate->value() != 0 || m_btnCrop->isChecked()),
                 page ? QStringLiteral("Turn the page with the track bar or select a part with Crop first.") : NoPage);
    setAvailable(m_btnUndo, page && m_imaging->pages().canUndo(), page ? QStringLiteral("The page has no edit to undo.") : NoPage);
    // Up is refused on the first page and Down on the last: with 3 pages, the page at index 2 can
    // only move up.
    setAvailable(m_btnUp, page && current > 0, page ? QStringLiteral("The page is the first.") : NoPage);
    setAvailable(m_btnDown, page && current < count - 1, page ? QStringLiteral("The page is the last.") : NoPage);
    const bool service = m_imaging && m_imaging->hasService();
    // Save also needs at least one page and a document service; the reason shown names the first
    // missing condition, with the missing page last.
    setAvailable(m_btnSave, ready && count > 0 && service,
                 !ready ? NoRecord
                 : !service ? QStringLiteral("The document service cannot be reached from this station: the host link is not set up.")
                            : NoPage);
}

// Stores the chosen type on the current page and relabels just its thumbnail, with no full
// refresh.
void TframeDocImaging::codeChosen()
{
    if (m_filling || !m_imaging || m_imaging->pages().current() < 0)
        return;
    m_imaging->chooseCode(m_cbDocType->currentData().toString());
    const int i = m_imaging->pages().current();
    if (QListWidgetItem* item = m_thumbs->item(i))
        item->setText(m_imaging->shownCode(i));
    Q_EMIT documentsChanged();
}

void TframeDocImaging::apply()
{
    if (!m_imaging || m_imaging->pages().current() < 0)
        return;
    TDocPageList& pages = m_imaging->pages();
    // The order matters: cropping first would cut a rectangle drawn on the turned picture out of
    // the unturned page.
    if (m_btnCrop->isChecked()) {
        // The crop is taken from the page as shown, turned by the track bar.
        if (m_tbRotate->value() != 0)
            pages.rotate(m_tbRotate->value());
        pages.crop(m_editor->cropRect());
    } else if (m_tbRotate->value() != 0) {
        pages.rotate(m_tbRotate->value());
    }
    // refresh goes through showPage, which puts the track bar back to 0 and unchecks Crop, so each
    // edit is written once.
    refresh();
    Q_EMIT documentsChanged();
}

void TframeDocImaging::thumbnailsMoved(int start, int row)
{
    if (m_filling || !m_imaging)
        return;
    // One thumbnail dragged from start to before the old row `row`.
    m_imaging->pages().move(start, row > start ? row - 1 : row);
    refresh();
    Q_EMIT documentsChanged();
}

void TframeDocImaging::AddFile()
{
    if (!m_imaging || m_imaging->control().isEmpty())
        return;
    // Without a chooser no file is asked for and nothing is added.
    const QString file = m_chooseFile ? m_chooseFile(this) : QString();
    if (file.isEmpty())
        return;
    guarded([&] { m_imaging->addFile(file); });
    refresh();
    Q_EMIT documentsChanged();
}

void TframeDocImaging::Scan()
{
    if (!m_imaging || m_imaging->control().isEmpty())
        return;
    m_imaging->reloadSettings();
    ScanSettings settings = m_imaging->settings();
    QString device;
    // An empty device means no scan; a failure inside is reported by guarded and leaves it empty.
    guarded([&] {
        device = TDocScanner::chooseDevice(settings, [this] { return m_openOptions(this); });
    });
    if (device.isEmpty())
        return;
    // Read again after choosing, as the options window that chooseDevice may open through the
    // callback can save new settings, which this scan must use.
    m_imaging->reloadSettings();
    settings = m_imaging->settings();
    settings.name = device;
    QList<SaneOptionValue> extra;
    // The scanner dialog is shown only when the settings ask for it and a dialog callable is set;
    // the options changed there go with the job.
    if (settings.showScannerDialog && m_scannerDialog) {
        bool cancelled = true; // also when the device cannot be asked
        guarded([&] {
            const std::optional<QList<SaneOptionValue>> chosen = m_scannerDialog(device, settings, this);
            cancelled = !chosen;
            if (chosen)
                extra = *chosen;
        });
        if (cancelled)
            return;
    }

    TScanJob job;
    QProgressDialog progress(QStringLiteral("Scanning page 1..."), QStringLiteral("Cancel"), 0, 100, this);
    progress.setObjectName(QStringLiteral("dlgScanProgress"));
    progress.setWindowTitle(QStringLiteral("Scan"));
    // Window-modal and shown at once, and kept open at 100% until the job finishes, since auto
    // close and auto reset are off.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The local event loop keeps the window working while this method waits: progress and Cancel
    // are handled, and finished stores the batch and ends the loop. The job, the dialog and the
    // batch live on the stack only until this returns.
    QEventLoop loop;
    TDocScanner::Batch batch;
    connect(&job, &TScanJob::progress, &progress, [&](int page, int percent) {
        progress.setLabelText(QStringLiteral("Scanning page %1...").arg(page));
        progress.setValue(percent);
    });
    connect(&progress, &QProgressDialog::canceled, &job, &TScanJob::cancel);
    connect(&job, &TScanJob::finished, &loop, [&](const TDocScanner::Batch& b) {
        batch = b;
        loop.quit();
    });
    // 0 pages here, against the test scan's 1; the options from the scanner dialog go as the extra
    // values.
    job.start(device, settings, 0, extra);
    progress.show();
    loop.exec();
    progress.close();
    // Pages that arrived are kept even when the job ended with an error or a cancel.
    if (!batch.pages.isEmpty()) {
        m_imaging->addImages(batch.pages);
        refresh();
        Q_EMIT documentsChanged();
    }
    // A cancel raises no message, even when the batch carries an error.
    if (!batch.cancelled && !batch.error.isEmpty())
        Prompt::current().error(batch.error);
}

void TframeDocImaging::Save()
{
    if (!m_imaging)
        return;
    // Stays Nothing when the save throws; saved is emitted either way, after the view is
    // refreshed.
    TDocImaging::SaveResult result = TDocImaging::SaveResult::Nothing;
    guarded([&] { result = m_imaging->Save(); });
    refresh();
    Q_EMIT saved(result);
}

// Prints the current page scaled to fit the printable area with its proportions kept, placed at
// the area's top left.
void TframeDocImaging::PrintPage()
{
    if (!m_imaging || m_imaging->pages().current() < 0)
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QImage& image = m_imaging->pages().page(m_imaging->pages().current()).image;
    QPainter p(&printer);
    const QRect page = p.viewport();
    QSize size = image.size();
    // E.g. a 1000x2000 image on a 4000x6000 area scales to 3000x6000: the height limits it.
    size.scale(page.size(), Qt::KeepAspectRatio);
    p.setViewport(page.x(), page.y(), size.width(), size.height());
    // With the window in image pixels and the viewport in device pixels, drawing at 0,0 fills
    // exactly the scaled rectangle.
    p.setWindow(image.rect());
    p.drawImage(0, 0, image);
}

} // namespace raz
