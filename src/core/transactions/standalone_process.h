#pragma once

#include <QString>
#include <memory>

namespace raz {

class TCDVComboItemList;
class TCDVScheme;
class TdmProcess;

// The transaction module with a scheme and combo lists of its own, for
// raz-cli, tools and tests, which run without the maintenance data module
// that shares them in the desktop client. The core start-up must have run
// (tables, databases, active company).
class TStandaloneProcess {
public:
    TStandaloneProcess();
    ~TStandaloneProcess();

    TdmProcess& process() { return *m_process; }
    TCDVScheme& scheme() { return *m_scheme; }
    TCDVComboItemList& comboList() { return *m_comboList; }

    // The combo-list file of a company type letter: salvage companies (the
    // letters of the project setting "SalvageCompanyType") have their own.
    static QString queryFileFor(const QString& companyTypeLetter);

private:
    std::unique_ptr<TCDVScheme> m_scheme;
    std::unique_ptr<TCDVComboItemList> m_comboList;
    std::unique_ptr<TdmProcess> m_process;
};

} // namespace raz
