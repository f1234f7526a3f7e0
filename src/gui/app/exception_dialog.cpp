/*
 * Builds and shows the window for an unexpected error. report() gathers the exception class, the
 * thread, the caller's address, a captured stack, the chain of focused controls and the primary
 * screen size. TExceptionReport turns these into a details text, which is appended to
 * Verbose_error.log under the logs path before the dialog runs modally. A file-level flag is set
 * while that dialog is open, and any further report in that time becomes a plain error prompt
 * instead of a second window. The dialog itself only shows the message, toggles the details pane
 * and copies both to the clipboard.
 */
#include "gui/app/exception_dialog.h"

#include "ui_exception_dialog.h"

#include "app/clock.h"
#include "app/exception_report.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

namespace raz {

namespace {
// Set only while dialog.exec() runs inside report(); isShowing() reads it.
bool g_showing = false;

// Walks from the focused widget up through its parents, so the innermost control comes first. Each
// entry is the class name after its last ':' plus the quoted objectName, e.g. raz::TfrmParent
// named frmParent gives TfrmParent "frmParent". The list is empty when nothing has focus.
QStringList activeControls()
{
    QStringList out;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        QString cls = QString::fromLatin1(w->metaObject()->className());
        cls = cls.mid(cls.lastIndexOf(QLatin1Char(':')) + 1);
        out << cls + QStringLiteral(" \"") + w->objectName() + QLatin1Char('"');
    }
    return out;
}
} // namespace

TExceptionDialog::TExceptionDialog(const QString& message, const QString& details, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::dlgException>()), m_details(details)
{
    ui->setupUi(this);
    setWindowTitle(QApplication::applicationDisplayName() + QStringLiteral(" - application error"));
    ui->imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    ui->lblMessage->setText(TExceptionReport::messageText(message));
    ui->memDetails->setPlainText(details);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnDetails, &QPushButton::clicked, this, [this] { setDetailsShown(!detailsShown()); });
}

TExceptionDialog::~TExceptionDialog() = default;

bool TExceptionDialog::detailsShown() const
{
    // isHidden() reads the pane's own flag, so the answer is right even before the dialog itself
    // is shown.
    return !ui->memDetails->isHidden();
}

void TExceptionDialog::setDetailsShown(bool shown)
{
    // Showing the pane widens the dialog to at least 720 and sets the height to 480; hiding it
    // shrinks the dialog back to what the layout needs.
    ui->memDetails->setVisible(shown);
    ui->btnDetails->setText(shown ? QStringLiteral("<< &Details") : QStringLiteral("&Details >>"));
    if (shown)
        resize(qMax(width(), 720), 480);
    else
        adjustSize();
}

QString TExceptionDialog::reportText() const
{
    // The label already holds the text passed through messageText, so the copy matches what the
    // window shows.
    return ui->lblMessage->text() + QLatin1Char('\n') + m_details;
}

void TExceptionDialog::keyPressEvent(QKeyEvent* event)
{
    // The standard copy key puts the message and details on the clipboard and goes no further;
    // every other key keeps the dialog's default handling.
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(reportText());
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TExceptionDialog::isShowing()
{
    return g_showing;
}

void TExceptionDialog::report(const QString& message, const QString& exceptionClass, const QString& threadName)
{
    // A report that comes while the window is already open only gets an error prompt; nothing is
    // logged for it.
    if (g_showing) {
        Prompt::current().error(message);
        return;
    }
    TExceptionReport::Source source;
    source.exceptionClass = exceptionClass;
    source.threadName = threadName;
    // Return address of this call, i.e. a point inside the caller; captureStack is given 2 as its
    // argument.
    source.address = __builtin_return_address(0);
    source.stack = TExceptionReport::captureStack(2);
    source.activeControls = activeControls();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        source.displayWidth = screen->size().width();
        source.displayHeight = screen->size().height();
        source.displayDepth = screen->depth();
    }
    // One timestamp serves both the details text and the log entry, so the two agree.
    const QDateTime now = Clock::now();
    const QString details = TExceptionReport::details(source, now);
    const QString text = TExceptionReport::messageText(message);
    // A failed log write that throws std::exception is swallowed; other exception types still
    // leave report().
    try {
        TExceptionReport::appendTo(app().LogsPath() + QStringLiteral("Verbose_error.log"), text, details, now);
    } catch (const std::exception&) {
        // The window still shows what happened.
    }
    g_showing = true;
    // The guard clears the flag whenever report() leaves, also if the dialog throws, so a later
    // error can open the window again.
    struct Done {
        ~Done() { g_showing = false; }
    } done;
    // Parented to the window active at the time of the error, or to none.
    TExceptionDialog dialog(message, details, QApplication::activeWindow());
    dialog.exec();
}

} // namespace raz
