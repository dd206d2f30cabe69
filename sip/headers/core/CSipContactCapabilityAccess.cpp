// Reading, setting and removing one feature capability of a Contact, by tag name or identifier.

#include <sip/headers/core/CSipContact.h>

#include <array>

namespace {

/// How one setter names itself and its refusals.
struct SetterTexts
{
    char const* method;
    en_ContactCapabilityType type;
    char const* otherTypeByName; ///< after "Not a Capability"
    char const* otherTypeById;   ///< after the tag name
};

constexpr SetterTexts BooleanSetter{"setFeatureCapabilityBoolean", SipCapaTypeBoolean,
                                    "Not a Capability with boolean", "Not boolean"};
constexpr SetterTexts StringSetter{"setFeatureCapabilityString", SipCapaTypeString,
                                   "Not Capability with String", "Not string"};
constexpr SetterTexts TokenSetter{"setFeatureCapabilityToken", SipCapaTypeToken,
                                  "Not a Capability with Token", "Not token"};
constexpr SetterTexts TokenListSetter{"setFeatureCapabilityTokenList", SipCapaTypeToken,
                                      "Not a Capability with Token", "Not token"};
constexpr SetterTexts NumericSetter{"setFeatureCapabilityNumericGeneric", SipCapaTypeNumeric,
                                    "Not a Capability Numeric", "Not Numeric"};

bool isSettable(int id)
{
    return id >= SipCapaAudio && id <= SipCapaCustom;
}

char const* shown(char const* text)
{
    return text ? text : "";
}

} // namespace

// --- resolution: which name a setter writes, and under which identifier ---

namespace {

/// A tag name resolved for a setter: the name to write and its identifier; false (traced) when
/// the setter refuses it.
bool resolveName(CSipContact const& contact, SetterTexts const& s, char const* name, char const*& tag,
                 int& id)
{
    unsigned int const number = contact.getInstNumber();
    id = contact.getFeatureCapaIndexFromString(name);
    if (id == SipCapaUndefined) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::%s] Not a Capability: %s", number, s.method, shown(name));
        return false;
    }
    if (id == SipCapaCustom) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::%s] New Capability: %s", number, s.method, name);
        tag = name;
        return true;
    }
    if (SipContactCapabilityIdType[id] != s.type) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::%s] %s: %s", number, s.method, s.otherTypeByName, name);
        return false;
    }
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::%s] Capability (%d): %s", number, s.method, id, name);
    tag = SipContactCapabilityIdName[id];
    return true;
}

bool resolveId(CSipContact const& contact, SetterTexts const& s, int id, char const*& tag)
{
    unsigned int const number = contact.getInstNumber();
    if (!isKnownCapabilityTag(id)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::%s] Capability(%d) is not Valid", number, s.method, id);
        return false;
    }
    tag = SipContactCapabilityIdName[id];
    if (SipContactCapabilityIdType[id] != s.type) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::%s] Capability(%d): %s %s", number, s.method, id, tag,
                  s.otherTypeById);
        return false;
    }
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::%s] Capability(%d): %s OK", number, s.method, id, tag);
    return true;
}

} // namespace

// --- getters ---

int CSipContact::getParamCapabilityGeneric(char const* name, void* value, en_ContactCapabilityType type) const
{
    if (!value) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneric] Capability(%s) is not Valid",
                  getInstNumber(), shown(name));
        return -1;
    }
    en_ContactParamsCapabilityId const id = getFeatureCapaIndexFromString(name);
    if (id == SipCapaCustom) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneric] New Capability: %s",
                  getInstNumber(), name);
        return decodeFeatureCapabilityString(getParamCapa(id, name), name, &type, &value);
    }
    if (id == SipCapaUndefined || SipContactCapabilityIdType[id] != type) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneric] Not a Capability: %s",
                  getInstNumber(), shown(name));
        return -1;
    }
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapability] Capability (%d): %s", getInstNumber(), id,
              name);
    return decodeFeatureCapabilityString(getParamCapa(id, nullptr), SipContactCapabilityIdName[id], &type,
                                         &value);
}

int CSipContact::getParamCapabilityGeneric(int id, void* value, en_ContactCapabilityType type) const
{
    if (!value || !isKnownCapabilityTag(id) || SipContactCapabilityIdType[id] != type) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneric] Capability(%d) is not Valid",
                  getInstNumber(), id);
        return -1;
    }
    char const* tag = SipContactCapabilityIdName[id];
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapability] Capability (%d): %s", getInstNumber(), id,
              tag);
    auto const capability = static_cast<en_ContactParamsCapabilityId>(id);
    return decodeFeatureCapabilityString(getParamCapa(capability, nullptr), tag, &type, &value);
}

int CSipContact::getParamCapabilityBoolean(char const* name, char* value) const
{
    return getParamCapabilityGeneric(name, value, SipCapaTypeBoolean);
}
int CSipContact::getParamCapabilityBoolean(int id, char* value) const
{
    return getParamCapabilityGeneric(id, value, SipCapaTypeBoolean);
}
int CSipContact::getParamCapabilityTokenList(char const* name, CBrvList* tokens) const
{
    return getParamCapabilityGeneric(name, tokens, SipCapaTypeToken);
}
int CSipContact::getParamCapabilityTokenList(int id, CBrvList* tokens) const
{
    return getParamCapabilityGeneric(id, tokens, SipCapaTypeToken);
}
int CSipContact::getParamCapabilityString(char const* name, CBrvStr* value) const
{
    return getParamCapabilityGeneric(name, value, SipCapaTypeString);
}
int CSipContact::getParamCapabilityString(int id, CBrvStr* value) const
{
    return getParamCapabilityGeneric(id, value, SipCapaTypeString);
}
int CSipContact::getParamCapabilityNumeric(char const* name, tContactCapaNumericParam* value) const
{
    return getParamCapabilityGeneric(name, value, SipCapaTypeNumeric);
}
int CSipContact::getParamCapabilityNumeric(int id, tContactCapaNumericParam* value) const
{
    return getParamCapabilityGeneric(id, value, SipCapaTypeNumeric);
}

namespace {

/// Copies the tokens into the output strings in order; -1 when there are more tokens than strings.
int spreadTokens(CBrvList const& tokens, std::array<CBrvStr*, 10> const& outputs)
{
    unsigned int available = 0;
    for (CBrvStr* output : outputs)
        available += output ? 1 : 0;
    if (tokens.count() > available)
        return -1;
    for (unsigned int k = 0; k < tokens.count(); ++k)
        *outputs[k] = *tokens.getAs<CBrvStr>(k);
    return 0;
}

} // namespace

int CSipContact::getParamCapabilityToken(char const* name, CBrvStr* t0, CBrvStr* t1, CBrvStr* t2, CBrvStr* t3,
                                         CBrvStr* t4, CBrvStr* t5, CBrvStr* t6, CBrvStr* t7, CBrvStr* t8,
                                         CBrvStr* t9) const
{
    CBrvList tokens;
    int result = getParamCapabilityTokenList(name, &tokens);
    if (result == 0 && tokens.count() > 0)
        result = spreadTokens(tokens, {t0, t1, t2, t3, t4, t5, t6, t7, t8, t9});
    deleteParamCapabilityTookenList(&tokens);
    return result;
}

int CSipContact::getParamCapabilityToken(int id, CBrvStr* t0, CBrvStr* t1, CBrvStr* t2, CBrvStr* t3,
                                         CBrvStr* t4, CBrvStr* t5, CBrvStr* t6, CBrvStr* t7, CBrvStr* t8,
                                         CBrvStr* t9) const
{
    CBrvList tokens;
    int result = getParamCapabilityTokenList(id, &tokens);
    if (result == 0 && tokens.count() > 0)
        result = spreadTokens(tokens, {t0, t1, t2, t3, t4, t5, t6, t7, t8, t9});
    deleteParamCapabilityTookenList(&tokens);
    return result;
}

// --- forming: the parameter text of a value, written through the generic parameter access ---

namespace {

/// The parameter text of a value, in the form that the trace form shows.
CBrvStr formed(CSipContact const& contact, char const* name, int id, en_ContactCapabilityType type,
               void* value)
{
    tContactCapaAllParam record;
    record.id = static_cast<en_ContactParamsCapabilityId>(id);
    record.name = name;
    record.type = type;
    record.value = value;
    CBrvStr text;
    contact.dumpCapa(&text, &record, 0);
    record.value = nullptr;
    return text;
}

} // namespace

int CSipContact::setFeatureCapabilityBooleanPrivate(char const* name, int id, char value)
{
    if (!name || !isSettable(id))
        return -1;
    char flag = value == 1 ? 1 : 0;
    CBrvStr const text = formed(*this, name, id, SipCapaTypeBoolean, &flag);
    return setParamGeneric(SipCParamExtension, static_cast<en_ContactParamsCapabilityId>(id), name,
                           text.chars(), 1);
}

int CSipContact::setFeatureCapabilityStringPrivate(char const* name, int id, char const* value)
{
    if (!name || !isSettable(id))
        return -1;
    auto const capability = static_cast<en_ContactParamsCapabilityId>(id);
    if (!value)
        return setParamGeneric(SipCParamExtension, capability, name, name, 0);
    CBrvStr string(value);
    CBrvStr const text = formed(*this, name, id, SipCapaTypeString, &string);
    return setParamGeneric(SipCParamExtension, capability, name, text.chars(), 1);
}

int CSipContact::setFeatureCapabilityTokenPrivate(char const* name, int id, char const* t0, char const* t1,
                                                  char const* t2, char const* t3, char const* t4,
                                                  char const* t5, char const* t6, char const* t7,
                                                  char const* t8, char const* t9)
{
    if (!name || !isSettable(id))
        return -1;
    SIP_TRACE(TRACE_STACK,
              "%4x [CSipContact::setFeatureCapabilityTokenPrivate] Capability(%d): %s pszToken0=%s OK",
              getInstNumber(), id, name, t0 ? t0 : " ");
    std::array<CBrvStr, 10> strings;
    CBrvList tokens;
    std::array<char const*, 10> const given{t0, t1, t2, t3, t4, t5, t6, t7, t8, t9};
    for (std::size_t k = 0; k < given.size(); ++k) {
        if (!given[k] || !*given[k])
            continue;
        strings[k] = given[k];
        tokens.push_back(&strings[k]);
    }
    auto const capability = static_cast<en_ContactParamsCapabilityId>(id);
    if (tokens.empty())
        return setParamGeneric(SipCParamExtension, capability, name, name, 0);
    CBrvStr const text = formed(*this, name, id, SipCapaTypeToken, &tokens);
    return setParamGeneric(SipCParamExtension, capability, name, text.chars(), 1);
}

int CSipContact::setFeatureCapabilityTokenListPrivate(char const* name, int id, CBrvList* tokens)
{
    if (!name || !isSettable(id) || !tokens)
        return -1;
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::setFeatureCapabilityTokenListPrivate] Capability(%d): %s OK",
              getInstNumber(), id, SipContactCapabilityIdName[id]);
    CBrvList present; // the caller's strings, borrowed
    for (void* token : *tokens)
        if (token && !static_cast<CBrvStr*>(token)->empty())
            present.push_back(token);
    auto const capability = static_cast<en_ContactParamsCapabilityId>(id);
    if (present.empty())
        return setParamGeneric(SipCParamExtension, capability, name, name, 0);
    CBrvStr const text = formed(*this, name, id, SipCapaTypeToken, &present);
    return setParamGeneric(SipCParamExtension, capability, name, text.chars(), 1);
}

int CSipContact::setFeatureCapabilityNumericPrivate(char const* name, int id,
                                                    en_ContactParamsCapabilityNumFilter filter, double first,
                                                    double second)
{
    if (!name || !isSettable(id))
        return -1;
    if (filter < SipCapaNumEqual || filter > SipCapaNumGreaterOrEqual) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::setFeatureCapabilityNumericPrivate] Filter nok: %s",
                  getInstNumber(), name);
        return -1;
    }
    tContactCapaNumericParam number{filter, first, second};
    CBrvStr const text = formed(*this, name, id, SipCapaTypeNumeric, &number);
    return setParamGeneric(SipCParamExtension, static_cast<en_ContactParamsCapabilityId>(id), name,
                           text.chars(), 1);
}

// --- setters by name and by identifier ---

int CSipContact::setFeatureCapabilityBoolean(char const* name, char value)
{
    char const* tag = nullptr;
    int id = 0;
    return resolveName(*this, BooleanSetter, name, tag, id)
               ? setFeatureCapabilityBooleanPrivate(tag, id, value)
               : -1;
}
int CSipContact::setFeatureCapabilityBoolean(int id, char value)
{
    char const* tag = nullptr;
    return resolveId(*this, BooleanSetter, id, tag) ? setFeatureCapabilityBooleanPrivate(tag, id, value) : -1;
}
int CSipContact::setFeatureCapabilityString(char const* name, char const* value)
{
    char const* tag = nullptr;
    int id = 0;
    return resolveName(*this, StringSetter, name, tag, id) ? setFeatureCapabilityStringPrivate(tag, id, value)
                                                           : -1;
}
int CSipContact::setFeatureCapabilityString(int id, char const* value)
{
    char const* tag = nullptr;
    return resolveId(*this, StringSetter, id, tag) ? setFeatureCapabilityStringPrivate(tag, id, value) : -1;
}
int CSipContact::setFeatureCapabilityToken(char const* name, char const* t0, char const* t1, char const* t2,
                                           char const* t3, char const* t4, char const* t5, char const* t6,
                                           char const* t7, char const* t8, char const* t9)
{
    char const* tag = nullptr;
    int id = 0;
    if (!resolveName(*this, TokenSetter, name, tag, id))
        return -1;
    return setFeatureCapabilityTokenPrivate(tag, id, t0, t1, t2, t3, t4, t5, t6, t7, t8, t9);
}
int CSipContact::setFeatureCapabilityToken(int id, char const* t0, char const* t1, char const* t2,
                                           char const* t3, char const* t4, char const* t5, char const* t6,
                                           char const* t7, char const* t8, char const* t9)
{
    char const* tag = nullptr;
    if (!resolveId(*this, TokenSetter, id, tag))
        return -1;
    return setFeatureCapabilityTokenPrivate(tag, id, t0, t1, t2, t3, t4, t5, t6, t7, t8, t9);
}
int CSipContact::setFeatureCapabilityTokenList(char const* name, CBrvList* tokens)
{
    char const* tag = nullptr;
    int id = 0;
    return resolveName(*this, TokenListSetter, name, tag, id)
               ? setFeatureCapabilityTokenListPrivate(tag, id, tokens)
               : -1;
}
int CSipContact::setFeatureCapabilityTokenList(int id, CBrvList* tokens)
{
    char const* tag = nullptr;
    return resolveId(*this, TokenListSetter, id, tag) ? setFeatureCapabilityTokenListPrivate(tag, id, tokens)
                                                      : -1;
}
int CSipContact::setFeatureCapabilityNumericGeneric(char const* name,
                                                    en_ContactParamsCapabilityNumFilter filter, double first,
                                                    double second)
{
    char const* tag = nullptr;
    int id = 0;
    if (!resolveName(*this, NumericSetter, name, tag, id))
        return -1;
    return setFeatureCapabilityNumericPrivate(tag, id, filter, first, second);
}
int CSipContact::setFeatureCapabilityNumericGeneric(int id, en_ContactParamsCapabilityNumFilter filter,
                                                    double first, double second)
{
    char const* tag = nullptr;
    if (!resolveId(*this, NumericSetter, id, tag))
        return -1;
    return setFeatureCapabilityNumericPrivate(tag, id, filter, first, second);
}
int CSipContact::setFeatureCapabilityNumericSet(char const* name, double value)
{
    return setFeatureCapabilityNumericGeneric(name, SipCapaNumEqual, value, 0);
}
int CSipContact::setFeatureCapabilityNumericSet(int id, double value)
{
    return setFeatureCapabilityNumericGeneric(id, SipCapaNumEqual, value, 0);
}
int CSipContact::setFeatureCapabilityNumericGreaterThan(char const* name, double value)
{
    return setFeatureCapabilityNumericGeneric(name, SipCapaNumGreaterOrEqual, value, 0);
}
int CSipContact::setFeatureCapabilityNumericGreaterThan(int id, double value)
{
    return setFeatureCapabilityNumericGeneric(id, SipCapaNumGreaterOrEqual, value, 0);
}
int CSipContact::setFeatureCapabilityNumericLowerThan(char const* name, double value)
{
    return setFeatureCapabilityNumericGeneric(name, SipCapaNumLowerOrEqual, value, 0);
}
int CSipContact::setFeatureCapabilityNumericLowerThan(int id, double value)
{
    return setFeatureCapabilityNumericGeneric(id, SipCapaNumLowerOrEqual, value, 0);
}
int CSipContact::setFeatureCapabilityNumericRange(char const* name, double lower, double upper)
{
    return setFeatureCapabilityNumericGeneric(name, SipCapaNumRange, lower, upper);
}
int CSipContact::setFeatureCapabilityNumericRange(int id, double lower, double upper)
{
    return setFeatureCapabilityNumericGeneric(id, SipCapaNumRange, lower, upper);
}

int CSipContact::setParamCapabilityCapa(tContactCapaAllParam* record)
{
    if (!record || !isSettable(record->id) || !record->value)
        return -1;
    char const* name = record->name.chars();
    switch (record->type) {
    case SipCapaTypeBoolean:
        return setFeatureCapabilityBoolean(name, *static_cast<char const*>(record->value));
    case SipCapaTypeToken:
        return setFeatureCapabilityTokenList(name, static_cast<CBrvList*>(record->value));
    case SipCapaTypeString:
        return setFeatureCapabilityString(name, static_cast<CBrvStr const*>(record->value)->chars());
    case SipCapaTypeNumeric: {
        auto const* number = static_cast<tContactCapaNumericParam const*>(record->value);
        return setFeatureCapabilityNumericGeneric(name, number->filter, number->first, number->second);
    }
    default:
        return -1;
    }
}

// --- removal ---

int CSipContact::removeFeatureCapability(char const* name)
{
    en_ContactParamsCapabilityId const id = getFeatureCapaIndexFromString(name);
    if (id == SipCapaUndefined) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::removeFeatureCapability] Not a Capability: %s",
                  getInstNumber(), shown(name));
        return -1;
    }
    if (id == SipCapaCustom) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::removeFeatureCapability] New Capability: %s",
                  getInstNumber(), name);
        return setParamGeneric(SipCParamExtension, id, name, name, 0);
    }
    return removeFeatureCapability(static_cast<int>(id));
}

int CSipContact::removeFeatureCapability(int id)
{
    if (!isKnownCapabilityTag(id)) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::removeFeatureCapability] Capability(%d) is not Valid",
                  getInstNumber(), id);
        return -1;
    }
    char const* tag = SipContactCapabilityIdName[id];
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::removeFeatureCapability] Capability(%d): %s OK",
              getInstNumber(), id, tag);
    return setParamGeneric(SipCParamExtension, static_cast<en_ContactParamsCapabilityId>(id), tag, tag, 0);
}

void CSipContact::removeAllFeatureCapabilities()
{
    CBrvList* list = createListCapa();
    SIP_TRACE(TRACE_STACK, "%4x [CSipContact::removeAllFeatureCapabilities]", getInstNumber());
    for (void* record : *list)
        removeFeatureCapability(static_cast<tContactCapaAllParam*>(record)->name.chars());
    deleteListCapa(&list);
}
