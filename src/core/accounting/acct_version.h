#pragma once

#include <QDate>
#include <QVariant>

namespace raz::acct {

// Version numbers of the template and settings tables: the day written
// "yyyymmdd" followed by a two-digit sequence, the previous version's 9th and
// 10th digits plus one (a missing sequence or 99 counts as 0). A previous
// version that is not a number gives Unreadable.
class AcctVersion {
public:
    static constexpr qint64 Unreadable = 200702281;
    static qint64 next(const QVariant& previous, const QDate& today);
};

} // namespace raz::acct
