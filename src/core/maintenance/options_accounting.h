#pragma once

namespace raz {

// Accounting choices of the options window that reach the company's tables.
class TOptionsAccounting {
public:
    // "None": the ADP and R&R interfaces are switched off in their tables
    // (Enabled false in AdpAcctgIntrfc and RrAcctgIntrfc, each when the table
    // exists; an empty table gets a row).
    static void switchOffInterfaces();
};

} // namespace raz
