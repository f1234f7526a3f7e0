#pragma once

#include <QMetaType>
#include <QObject>

namespace raz {

// The enumerations of the validation engine, stored in window definitions and
// set from rule profiles by these names and ordinals.
namespace cdvenum {
Q_NAMESPACE

// When a control reports an edit to its engine.
enum class TCDVValidateType { cvtImmediate = 0, cvtOnExit = 1, cvtNever = 2 };
Q_ENUM_NS(TCDVValidateType)

// How a combo box shows a list: descriptions; code and description; free text;
// description and code.
enum class TCDVComboType { cbtNormal = 0, cbtShowCode = 1, cbtEditable = 2, cbtDescCode = 3 };
Q_ENUM_NS(TCDVComboType)

enum class TCDVComboSortType { cstNone = 0, cstCode = 1, cstDesc = 2 };
Q_ENUM_NS(TCDVComboSortType)

// What happens to the value of a field that becomes disabled.
enum class TCDVDisableAction { cdaClearImmediate = 0, cdaClearOnDataPost = 1, cdaKeepData = 2 };
Q_ENUM_NS(TCDVDisableAction)

// How a label shows its field's state.
enum class TCDVLabelAction { claNone = 0, claBold = 1, claColor = 2, claBoldColor = 3 };
Q_ENUM_NS(TCDVLabelAction)

enum class TCDVFieldState { required = 0, optional = 1, disabled = 2, hidden = 3 };
Q_ENUM_NS(TCDVFieldState)

} // namespace cdvenum

using cdvenum::TCDVComboSortType;
using cdvenum::TCDVComboType;
using cdvenum::TCDVDisableAction;
using cdvenum::TCDVFieldState;
using cdvenum::TCDVLabelAction;
using cdvenum::TCDVValidateType;

// Kinds of validated controls, as a control reports itself.
namespace cdvkind {
constexpr quint8 Label = 0;
constexpr quint8 Edit = 1; // edit or combo-edit
constexpr quint8 ComboBox = 2;
constexpr quint8 CheckBox = 4;
constexpr quint8 RadioGroup = 5;
constexpr quint8 DateEdit = 7;
} // namespace cdvkind

} // namespace raz
