#include <sip/io/CIOCom.h>

// Counts since the library was loaded. A method or class outside the tables counts in the total
// only.

unsigned int CIOCom::m_ulTotalReceivedRequestsNb = 0;
unsigned int CIOCom::m_aTotalReceivedRequestsNb[METHOD_COUNT] = {};
unsigned int CIOCom::m_ulTotalSentRequestsNb = 0;
unsigned int CIOCom::m_aTotalSentRequestsNb[METHOD_COUNT] = {};
unsigned int CIOCom::m_ulTotalReceivedResponsesNb = 0;
unsigned int CIOCom::m_aTotalReceivedResponsesNb[CLASS_COUNT] = {};
unsigned int CIOCom::m_ulTotalSentResponsesNb = 0;
unsigned int CIOCom::m_aTotalSentResponsesNb[CLASS_COUNT] = {};
unsigned int CIOCom::m_ulTotalRejectedMessagesNb = 0;

namespace {

template <std::size_t N> unsigned int* entry(unsigned int (&table)[N], int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < N ? &table[index] : nullptr;
}

template <std::size_t N> unsigned int countOf(unsigned int (&table)[N], int index)
{
    unsigned int const* counter = entry(table, index);
    return counter ? *counter : 0;
}

template <std::size_t N> void raise(unsigned int& total, unsigned int (&table)[N], int index)
{
    ++total;
    if (unsigned int* counter = entry(table, index))
        ++*counter;
}

} // namespace

unsigned int CIOCom::getTotalReceivedRequestsNb(stack::SipRequestMethod method)
{
    return countOf(m_aTotalReceivedRequestsNb, method);
}

void CIOCom::incrTotalReceivedRequestsNb(stack::SipRequestMethod method)
{
    raise(m_ulTotalReceivedRequestsNb, m_aTotalReceivedRequestsNb, method);
}

unsigned int CIOCom::getTotalSentRequestsNb(stack::SipRequestMethod method)
{
    return countOf(m_aTotalSentRequestsNb, method);
}

void CIOCom::incrTotalSentRequestsNb(stack::SipRequestMethod method)
{
    raise(m_ulTotalSentRequestsNb, m_aTotalSentRequestsNb, method);
}

// Classes 1 to 7 are stored at class - 1.

unsigned int CIOCom::getTotalReceivedResponsesNb(stack::SipResponseClass responseClass)
{
    return countOf(m_aTotalReceivedResponsesNb, responseClass - 1);
}

void CIOCom::incrTotalReceivedResponsesNb(stack::SipResponseClass responseClass)
{
    raise(m_ulTotalReceivedResponsesNb, m_aTotalReceivedResponsesNb, responseClass - 1);
}

unsigned int CIOCom::getTotalSentResponsesNb(stack::SipResponseClass responseClass)
{
    return countOf(m_aTotalSentResponsesNb, responseClass - 1);
}

void CIOCom::incrTotalSentResponsesNb(stack::SipResponseClass responseClass)
{
    raise(m_ulTotalSentResponsesNb, m_aTotalSentResponsesNb, responseClass - 1);
}
