#pragma once

#include <QAbstractItemView>
#include <QList>
#include <functional>

class QBoxLayout;
class QLineEdit;

class QTableWidget;

namespace raz {

// The accounting windows' grids: whole rows selected, read-only cells, no row
// numbers, the last column stretched.
void setUpAcctGrid(QTableWidget* grid, QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection);

// A row of push buttons (object name, caption with its mnemonic, what a click
// does; no action: the caller connects it). Buttons are never auto-default.
struct AcctButton {
    const char* name;
    const char* text;
    std::function<void()> action;
};
void addAcctButtons(QWidget* owner, QBoxLayout* row, const QList<AcctButton>& buttons);

// An edit of one settings column ("edt" + column, named for screen readers by
// its label): plain, typed in capitals, a masked password, or up to 4 digits.
enum class SettingEdit { Plain, Upper, Password, Digits4 };
QLineEdit* settingEdit(const QString& column, const QString& label, SettingEdit kind, QWidget* parent);

} // namespace raz
