#pragma once

#include "gui/controls/cdv_data_control.h"
#include "gui/controls/cjv_db_date_picker_edit.h"

namespace raz {

// The validated date edit: "MM/dd/yyyy", "C" for today, "-" and "." typed as
// "/". It reports the date text on each change (empty while the box is
// blank, has no "/" or holds no valid date) or on leaving.
class TCDVDBDateEdit : public TcjvDBDatePickerEdit, public TCDVDataControl {
    Q_OBJECT
public:
    explicit TCDVDBDateEdit(QWidget* parent = nullptr);
    using TcjvDBDatePickerEdit::dataLink;

    // The value reported on each change.
    QString reportedText() const;

    void setState(TCDVFieldState state, const QColor& color) override;
    quint8 kind() const override { return cdvkind::DateEdit; }
    void setCaption(const QString&) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace raz
