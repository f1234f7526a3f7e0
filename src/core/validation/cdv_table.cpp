#include "validation/cdv_table.h"

namespace raz {

// A table notifies every bound engine after a scroll and before a post
// (inactive ones do nothing then, as validation needs an enabled engine).
TCDVTable::TCDVTable(QObject* parent) : TTable(parent), m_link(*this, TCDVDataSetLink::Scope::AllEngines) {}

TCDVTable::~TCDVTable() = default;

void TCDVTable::doAfterOpen()
{
    TTable::doAfterOpen();
    m_link.afterOpen();
}

void TCDVTable::doBeforeScroll()
{
    m_link.beforeScroll();
    TTable::doBeforeScroll();
}

void TCDVTable::doAfterScroll()
{
    TTable::doAfterScroll();
    m_link.afterScroll();
}

void TCDVTable::doBeforePost()
{
    m_link.beforePost();
    TTable::doBeforePost();
}

} // namespace raz
