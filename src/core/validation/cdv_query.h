#pragma once

#include "data/query.h"
#include "validation/cdv_dataset_link.h"

namespace raz {

// A query with encrypted columns and bound validation engines (see TCDVDataSetLink).
class TCDVQuery : public TQuery, public ICDVDataSet {
    Q_OBJECT
public:
    explicit TCDVQuery(QObject* parent = nullptr);
    ~TCDVQuery() override;

    const QStringList& EncryptFields() const { return m_link.EncryptFields(); }
    void setEncryptFields(const QStringList& names) { m_link.setEncryptFields(names); }
    TCDVEncBase* EncBase() const { return m_link.EncBase(); }
    void setEncBase(TCDVEncBase* encBase) { m_link.setEncBase(encBase); }
    QList<TCDV*> engines() const { return m_link.engines(); }

    TCDVDataSetLink& cdvLink() override { return m_link; }

protected:
    void doAfterOpen() override;
    void doBeforeScroll() override;
    void doAfterScroll() override;
    void doBeforePost() override;

private:
    TCDVDataSetLink m_link;
};

} // namespace raz
