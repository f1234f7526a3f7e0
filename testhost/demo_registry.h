#pragma once

#include <QString>

namespace raz::testhost {

class HostLedger;
class HostRegistry;
class HostStore;
class TitleHistory;

// Loads the demo registry (vehicles, customers, lienholders, addresses, trim
// levels, code descriptions, the demo company's plate inventory, and the title
// history of some vehicles before their current title) from the
// JSON file the test host ships. Runs once per host store; later starts leave
// what the host has since changed alone.
class DemoRegistry {
public:
    static QString shippedFile();
    // Throws RazError naming the file and what is wrong with it.
    static void seed(const QString& path, const QString& cmf, HostRegistry& registry, TitleHistory& history,
                     HostLedger& ledger, HostStore& store);
};

} // namespace raz::testhost
