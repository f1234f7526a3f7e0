#pragma once

#include <QString>

class QFormLayout;
class QWidget;

namespace raz {

class TCDVDBEdit;
class TDataSource;

// One labelled, validated edit of a maintenance window, bound to a column:
// named "edt" + column so the window's engine finds it; maxLength 0 keeps the
// column's size.
TCDVDBEdit* addFieldEdit(QFormLayout* form, TDataSource* source, const QString& caption, const QString& column,
                         int maxLength = 0);

} // namespace raz
