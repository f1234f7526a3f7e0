/*
 * Keeps one non-modal results window: showResult reuses the visible instance that current finds,
 * or creates one under the owner's top-level window, then sets the heading and text, sizes the
 * dialog to the screen and brings it forward with the focus on OK.
 */
#include "gui/forms/send_result_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace raz {

TSendResultDialog::TSendResultDialog(QWidget* parent) : TCustomDialogForm(parent), m_text(new QPlainTextEdit(this))
{
    setObjectName(QString::fromLatin1(Name));
    setWindowTitle(QStringLiteral("Transmission Results"));
    // Closing deletes the dialog, so the first run after a close builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("lblSendResult"));
    layout->addWidget(heading);
    m_text->setObjectName(QStringLiteral("memSendResult"));
    m_text->setReadOnly(true);
    m_text->setAccessibleName(QStringLiteral("Transmission results"));
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    layout->addWidget(m_text, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumSize(480, 320);
}

TSendResultDialog* TSendResultDialog::current()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TSendResultDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

TSendResultDialog* TSendResultDialog::showResult(QWidget* owner, const QString& text, bool allAccepted)
{
    TSendResultDialog* dialog = current();
    if (!dialog)
        dialog = new TSendResultDialog(owner ? owner->window() : nullptr);
    // The heading is found by its object name, because the constructor keeps no pointer to it.
    if (auto* heading = dialog->findChild<QLabel*>(QStringLiteral("lblSendResult")))
        heading->setText(allAccepted ? QStringLiteral("The host accepted every record sent.")
                                     : QStringLiteral("Not every record was accepted: those stay in the work list."));
    dialog->m_text->setPlainText(text);
    const QSize screen = dialog->screen() ? dialog->screen()->availableSize() : QSize(1024, 768);
    // The size is capped at 720 by 520 and kept 40 and 80 pixels inside the available screen: the
    // 1024 by 768 fallback gives 720 by 520 and a 700 by 500 screen gives 660 by 420, while the
    // 480 by 320 minimum still applies.
    dialog->resize(qMin(720, screen.width() - 40), qMin(520, screen.height() - 80));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (auto* ok = dialog->findChild<QDialogButtonBox*>())
        ok->button(QDialogButtonBox::Ok)->setFocus();
    return dialog;
}

QString TSendResultDialog::text() const
{
    return m_text->toPlainText();
}

} // namespace raz
