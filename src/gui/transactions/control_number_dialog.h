#pragma once

#include "gui/app/custom_dialog_form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace raz {

class TDataSet;

// Asks for a control number (at most 8 characters, upper case). A variant may
// offer the company's counter instead of the caller's number: the counter
// advances as soon as it is offered and goes back to the offered value when
// the dialog closes any other way than OK. A variant may also check the
// number on OK against the working table: a number no record holds is
// written at once into the current record's control column; a number another
// record holds keeps the dialog open with an error.
class TControlNumberDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    enum class Table { None, Registrations, Inquiries };
    struct Variant {
        QString caption = QStringLiteral("Change Control Number");
        QString label = QStringLiteral("Enter new Control #:");
        Table counter = Table::None; // whose counter is offered (when the company numbers them)
        Table check = Table::None;   // which table OK checks
    };

    // record: the current record of the checked table (may be null without a check).
    TControlNumberDialog(const Variant& variant, TDataSet* record, QWidget* parent = nullptr);
    ~TControlNumberDialog() override;

    // Shows the dialog with an initial number; the number typed, or nothing on Cancel.
    std::optional<QString> Execute(const QString& initial);

    // The steps of OK; false (dialog kept open) when refused.
    bool acceptNumber();
    QString number() const;
    // The counter value offered; empty when none.
    const QString& offeredCounter() const { return m_offered; }

    QLineEdit* box() const { return m_box; }
    QPushButton* okButton() const { return m_ok; }

    static inline const QString ExistsMessage =
        QStringLiteral("The Control Number you selected already exists.\r\nPlease enter a new Control Number or Cancel.");

protected:
    void done(int result) override;

private:
    void offerCounter();

    Variant m_variant;
    TDataSet* m_record;
    QLabel* m_label;
    QLineEdit* m_box;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_offered;
};

// A new inquiry's number (the inquiry counter offered, checked against the inquiries).
class TInqControlNumberDialog : public TControlNumberDialog {
public:
    explicit TInqControlNumberDialog(TDataSet* inquiry, QWidget* parent = nullptr)
        : TControlNumberDialog({QStringLiteral("Control Number"), QStringLiteral("Enter Control #:"), Table::Inquiries,
                                Table::Inquiries},
                               inquiry, parent)
    {
    }
};

// A new number for the current inquiry.
class TChangeInqControlNumberDialog : public TControlNumberDialog {
public:
    explicit TChangeInqControlNumberDialog(TDataSet* inquiry, QWidget* parent = nullptr)
        : TControlNumberDialog({QStringLiteral("Change Control Number"), QStringLiteral("Enter new Control #:"),
                                Table::Inquiries, Table::Inquiries},
                               inquiry, parent)
    {
    }
};

// A new number for the current registration.
class TChangeControlNumberDialog : public TControlNumberDialog {
public:
    explicit TChangeControlNumberDialog(TDataSet* regt, QWidget* parent = nullptr)
        : TControlNumberDialog({QStringLiteral("Change Control Number"), QStringLiteral("Enter new Control #:"),
                                Table::Registrations, Table::Registrations},
                               regt, parent)
    {
    }
};

// The number of a transaction to recover from the host (no counter, no check).
class TRecoverControlNumberDialog : public TControlNumberDialog {
public:
    explicit TRecoverControlNumberDialog(QWidget* parent = nullptr)
        : TControlNumberDialog({QStringLiteral("Recover Control Number"), QStringLiteral("Enter Control #:"), Table::None,
                                Table::None},
                               nullptr, parent)
    {
    }
};

} // namespace raz
