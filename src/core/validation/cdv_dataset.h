#pragma once

#include "validation/cdv_dataset_link.h"

namespace raz {

// A dataset (TTable or TQuery) with encrypted columns and bound validation
// engines: it owns a TCDVDataSetLink and runs the link's steps in its hooks.
template <class Base>
class TCDVDataSet : public Base, public ICDVDataSet {
public:
    const QStringList& EncryptFields() const { return m_link.EncryptFields(); }
    void setEncryptFields(const QStringList& names) { m_link.setEncryptFields(names); }
    TCDVEncBase* EncBase() const { return m_link.EncBase(); }
    void setEncBase(TCDVEncBase* encBase) { m_link.setEncBase(encBase); }
    QList<TCDV*> engines() const { return m_link.engines(); }

    TCDVDataSetLink& cdvLink() override { return m_link; }

protected:
    TCDVDataSet(TCDVDataSetLink::Scope scope, QObject* parent) : Base(parent), m_link(*this, scope) {}

    void doAfterOpen() override
    {
        Base::doAfterOpen();
        m_link.afterOpen();
    }
    void doBeforeScroll() override
    {
        m_link.beforeScroll();
        Base::doBeforeScroll();
    }
    void doAfterScroll() override
    {
        Base::doAfterScroll();
        m_link.afterScroll();
    }
    void doBeforePost() override
    {
        m_link.beforePost();
        Base::doBeforePost();
    }

private:
    TCDVDataSetLink m_link;
};

} // namespace raz
