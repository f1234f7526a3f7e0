/*
 * Builds a combo box whose items are parallel lists of codes and descriptions. The lists are kept
 * as given and shown in an order that is rebuilt on each change of items or sort. In the
 * owner-drawn types the field holds the code of the chosen row and the delegate draws the columns;
 * in the editable type the upper-cased edit text is the value. A choice, a type-ahead match or a
 * clear writes the field and reports at once. Leaving the box reports for on-exit validation and
 * updates the record. showField fills the box from the field, but does nothing while rebuilding or
 * while the link holds unsaved changes.
 */
#include "gui/controls/cdv_db_combo_box.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/field_data_link.h"
#include "gui/controls/cdv_combo_item_delegate.h"
#include "gui/controls/upper_case_validator.h"
#include "validation/cdv.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStylePainter>
#include <algorithm>
#include <numeric>

namespace raz {

TCDVDBComboBox::TCDVDBComboBox(QWidget* parent) : QComboBox(parent), TCDVDataControl(this)
{
    setItemDelegate(new TCDVComboItemDelegate(this));
    setMaxVisibleItems(16);
    connect(&dataLink(), &TFieldDataLink::dataChanged, this, &TCDVDBComboBox::showField);
    connect(&dataLink(), &TFieldDataLink::stateChanged, this, &TCDVDBComboBox::showField);
    connect(this, &QComboBox::activated, this, &TCDVDBComboBox::chosen);
    dataLink().setOnUpdateData([this](TField& f) { f.setText(currentCode()); });
    view()->installEventFilter(this);
}

void TCDVDBComboBox::setCDVComboType(TCDVComboType type)
{
    if (type == m_type)
        return;
    m_type = type;
    // Only cbtEditable gets a line edit. Its hook marks the link modified, starts editing and
    // reports each typed change immediately.
    setEditable(type == TCDVComboType::cbtEditable);
    if (QLineEdit* edit = lineEdit()) {
        edit->setValidator(new TUpperCaseValidator(edit));
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            dataLink().setModified();
            if (!dataLink().editing())
                dataLink().edit();
            reportImmediate(text);
        });
    }
    m_prefix.clear();
    showField();
    update();
}

void TCDVDBComboBox::setSortType(TCDVComboSortType type)
{
    m_sortType = type;
    rebuild();
}

QStringList TCDVDBComboBox::codes() const
{
    QStringList out;
    for (int i : m_order)
        out << m_rawCodes.value(i);
    return out;
}

QStringList TCDVDBComboBox::descriptions() const
{
    QStringList out;
    for (int i : m_order)
        out << m_rawDescs.value(i);
    return out;
}

QString TCDVDBComboBox::codeAt(int index) const
{
    // index is a row in the shown order; m_order maps it back to a position in the raw lists.
    // value() gives an empty string where a list is shorter.
    return index >= 0 && index < m_order.size() ? m_rawCodes.value(m_order[index]) : QString();
}

QString TCDVDBComboBox::descriptionAt(int index) const
{
    return index >= 0 && index < m_order.size() ? m_rawDescs.value(m_order[index]) : QString();
}

void TCDVDBComboBox::setItems(const QStringList& items)
{
    m_rawCodes = items;
    rebuild();
}

void TCDVDBComboBox::setDescriptions(const QStringList& descriptions)
{
    m_rawDescs = descriptions;
    rebuild();
}

void TCDVDBComboBox::AddItem(const QString& code, const QString& description)
{
    // The two lists stay parallel: a shorter description list is padded first.
    while (m_rawDescs.size() < m_rawCodes.size())
        m_rawDescs << QString();
    m_rawCodes << code;
    m_rawDescs << description;
    rebuild();
}

void TCDVDBComboBox::SortByCode()
{
    m_sortType = TCDVComboSortType::cstCode;
    rebuild();
}

void TCDVDBComboBox::SortByDesc()
{
    m_sortType = TCDVComboSortType::cstDesc;
    rebuild();
}

void TCDVDBComboBox::recomputeLengths()
{
    m_longestCode = 0;
    m_longestDesc = 0;
    for (const QString& c : m_rawCodes)
        m_longestCode = std::max(m_longestCode, int(c.size()));
    for (const QString& d : m_rawDescs)
        m_longestDesc = std::max(m_longestDesc, int(d.size()));
}

void TCDVDBComboBox::rebuild()
{
    recomputeLengths();
    // Example: codes B, a, C sorted by code give the order 1, 0, 2, because case is ignored.
    // stable_sort keeps equal keys in their given order.
    m_order.resize(m_rawCodes.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sortType != TCDVComboSortType::cstNone) {
        const QStringList& keys = m_sortType == TCDVComboSortType::cstCode ? m_rawCodes : m_rawDescs;
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&keys](int a, int b) { return keys.value(a).compare(keys.value(b), Qt::CaseInsensitive) < 0; });
    }
    // m_rebuilding makes any showField call reached while the items are replaced return at once.
    // showField then runs once afterwards, to reselect the field's value in the new order.
    m_rebuilding = true;
    clear();
    for (int i : m_order)
        QComboBox::addItem(m_rawCodes.value(i), m_rawDescs.value(i));
    m_rebuilding = false;
    showField();
}

void TCDVDBComboBox::setItemIndex(int index)
{
    // The index is a position in the lists as given.
    setCurrentIndex(index < 0 ? -1 : int(m_order.indexOf(index)));
}

QString TCDVDBComboBox::currentCode() const
{
    if (!ownerDrawn())
        return currentText();
    return codeAt(currentIndex());
}

TCDVDBComboBox::Columns TCDVDBComboBox::columns() const
{
    switch (m_type) {
    case TCDVComboType::cbtShowCode:
        // The dividing line sits 4 pixels past the widest first-column text, and the second column
        // starts 6 pixels past the line. Example: a longest code of 5 puts the line at
        // 5·CharWidth+4.
        return {CharWidth * m_longestCode + 4, CharWidth * m_longestCode + 10};
    case TCDVComboType::cbtDescCode:
        return {CharWidth * m_longestDesc + 4, CharWidth * m_longestDesc + 10};
    default:
        return {};
    }
}

void TCDVDBComboBox::showField()
{
    // While a change is still unsaved in the link, the box keeps what was typed or chosen instead
    // of being reset from the field.
    if (m_rebuilding || dataLink().modified())
        return;
    TField* f = dataLink().field();
    const QString value = f ? f->text() : QString();
    if (ownerDrawn()) {
        int found = -1;
        // Matching ignores case and takes the first row in shown order. A value found in no row
        // leaves the box with no selection (index -1).
        for (int i = 0; i < m_order.size() && found < 0; ++i)
            if (codeAt(i).compare(value, Qt::CaseInsensitive) == 0)
                found = i;
        setCurrentIndex(found);
    } else {
        setEditText(value);
    }
    update();
}

void TCDVDBComboBox::reportImmediate(const QString& code)
{
    TCDV* e = engine();
    if (!e || e->suspended() || ValidateType() != TCDVValidateType::cvtImmediate)
        return;
    if (!m_descField.isEmpty() && e->Table()) {
        if (TField* desc = e->Table()->findField(m_descField)) {
            // The description field is written only when dataLink().edit() succeeds or the
            // engine's table is already editing. An unselected box sets it to null.
            if (dataLink().edit() || e->Table()->inEditMode()) {
                const int i = currentIndex();
                desc->setValue(i < 0 ? QVariant() : QVariant(descriptionAt(i)));
            }
        }
    }
    report(TCDVValidateType::cvtImmediate, code);
}

void TCDVDBComboBox::writeAndReport()
{
    const QString code = currentCode();
    // A RazError from the field is shown to the user, but the engine is still told the code.
    if (dataLink().edit()) {
        if (TField* f = dataLink().field()) {
            try {
                f->setText(code);
            } catch (const RazError& e) {
                Prompt::current().error(e.text());
            }
        }
    }
    reportImmediate(code);
}

void TCDVDBComboBox::chosen(int)
{
    m_prefix.clear();
    writeAndReport();
}

void TCDVDBComboBox::clearValue()
{
    if (dataLink().edit())
        if (TField* f = dataLink().field())
            f->clear();
    setCurrentIndex(-1);
    m_prefix.clear();
    reportImmediate(QString());
}

void TCDVDBComboBox::keyPressEvent(QKeyEvent* event)
{
    if (!ownerDrawn()) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        m_prefix.clear();
        QComboBox::keyPressEvent(event);
        return;
    }
    // Backspace, Delete and the 0 key all clear the value instead of starting a search.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || event->text() == QLatin1String("0")) {
        clearValue();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Only a single printable character without Ctrl or Alt starts type-ahead; other keys keep the
    // normal combo behaviour.
    if (typed.size() != 1 || !typed[0].isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    const QString wanted = m_prefix + typed;
    const int found = rowStartingWith(wanted);
    // Unlike in the open list, a letter that matches nothing with the earlier ones is dropped and
    // the prefix stays. Any current row is still written and reported.
    if (found >= 0) {
        m_prefix = wanted;
        setCurrentIndex(found);
    }
    if (currentIndex() < 0)
        return;
    writeAndReport();
}

void TCDVDBComboBox::focusOutEvent(QFocusEvent* event)
{
    m_prefix.clear();
    report(TCDVValidateType::cvtOnExit, currentCode());
    // When the record cannot be updated, the normal focus-out runs first, then the error is shown
    // and focus is taken back so the value can be corrected.
    try {
        dataLink().updateRecord();
    } catch (const RazError& e) {
        QComboBox::focusOutEvent(event);
        Prompt::current().error(e.text());
        setFocus();
        return;
    }
    QComboBox::focusOutEvent(event);
}

void TCDVDBComboBox::showPopup()
{
    // The popup width is worked out once from the longest texts and then kept. A result of 0, as
    // with no items, is worked out again on the next opening.
    if (m_droppedWidth == 0) {
        switch (m_type) {
        case TCDVComboType::cbtNormal: m_droppedWidth = CharWidth * m_longestDesc; break;
        case TCDVComboType::cbtShowCode:
        case TCDVComboType::cbtDescCode: m_droppedWidth = CharWidth * (m_longestCode + m_longestDesc); break;
        case TCDVComboType::cbtEditable: m_droppedWidth = CharWidth * m_longestCode; break;
        }
    }
    if (m_droppedWidth > 0)
        view()->setMinimumWidth(m_droppedWidth);
    m_prefix.clear();
    QComboBox::showPopup();
    // The open list shows where it stands: the box's value, or the first row,
    // so the first Down goes to the row after the one highlighted.
    if (count() > 0)
        setListRow(currentIndex() >= 0 ? currentIndex() : 0);
}

void TCDVDBComboBox::hidePopup()
{
    m_prefix.clear();
    QComboBox::hidePopup();
}

int TCDVDBComboBox::rowStartingWith(const QString& text) const
{
    const bool byCode = m_type == TCDVComboType::cbtShowCode;
    for (int i = 0; i < m_order.size(); ++i)
        if ((byCode ? codeAt(i) : descriptionAt(i)).startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

void TCDVDBComboBox::setListRow(int row)
{
    const QModelIndex index = model()->index(row, modelColumn(), rootModelIndex());
    if (!index.isValid())
        return;
    view()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    view()->scrollTo(index);
}

bool TCDVDBComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view() || event->type() != QEvent::KeyPress || !ownerDrawn())
        return QComboBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    // Backspace in the open list drops the last typed letter and moves to the first row matching
    // what remains; an emptied prefix leaves the highlight where it is.
    if (key->key() == Qt::Key_Backspace && !m_prefix.isEmpty()) {
        m_prefix.chop(1);
        if (const int row = m_prefix.isEmpty() ? -1 : rowStartingWith(m_prefix); row >= 0)
            setListRow(row);
        return true;
    }
    if (typed.size() != 1 || !typed[0].isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QComboBox::eventFilter(watched, event);
    // The typed letters narrow the search; a letter that matches nothing
    // with them starts a new search from itself.
    int row = rowStartingWith(m_prefix + typed);
    // Example: with descriptions Apple, Banana, Berry and the prefix "b", typing "e" gives "be"
    // and highlights Berry. Typing "x" next matches nothing either way, so the prefix and
    // highlight stay.
    if (row >= 0) {
        m_prefix += typed;
    } else if ((row = rowStartingWith(typed)) >= 0) {
        m_prefix = typed;
    }
    if (row >= 0)
        setListRow(row);
    return true;
}

void TCDVDBComboBox::paintEvent(QPaintEvent* event)
{
    if (!ownerDrawn()) {
        QComboBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws the frame and arrow with no text or icon; drawItem then paints the current
    // row's first text into the edit-field rect.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        TCDVComboItemDelegate::drawItem(&painter, *this, text, currentIndex(), false, isEnabled(), true);
}

void TCDVDBComboBox::setState(TCDVFieldState state, const QColor& color)
{
    if (applyVisibility(this, state))
        paintBackground(this, color);
}

} // namespace raz
