#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QFormLayout;
class QLineEdit;
class QWidget;

namespace raz {

// Read-only fields that show asterisks instead of their stored values until
// Ctrl+Alt+E reveals them; the same keys hide them again (the DMS product
// settings of the accounting pages).
class TMaskedFields : public QObject {
    Q_OBJECT
public:
    static inline const QString Masked = QStringLiteral("********");

    // The shortcut works anywhere inside owner.
    explicit TMaskedFields(QWidget* owner);

    // A read-only edit for the column, showing asterisks.
    QLineEdit* add(const QString& column, QWidget* parent);
    // The DMS product fields ("Product Name:", "Product Server Name:",
    // "Product Server Password:", "Port Number:") as rows of a form.
    void addProductRows(QFormLayout* form, QWidget* parent);
    bool contains(const QString& column) const { return m_edits.contains(column); }
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QList<QString> columns() const { return m_edits.keys(); }
    // The stored values, shown masked until revealed.
    void setValue(const QString& column, const QString& value);
    bool revealed() const { return m_revealed; }
    void toggle();
    void hide();

private:
    void show();

    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QString> m_values;
    bool m_revealed = false;
};

} // namespace raz
