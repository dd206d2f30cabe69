#pragma once

// Parameters ("name=value" items of headers and URIs) and plain name-value pairs.

#include <sip/platform/parser/SipList.h>
#include <sip/platform/parser/SipText.h>

/// A parameter: a name and its values in order (`;name`, `;name=value`; Accept-Contact style lists
/// carry several). A parameter without value has an empty list. Texts are malloc memory.
struct SipParam : SipCounted
{
    char* pName = nullptr;
    SipList slValue{sip_freeString};
    ~SipParam();
};

/// A name and one value, either may be null.
struct SipNameValuePair : SipCounted
{
    char* pName = nullptr;
    char* pValue = nullptr;
    ~SipNameValuePair();
};

SipBool sip_initSipParam(SipParam** param, SipError* err);
void sip_freeSipParam(SipParam* param);
SipBool sip_cloneSipParam(SipParam* to, SipParam const* from, SipError* err);
SipBool sip_getNameFromSipParam(SipParam const* param, char** name, SipError* err);
SipBool sip_setNameInSipParam(SipParam* param, char* name, SipError* err);
SipBool sip_getValueCountFromSipParam(SipParam const* param, SipU32bit* count, SipError* err);
SipBool sip_getValueAtIndexFromSipParam(SipParam const* param, char** value, SipU32bit index, SipError* err);
SipBool sip_setValueAtIndexInSipParam(SipParam* param, char* value, SipU32bit index, SipError* err);
SipBool sip_insertValueAtIndexInSipParam(SipParam* param, char* value, SipU32bit index, SipError* err);
SipBool sip_deleteValueAtIndexInSipParam(SipParam* param, SipU32bit index, SipError* err);

SipBool sip_initSipNameValuePair(SipNameValuePair** pair, SipError* err);
void sip_freeSipNameValuePair(SipNameValuePair* pair);
SipBool sip_cloneSipNameValuePair(SipNameValuePair* to, SipNameValuePair const* from, SipError* err);
SipBool sip_getNameFromNameValuePair(SipNameValuePair const* pair, char** name, SipError* err);
SipBool sip_setNameInNameValuePair(SipNameValuePair* pair, char* name, SipError* err);
SipBool sip_getValueFromNameValuePair(SipNameValuePair const* pair, char** value, SipError* err);
SipBool sip_setValueInNameValuePair(SipNameValuePair* pair, char* value, SipError* err);

/// A list of SipParam* (its elements released with sip_freeSipParam).
struct SipParamList : SipList
{
    SipParamList();
};
/// A list of SipNameValuePair*.
struct SipNameValueList : SipList
{
    SipNameValueList();
};

namespace sip::core {

/// A malloc copy of a text (from heapBlock, see copyText of a view), or null for null.
inline char* copyText(char const* text)
{
    return text ? copyText(std::string_view(text)) : nullptr;
}
/// Replaces an owned text by one handed in (malloc memory, or null to clear).
inline void replaceText(char*& field, char* text)
{
    if (field != text)
        releaseHeapBlock(field);
    field = text;
}
/// True when a text handed to a setter could add a line to a message (CR or LF).
bool breaksLine(char const* text);
/// A new deep copy of a parameter.
SipParam* copyParam(SipParam const& from);
bool replaceParams(SipList& to, SipList const& from);
bool replaceNameValues(SipList& to, SipList const& from);
bool replaceTexts(SipList& to, SipList const& from);
/// Deep copy of a list of parameters, pairs or texts into an empty or full list (replaced). Most
/// lists copied are empty into empty (those of a fresh copy): that case costs a test.
inline bool cloneParams(SipList& to, SipList const& from)
{
    return (to.elements.empty() && from.elements.empty()) || replaceParams(to, from);
}
inline bool cloneNameValues(SipList& to, SipList const& from)
{
    return (to.elements.empty() && from.elements.empty()) || replaceNameValues(to, from);
}
inline bool cloneTexts(SipList& to, SipList const& from)
{
    return (to.elements.empty() && from.elements.empty()) || replaceTexts(to, from);
}

} // namespace sip::core
