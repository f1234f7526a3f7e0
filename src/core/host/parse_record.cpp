/*
 * Hands out process-wide field-set ids counting up from 1, so 0 stays free.
 */
#include "host/parse_record.h"

#include <atomic>

namespace raz {

quint64 ParseRecord::newFieldSetId()
{
    static std::atomic<quint64> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace raz
