/*
 * Keeps read-only line edits keyed by column name, with each edit's real value stored alongside
 * it, and shows the Masked text in every edit until revealed. setValue stores a value and
 * repaints. toggle (bound to Ctrl+Alt+E anywhere inside the owner) and hide change the one shared
 * m_revealed flag, and show() rewrites every edit from that flag.
 */
#include "gui/accounting/masked_fields.h"

#include <QFormLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <utility>

namespace raz {

TMaskedFields::TMaskedFields(QWidget* owner) : QObject(owner)
{
    // WidgetWithChildrenShortcut makes the keys work while focus is on the owner or any widget
    // inside it, not only on the owner itself.
    auto* reveal = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+E")), owner);
    reveal->setContext(Qt::WidgetWithChildrenShortcut);
    connect(reveal, &QShortcut::activated, this, &TMaskedFields::toggle);
}

QLineEdit* TMaskedFields::add(const QString& column, QWidget* parent)
{
    auto* edit = new QLineEdit(Masked, parent);
    edit->setObjectName(QStringLiteral("edt") + column);
    edit->setReadOnly(true);
    m_edits.insert(column, edit);
    m_values.insert(column, QString());
    return edit;
}

void TMaskedFields::addProductRows(QFormLayout* form, QWidget* parent)
{
    // Adds four rows whose edits are named "edt" plus the column, e.g. "edtPortNumber", with the
    // label as accessible name.
    for (const auto& [column, label] : {std::pair{"ProductName", "Product Name:"}, std::pair{"ProductServerName", "Product Server Name:"},
                                        std::pair{"ProductServerPassword", "Product Server Password:"},
                                        std::pair{"PortNumber", "Port Number:"}}) {
        QLineEdit* edit = add(QString::fromLatin1(column), parent);
        edit->setAccessibleName(QString::fromLatin1(label));
        form->addRow(QString::fromLatin1(label), edit);
    }
}

void TMaskedFields::setValue(const QString& column, const QString& value)
{
    m_values.insert(column, value);
    // All edits are rewritten, so a revealed form shows the new value at once and a masked one
    // stays asterisks.
    show();
}

void TMaskedFields::toggle()
{
    m_revealed = !m_revealed;
    show();
}

void TMaskedFields::hide()
{
    m_revealed = false;
    show();
}

void TMaskedFields::show()
{
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        it.value()->setText(m_revealed ? m_values.value(it.key()) : Masked);
}

} // namespace raz
