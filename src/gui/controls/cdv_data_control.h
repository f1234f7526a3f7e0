#pragma once

#include "validation/cdv_interface.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace raz {

class TCDV;
class TCDVScheme;
class TDataSource;
class TFieldDataLink;

// What the validated data-aware controls share: the engine they report to,
// when they report (ValidateType), the field they answer for (ValidateField,
// else the data field), and the rules of showing a field state.
class TCDVDataControl : public ICDVInterface {
public:
    // link: the control's own data link when it has one already (else one is made).
    explicit TCDVDataControl(QWidget* self, TFieldDataLink* link = nullptr);
    ~TCDVDataControl() override;

    // Data binding.
    TDataSource* DataSource() const;
    void setDataSource(TDataSource* source);
    QString DataField() const;
    void setDataField(const QString& field);
    TFieldDataLink& dataLink() const { return *m_link; }

    TCDVValidateType ValidateType() const { return m_validateType; }
    const QString& ValidateField() const { return m_validateField; }
    void setValidateField(const QString& field) { m_validateField = field; }
    TCDV* engine() const;

    // ICDVInterface (the parts every data control answers alike).
    QString validateField() const override;
    QString name() const override;
    QObject* control() override;
    void setValidateType(TCDVValidateType type) override { m_validateType = type; }
    void setHint(const QString& hint) override;
    void showButton(bool) override {}
    void setEngine(TCDV* engine) override;

    // Shows a field state: hidden -> invisible; otherwise visible, and
    // disabled -> not enabled. Returns whether the control is visible.
    static bool applyVisibility(QWidget* widget, TCDVFieldState state);
    // Paints the background of an edit-like control (edit part and list).
    static void paintBackground(QWidget* widget, const QColor& color);
    // The font of a label-like control by the scheme's label action:
    // claBold bold when invalid; claColor the font colour; claBoldColor both.
    static void applyLabelFont(QWidget* widget, TCDVLabelAction action, bool invalid, const QColor& fontColor);

protected:
    // Reports a value to the engine when one is bound and not suspended and
    // the moment is the one ValidateType selects.
    void report(TCDVValidateType moment, const QString& value);
    QWidget* self() const { return m_self; }

private:
    QWidget* m_self;
    TFieldDataLink* m_link;
    QPointer<QObject> m_engine; // the TCDV
    TCDVValidateType m_validateType = TCDVValidateType::cvtImmediate;
    QString m_validateField;
};

} // namespace raz
