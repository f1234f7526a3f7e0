#pragma once

#include "gui/app/custom_dialog_form.h"

#include <QList>
#include <QStringList>

class QFormLayout;
class QLabel;

namespace raz {

// A small dialog described by its fields: a caption, an optional text above,
// one row per field (label, box) and OK / Cancel. For the short forms of the
// program (host-link set-up, password change, verification method...).
class TFieldDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    enum class Kind { Text, Password, Number, File, Choice, ReadOnlyList };
    struct Field {
        QString name; // objectName of the box
        QString label;
        Kind kind = Kind::Text;
        int maxLength = 0;
        QStringList choices; // Choice: "value=caption" pairs; ReadOnlyList: the lines
    };

    TFieldDialog(const QString& caption, const QString& intro, const QList<Field>& fields, QWidget* parent = nullptr);

    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    QWidget* box(const QString& name) const;
    // Refuses OK (keeping the dialog open) while the check returns a message.
    void setCheck(std::function<QString()> check) { m_check = std::move(check); }

    void accept() override;

private:
    QLabel* m_message;
    std::function<QString()> m_check;
};

} // namespace raz
