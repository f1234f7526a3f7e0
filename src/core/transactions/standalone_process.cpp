/*
 * Owns the transaction module and points it at a scheme and combo lists. The default constructor
 * makes its own scheme and lists and sets them up; the other constructor borrows ones that must
 * outlive it. Both then open a TdmProcess on them.
 */
#include "transactions/standalone_process.h"

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "data/dm_data_dictionary.h"
#include "transactions/dm_process.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_scheme.h"

namespace raz {

// m_ownScheme and m_ownComboList are declared before the raw pointers, so get() already holds the
// new objects here.
TStandaloneProcess::TStandaloneProcess()
    : m_ownScheme(std::make_unique<TCDVScheme>()), m_ownComboList(std::make_unique<TCDVComboItemList>()),
      m_scheme(m_ownScheme.get()), m_comboList(m_ownComboList.get())
{
    m_scheme->setProfileName(QStringLiteral("CDV_Profile.txt"));
    m_comboList->setCDVScheme(m_scheme);
    m_comboList->setQueryFileName(queryFileFor(company().CompType()));
    open();
}

TStandaloneProcess::TStandaloneProcess(TCDVScheme& scheme, TCDVComboItemList& comboList)
    : m_scheme(&scheme), m_comboList(&comboList)
{
    open();
}

void TStandaloneProcess::open()
{
    TdmDataDictionary* dictionary = TdmDataDictionary::current();
    // Without a current data dictionary the process gets a null dictionary.
    m_process = std::make_unique<TdmProcess>(m_scheme, m_comboList, dictionary ? &dictionary->cebDMD() : nullptr);
    m_process->Open();
}

TStandaloneProcess::~TStandaloneProcess() = default;

QString TStandaloneProcess::queryFileFor(const QString& companyTypeLetter)
{
    const QString salvage = app().project().SalvageCompanyType;
    // The empty-letter test is needed because QString::contains of an empty string is true, which
    // would make every company a salvage company.
    if (!companyTypeLetter.isEmpty() && salvage.contains(companyTypeLetter, Qt::CaseInsensitive))
        return QStringLiteral("CDVQuerySalvage.txt");
    return QStringLiteral("CDVQuery.Txt");
}

} // namespace raz
