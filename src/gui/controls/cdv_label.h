#pragma once

#include "validation/cdv_interface.h"

#include <QLabel>
#include <QPointer>

namespace raz {

// A label that shows the state of the field of the control it labels (its
// buddy): bold and/or coloured by the scheme's label action. The engine may
// change its text.
class TCDVLabel : public QLabel, public ICDVInterface {
    Q_OBJECT
public:
    explicit TCDVLabel(QWidget* parent = nullptr);
    explicit TCDVLabel(const QString& text, QWidget* parent = nullptr);

    TCDVValidateType ValidateType() const { return m_validateType; }

    void setState(TCDVFieldState state, const QColor& color) override;
    // The validate field of the labelled control; empty when it labels none.
    QString validateField() const override;
    QString name() const override { return objectName(); }
    quint8 kind() const override { return cdvkind::Label; }
    QObject* control() override { return this; }
    void setValidateType(TCDVValidateType type) override { m_validateType = type; }
    void setCaption(const QString& caption) override { setText(caption); }
    void setHint(const QString&) override {}
    void showButton(bool) override {}
    void setEngine(TCDV* engine) override;

private:
    QPointer<QObject> m_engine; // the TCDV
    TCDVValidateType m_validateType = TCDVValidateType::cvtImmediate;
};

} // namespace raz
