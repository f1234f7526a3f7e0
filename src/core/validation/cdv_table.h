#pragma once

#include "data/table.h"
#include "validation/cdv_dataset.h"

namespace raz {

// A table with encrypted columns and bound validation engines (see TCDVDataSetLink).
class TCDVTable : public TCDVDataSet<TTable> {
    Q_OBJECT
public:
    explicit TCDVTable(QObject* parent = nullptr);
    ~TCDVTable() override;
};

} // namespace raz
