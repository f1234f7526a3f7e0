/*
 * Keeps at most one insert-write step per dataset in a process-wide hash keyed by the dataset's
 * address. setOnInsertWrite stores or removes a step, and insertWriteStep looks it up.
 */
#include "data/insert_write.h"

#include "data/dataset.h"

#include <QHash>

namespace raz {

namespace {
QHash<const TDataSet*, InsertWriteStep>& steps()
{
    static QHash<const TDataSet*, InsertWriteStep> s;
    return s;
}
} // namespace

void setOnInsertWrite(TDataSet& dataset, InsertWriteStep step)
{
    const TDataSet* key = &dataset;
    if (!step) {
        steps().remove(key);
        return;
    }
    if (!steps().contains(key))
        QObject::connect(&dataset, &QObject::destroyed, [key] { steps().remove(key); });
    steps().insert(key, std::move(step));
}

const InsertWriteStep* insertWriteStep(const TDataSet& dataset)
{
    const auto it = steps().constFind(&dataset);
    return it == steps().constEnd() ? nullptr : &it.value();
}

} // namespace raz
