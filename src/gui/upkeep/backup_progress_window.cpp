/*
 * A modal progress dialog implementing BackupProgress for a backup or restore that runs on the
 * user-interface thread. showFor() sets the caption and company, zeroes both meters and shows the
 * window; setFile, setTotal and setPanels then update it, and hideWindow() ends the display. Every
 * update pumps pending events other than user input, so the window repaints while the run keeps
 * the thread busy. The first panel is written by both setFile and setPanels, and whichever ran
 * last is what shows.
 */
#include "gui/upkeep/backup_progress_window.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace raz {

namespace {
// Builds a sunken text panel; the plain-text format keeps a file or company name that looks like
// markup from being rendered as rich text.
QLabel* panel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

TfrmBackupProgress::TfrmBackupProgress(QWidget* parent)
    : TCustomDialogForm(parent), m_file(new QProgressBar(this)), m_total(new QProgressBar(this)),
      m_panels{panel(this, QStringLiteral("pnlFirst")), panel(this, QStringLiteral("pnlSecond")),
               panel(this, QStringLiteral("pnlThird"))},
      m_company(panel(this, QStringLiteral("pnlCompany")))
{
    setObjectName(QStringLiteral("frmBackupProgress"));
    setWindowTitle(BackupCaption);
    setModal(true);
    // The run cannot be stopped half-way: no close button, Escape does nothing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_file->setObjectName(QStringLiteral("pbFile"));
    m_file->setAccessibleName(QStringLiteral("Current file"));
    m_total->setObjectName(QStringLiteral("pbTotal"));
    m_total->setAccessibleName(QStringLiteral("Whole archive"));
    // Both meters work in percent, matching the clamping in setFile and setTotal.
    for (QProgressBar* p : {m_file, m_total})
        p->setRange(0, 100);

    auto* meters = new QFormLayout;
    meters->addRow(QStringLiteral("File:"), m_file);
    meters->addRow(QStringLiteral("Total:"), m_total);
    auto* panels = new QHBoxLayout;
    for (QLabel* p : m_panels)
        panels->addWidget(p, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(meters);
    layout->addLayout(panels);
    layout->addWidget(m_company);
    setMinimumWidth(480);
}

void TfrmBackupProgress::showFor(const QString& caption, const QString& companyName)
{
    setWindowTitle(caption);
    m_company->setText(companyName);
    m_file->setValue(0);
    m_total->setValue(0);
    show();
    raise();
    repaintNow();
}

void TfrmBackupProgress::setFile(const QString& name, int percent)
{
    m_panels[0]->setText(name);
    // Out-of-range values are clamped: 130 shows as 100, -5 as 0.
    m_file->setValue(qBound(0, percent, 100));
    repaintNow();
}

void TfrmBackupProgress::setTotal(int percent)
{
    m_total->setValue(qBound(0, percent, 100));
    repaintNow();
}

void TfrmBackupProgress::setPanels(const QString& first, const QString& second, const QString& third)
{
    m_panels[0]->setText(first);
    m_panels[1]->setText(second);
    m_panels[2]->setText(third);
    repaintNow();
}

void TfrmBackupProgress::hideWindow()
{
    hide();
}

QString TfrmBackupProgress::panelText(int index) const
{
    // Any index outside 0 to 2 yields an empty string instead of reading past the array.
    return index >= 0 && index < 3 ? m_panels[index]->text() : QString();
}

QString TfrmBackupProgress::companyText() const
{
    return m_company->text();
}

void TfrmBackupProgress::repaintNow()
{
    // The run holds the user-interface thread: paint what changed, take no input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace raz
