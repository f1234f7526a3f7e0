#include "validation/cdv_query.h"

namespace raz {

// A query notifies only its active engines after a scroll and before a post.
TCDVQuery::TCDVQuery(QObject* parent) : TCDVDataSet(TCDVDataSetLink::Scope::ActiveEngines, parent) {}

TCDVQuery::~TCDVQuery() = default;

} // namespace raz
