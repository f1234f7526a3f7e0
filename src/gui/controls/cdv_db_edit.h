#pragma once

#include "gui/controls/cdv_data_control.h"

#include <QLineEdit>

namespace raz {

// A data-aware edit that reports every edit to its engine before the value
// reaches the dataset: each change (cvtImmediate) or on leaving (cvtOnExit),
// with the edit's text. Upper-case input unless told otherwise; the field's
// size limits the length. Leaving writes the text into the field; a refused
// value is shown as an error and the focus stays.
class TCDVDBEdit : public QLineEdit, public TCDVDataControl {
    Q_OBJECT
public:
    explicit TCDVDBEdit(QWidget* parent = nullptr);

    bool upperCase() const { return m_upperCase; }
    void setUpperCase(bool on);
    // A box that only shows its field: read-only whatever the data source allows.
    void setDisplayOnly(bool on);

    void setState(TCDVFieldState state, const QColor& color) override;
    quint8 kind() const override { return cdvkind::Edit; }
    void setCaption(const QString&) override {}

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void edited(const QString& text);

    bool m_upperCase = true;
    bool m_displayOnly = false;
};

} // namespace raz
