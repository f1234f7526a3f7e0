#include "gui/controls/cdv_db_edit.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/edit_mask.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "gui/controls/upper_case_validator.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace raz {

namespace {

// The box's value as stored: its text, or what its field's edit mask keeps of it.
QString boxValue(const TCDVDBEdit& box)
{
    const TField* f = box.dataLink().field();
    if (box.inputMask().isEmpty() || !f || f->editMask().isEmpty())
        return box.text();
    return TEditMask(f->editMask()).storedValue(box.displayText());
}

} // namespace

TCDVDBEdit::TCDVDBEdit(QWidget* parent) : QLineEdit(parent), TCDVDataControl(this)
{
    setValidator(new TUpperCaseValidator(this));
    connect(&dataLink(), &TFieldDataLink::dataChanged, this, &TCDVDBEdit::showField);
    connect(&dataLink(), &TFieldDataLink::stateChanged, this, &TCDVDBEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &TCDVDBEdit::edited);
    dataLink().setOnUpdateData([this](TField& f) { f.setText(boxValue(*this)); });
}

void TCDVDBEdit::setUpperCase(bool on)
{
    m_upperCase = on;
    setValidator(on ? new TUpperCaseValidator(this) : nullptr);
}

void TCDVDBEdit::setDisplayOnly(bool on)
{
    m_displayOnly = on;
    setReadOnly(on || !dataLink().canModify());
}

void TCDVDBEdit::showField()
{
    if (dataLink().modified())
        return;
    TField* f = dataLink().field();
    if (!f) {
        setText(QString());
        setReadOnly(m_displayOnly || dataLink().dataSource() != nullptr);
        return;
    }
    setMaxLength(f->dataType() == TFieldType::String && f->size() > 0 ? f->size() : 32767);
    // The field's edit mask, in Qt's notation; the box then stores the value
    // as the mask says (with or without its literals).
    const QString mask = TEditMask::toInputMask(f->editMask());
    if (inputMask() != mask)
        setInputMask(mask);
    setText(hasFocus() ? f->text() : f->displayText());
    setReadOnly(m_displayOnly || !dataLink().canModify());
}

void TCDVDBEdit::edited(const QString& typed)
{
    // Modified first: entering edit state must not show the field over the typed text.
    dataLink().setModified();
    if (!dataLink().editing())
        dataLink().edit();
    report(TCDVValidateType::cvtImmediate, inputMask().isEmpty() ? typed : boxValue(*this));
}

void TCDVDBEdit::focusInEvent(QFocusEvent* event)
{
    if (TField* f = dataLink().field(); f && !dataLink().modified() && f->hasOnGetText())
        setText(f->text());
    QLineEdit::focusInEvent(event);
}

void TCDVDBEdit::focusOutEvent(QFocusEvent* event)
{
    report(TCDVValidateType::cvtOnExit, boxValue(*this));
    try {
        dataLink().updateRecord();
    } catch (const RazError& e) {
        // The value stays in the box; the focus comes back once the event is done.
        QTimer::singleShot(0, this, [this] {
            setFocus();
            selectAll();
        });
        QLineEdit::focusOutEvent(event);
        Prompt::current().error(e.text());
        return;
    }
    QLineEdit::focusOutEvent(event);
}

void TCDVDBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && dataLink().modified()) {
        dataLink().reset();
        selectAll();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TCDVDBEdit::setState(TCDVFieldState state, const QColor& color)
{
    if (applyVisibility(this, state))
        paintBackground(this, color);
}

} // namespace raz
