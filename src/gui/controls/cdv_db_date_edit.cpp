/*
 * Specialises the date picker edit for validation: a fixed month/day/year pattern, a key for
 * today, "-" and "." typed as slashes, and reports to the engine on each user edit and on leaving.
 * The data control works on the picker's own data link.
 */
#include "gui/controls/cdv_db_date_edit.h"

#include "app/clock.h"

#include <QKeyEvent>

namespace raz {

TCDVDBDateEdit::TCDVDBDateEdit(QWidget* parent) : TcjvDBDatePickerEdit(parent), TCDVDataControl(this, &TcjvDBDatePickerEdit::dataLink())
{
    setDateFormat(QStringLiteral("MM/dd/yyyy"));
    connect(this, &TcjvDBDatePickerEdit::dateEdited, this, [this] { report(TCDVValidateType::cvtImmediate, reportedText()); });
}

QString TCDVDBDateEdit::reportedText() const
{
    const QString shown = displayText();
    // A box with only some digits keyed parses to no valid date and reports empty, as does a blank
    // mask.
    if (isBlank() || !shown.contains(QLatin1Char('/')) || !date().isValid())
        return QString();
    return shown;
}

void TCDVDBDateEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (!isReadOnly() && (typed == QLatin1String("C") || typed == QLatin1String("c"))) {
        setDate(Clock::today());
        userEdited();
        event->accept();
        return;
    }
    if (typed == QLatin1String("-") || typed == QLatin1String(".")) {
        // A Slash event with the same modifiers and repeat state goes to the base, and its
        // acceptance is copied back to the original event.
        QKeyEvent slash(event->type(), Qt::Key_Slash, event->modifiers(), QStringLiteral("/"), event->isAutoRepeat(), ushort(event->count()));
        TcjvDBDatePickerEdit::keyPressEvent(&slash);
        event->setAccepted(slash.isAccepted());
        return;
    }
    TcjvDBDatePickerEdit::keyPressEvent(event);
}

void TCDVDBDateEdit::focusOutEvent(QFocusEvent* event)
{
    // The engine hears the date before the box writes it into the field. A
    // blank box reports no date rather than its slashes.
    report(TCDVValidateType::cvtOnExit, isBlank() ? QString() : displayText());
    TcjvDBDatePickerEdit::focusOutEvent(event);
}

void TCDVDBDateEdit::setState(TCDVFieldState state, const QColor& color)
{
    if (applyVisibility(this, state))
        paintBackground(this, color);
}

} // namespace raz
