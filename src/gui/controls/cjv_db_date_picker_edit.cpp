/*
 * A line edit bound to a date field through its own data link, its text held under an input mask
 * built from the date pattern. showField reads a date, date-time or text field into the box unless
 * the user has changed it, and writeField converts the box back when the link updates the record,
 * throwing on values it can't accept. Typing, calendar picks and the optional check box all go
 * through userEdited, which marks the link modified, enters edit state and emits dateEdited.
 * Leaving the box commits, and a refused value is shown while the focus is taken back.
 */
#include "gui/controls/cjv_db_date_picker_edit.h"

#include "app/clock.h"
#include "app/date_format.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/field.h"
#include "data/field_data_link.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace raz {

namespace {
// The input mask of a date pattern: digits where the pattern has d, M or y.
QString maskOf(const QString& format)
{
    QString mask;
    for (const QChar c : format)
        mask += (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) ? QLatin1Char('9') : c;
    return mask + QStringLiteral("; ");
}
} // namespace

TcjvDBDatePickerEdit::TcjvDBDatePickerEdit(QWidget* parent) : QLineEdit(parent), m_link(new TFieldDataLink(this))
{
    applyMask();
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("dropDown"));
    connect(drop, &QAction::triggered, this, &TcjvDBDatePickerEdit::dropDown);
    connect(this, &QLineEdit::textEdited, this, &TcjvDBDatePickerEdit::userEdited);
    connect(m_link, &TFieldDataLink::dataChanged, this, &TcjvDBDatePickerEdit::showField);
    connect(m_link, &TFieldDataLink::stateChanged, this, &TcjvDBDatePickerEdit::showField);
    // The link calls writeField when it updates the record.
    m_link->setOnUpdateData([this](TField& f) { writeField(f); });
}

TcjvDBDatePickerEdit::~TcjvDBDatePickerEdit() = default;

void TcjvDBDatePickerEdit::setDateFormat(const QString& format)
{
    // The date is read under the old pattern before switching, then rewritten in the new one.
    const QDate d = date();
    m_format = format;
    applyMask();
    if (d.isValid())
        setText(d.toString(m_format));
}

void TcjvDBDatePickerEdit::setAllowNoDate(bool on)
{
    m_allowNoDate = on;
    updateCheckBox();
}

void TcjvDBDatePickerEdit::setNoDateText(const QString& text)
{
    m_noDateText = text;
    showField();
}

void TcjvDBDatePickerEdit::setShowCheckBox(bool on)
{
    m_showCheckBox = on;
    if (on && !m_check) {
        m_check = new QCheckBox(this);
        m_check->setObjectName(QStringLiteral("checkBox"));
        m_check->setFocusPolicy(Qt::NoFocus);
        connect(m_check, &QCheckBox::toggled, this, &TcjvDBDatePickerEdit::checkToggled);
    }
    updateCheckBox();
    placeCheckBox();
}

void TcjvDBDatePickerEdit::setEnforceRequired(bool on)
{
    m_enforceRequired = on;
    updateCheckBox();
}

void TcjvDBDatePickerEdit::applyMask()
{
    const QString mask = maskOf(m_format);
    if (inputMask() != mask)
        setInputMask(mask);
}

QDate TcjvDBDatePickerEdit::date() const
{
    if (isBlank())
        return QDate();
    return QDate::fromString(displayText(), m_format);
}

void TcjvDBDatePickerEdit::setDate(const QDate& date)
{
    applyMask();
    // Applying the mask first ends the unmasked no-date text state that showField may have set.
    if (date.isValid())
        setText(date.toString(m_format));
    else
        clear();
    if (m_check) {
        // The check box follows the date without firing checkToggled, which would otherwise start
        // a user edit.
        const QSignalBlocker block(m_check);
        m_check->setChecked(date.isValid());
    }
}

bool TcjvDBDatePickerEdit::isBlank() const
{
    // The no-date text counts as blank only while shown unmasked; otherwise a box with no digit at
    // all, such as "  /  /    ", is blank.
    if (!m_noDateText.isEmpty() && inputMask().isEmpty() && text() == m_noDateText)
        return true;
    for (const QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

bool TcjvDBDatePickerEdit::noDateAllowed() const
{
    if (!m_allowNoDate)
        return false;
    const TField* f = m_link->field();
    return !(m_enforceRequired && f && f->required());
}

QDate TcjvDBDatePickerEdit::readField(const TField& f)
{
    switch (f.dataType()) {
    case TFieldType::Date:
        return f.isNull() ? QDate() : f.asDate();
    case TFieldType::DateTime: {
        const QDateTime dt = f.isNull() ? QDateTime() : f.asDateTime();
        return isNoDate(dt) ? QDate() : dt.date();
    }
    default: {
        const QString text = f.text().trimmed();
        if (text.isEmpty())
            return QDate();
        // Other types are parsed from their trimmed text; unparseable text shows as no date.
        const QDateTime dt = parseDateTime(text);
        return dt.isValid() ? dt.date() : QDate();
    }
    }
}

void TcjvDBDatePickerEdit::showField()
{
    // Text the user has changed is not overwritten by the field.
    if (m_link->modified())
        return;
    m_showing = true;
    const TField* f = m_link->field();
    const QDate d = f ? readField(*f) : QDate();
    // The no-date text appears only while unfocused; removing the mask lets it stand as free text,
    // and focusInEvent clears it again.
    if (!d.isValid() && !m_noDateText.isEmpty() && !hasFocus()) {
        setInputMask(QString());
        setText(m_noDateText);
    } else {
        setDate(d);
    }
    // Read-only follows the link only when a data source is attached; otherwise the box keeps its
    // current read-only state.
    if (m_link->dataSource())
        setReadOnly(!m_link->canModify());
    updateCheckBox();
    m_showing = false;
}

void TcjvDBDatePickerEdit::writeField(TField& f)
{
    // A blank box clears the field when a missing date is allowed and throws otherwise; a
    // non-blank box must parse under the pattern.
    if (isBlank()) {
        if (!noDateAllowed())
            throw RazError(QStringLiteral("'%1' is not a valid date").arg(displayText()));
        f.clear();
        return;
    }
    const QDate d = date();
    if (!d.isValid())
        throw RazError(QStringLiteral("'%1' is not a valid date").arg(displayText()));
    switch (f.dataType()) {
    case TFieldType::Date:
        f.setValue(d);
        break;
    case TFieldType::DateTime:
        f.setValue(QDateTime(d, QTime(0, 0)));
        break;
    default:
        // Text fields get the month/day/year pattern whatever the box's display pattern.
        f.setValue(d.toString(QStringLiteral("MM/dd/yyyy")));
        break;
    }
}

bool TcjvDBDatePickerEdit::commit()
{
    try {
        m_link->updateRecord();
        return true;
    } catch (const RazError& e) {
        // The focus is taken back by a zero-delay timer, after the current focus change completes.
        QTimer::singleShot(0, this, [this] { setFocus(); });
        Prompt::current().error(e.text());
        return false;
    }
}

void TcjvDBDatePickerEdit::userEdited()
{
    if (m_showing)
        return;
    // Modified first: entering edit state must not show the field over the typed text.
    m_link->setModified();
    if (!m_link->editing())
        m_link->edit();
    if (m_check) {
        const QSignalBlocker block(m_check);
        m_check->setChecked(!isBlank());
    }
    Q_EMIT dateEdited();
}

void TcjvDBDatePickerEdit::picked(const QDate& d)
{
    if (m_popup)
        m_popup->hide();
    setFocus();
    if (isReadOnly())
        return;
    setDate(d);
    userEdited();
}

void TcjvDBDatePickerEdit::checkToggled(bool checked)
{
    // Refused toggles, when read-only or unchecking where a date is required, set the box back to
    // match the text.
    if (isReadOnly()) {
        updateCheckBox();
        return;
    }
    if (!checked && !noDateAllowed()) {
        updateCheckBox();
        return;
    }
    if (!checked)
        setDate(QDate());
    else if (isBlank())
        setDate(date().isValid() ? date() : Clock::today());
    userEdited();
}

void TcjvDBDatePickerEdit::updateCheckBox()
{
    if (!m_check)
        return;
    const TField* f = m_link->field();
    // Hidden when not asked for, or when an enforced required field can't be left empty; while
    // shown, the left text margin leaves room for it.
    const bool hidden = !m_showCheckBox || (m_enforceRequired && f && f->required());
    m_check->setVisible(!hidden);
    setTextMargins(hidden ? 0 : m_check->sizeHint().width() + 2, 0, 0, 0);
    const QSignalBlocker block(m_check);
    m_check->setChecked(!isBlank());
}

void TcjvDBDatePickerEdit::placeCheckBox()
{
    if (!m_check)
        return;
    const QSize s = m_check->sizeHint();
    m_check->setGeometry(3, (height() - s.height()) / 2, s.width(), s.height());
}

void TcjvDBDatePickerEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    placeCheckBox();
}

QSize TcjvDBDatePickerEdit::minimumSizeHint() const
{
    const QSize base = QLineEdit::minimumSizeHint();
    // Pattern letters become 0 so the width is measured on digits: "MM/dd/yyyy" is measured as
    // "00/00/0000".
    QString sample = m_format;
    for (QChar& c : sample)
        if (c.isLetter())
            c = QLatin1Char('0');
    const QMargins margins = textMargins();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // The drop-down button is a square side widget as high as the text line; a blank for the cursor.
    const int width = fontMetrics().horizontalAdvance(sample + QLatin1Char(' ')) + margins.left() + margins.right() + frame +
                      base.height() + 8;
    return {qMax(base.width(), width), base.height()};
}

QSize TcjvDBDatePickerEdit::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    return {qMax(base.width(), minimumSizeHint().width()), base.height()};
}

void TcjvDBDatePickerEdit::dropDown()
{
    // The calendar popup is built on first use and reused; clicking or activating a day goes to
    // picked.
    if (!m_popup) {
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &TcjvDBDatePickerEdit::picked);
        connect(m_calendar, &QCalendarWidget::activated, this, &TcjvDBDatePickerEdit::picked);
    }
    if (date().isValid())
        m_calendar->setSelectedDate(date());
    m_popup->adjustSize();
    // Opened just below the box's left edge, on the box's date when it holds a valid one.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void TcjvDBDatePickerEdit::keyPressEvent(QKeyEvent* event)
{
    // Escape discards the user's changes by resetting the link, only when there are changes and
    // the box is editable.
    if (event->key() == Qt::Key_Escape && m_link->modified() && !isReadOnly()) {
        m_link->reset();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        dropDown();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TcjvDBDatePickerEdit::focusInEvent(QFocusEvent* event)
{
    // An empty mask means the no-date text is shown; it is cleared back to the blank mask with
    // m_showing set, so userEdited ignores the change.
    if (inputMask().isEmpty()) {
        m_showing = true;
        setDate(QDate());
        m_showing = false;
    }
    QLineEdit::focusInEvent(event);
    // An empty date is keyed from its first digit, however the box was entered.
    if (isBlank())
        setCursorPosition(0);
}

void TcjvDBDatePickerEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // A click in a blank box also starts at the first digit, not where the mouse landed.
    if (isBlank())
        setCursorPosition(0);
}

void TcjvDBDatePickerEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The calendar popup takes the focus while browsing: that is not leaving.
    if (m_popup && m_popup->isVisible())
        return;
    // A committed box the link no longer marks modified is re-read from the field, bringing back
    // its display form such as the no-date text.
    if (commit() && !m_link->modified())
        showField();
}

} // namespace raz
