#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// The reminder lead times the calendar offers: 13 texts with their minutes,
// index 0 ("0 minutes") to 12 ("1 week", stored as 7200 minutes).
class TLeadTimes {
public:
    static constexpr int Count = 13;

    static QString text(int index);
    // Minutes of an index; 0 for an index outside the table.
    static int minutes(int index);
    // Index of a minute value; 0 for a value not in the table.
    static int indexOf(int minutes);
    static QStringList texts();
    // The snooze list of the reminders: every entry from "5 minutes" on.
    static QStringList snoozeTexts();
    // Index in the snooze list preselected for a lead time: its own entry, the
    // first ("5 minutes") when the lead time is 0 or 5 minutes or not in the table.
    static int snoozeIndexFor(int minutes);
    // Minutes of a snooze-list index; 5 for an index outside it.
    static int snoozeMinutes(int snoozeIndex);
};

} // namespace raz
