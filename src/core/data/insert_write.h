#pragma once

#include <functional>

namespace raz {

class TDataSet;

// A step that runs inside the write transaction of a new row's post, just
// before the row is written, with the write lock held (the transaction
// begins IMMEDIATE): the place to take numbers that must stay unique when
// several programs share the tables. One step per dataset; an empty function
// removes it. The step goes when the dataset does.
using InsertWriteStep = std::function<void(TDataSet&)>;
void setOnInsertWrite(TDataSet& dataset, InsertWriteStep step);
// The dataset's step; empty when it has none.
const InsertWriteStep* insertWriteStep(const TDataSet& dataset);

} // namespace raz
