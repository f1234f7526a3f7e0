/*
 * Adapts the active TCompany to the companies interface of the sign-on logic; every method
 * forwards to company(), so the first call creates and loads the company.
 */
#include "app/company_directory.h"

#include "app/company.h"

namespace raz {

QList<TLoginLogic::Companies::Entry> TCompanyDirectory::list() const
{
    QList<Entry> out;
    TCompany& c = company();
    // Entries keep List's Id order, and each one costs a separate CMFById query.
    for (const auto& [name, id] : c.List())
        out.append({id, name, c.CMFById(id)});
    return out;
}

int TCompanyDirectory::activeId() const
{
    return company().Id();
}

void TCompanyDirectory::load(int id)
{
    company().Load(id);
}

QString TCompanyDirectory::activeType() const
{
    return company().CompType();
}

QString TCompanyDirectory::activeCmf() const
{
    return company().MOXCode();
}

QString TCompanyDirectory::activeName() const
{
    return company().Name1();
}

QString TCompanyDirectory::activeDmvCode() const
{
    return company().DMVCode();
}

QString TCompanyDirectory::activeSetting(const QString& name) const
{
    return company().Setting(name);
}

} // namespace raz
