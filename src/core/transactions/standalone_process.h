#pragma once

#include <QString>
#include <memory>

namespace raz {

class TCDVComboItemList;
class TCDVScheme;
class TdmProcess;

// The transaction module with the scheme and combo lists it runs on. raz-cli,
// tools and tests have no maintenance data module and give it nothing: it
// makes a scheme and combo lists of its own. The desktop gives it the
// maintenance module's, so every window reads one rule profile and one set
// of lists. The core start-up must have run (tables, databases, active company).
class TStandaloneProcess {
public:
    TStandaloneProcess();
    // Runs on a scheme and combo lists that outlive it.
    TStandaloneProcess(TCDVScheme& scheme, TCDVComboItemList& comboList);
    ~TStandaloneProcess();

    TdmProcess& process() { return *m_process; }
    TCDVScheme& scheme() { return *m_scheme; }
    TCDVComboItemList& comboList() { return *m_comboList; }

    // The combo-list file of a company type letter: salvage companies (the
    // letters of the project setting "SalvageCompanyType") have their own.
    static QString queryFileFor(const QString& companyTypeLetter);

private:
    void open();

    std::unique_ptr<TCDVScheme> m_ownScheme;
    std::unique_ptr<TCDVComboItemList> m_ownComboList;
    TCDVScheme* m_scheme = nullptr;
    TCDVComboItemList* m_comboList = nullptr;
    std::unique_ptr<TdmProcess> m_process;
};

} // namespace raz
