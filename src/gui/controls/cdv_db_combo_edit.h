#pragma once

#include "gui/controls/cdv_db_edit.h"

class QAction;

namespace raz {

// A validated data-aware edit with a button at its right end (a search or
// pick button); the engine may show or hide the button.
class TCDVDBComboEdit : public TCDVDBEdit {
    Q_OBJECT
public:
    explicit TCDVDBComboEdit(QWidget* parent = nullptr);

    void showButton(bool show) override;
    bool buttonVisible() const;
    QAction* buttonAction() const { return m_button; }

Q_SIGNALS:
    void buttonClicked();

private:
    QAction* m_button;
};

} // namespace raz
