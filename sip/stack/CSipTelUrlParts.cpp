// The parts of a tel URL's two numbers, each accessor one line over `access`.

#include <sip/stack/CSipTelUrl.h>

#include <sip/platform/parser/SipAddrExtra.h>
#include <sip/platform/support/Trace.h>

#include <cstring>

void CSipTelUrl::notInitialised(char const* operation) const
{
    // The base-number setter has always written its trace with a blank before the line end.
    char const* const end = std::strcmp(operation, "setBaseNumInGlobalNum") == 0 ? " \n" : "\n";
    SIP_TRACE(TRACE_STACK, "%4x [CSipTelUrl::%s] The TelUrl was not initilized%s", getInstNumber(), operation,
              end);
}

template <class Num, class Call>
bool CSipTelUrl::access(Access kind, Num* TelUrl::*number, SipBool (*init)(Num**, SipError*),
                        char const* initName, char const* operation, char const* function, Call&& call)
{
    if (!m_pTelUrl) {
        notInitialised(operation);
        return false;
    }
    SipError error = E_NO_ERROR;
    // A change makes the number that it needs; a getter finds it or has the core refuse it.
    if (kind == Access::change && !(m_pTelUrl->*number) && !init(&(m_pTelUrl->*number), &error)) {
        alarm(ALARM_CORE_FAILED, operation, initName, error);
        return false;
    }
    if (!call(m_pTelUrl->*number, &error)) {
        alarm(ALARM_CORE_FAILED, operation, function, error);
        return false;
    }
    return true;
}

template <class Call>
bool CSipTelUrl::local(Access a, char const* operation, char const* function, Call&& call)
{
    return access(a, &TelUrl::pLocal, sip_initTelLocalNum, "sip_initTelLocalNum", operation, function, call);
}

template <class Call>
bool CSipTelUrl::global(Access a, char const* operation, char const* function, Call&& call)
{
    return access(a, &TelUrl::pGlobal, sip_initTelGlobalNum, "sip_initTelGlobalNum", operation, function,
                  call);
}

namespace {

int result(bool done)
{
    return done ? 0 : -1;
}

/// Hands the caller a clone of the parameter found, and drops the reference that the core gave.
SipBool cloneInto(SipParam* out, SipParam* found, SipError* error)
{
    SipBool const cloned = sip_cloneSipParam(out, found, error);
    sip_freeSipParam(found);
    return cloned;
}

/// The index as the core takes it; the core refuses one out of range, a negative one among them.
SipU32bit at(int index)
{
    return static_cast<SipU32bit>(index);
}

} // namespace

// --- local number ---

int CSipTelUrl::deleteParamAtIndexInTelLocalNum(int index)
{
    return result(local(
        Access::change, "deleteParamAtIndexInTelLocalNum", "sip_deleteParamAtIndexInTelLocalNum",
        [&](TelLocalNum* n, SipError* e) { return sip_deleteParamAtIndexInTelLocalNum(n, at(index), e); }));
}

int CSipTelUrl::insertParamAtIndexInTelLocalNum(SipParam* param, int index)
{
    return result(local(Access::change, "insertParamAtIndexInTelLocalNum",
                        "sip_insertParamAtIndexInTelLocalNum", [&](TelLocalNum* n, SipError* e) {
                            return sip_insertParamAtIndexInTelLocalNum(n, param, at(index), e);
                        }));
}

int CSipTelUrl::setParamAtIndexInTelLocalNum(SipParam* param, int index)
{
    return result(local(Access::change, "setParamAtIndexInTelLocalNum", "sip_setParamAtIndexInTelLocalNum",
                        [&](TelLocalNum* n, SipError* e) {
                            return sip_setParamAtIndexInTelLocalNum(n, param, at(index), e);
                        }));
}

int CSipTelUrl::getParamAtIndexFromTelLocalNum(SipParam* out, int index)
{
    return result(local(Access::get, "getParamAtIndexFromTelLocalNum", "sip_getParamAtIndexFromTelLocalNum",
                        [&](TelLocalNum* n, SipError* e) {
                            SipParam* found = nullptr;
                            return sip_getParamAtIndexFromTelLocalNum(n, &found, at(index), e) &&
                                   cloneInto(out, found, e);
                        }));
}

int CSipTelUrl::getParamCountFromTelLocalNum()
{
    SipU32bit count = 0;
    bool const done =
        local(Access::get, "getParamCountFromTelLocalNum", "sip_getParamCountFromTelLocalNum",
              [&](TelLocalNum* n, SipError* e) { return sip_getParamCountFromTelLocalNum(n, &count, e); });
    return done ? static_cast<int>(count) : -1;
}

int CSipTelUrl::deleteAreaSpecifierAtIndexInTelLocalNum(int index)
{
    return result(local(Access::change, "deleteAreaSpecifierAtIndexInTelLocalNum",
                        "sip_deleteAreaSpecifierAtIndexInTelLocalNum", [&](TelLocalNum* n, SipError* e) {
                            return sip_deleteAreaSpecifierAtIndexInTelLocalNum(n, at(index), e);
                        }));
}

int CSipTelUrl::insertAreaSpecifierAtIndexInTelLocalNum(char* area, int index)
{
    return result(local(Access::change, "insertAreaSpecifierAtIndexInTelLocalNum",
                        "sip_insertAreaSpecifierAtIndexInTelLocalNum", [&](TelLocalNum* n, SipError* e) {
                            return sip_insertAreaSpecifierAtIndexInTelLocalNum(n, area, at(index), e);
                        }));
}

int CSipTelUrl::setAreaSpecifierAtIndexInTelLocalNum(char* area, int index)
{
    return result(local(Access::change, "setAreaSpecifierAtIndexInTelLocalNum",
                        "sip_setAreaSpecifierAtIndexInTelLocalNum", [&](TelLocalNum* n, SipError* e) {
                            return sip_setAreaSpecifierAtIndexInTelLocalNum(n, area, at(index), e);
                        }));
}

char* CSipTelUrl::getAreaSpecifierAtIndexFromTelLocalNum(int index)
{
    char* area = nullptr;
    bool const done = local(Access::get, "getAreaSpecifierAtIndexFromTelLocalNum",
                            "sip_getAreaSpecifierAtIndexFromTelLocalNum", [&](TelLocalNum* n, SipError* e) {
                                return sip_getAreaSpecifierAtIndexFromTelLocalNum(n, &area, at(index), e);
                            });
    return done ? area : nullptr;
}

int CSipTelUrl::getAreaSpecifierCountFromTelLocalNum()
{
    SipU32bit count = 0;
    bool const done = local(
        Access::get, "getAreaSpecifierCountFromTelLocalNum", "sip_getAreaSpecifierCountFromTelLocalNum",
        [&](TelLocalNum* n, SipError* e) { return sip_getAreaSpecifierCountFromTelLocalNum(n, &count, e); });
    return done ? static_cast<int>(count) : -1;
}

int CSipTelUrl::setPostdialInTelLocalNum(char* postdial)
{
    return result(
        local(Access::change, "setPostdialInTelLocalNum", "sip_setPostdialInTelLocalNum",
              [&](TelLocalNum* n, SipError* e) { return sip_setPostdialInTelLocalNum(n, postdial, e); }));
}

char* CSipTelUrl::getPostdialFromTelLocalNum()
{
    char* text = nullptr;
    bool const done =
        local(Access::get, "getPostdialFromTelLocalNum", "sip_getPostdialFromTelLocalNum",
              [&](TelLocalNum* n, SipError* e) { return sip_getPostdialFromTelLocalNum(n, &text, e); });
    return done ? text : nullptr;
}

int CSipTelUrl::setIsdnNoInTelLocalNum(char* isdn)
{
    return result(local(Access::change, "setIsdnNoInTelLocalNum", "sip_setIsdnNoInTelLocalNum",
                        [&](TelLocalNum* n, SipError* e) { return sip_setIsdnNoInTelLocalNum(n, isdn, e); }));
}

char* CSipTelUrl::getIsdnNoFromTelLocalNum()
{
    char* text = nullptr;
    bool const done =
        local(Access::get, "getIsdnNoFromTelLocalNum", "sip_getIsdnNoFromTelLocalNum",
              [&](TelLocalNum* n, SipError* e) { return sip_getIsdnNoFromTelLocalNum(n, &text, e); });
    return done ? text : nullptr;
}

int CSipTelUrl::setLocalPhoneDigitInTelLocalNum(char* digits)
{
    return result(local(
        Access::change, "setLocalPhoneDigitInTelLocalNum", "sip_setLocalPhoneDigitInTelLocalNum",
        [&](TelLocalNum* n, SipError* e) { return sip_setLocalPhoneDigitInTelLocalNum(n, digits, e); }));
}

char* CSipTelUrl::getLocalPhoneDigitFromTelLocalNum()
{
    char* text = nullptr;
    bool const done = local(
        Access::get, "getLocalPhoneDigitFromTelLocalNum", "sip_getLocalPhoneDigitFromTelLocalNum",
        [&](TelLocalNum* n, SipError* e) { return sip_getLocalPhoneDigitFromTelLocalNum(n, &text, e); });
    return done ? text : nullptr;
}

// --- global number ---

int CSipTelUrl::deleteParamAtIndexInTelGlobalNum(int index)
{
    return result(global(
        Access::change, "deleteParamAtIndexInTelGlobalNum", "sip_deleteParamAtIndexInTelGlobalNum",
        [&](TelGlobalNum* n, SipError* e) { return sip_deleteParamAtIndexInTelGlobalNum(n, at(index), e); }));
}

int CSipTelUrl::insertParamAtIndexInTelGlobalNum(SipParam* param, int index)
{
    return result(global(Access::change, "insertParamAtIndexInTelGlobalNum",
                         "sip_insertParamAtIndexInTelGlobalNum", [&](TelGlobalNum* n, SipError* e) {
                             return sip_insertParamAtIndexInTelGlobalNum(n, param, at(index), e);
                         }));
}

int CSipTelUrl::setParamAtIndexInTelGlobalNum(SipParam* param, int index)
{
    return result(global(Access::change, "setParamAtIndexInTelGlobalNum", "sip_setParamAtIndexInTelGlobalNum",
                         [&](TelGlobalNum* n, SipError* e) {
                             return sip_setParamAtIndexInTelGlobalNum(n, param, at(index), e);
                         }));
}

int CSipTelUrl::getParamAtIndexFromTelGlobalNum(SipParam* out, int index)
{
    return result(global(Access::get, "getParamAtIndexFromTelGlobalNum",
                         "sip_getParamAtIndexFromTelGlobalNum", [&](TelGlobalNum* n, SipError* e) {
                             SipParam* found = nullptr;
                             return sip_getParamAtIndexFromTelGlobalNum(n, &found, at(index), e) &&
                                    cloneInto(out, found, e);
                         }));
}

int CSipTelUrl::getParamCountFromTelGlobalNum()
{
    SipU32bit count = 0;
    bool const done =
        global(Access::get, "getParamCountFromTelGlobalNum", "sip_getParamCountFromTelGlobalNum",
               [&](TelGlobalNum* n, SipError* e) { return sip_getParamCountFromTelGlobalNum(n, &count, e); });
    return done ? static_cast<int>(count) : -1;
}

int CSipTelUrl::deleteAreaSpecifierAtIndexInTelGlobalNum(int index)
{
    return result(global(Access::change, "deleteAreaSpecifierAtIndexInTelGlobalNum",
                         "sip_deleteAreaSpecifierAtIndexInTelGlobalNum", [&](TelGlobalNum* n, SipError* e) {
                             return sip_deleteAreaSpecifierAtIndexInTelGlobalNum(n, at(index), e);
                         }));
}

int CSipTelUrl::insertAreaSpecifierAtIndexInTelGlobalNum(char* area, int index)
{
    return result(global(Access::change, "insertAreaSpecifierAtIndexInTelGlobalNum",
                         "sip_insertAreaSpecifierAtIndexInTelGlobalNum", [&](TelGlobalNum* n, SipError* e) {
                             return sip_insertAreaSpecifierAtIndexInTelGlobalNum(n, area, at(index), e);
                         }));
}

int CSipTelUrl::setAreaSpecifierAtIndexInTelGlobalNum(char* area, int index)
{
    return result(global(Access::change, "setAreaSpecifierAtIndexInTelGlobalNum",
                         "sip_setAreaSpecifierAtIndexInTelGlobalNum", [&](TelGlobalNum* n, SipError* e) {
                             return sip_setAreaSpecifierAtIndexInTelGlobalNum(n, area, at(index), e);
                         }));
}

char* CSipTelUrl::getAreaSpecifierAtIndexFromTelGlobalNum(int index)
{
    char* area = nullptr;
    bool const done =
        global(Access::get, "getAreaSpecifierAtIndexFromTelGlobalNum",
               "sip_getAreaSpecifierAtIndexFromTelGlobalNum", [&](TelGlobalNum* n, SipError* e) {
                   return sip_getAreaSpecifierAtIndexFromTelGlobalNum(n, &area, at(index), e);
               });
    return done ? area : nullptr;
}

int CSipTelUrl::getAreaSpecifierCountFromTelGlobalNum()
{
    SipU32bit count = 0;
    bool const done = global(Access::get, "getAreaSpecifierCountFromTelGlobalNum",
                             "sip_getAreaSpecifierCountFromTelGlobalNum", [&](TelGlobalNum* n, SipError* e) {
                                 return sip_getAreaSpecifierCountFromTelGlobalNum(n, &count, e);
                             });
    return done ? static_cast<int>(count) : -1;
}

int CSipTelUrl::setPostdialFromTelGlobalNum(char* postdial)
{
    return result(
        global(Access::change, "setPostdialFromTelGlobalNum", "sip_setPostdialInTelGlobalNum",
               [&](TelGlobalNum* n, SipError* e) { return sip_setPostdialInTelGlobalNum(n, postdial, e); }));
}

char* CSipTelUrl::getPostdialFromTelGlobalNum()
{
    char* text = nullptr;
    bool const done =
        global(Access::get, "getPostdialFromTelGlobalNum", "sip_getPostdialFromTelGlobalNum",
               [&](TelGlobalNum* n, SipError* e) { return sip_getPostdialFromTelGlobalNum(n, &text, e); });
    return done ? text : nullptr;
}

int CSipTelUrl::setIsdnNoInTelGlobalNum(char* isdn)
{
    return result(
        global(Access::change, "setIsdnNoInTelGlobalNum", "sip_setIsdnNoInTelGlobalNum",
               [&](TelGlobalNum* n, SipError* e) { return sip_setIsdnNoInTelGlobalNum(n, isdn, e); }));
}

char* CSipTelUrl::getIsdnNoFromTelGlobalNum()
{
    char* text = nullptr;
    bool const done =
        global(Access::get, "getIsdnNoFromTelGlobalNum", "sip_getIsdnNoFromTelGlobalNum",
               [&](TelGlobalNum* n, SipError* e) { return sip_getIsdnNoFromTelGlobalNum(n, &text, e); });
    return done ? text : nullptr;
}

int CSipTelUrl::setBaseNumInGlobalNum(char* base)
{
    if (!base) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipTelUrl::setBaseNumInGlobalNum] Invalid argument\n", getInstNumber());
        return -1;
    }
    return result(
        global(Access::change, "setBaseNumInGlobalNum", "sip_setBaseNoInTelGlobalNum",
               [&](TelGlobalNum* n, SipError* e) { return sip_setBaseNoInTelGlobalNum(n, base, e); }));
}

char* CSipTelUrl::getBaseNumFromGlobalNum()
{
    if (!m_pTelUrl) {
        notInitialised("getBaseNumFromGlobalNum");
        return nullptr;
    }
    // A URL without base number is no fault of the core's: traced, not raised as an alarm.
    char* base = nullptr;
    if (!sip_getBaseNoFromTelGlobalNum(m_pTelUrl->pGlobal, &base, nullptr)) {
        SIP_TRACE(TRACE_STACK,
                  "%4x [CSipTelUrl::getBaseNumFromGlobalNum] sip_getBaseNoFromTelGlobalNum failed\n",
                  getInstNumber());
        return nullptr;
    }
    return base;
}
