/*
 * Collects stock or deal numbers, checks them with TDirectImport::checkNumbers, and passes the
 * cleaned list to the injected fetch function together with the search field and a progress
 * callback. The fetch reports back through showProgress, which updates the label and bar and lets
 * pending paint events run so the dialog redraws during a long run. runImport holds a wait cursor
 * for the length of the fetch and restores it on both the normal and the exception path. In both
 * cases the dialog is accepted, and any exception is then rethrown to whoever ran the dialog.
 */
#include "gui/imports/frm_direct_import_request.h"

#include "imports/direct_import.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TfrmDirectImportRequest::TfrmDirectImportRequest(const QString& searchField, Fetch fetch, QWidget* parent)
    : TCustomDialogForm(parent), m_searchField(searchField), m_fetch(std::move(fetch)), m_numbers(new QPlainTextEdit(this)),
      m_error(new QLabel(this)), m_progressLabel(new QLabel(this)), m_progress(new QProgressBar(this)),
      m_import(new QPushButton(QStringLiteral("&Import"), this)), m_cancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmDirectImportRequest"));
    setWindowTitle(QStringLiteral("Direct Import Request"));
    // Only the exact field name "DealNumber" gives "Deal"; any other value, an empty one included,
    // reads "Stock".
    auto* label = new QLabel(QStringLiteral("%1 Number(s) separated by comma or  New line")
                                 .arg(searchField == QLatin1String("DealNumber") ? QStringLiteral("Deal") : QStringLiteral("Stock")),
                             this);
    label->setObjectName(QStringLiteral("lblNumbers"));
    label->setBuddy(m_numbers);
    m_numbers->setObjectName(QStringLiteral("memNumbers"));
    m_numbers->setPlaceholderText(QStringLiteral("Please Enter Stock/Deal number(s)"));
    m_numbers->setToolTip(QStringLiteral("Please Enter Stock/Deal number(s)"));
    m_numbers->setTabChangesFocus(true);
    m_error->setObjectName(QStringLiteral("lblError"));
    m_error->setStyleSheet(QStringLiteral("color: #b00020"));
    // The error label and both progress widgets start hidden; runImport shows the error only for
    // bad input, and showProgress reveals the progress widgets on its first call.
    m_error->setVisible(false);
    m_progressLabel->setObjectName(QStringLiteral("lblProgress"));
    m_progressLabel->setVisible(false);
    m_progress->setObjectName(QStringLiteral("pbProgress"));
    m_progress->setVisible(false);
    m_import->setObjectName(QStringLiteral("btnImport"));
    m_import->setDefault(true);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_numbers, 1);
    layout->addWidget(m_error);
    layout->addWidget(m_progressLabel);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    const QFontMetrics fm = fontMetrics();
    // The size is measured in font units, 30 widths of 'W' by 16 line heights, so the dialog grows
    // and shrinks with the font.
    resize(fm.horizontalAdvance(QLatin1Char('W')) * 30, fm.height() * 16);
    connect(m_import, &QPushButton::clicked, this, &TfrmDirectImportRequest::runImport);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_numbers->setFocus();
}

// The bar's maximum is reset to n on every call, so (3, 10) shows "Importing 3 of 10 Deal(s)" at
// 30%. processEvents leaves out user input, so the form repaints mid-fetch while clicks on Import
// or Cancel wait until it ends.
void TfrmDirectImportRequest::showProgress(int i, int n)
{
    m_progressLabel->setText(QStringLiteral("Importing %1 of %2 Deal(s)").arg(i).arg(n));
    m_progressLabel->setVisible(true);
    m_progress->setMaximum(n);
    m_progress->setValue(i);
    m_progress->setVisible(true);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmDirectImportRequest::runImport()
{
    QString numbers;
    // An empty result means the text passed, and the cleaned numbers were written into numbers;
    // any other text is the message to show, and nothing is fetched.
    const QString problem = TDirectImport::checkNumbers(m_numbers->toPlainText(), &numbers);
    if (!problem.isEmpty()) {
        m_error->setText(problem);
        m_error->setVisible(true);
        m_numbers->setFocus();
        return;
    }
    m_error->setVisible(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The request carries the search field, the cleaned numbers and a lambda that forwards
        // progress to this dialog's showProgress.
        m_fetch({m_searchField, numbers, [this](int i, int n) { showProgress(i, n); }});
    } catch (...) {
        QApplication::restoreOverrideCursor();
        accept();
        throw;
    }
    QApplication::restoreOverrideCursor();
    accept();
}

} // namespace raz
