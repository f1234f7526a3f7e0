#include "validation/cdv_table.h"

namespace raz {

// A table notifies every bound engine after a scroll and before a post
// (inactive ones do nothing then, as validation needs an enabled engine).
TCDVTable::TCDVTable(QObject* parent) : TCDVDataSet(TCDVDataSetLink::Scope::AllEngines, parent) {}

TCDVTable::~TCDVTable() = default;

} // namespace raz
