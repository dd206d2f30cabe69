// The parameters of a Via, and the five that the stack reads and writes by name.

#include <sip/headers/core/CSipVia.h>

#include <sip/platform/parser/SipLineFields.h>
#include <sip/stack/ParamLabels.h>

#include <cstdlib>
#include <cstring>
#include <string>

ParamListAccess const CSipVia::paramAccess{
    .count = sip_getViaParamCountFromViaHdr,
    .getAt = sip_getViaParamAtIndexFromViaHdr,
    .insertAt = sip_insertViaParamAtIndexInViaHdr,
    .deleteAt = sip_deleteViaParamAtIndexInViaHdr,
    .countName = "sip_getViaParamCountFromViaHdr",
    .getAtName = "sip_getViaParamAtIndexFromViaHdr",
    .getAtNameInSet = "sip_getViaParamAtIndexFromVia",
    .insertName = "sip_insertViaParamAtIndexInVia",
    .deleteName = "sip_deleteViaParamAtIndex",
    .list = [](SipHeader const* header) -> SipList const* {
        return &static_cast<SipViaHeader const*>(header->pHeader)->slParam;
    },
};

namespace {

bool hasValue(SipParam const* param)
{
    return !param->slValue.elements.empty();
}

/// A number as the runtime's atoi reads it (blanks and a sign first, digits up to the first other
/// character), kept wide so that the range tests see what was written.
long readNumber(char const* text)
{
    return std::strtol(text, nullptr, 10);
}

/// An rport value as a port: 1 to 65535, else 0 (none too).
unsigned short portOf(char const* value)
{
    if (!value)
        return 0;
    long const port = readNumber(value);
    return port >= 1 && port <= 65535 ? static_cast<unsigned short>(port) : 0;
}

} // namespace

char const* CSipVia::getParam(char const* name, char* found) const
{
    if (!usable("getParam"))
        return nullptr;
    if (!name) {
        trace("getParam", "The pcsz Param label is NULL");
        return nullptr;
    }
    if (found)
        *found = 0;
    unsigned int index = 0;
    HeaderParams const list = params();
    SipParam const* param = list.peek(name, index);
    if (!param)
        return nullptr;
    if (found)
        *found = 1;
    return list.firstValue(param, "getParam");
}

int CSipVia::setParam(char const* name, char const* value, char allowEmpty)
{
    if (!usable("setParam"))
        return -1;
    if (!name) {
        trace("setParam", "pcszParamLabel parameter is not valid");
        return -1;
    }
    bool const empty = !value || !*value;
    if (!empty || !allowEmpty)
        return params().set(name, value);
    // Valued parameters of the name go until a valueless one is met, which is kept.
    HeaderParams list = params();
    for (;;) {
        unsigned int index = 0;
        ParamRef param = list.fetch(name, index);
        if (!param)
            break;
        if (!hasValue(param.get()))
            return 0;
        param.reset();
        SipError err = E_NO_ERROR;
        if (!sip_deleteViaParamAtIndexInViaHdr(coreHeader(), index, &err)) {
            alarm(ALARM_CORE_FAILED, {"setParam", "sip_deleteViaParamAtIndex"}, err);
            return -1;
        }
    }
    return allowEmpty == 1 ? list.add(name, nullptr, false) : 0;
}

char const* CSipVia::getBranchParam() const
{
    return getParam(stack::BRANCH_PARAM_LABEL);
}

int CSipVia::setBranchParam(char const* branch)
{
    return setParam(stack::BRANCH_PARAM_LABEL, branch);
}

char const* CSipVia::getReceivedParam() const
{
    return getParam(stack::RECEIVED_PARAM_LABEL);
}

int CSipVia::setReceivedParam(char const* received)
{
    return setParam(stack::RECEIVED_PARAM_LABEL, received);
}

char const* CSipVia::getMAddrParam() const
{
    return getParam(stack::MADDR_PARAM_LABEL);
}

int CSipVia::setMAddrParam(char const* maddr)
{
    return setParam(stack::MADDR_PARAM_LABEL, maddr);
}

int CSipVia::hasMagicCookie() const
{
    char const* branch = getBranchParam();
    std::size_t const length = sizeof stack::SIP_BRANCH_MAGIC_COOKIE - 1;
    return branch && std::strncmp(branch, stack::SIP_BRANCH_MAGIC_COOKIE, length) == 0 ? 1 : 0;
}

char const* CSipVia::getRportParamStr(char* found) const
{
    return getParam(stack::RPORT_PARAM_LABEL, found);
}

int CSipVia::setRportParamStr(char const* rport)
{
    return setParam(stack::RPORT_PARAM_LABEL, rport);
}

int CSipVia::hasRportParamEmpty() const
{
    char found = 0;
    char const* value = getParam(stack::RPORT_PARAM_LABEL, &found);
    return found && !value ? 1 : 0;
}

unsigned short CSipVia::getRportParam() const
{
    return portOf(getParam(stack::RPORT_PARAM_LABEL));
}

CSipVia::ResponseTarget CSipVia::getResponseTarget() const
{
    if (!usable("getParam")) {
        // Received and maddr are each read, and each getter tells of it.
        usable("getParam");
        return {};
    }
    SipParam const* found[3];
    HeaderParams const list = params();
    list.peekEach({stack::RECEIVED_PARAM_LABEL, stack::MADDR_PARAM_LABEL, stack::RPORT_PARAM_LABEL}, found);
    auto value = [&](SipParam const* param) {
        return param ? list.firstValue(param, "getParam") : nullptr;
    };
    return {value(found[0]), value(found[1]), portOf(value(found[2]))};
}

int CSipVia::setRportParam(unsigned short port)
{
    if (port == 0)
        return setParam(stack::RPORT_PARAM_LABEL, nullptr);
    return setParam(stack::RPORT_PARAM_LABEL, std::to_string(port).c_str());
}

int CSipVia::setRportParamEmpty()
{
    return setParam(stack::RPORT_PARAM_LABEL, nullptr, 1);
}

int CSipVia::getTTLParam() const
{
    if (!usable("getTTLParam"))
        return -1;
    char const* value = getParam(stack::TTL_PARAM_LABEL);
    if (!value)
        return 1;
    long const ttl = readNumber(value);
    return ttl >= 0 && ttl <= 255 ? static_cast<int>(ttl) : 1;
}

int CSipVia::setTTLParam(int ttl)
{
    if (ttl < 0 || ttl > 255)
        return setParam(stack::TTL_PARAM_LABEL, nullptr);
    return setParam(stack::TTL_PARAM_LABEL, std::to_string(ttl).c_str());
}
