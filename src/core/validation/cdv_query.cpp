#include "validation/cdv_query.h"

namespace raz {

// A query notifies only its active engines after a scroll and before a post.
TCDVQuery::TCDVQuery(QObject* parent) : TQuery(parent), m_link(*this, TCDVDataSetLink::Scope::ActiveEngines) {}

TCDVQuery::~TCDVQuery() = default;

void TCDVQuery::doAfterOpen()
{
    TQuery::doAfterOpen();
    m_link.afterOpen();
}

void TCDVQuery::doBeforeScroll()
{
    m_link.beforeScroll();
    TQuery::doBeforeScroll();
}

void TCDVQuery::doAfterScroll()
{
    TQuery::doAfterScroll();
    m_link.afterScroll();
}

void TCDVQuery::doBeforePost()
{
    m_link.beforePost();
    TQuery::doBeforePost();
}

} // namespace raz
