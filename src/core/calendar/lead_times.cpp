/*
 * Maps the calendar's reminder lead-time choices between list index, display text and minutes, all
 * from one fixed table. The snooze list is that table without its "0 minutes" entry, so snooze
 * index i stands for table index i + 1 in snoozeIndexFor and snoozeMinutes.
 */
#include "calendar/lead_times.h"

#include <array>

namespace raz {

namespace {

struct Lead {
    const char* text;
    int minutes;
};

constexpr std::array<Lead, TLeadTimes::Count> kLeads{{
    {"0 minutes", 0}, {"5 minutes", 5}, {"10 minutes", 10}, {"15 minutes", 15}, {"30 minutes", 30},
    {"1 hour", 60}, {"2 hours", 120}, {"3 hours", 180}, {"4 hours", 240}, {"8 hours", 480},
    {"1 day", 1440}, {"2 days", 2880},
    // A "week" of reminder lead is five working days of 24 hours: 7200 minutes.
    {"1 week", 7200},
}};

} // namespace

QString TLeadTimes::text(int index)
{
    return index >= 0 && index < Count ? QString::fromLatin1(kLeads[index].text) : QString();
}

int TLeadTimes::minutes(int index)
{
    return index >= 0 && index < Count ? kLeads[index].minutes : 0;
}

int TLeadTimes::indexOf(int minutes)
{
    for (int i = 0; i < Count; ++i)
        if (kLeads[i].minutes == minutes)
            return i;
    return 0;
}

QStringList TLeadTimes::texts()
{
    QStringList out;
    for (const Lead& l : kLeads)
        out << QString::fromLatin1(l.text);
    return out;
}

QStringList TLeadTimes::snoozeTexts()
{
    return texts().mid(1);
}

int TLeadTimes::snoozeIndexFor(int minutes)
{
    const int index = indexOf(minutes);
    // For example, 60 minutes is table index 5 and so snooze index 4. A lead of 0 or 5 minutes, or
    // one not in the table, gives table index 0 or 1, and both map to snooze index 0.
    return index <= 1 ? 0 : index - 1;
}

int TLeadTimes::snoozeMinutes(int snoozeIndex)
{
    return snoozeIndex >= 0 && snoozeIndex < Count - 1 ? minutes(snoozeIndex + 1) : minutes(1);
}

} // namespace raz
