#pragma once

#include "data/query.h"
#include "validation/cdv_dataset.h"

namespace raz {

// A query with encrypted columns and bound validation engines (see TCDVDataSetLink).
class TCDVQuery : public TCDVDataSet<TQuery> {
    Q_OBJECT
public:
    explicit TCDVQuery(QObject* parent = nullptr);
    ~TCDVQuery() override;
};

} // namespace raz
