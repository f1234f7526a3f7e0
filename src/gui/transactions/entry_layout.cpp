/*
 * Turns lists of Field descriptions into data-aware controls bound to one data source and lays
 * them out as label-control pairs in a grid. control() makes and names one control and records it
 * in the caller's registry under its object name. addFields() places controls in columns, adds a
 * TCDVLabel buddy for each field that is not a check box, and sets the tab order column by column.
 * group() wraps addFields() in a new group box, which is registered as well. Because the registry
 * is the caller's own hash, the caller can later reach any of these controls by name.
 */
#include "gui/transactions/entry_layout.h"

#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_combo_edit.h"
#include "gui/controls/cdv_db_date_edit.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/controls/cdv_label.h"
#include "gui/controls/db_text.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QStyle>

#include <algorithm>
#include <tuple>

namespace raz {

QString TEntryLayout::defaultName(const Field& field)
{
    // An explicit name wins. Otherwise the prefix comes from the kind, and Edit, ReadOnly, Pick
    // and Date all get edt: column VINReq as Edit becomes edtVINReq.
    if (field.name)
        return QString::fromLatin1(field.name);
    const QString column = QString::fromLatin1(field.column);
    switch (field.kind) {
    case Kind::Combo:
    case Kind::ComboCode:
    case Kind::FreeCombo:
        return QStringLiteral("cb") + column;
    case Kind::Check:
        return QStringLiteral("chk") + column;
    case Kind::Text:
        return QStringLiteral("txt") + column;
    default:
        return QStringLiteral("edt") + column;
    }
}

int TEntryLayout::widthForChars(const QWidget* w, int chars)
{
    // Codes such as VINs are digits and capitals; their mean width, plus one for the cursor.
    static const QString sample = QStringLiteral("0123456789ABCDEFGHJKLMNPRSTUVWXYZ");
    const QFontMetrics metrics = w->fontMetrics();
    // Rounded-up mean advance over the 33 sample characters. For a sample 300 px wide, (300 + 32)
    // / 33 = 10 px. A 17-character VIN with a frame width of 1 then needs 10 * 18 + 2 + 4 = 186
    // px.
    const int perChar = (metrics.horizontalAdvance(sample) + sample.size() - 1) / sample.size();
    const int frame = 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    return perChar * (chars + 1) + frame + 4;
}

QWidget* TEntryLayout::control(QWidget* parent, const Field& field)
{
    const QString column = QString::fromLatin1(field.column);
    QWidget* w = nullptr;
    // Each kind maps to one control class, and every control is bound to the same m_source and
    // column.
    switch (field.kind) {
    case Kind::Edit:
    case Kind::ReadOnly: {
        auto* e = new TCDVDBEdit(parent);
        e->setDataSource(m_source);
        e->setDataField(column);
        e->setDisplayOnly(field.kind == Kind::ReadOnly);
        // A maxLength of 0 leaves the control's own limit in place.
        if (field.maxLength > 0)
            e->setMaxLength(field.maxLength);
        w = e;
        break;
    }
    case Kind::Pick: {
        auto* e = new TCDVDBComboEdit(parent);
        e->setDataSource(m_source);
        e->setDataField(column);
        if (field.maxLength > 0)
            e->setMaxLength(field.maxLength);
        w = e;
        break;
    }
    case Kind::Combo:
    case Kind::ComboCode:
    case Kind::FreeCombo: {
        auto* c = new TCDVDBComboBox(parent);
        // FreeCombo lets the user type any value, ComboCode shows the codes, and Combo shows their
        // descriptions.
        c->setCDVComboType(field.kind == Kind::FreeCombo   ? TCDVComboType::cbtEditable
                           : field.kind == Kind::ComboCode ? TCDVComboType::cbtShowCode
                                                           : TCDVComboType::cbtNormal);
        c->setDataSource(m_source);
        c->setDataField(column);
        c->setMinimumContentsLength(8);
        w = c;
        break;
    }
    case Kind::Date: {
        auto* d = new TCDVDBDateEdit(parent);
        d->setDataSource(m_source);
        d->setDataField(column);
        w = d;
        break;
    }
    case Kind::Check: {
        // The check box carries its own caption, so addFields() gives it no separate label. Its
        // column stores Y or N.
        auto* c = new TCDVDBCheckBox(QString::fromUtf8(field.label), parent);
        c->setValueChecked(QStringLiteral("Y"));
        c->setValueUnchecked(QStringLiteral("N"));
        c->setDataSource(m_source);
        c->setDataField(column);
        w = c;
        break;
    }
    case Kind::Text: {
        auto* t = new TDBText(parent);
        t->setDataSource(m_source);
        t->setDataField(column);
        t->setFrameShape(QFrame::StyledPanel);
        w = t;
        break;
    }
    }
    // wholeChars only raises the minimum width; the layout may still make the box wider.
    if (field.wholeChars > 0)
        w->setMinimumWidth(widthForChars(w, field.wholeChars));
    w->setObjectName(defaultName(field));
    // A later control with the same object name replaces the earlier one in the hash.
    m_registry.insert(w->objectName(), w);
    return w;
}

int TEntryLayout::addFields(QWidget* parent, QGridLayout* grid, int row, std::initializer_list<Field> fields, int columns)
{
    int col = 0;
    // Tab walks each column top to bottom, then the next column: the order a
    // person reads a form in, never a county into a plate number.
    QList<std::tuple<int, int, QWidget*>> placed;
    // Each control's column and row are recorded so the tab order can be built after placing.
    for (const Field& f : fields) {
        QWidget* w = control(parent, f);
        placed.append({col, row, w});
        if (f.kind == Kind::Check) {
            // A check box takes only the control cell, leaving the label cell of its column empty.
            grid->addWidget(w, row, col * 2 + 1);
        } else {
            auto* label = new TCDVLabel(QString::fromUtf8(f.label), parent);
            // The label's name is lbl plus the control's name without its prefix. The prefix is
            // two letters for cb and three for the others: edtVINReq gives lblVINReq, and
            // cbPlateReq gives lblPlateReq.
            label->setObjectName(QStringLiteral("lbl") + w->objectName().mid(w->objectName().startsWith(QLatin1String("cb")) ? 2 : 3));
            label->setBuddy(w);
            grid->addWidget(label, row, col * 2);
            grid->addWidget(w, row, col * 2 + 1);
        }
        // Fields fill a row from left to right; after `columns` fields, the next row starts at
        // column 0.
        if (++col == columns) {
            col = 0;
            ++row;
        }
    }
    // Only the control cells (odd grid columns) stretch, so labels keep their natural width.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    // Sorting by column and then by row tabs down each column. With two columns, A, B, C and D are
    // placed at (0,r), (1,r), (0,r+1) and (1,r+1), and the tab order is A, C, B, D.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (qsizetype i = 1; i < placed.size(); ++i)
        QWidget::setTabOrder(std::get<2>(placed[i - 1]), std::get<2>(placed[i]));
    // A partly filled last row still counts. For example, 3 fields in 2 columns starting at row 1
    // end at row 2 with col 1, so 3 is returned and the next call starts on a fresh row.
    return col == 0 ? row : row + 1;
}

QGroupBox* TEntryLayout::group(QWidget* parent, const QString& objectName, const QString& title,
                               std::initializer_list<Field> fields, int columns)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(objectName);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // The group's grid is its own, so its rows start at 0 and the returned next row is not needed.
    addFields(box, grid, 0, fields, columns);
    m_registry.insert(objectName, box);
    return box;
}

} // namespace raz
