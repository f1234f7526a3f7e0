/*
 * Pairs a log-viewer form with a dialog wrapper. TLogViewDialog holds the log by reference and
 * creates a TdlgLogView in createForm. In beforeShow it hands the form that log, which fills the
 * box with the file's lines. Each button then closes the form, and Clear and Print act on the log
 * first.
 */
#include "gui/app/log_view_dialog.h"

#include "ui_log_view_dialog.h"

#include "app/log_file.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "gui/app/default_printer.h"

#include <QFile>

namespace raz {

TdlgLogView::TdlgLogView(QWidget* parent) : TCustomDialogForm(parent), ui(std::make_unique<Ui::dlgLogView>())
{
    ui->setupUi(this);
    // A fixed-pitch font keeps the columns of the log lines aligned, and the style hint picks a
    // typewriter face when no font is named Monospace.
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    ui->memLog->setFont(fixed);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnClear, &QPushButton::clicked, this, &TdlgLogView::clearLog);
    connect(ui->btnPrint, &QPushButton::clicked, this, &TdlgLogView::printLog);
}

TdlgLogView::~TdlgLogView() = default;

void TdlgLogView::setLog(TLogFile* log)
{
    m_log = log;
    setWindowTitle(log->LogFileCaption());
    // A log whose file does not exist leaves the box as it is.
    if (QFile::exists(log->FilePath()))
        ui->memLog->setPlainText(log->lines().join(QLatin1Char('\n')));
}

QString TdlgLogView::text() const
{
    return ui->memLog->toPlainText();
}

void TdlgLogView::clearLog()
{
    if (m_log)
        m_log->Clear();
    accept();
}

void TdlgLogView::printLog()
{
    if (m_log && QFile::exists(m_log->FilePath())) {
        m_pdf = DefaultPrinter::printLines(m_log->lines(), m_log->LogFileCaption());
        // A non-empty result is the path of the PDF that was written. The clerk is told where it
        // went, and printedPdf keeps it afterwards.
        if (!m_pdf.isEmpty())
            Prompt::current().information(QStringLiteral("No printer is set up; the log was saved as ") + m_pdf);
    }
    accept();
}

TLogViewDialog::TLogViewDialog(TLogFile& log, QWidget* owner) : TCustomDialog(owner), m_log(log) {}

// The reference is bound to the application's log of that index for the dialog's whole life.
TLogViewDialog::TLogViewDialog(int logIndex, QWidget* owner) : TCustomDialog(owner), m_log(app().Log(logIndex)) {}

std::unique_ptr<TCustomDialogForm> TLogViewDialog::createForm(QWidget* owner)
{
    return std::make_unique<TdlgLogView>(owner);
}

void TLogViewDialog::beforeShow()
{
    viewForm()->setLog(&m_log);
}

} // namespace raz
