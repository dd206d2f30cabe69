#include <sip/message/WrapperCache.h>

#include <sip/platform/parser/SipMessage.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

#include <cstdio>
#include <string>

namespace sip::message {

namespace {

/// The number that heads a kind's texts, "%lX" or, for a few kinds, "%4x".
std::string head(CMessage const& m, WrapperKind const& kind)
{
    char text[24];
    if (kind.shortHead)
        std::snprintf(text, sizeof text, "%4x", static_cast<unsigned int>(m.getInstNumber()));
    else
        std::snprintf(text, sizeof text, "%lX", m.getInstNumber());
    return text;
}

enum class About
{
    InvalidMessage,
    NullHeader,
};

/// A trace, or an ALARM_OP_FAILED where the kind alarms: "<number> [<class>::<name>] <what>".
void tell(CMessage const& m, Wrapped k, About about, char const* name, char const* what)
{
    WrapperKind const& kind = kindOf(k);
    std::string const number = head(m, kind);
    if (kind.alarms || (about == About::InvalidMessage && kind.invalidAlarms))
        send_alarm(ALARM_OP_FAILED, "%s [%s::%s] %s", number.c_str(), kind.className, name, what);
    else
        SIP_TRACE(TRACE_STACK, "%s [%s::%s] %s", number.c_str(), kind.className, name, what);
}

/// The status code of a response's core message; 0 for a request or a response without one.
int statusCodeOf(CMessage const& m)
{
    SipMessage const* core = m.getSipMessage();
    return core && core->dType == SipMessageResponse && core->pStatusLine ? core->pStatusLine->dCodeNum : 0;
}

} // namespace

bool WrapperCache::buildable(CMessage const& m, Wrapped k)
{
    if (m.isValid())
        return true;
    tell(m, k, About::InvalidMessage, kindOf(k).build, "SipMessage is not initialized");
    return false;
}

bool WrapperCache::acceptSet(CMessage const& m, Wrapped k, CSipHeader const* header)
{
    WrapperKind const& kind = kindOf(k);
    if (!m.isValid()) {
        tell(m, k, About::InvalidMessage, kind.setter, kind.invalidText);
        return false;
    }
    // A header whose structure could not be made has nothing to put either.
    if (!header || !header->getCoreHeader()) {
        tell(m, k, About::NullHeader, kind.setter, kind.nullText);
        return false;
    }
    return true;
}

bool WrapperCache::putInCore(CMessage& m, Wrapped k, CSipHeader const* header, unsigned int i)
{
    WrapperKind const& kind = kindOf(k);
    SipMessage* core = m.getSipMessage();
    SipError err = E_NO_ERROR;
    char const* function = "sip_setHeader";
    SipBool done = SipFail;
    switch (kind.put) {
    case Put::ReplaceAll:
        m.deleteHeadersInSipMessage(kind.type);
        done = sip_setHeader(core, header->getCoreHeader(), &err);
        break;
    case Put::Replace:
    case Put::None:
        done = sip_setHeader(core, header->getCoreHeader(), &err);
        break;
    case Put::Append:
        i = m.getHeaderCountFromSipMessage(kind.type);
        [[fallthrough]];
    case Put::Insert:
        function = "sip_insertHeaderAtIndex";
        done = sip_insertHeaderAtIndex(core, header->getCoreHeader(), i, &err);
        break;
    }
    if (done)
        return true;
    send_alarm(ALARM_CORE_FAILED, "%s [%s::%s] %s FAILED => %s", head(m, kind).c_str(), kind.className,
               kind.coreLabel, function, stack::getVoziruErrorAsString(err));
    return false;
}

int WrapperCache::buildList(CMessage const& m, Wrapped k)
{
    setBuilt(m, k);
    if (!buildable(m, k))
        return -1;
    WrapperKind const& kind = kindOf(k);
    WrapperCache& cache = of(m);
    cache.m_listsMade |= madeBit(k);
    List* l = cache.find(k);
    if (l)
        l->views.clear();
    unsigned int const count = m.getHeaderCountFromSipMessage(kind.type);
    if (!l && count != 0)
        l = &cache.add(k);
    if (l)
        l->count = count;
    if (count == 0 && kind.requiredBy != 0 && statusCodeOf(m) == kind.requiredBy)
        send_alarm(ALARM_OP_FAILED, "%s [%s::%s] %s", head(m, kind).c_str(), kind.className, kind.build,
                   kind.requiredText);
    return 0;
}

WrapperCache::List& WrapperCache::add(Wrapped k)
{
    m_lists = std::make_unique<ListEntry>(k, std::move(m_lists));
    return m_lists->list;
}

WrapperCache::List* WrapperCache::find(Wrapped k) const
{
    for (ListEntry* entry = m_lists.get(); entry; entry = entry->next.get()) {
        if (entry->kind == k)
            return &entry->list;
    }
    return nullptr;
}

WrapperCache::List* WrapperCache::builtList(CMessage const& m, Wrapped k)
{
    if (!built(m, k))
        buildList(m, k);
    WrapperCache* cache = ifAny(m);
    return cache ? cache->find(k) : nullptr;
}

unsigned int WrapperCache::listCount(CMessage const& m, Wrapped k)
{
    List* l = builtList(m, k);
    return l ? l->count : 0;
}

int WrapperCache::insertInList(CMessage& m, Wrapped k, CSipHeader const* header, unsigned int i, char refresh)
{
    if (!acceptSet(m, k, header))
        return -1;
    WrapperKind const& kind = kindOf(k);
    unsigned int const count = m.getHeaderCountFromSipMessage(kind.type);
    if (i > count) {
        std::string const number = head(m, kind);
        if (kind.indexInTrace)
            SIP_TRACE(TRACE_STACK, "%s [%s::%s] Invalid index %d %d", number.c_str(), kind.className,
                      kind.setter, static_cast<int>(i), static_cast<int>(count));
        else
            SIP_TRACE(TRACE_STACK, "%s [%s::%s] Invalid index", number.c_str(), kind.className, kind.setter);
        return -1;
    }
    if (!putInCore(m, k, header, i))
        return -1;
    if (refresh)
        buildList(m, k);
    else
        clearBuilt(m, k);
    return 0;
}

void WrapperCache::freeList(CMessage const& m, Wrapped k)
{
    WrapperCache* cache = ifAny(m);
    if (List* l = cache ? cache->find(k) : nullptr) {
        l->views.clear();
        l->count = 0;
    }
}

void WrapperCache::eraseFromList(CMessage const& m, Wrapped k, unsigned int i)
{
    List* l = builtList(m, k);
    if (!l || i >= l->count)
        return;
    if (i < l->views.size())
        l->views.erase(l->views.begin() + i);
    --l->count;
}

} // namespace sip::message
