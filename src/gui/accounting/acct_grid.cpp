/*
 * Shared builders for the accounting windows: grid setup, a row of push buttons from a list of
 * descriptors, and line edits for settings columns shaped by their kind.
 */
#include "gui/accounting/acct_grid.h"

#include <QLineEdit>

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace raz {

void setUpAcctGrid(QTableWidget* grid, QAbstractItemView::SelectionMode mode)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(mode);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

void addAcctButtons(QWidget* owner, QBoxLayout* row, const QList<AcctButton>& buttons)
{
    for (const AcctButton& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), owner);
        button->setObjectName(QString::fromLatin1(b.name));
        // Kept off auto-default, so Enter in a dialog does not press whichever button last had
        // focus.
        button->setAutoDefault(false);
        // Buttons without an action get no connection here. The owner is the connection context,
        // so the link ends when the owner is destroyed.
        if (b.action)
            QObject::connect(button, &QPushButton::clicked, owner, b.action);
        row->addWidget(button);
    }
}

QLineEdit* settingEdit(const QString& column, const QString& label, SettingEdit kind, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edt") + column);
    edit->setAccessibleName(label);
    // Wide enough for about 16 of the letter W in the edit's own font.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16);
    switch (kind) {
    case SettingEdit::Password:
        edit->setEchoMode(QLineEdit::Password);
        break;
    case SettingEdit::Digits4:
        edit->setMaxLength(4);
        edit->setInputMask(QStringLiteral("9999"));
        break;
    case SettingEdit::Upper:
        // Only user edits are caught, so text set from code is not forced to capitals. The cursor
        // is put back because setText moves it to the end.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            if (text != text.toUpper()) {
                const int at = edit->cursorPosition();
                edit->setText(text.toUpper());
                edit->setCursorPosition(at);
            }
        });
        break;
    case SettingEdit::Plain:
        break;
    }
    return edit;
}

} // namespace raz
