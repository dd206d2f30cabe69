#include <sip/message/WrapperCache.h>

#include <sip/platform/support/Trace.h>
#include <sip/stack/CoreErrors.h>

namespace sip::message {

namespace {

/// A trace, or an ALARM_OP_FAILED for the kinds that alarm: "%lX [<class>::<name>] <what>".
void tell(CMessage const& m, Wrapped k, char const* name, char const* what)
{
    WrapperKind const& kind = kindOf(k);
    if (kind.alarms)
        send_alarm(ALARM_OP_FAILED, "%lX [%s::%s] %s", m.getInstNumber(), kind.className, name, what);
    else
        SIP_TRACE(TRACE_STACK, "%lX [%s::%s] %s", m.getInstNumber(), kind.className, name, what);
}

} // namespace

bool WrapperCache::buildable(CMessage const& m, Wrapped k)
{
    if (m.isValid())
        return true;
    tell(m, k, kindOf(k).build, "SipMessage is not initialized");
    return false;
}

bool WrapperCache::acceptSet(CMessage const& m, Wrapped k, CSipHeader const* header)
{
    WrapperKind const& kind = kindOf(k);
    if (!m.isValid()) {
        tell(m, k, kind.setter, "SipMessage is not valid");
        return false;
    }
    if (!header) {
        tell(m, k, kind.setter, kind.nullText);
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
    send_alarm(ALARM_CORE_FAILED, "%lX [%s::%s] %s FAILED => %s", m.getInstNumber(), kind.className,
               kind.coreLabel, function, stack::getVoziruErrorAsString(err));
    return false;
}

int WrapperCache::buildList(CMessage const& m, Wrapped k)
{
    setBuilt(m, k);
    if (!buildable(m, k))
        return -1;
    List& l = list(m, k);
    l.views.clear();
    l.count = m.getHeaderCountFromSipMessage(kindOf(k).type);
    return 0;
}

WrapperCache::List* WrapperCache::builtList(CMessage const& m, Wrapped k)
{
    if (!built(m, k))
        buildList(m, k);
    WrapperCache* cache = ifAny(m);
    return cache ? &cache->m_lists[index(k) - SingleCount] : nullptr;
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
        if (kind.indexInTrace)
            SIP_TRACE(TRACE_STACK, "%lX [%s::%s] Invalid index %d %d", m.getInstNumber(), kind.className,
                      kind.setter, static_cast<int>(i), static_cast<int>(count));
        else
            SIP_TRACE(TRACE_STACK, "%lX [%s::%s] Invalid index", m.getInstNumber(), kind.className,
                      kind.setter);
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
    if (WrapperCache* cache = ifAny(m)) {
        List& l = cache->m_lists[index(k) - SingleCount];
        l.views.clear();
        l.count = 0;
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
