#pragma once

#include <QStringList>

namespace raz {

// Table repair of one company as the rebuild action and the overnight run do
// it: the database files are detached from the program's connection while
// TTableRepair works on the company folder against the base folder (its
// "Repair" folder holding the snapshot and work files), and the daily log
// gets "Table maintenance complete.".
class TRepairRun {
public:
    struct Result {
        bool ok = false;
        QStringList actions;
        QStringList errors;
    };
    // overnight: logs "Doing table maintenance for %s" first and writes
    // failures to the error log.
    static Result repairCompany(int companyId, bool overnight = false);
};

} // namespace raz
