#pragma once

#include "gui/controls/cdv_data_control.h"

#include <QCheckBox>

namespace raz {

// A validated data-aware check box storing ValueChecked or ValueUnchecked.
// It reports those values (never its caption) on a click or on leaving, and
// shows an invalid field by its background or its font, as the scheme says.
class TCDVDBCheckBox : public QCheckBox, public TCDVDataControl {
    Q_OBJECT
public:
    explicit TCDVDBCheckBox(QWidget* parent = nullptr);
    explicit TCDVDBCheckBox(const QString& text, QWidget* parent = nullptr);

    const QString& ValueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString& value);
    const QString& ValueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString& value);
    // The stored value for the box's current state.
    QString value() const { return isChecked() ? m_valueChecked : m_valueUnchecked; }

    void setState(TCDVFieldState state, const QColor& color) override;
    quint8 kind() const override { return cdvkind::CheckBox; }
    void setCaption(const QString& caption) override { setText(caption); }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void nextCheckState() override;

private:
    void showField();

    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
    bool m_showing = false;
};

// How check boxes and radio groups show a field state: with claNone the
// background (the colour given when invalid, button face otherwise); with the
// other label actions the font, coloured from LabelColors by state.
void paintChoiceControl(QWidget* widget, TCDV* engine, TCDVFieldState state, const QColor& color);

} // namespace raz
