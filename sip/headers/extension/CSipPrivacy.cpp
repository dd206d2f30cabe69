#include <sip/headers/extension/CSipPrivacy.h>

#include <sip/headers/NameValuePairs.h>
#include <sip/platform/parser/headers-ext/SipExtHeaderFields.h>

#include <cstring>

char const* const CSipPrivacy::SipPrivacyValueClassChars[SipPrivacyValueClassCount] = {
    "none", "header", "session", "user", "critical", "id", "",
};

unsigned int CSipPrivacy::getPrivacyValueCount() const
{
    if (!usable("getPrivacyValueCount"))
        return 0;
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    if (!sip_getNameValuePairCountFromPrivacyHdr(coreHeader(), &count, &err)) {
        alarm(ALARM_INIT_FAILED, {"getPrivacyValueCount", "sip_getNameValuePairCountFromPrivacyHdr"}, err);
        return 0;
    }
    return count;
}

char const* CSipPrivacy::getPrivacyValueAtIndexAsString(unsigned int index) const
{
    if (!usable("getPrivacyValueAtIndexAsString"))
        return nullptr;
    NameValueRef pair;
    SipError err = E_NO_ERROR;
    if (!sip_getNameValuePairAtIndexFromPrivacyHdr(coreHeader(), pair.out(), index, &err)) {
        alarm(ALARM_INIT_FAILED,
              {"getPrivacyValueAtIndexAsString", "sip_getNameValuePairAtIndexFromPrivacyHdr"}, err);
        return nullptr;
    }
    SIP_TRACE(TRACE_STACK, "%4x [CSipPrivacy::getPrivacyValueAtIndexAsString] param name = %s, value = %s",
              getInstNumber(), pair->pName ? pair->pName : "", pair->pValue ? pair->pValue : "");
    // The header keeps its own reference on the pair, so the name outlives ours.
    return pair->pName;
}

CSipPrivacy::SipPrivacyValueClass CSipPrivacy::getPrivacyValueAtIndex(unsigned int index) const
{
    if (!holdsBody()) {
        trace("getPrivacyValueAtIndex", traits.notValidText);
        return static_cast<SipPrivacyValueClass>(-1);
    }
    char const* value = getPrivacyValueAtIndexAsString(index);
    // No value is no other text either.
    if (!value)
        return static_cast<SipPrivacyValueClass>(-1);
    for (int known = PrivacyNone; known < PrivacyOther; ++known)
        if (std::strcmp(value, SipPrivacyValueClassChars[known]) == 0)
            return static_cast<SipPrivacyValueClass>(known);
    return PrivacyOther;
}

int CSipPrivacy::addPrivacyValue(char const* value)
{
    if (!usable("addPrivacyValue") || !value)
        return -1;
    // A privacy value is kept as a pair whose name and value are both the value.
    NameValueRef const pair = newPair(who(), "addPrivacyValue", value, value);
    if (!pair)
        return -1;
    SipError err = E_NO_ERROR;
    unsigned int const index = getPrivacyValueCount();
    SIP_TRACE(TRACE_STACK,
              "%4x [CSipPrivacy::addPrivacyValue] trying to add a new privacy value at the index \"%d\"",
              getInstNumber(), static_cast<int>(index));
    if (!sip_insertNameValuePairAtIndexInPrivacyHdr(coreHeader(), pair.get(), index, &err)) {
        alarm(ALARM_CORE_FAILED, {"addPrivacyValue", "sip_insertNameValuePairAtIndexInPrivacyHdr"}, err);
        return -1;
    }
    return 0;
}

int CSipPrivacy::addPrivacyValue(SipPrivacyValueClass value)
{
    if (value < PrivacyNone || value > PrivacyOther)
        return -1;
    return addPrivacyValue(SipPrivacyValueClassChars[value]);
}

int CSipPrivacy::removePrivacyValueAtIndex(unsigned int index)
{
    if (!usable("removePrivacyValueAtIndex"))
        return -1;
    SipError err = E_NO_ERROR;
    if (!sip_deleteNameValuePairAtIndexInPrivacyHdr(coreHeader(), index, &err)) {
        alarm(ALARM_INIT_FAILED, {"removePrivacyValueAtIndex", "sip_deleteNameValuePairAtIndexInPrivacyHdr"},
              err);
        return -1;
    }
    return 0;
}

void CSipPrivacy::dump(CBrvStr* out) const
{
    CBrvStr text(traits.dumpLabel);
    for (unsigned int index = 0, count = getPrivacyValueCount(); index < count; ++index)
        text << ' ' << getPrivacyValueAtIndexAsString(index);
    dumpText(out, text);
}

bool operator==(CSipPrivacy const& a, CSipPrivacy const& b)
{
    if (!CSipPrivacy::passesGate(a, b))
        return false;
    unsigned int const count = a.getPrivacyValueCount();
    if (count != b.getPrivacyValueCount())
        return false;
    for (unsigned int index = 0; index < count; ++index)
        if (a.getPrivacyValueAtIndex(index) != b.getPrivacyValueAtIndex(index))
            return false;
    return true;
}

bool operator!=(CSipPrivacy const& a, CSipPrivacy const& b)
{
    return !(a == b);
}
