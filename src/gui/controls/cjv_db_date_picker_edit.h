#pragma once

#include <QDate>
#include <QLineEdit>

class QCheckBox;
class QCalendarWidget;

namespace raz {

class TDataSource;
class TField;
class TFieldDataLink;

// A data-aware date edit with a drop-down calendar.
//
// Reads a string field's text as a date (an empty text is no date), date and
// date-time fields directly, memo and blob fields by their text. Leaving the
// box writes the date back: "mm/dd/yyyy" into a string or memo field, the
// date into a date field, and clears the field for no date. A value the field
// refuses is shown as an error and the focus comes back. Escape puts back the
// field's value. The calendar opens for browsing even when the field may not
// be changed; then it changes nothing.
class TcjvDBDatePickerEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TcjvDBDatePickerEdit(QWidget* parent = nullptr);
    ~TcjvDBDatePickerEdit() override;

    TFieldDataLink& dataLink() const { return *m_link; }

    // The pattern dates are shown and typed in ("MM/dd/yyyy").
    const QString& DateFormat() const { return m_format; }
    void setDateFormat(const QString& format);
    // An empty date may be entered (and clears the field).
    bool AllowNoDate() const { return m_allowNoDate; }
    void setAllowNoDate(bool on);
    // The text that stands for no date when the box is not being edited.
    const QString& NoDateText() const { return m_noDateText; }
    void setNoDateText(const QString& text);
    // A check box in the box: unticked means no date.
    bool ShowCheckBox() const { return m_showCheckBox; }
    void setShowCheckBox(bool on);
    // With a required field the check box is hidden and no date is refused.
    bool EnforceRequired() const { return m_enforceRequired; }
    void setEnforceRequired(bool on);

    // The date in the box; invalid for none.
    QDate date() const;
    void setDate(const QDate& date);
    // The box shows the blank mask (or the no-date text).
    bool isBlank() const;
    // An empty date may be entered now (AllowNoDate, unless the field is required and enforced).
    bool noDateAllowed() const;
    QCheckBox* checkBox() const { return m_check; }
    QCalendarWidget* calendar() const { return m_calendar; }
    // Opens the drop-down calendar.
    void dropDown();

    // Never narrower than a whole date beside the check box and the drop-down button.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The user changed the date (typed, picked or cleared).
    void dateEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Writes the box's date into the field; RazError when refused.
    void writeField(TField& field);
    // Writes a modified value; on refusal shows the error and takes the focus back.
    bool commit();
    // The user changed the box: edit state, modified, dateEdited.
    void userEdited();

private:
    void showField();
    void applyMask();
    void picked(const QDate& date);
    void checkToggled(bool checked);
    void placeCheckBox();
    void updateCheckBox();
    static QDate readField(const TField& field);

    TFieldDataLink* m_link;
    QString m_format = QStringLiteral("MM/dd/yyyy");
    bool m_allowNoDate = true;
    QString m_noDateText;
    bool m_showCheckBox = false;
    bool m_enforceRequired = false;
    QCheckBox* m_check = nullptr;
    QWidget* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    bool m_showing = false;
};

} // namespace raz
