/*
 * Builds a small form dialog from a list of field descriptions. Each Field becomes one row whose
 * box carries the field's name as objectName, and value() and setValue() find that box again by
 * name with findChild. Text, password and number fields are line edits, and a file field is a line
 * edit with a browse button. A choice field is a combo box whose items hold the value as data and
 * the caption as text, and a read-only list just shows its lines. OK first runs the optional
 * check: a non-empty answer shows in red under the form, and the dialog stays open.
 */
#include "gui/app/field_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TFieldDialog::TFieldDialog(const QString& caption, const QString& intro, const QList<Field>& fields, QWidget* parent)
    : TCustomDialogForm(parent), m_message(new QLabel(this))
{
    setWindowTitle(caption);
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    if (!intro.isEmpty()) {
        auto* text = new QLabel(intro, this);
        text->setObjectName(QStringLiteral("lblIntro"));
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (const Field& f : fields) {
        QWidget* box = nullptr;
        switch (f.kind) {
        case Kind::Text:
        case Kind::Password:
        case Kind::Number: {
            auto* edit = new QLineEdit(this);
            // A maxLength of 0 or below leaves the line edit's default limit.
            if (f.maxLength > 0)
                edit->setMaxLength(f.maxLength);
            if (f.kind == Kind::Password)
                edit->setEchoMode(QLineEdit::Password);
            // Number fields accept only integers from 0 to 65535. The validator is parented to the
            // edit, so it goes with it.
            if (f.kind == Kind::Number)
                edit->setValidator(new QIntValidator(0, 65535, edit));
            box = edit;
            break;
        }
        case Kind::File: {
            auto* row = new QWidget(this);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            auto* edit = new QLineEdit(row);
            // For a file field the name goes on the inner edit (and name + "Browse" on the
            // button), not on the row, so value() reaches the edit. The row is added here and the
            // loop continues past the shared naming step.
            edit->setObjectName(f.name);
            auto* browse = new QPushButton(QStringLiteral("&Browse..."), row);
            browse->setObjectName(f.name + QStringLiteral("Browse"));
            h->addWidget(edit, 1);
            h->addWidget(browse);
            connect(browse, &QPushButton::clicked, this, [this, edit] {
                // Browsing starts from the current text; a cancelled browse returns an empty
                // string and leaves the text as it was.
                const QString file = QFileDialog::getOpenFileName(this, QString(), edit->text());
                if (!file.isEmpty())
                    edit->setText(file);
            });
            form->addRow(f.label, row);
            continue;
        }
        case Kind::Choice: {
            auto* combo = new QComboBox(this);
            for (const QString& pair : f.choices) {
                // Splits at the first '=': "1=Yes" gives data "1" and caption "Yes". Without '=',
                // indexOf gives -1, so both the caption and the data are the whole string.
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                combo->addItem(pair.mid(eq + 1), pair.left(eq));
            }
            box = combo;
            break;
        }
        case Kind::ReadOnlyList: {
            auto* list = new QListWidget(this);
            list->addItems(f.choices);
            list->setWordWrap(true);
            box = list;
            break;
        }
        }
        // Every kind except File reaches here with box set. An empty label makes the box span the
        // whole row.
        box->setObjectName(f.name);
        if (f.label.isEmpty())
            form->addRow(box);
        else
            form->addRow(f.label, box);
    }
    // Hidden until accept() refuses; it then keeps the last problem text until a later refusal
    // replaces it.
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setStyleSheet(QStringLiteral("color: #a00000;"));
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_message);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("btnBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QWidget* TFieldDialog::box(const QString& name) const
{
    // findChild searches at any depth, so the file edits inside their rows are found. With two
    // boxes of one name only one of them is reached.
    return findChild<QWidget*>(name);
}

QString TFieldDialog::value(const QString& name) const
{
    QWidget* w = box(name);
    // All line-edit kinds (text, password, number, file) return their text. A choice returns the
    // selected item's value, not its caption. A list or an unknown name gives an empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentData().toString();
    return QString();
}

void TFieldDialog::setValue(const QString& name, const QString& value)
{
    // A value that is not among the choices makes findData return -1, which selects the first item
    // rather than none. List boxes and unknown names are ignored.
    QWidget* w = box(name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(qMax(0, combo->findData(value)));
}

void TFieldDialog::accept()
{
    // With no check set, OK always closes the dialog.
    const QString problem = m_check ? m_check() : QString();
    if (!problem.isEmpty()) {
        m_message->setText(problem);
        m_message->show();
        return;
    }
    TCustomDialogForm::accept();
}

} // namespace raz
