#pragma once

#include "app/login_logic.h"

namespace raz {

// The company table and the active company (TCompany) as the sign-on sees them.
class TCompanyDirectory : public TLoginLogic::Companies {
public:
    QList<Entry> list() const override;
    int activeId() const override;
    void load(int id) override;
    QString activeType() const override;
    QString activeCmf() const override;
    QString activeName() const override;
    QString activeDmvCode() const override;
    QString activeSetting(const QString& name) const override;
};

} // namespace raz
