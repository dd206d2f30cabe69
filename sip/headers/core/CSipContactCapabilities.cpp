// The feature tags of a Contact (RFC 3840) as typed records: the tag table, the decoding of one
// parameter text, the capability list of a Contact, and the freeing of records and lists.

#include <sip/headers/core/CSipContact.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

struct CapabilityTag
{
    char const* name;
    en_ContactCapabilityType type;
};

constexpr CapabilityTag Tags[SipContactCapabilityIdCount] = {
    // id: name          type
    {"undef", SipCapaTypeNotDefined},  {"audio", SipCapaTypeBoolean},    {"application", SipCapaTypeBoolean},
    {"data", SipCapaTypeBoolean},      {"control", SipCapaTypeBoolean},  {"video", SipCapaTypeBoolean},
    {"text", SipCapaTypeBoolean},      {"automata", SipCapaTypeBoolean}, {"class", SipCapaTypeToken},
    {"duplex", SipCapaTypeToken},      {"mobility", SipCapaTypeToken},   {"description", SipCapaTypeString},
    {"events", SipCapaTypeToken},      {"priority", SipCapaTypeNumeric}, {"methods", SipCapaTypeToken},
    {"extensions", SipCapaTypeToken},  {"schemes", SipCapaTypeToken},    {"actor", SipCapaTypeToken},
    {"isfocus", SipCapaTypeBoolean},   {"byeless", SipCapaTypeBoolean},  {"isrendering", SipCapaTypeString},
    {"ismessage", SipCapaTypeBoolean}, {"+sip.", SipCapaTypeNotDefined}, // every custom tag takes the type of
                                                                         // its value
};

// Reading limits of the text forms.
constexpr std::size_t MinNameLength = 4;
constexpr std::size_t MaxNameLength = 24;
constexpr std::size_t MaxNumberLength = 20;
constexpr std::size_t MaxStringLength = 255;
constexpr std::size_t MaxTokenLength = 20;
constexpr std::size_t MaxLastTokenLength = 19;
constexpr std::string_view NumberChars = "1234567890eE.+-";

bool begins(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

/// A parameter's name: its text up to the first '=' or ';'.
std::string_view nameOf(std::string_view text)
{
    return text.substr(0, text.find_first_of("=;"));
}

/// The number between `from` and the delimiter, checked against the reading limits.
bool readNumber(std::string_view text, std::size_t from, char delimiter, double& number, std::size_t& end)
{
    end = text.find(delimiter, from);
    if (end == std::string_view::npos)
        return false;
    std::string const digits(text.substr(from, end - from));
    if (digits.size() > MaxNumberLength || digits.find_first_not_of(NumberChars) != std::string::npos)
        return false;
    number = std::atof(digits.c_str());
    return true;
}

template <class T> T* objectFor(void** value)
{
    return *value ? static_cast<T*>(*value) : new T();
}

} // namespace

char const* const SipContactCapabilityIdName[SipContactCapabilityIdCount] = {
    Tags[0].name,  Tags[1].name,  Tags[2].name,  Tags[3].name,  Tags[4].name,  Tags[5].name,
    Tags[6].name,  Tags[7].name,  Tags[8].name,  Tags[9].name,  Tags[10].name, Tags[11].name,
    Tags[12].name, Tags[13].name, Tags[14].name, Tags[15].name, Tags[16].name, Tags[17].name,
    Tags[18].name, Tags[19].name, Tags[20].name, Tags[21].name, Tags[22].name,
};
en_ContactCapabilityType const SipContactCapabilityIdType[SipContactCapabilityIdCount] = {
    Tags[0].type,  Tags[1].type,  Tags[2].type,  Tags[3].type,  Tags[4].type,  Tags[5].type,
    Tags[6].type,  Tags[7].type,  Tags[8].type,  Tags[9].type,  Tags[10].type, Tags[11].type,
    Tags[12].type, Tags[13].type, Tags[14].type, Tags[15].type, Tags[16].type, Tags[17].type,
    Tags[18].type, Tags[19].type, Tags[20].type, Tags[21].type, Tags[22].type,
};
char const* const SipContactCapabilityTypeName[SipContactCapabilityTypeCount] = {"Boolean", "Token", "String",
                                                                                 "Numeric", "NotDefined"};

en_ContactCapabilityType CSipContact::getParamCapabilityIdType(int id)
{
    return id >= 0 && id <= SipCapaIsMessage ? Tags[id].type : Tags[0].type;
}

char const* CSipContact::getParamCapabilityIdName(int id)
{
    return id >= 0 && id <= SipCapaIsMessage ? Tags[id].name : Tags[0].name;
}

char const* CSipContact::getParamCapabilityTypeName(int type)
{
    return type >= SipCapaTypeBoolean && type <= SipCapaTypeNumeric ? SipContactCapabilityTypeName[type]
                                                                    : "NotDefined";
}

en_ContactParamsCapabilityId CSipContact::getFeatureCapaIndexFromString(char const* text) const
{
    if (!text || !*text)
        return SipCapaUndefined;
    for (int id = SipCapaAudio; id <= SipCapaCustom; ++id)
        if (begins(text, Tags[id].name))
            return static_cast<en_ContactParamsCapabilityId>(id);
    return SipCapaUndefined;
}

int CSipContact::testCapabilityAndString(en_ContactParamsCapabilityId id, char const* name,
                                         char const* text) const
{
    if (!text)
        return 0;
    // A parameter belongs to a tag by its whole name: "+sip.foo" is not "+sip.foobar".
    std::string_view const own = nameOf(text);
    if (id == SipCapaUndefined) {
        for (int tag = SipCapaAudio; tag <= SipCapaIsMessage; ++tag)
            if (own == Tags[tag].name)
                return 0;
        return begins(own, Tags[SipCapaCustom].name) ? 0 : 1;
    }
    if (id == SipCapaCustom)
        return name && own == name ? 1 : 0;
    return isKnownCapabilityTag(id) && own == Tags[id].name ? 1 : 0;
}

char const* CSipContact::getParamCapa(en_ContactParamsCapabilityId id, char const* name) const
{
    return getParamGeneric(SipCParamExtension, id, name);
}

int CSipContact::decodeFeatureCapabilityString(char const* text, char const* name,
                                               en_ContactCapabilityType* type, void** value) const
{
    if (!text || !name || !type || !value)
        return -1;
    std::string_view const all(text);
    std::string_view const tag(name);
    std::size_t const length = std::min(all.find(';'), all.size());
    if (!begins(all, tag) || length < tag.size())
        return -1;
    en_ContactCapabilityType const asked = *type;
    auto accepts = [&](en_ContactCapabilityType found) {
        return asked == found || asked == SipCapaTypeNotDefined;
    };

    if (length == tag.size()) {
        if (!accepts(SipCapaTypeBoolean))
            return -1;
        char* flag = objectFor<char>(value);
        *flag = 1;
        *value = flag;
        *type = SipCapaTypeBoolean;
        return 0;
    }
    std::size_t const first = tag.size() + 2; // after '=' and the opening quote
    if (all[tag.size()] != '=' || all.size() <= tag.size() + 1 || all[tag.size() + 1] != '"' ||
        first >= all.size())
        return -1;

    if (all[first] == '#') {
        if (!accepts(SipCapaTypeNumeric) || first + 1 >= all.size())
            return -1;
        tContactCapaNumericParam number;
        std::size_t end = 0;
        char const relation = all[first + 1];
        if (relation == '=' || relation == '<' || relation == '>') {
            std::size_t from = first + 2;
            if (relation != '=' && (from >= all.size() || all[from++] != '='))
                return -1;
            if (!readNumber(all, from, '"', number.first, end))
                return -1;
            number.second = number.first;
            number.filter = relation == '='   ? SipCapaNumEqual
                            : relation == '<' ? SipCapaNumLowerOrEqual
                                              : SipCapaNumGreaterOrEqual;
        } else {
            if (!readNumber(all, first + 1, ':', number.first, end) ||
                !readNumber(all, end + 1, '"', number.second, end))
                return -1;
            number.filter = number.first == number.second ? SipCapaNumEqual : SipCapaNumRange;
        }
        auto* record = objectFor<tContactCapaNumericParam>(value);
        *record = number;
        *value = record;
        *type = SipCapaTypeNumeric;
        return 0;
    }

    if (all[first] == '<') {
        if (!accepts(SipCapaTypeString))
            return -1;
        std::size_t const close = all.find('>', first + 1);
        if (close == std::string_view::npos || close >= length || close - first - 1 > MaxStringLength ||
            close + 1 >= all.size() || all[close + 1] != '"')
            return -1;
        auto* string = objectFor<CBrvStr>(value);
        *string = all.substr(first + 1, close - first - 1);
        *value = string;
        *type = SipCapaTypeString;
        return 0;
    }

    if (accepts(SipCapaTypeBoolean)) {
        std::string_view const word = all.substr(first, 5);
        if ((word == "FALSE" || word == "false") && first + 5 < all.size() && all[first + 5] == '"') {
            char* flag = objectFor<char>(value);
            *flag = 0;
            *value = flag;
            *type = SipCapaTypeBoolean;
            return 0;
        }
    }

    if (asked != SipCapaTypeToken && asked != SipCapaTypeNotDefined)
        return -1;
    bool const created = !*value;
    auto* tokens = objectFor<CBrvList>(value);
    auto fail = [&] {
        deleteParamCapabilityTookenList(tokens);
        if (created)
            delete tokens;
        return -1;
    };
    std::size_t at = first;
    for (std::size_t comma = all.find(',', at); comma != std::string_view::npos && comma < length;
         comma = all.find(',', at)) {
        if (comma - at > MaxTokenLength)
            return fail();
        tokens->push_back(new CBrvStr(all.substr(at, comma - at)));
        at = comma + 1;
    }
    std::size_t const quote = all.find('"', at);
    if (quote == std::string_view::npos || quote - at > MaxLastTokenLength)
        return fail();
    tokens->push_back(new CBrvStr(all.substr(at, quote - at)));
    *value = tokens;
    *type = SipCapaTypeToken;
    return 0;
}

int CSipContact::getParamCapabilityGeneral(char const* text, tContactCapaAllParam* record) const
{
    if (!text || !record)
        return -1;
    record->id = SipCapaUndefined;
    record->value = nullptr;
    record->type = SipCapaTypeNotDefined;
    std::string const name(nameOf(text));
    if (name.size() < MinNameLength || name.size() > MaxNameLength) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneral] Not a Capability: %s",
                  getInstNumber(), text);
        return -1;
    }
    en_ContactParamsCapabilityId const id = getFeatureCapaIndexFromString(name.c_str());
    if (id == SipCapaUndefined) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneral] Not a Capability: %s",
                  getInstNumber(), name.c_str());
        return -1;
    }
    record->id = id;
    char const* decodeAs = Tags[id].name;
    if (id == SipCapaCustom) {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneral] New Capability: %s",
                  getInstNumber(), name.c_str());
        decodeAs = name.c_str();
    } else {
        SIP_TRACE(TRACE_STACK, "%4x [CSipContact::getParamCapabilityGeneral] Capability (%d): %s",
                  getInstNumber(), id, name.c_str());
        record->type = Tags[id].type;
    }
    if (decodeFeatureCapabilityString(text, decodeAs, &record->type, &record->value) != 0)
        return -1;
    record->name = decodeAs;
    return 0;
}

CBrvList* CSipContact::createListCapa() const
{
    auto* list = new CBrvList;
    SipContactHeader const* contact = body<SipContactHeader>();
    if (!isValid() || !contact || isStarBody())
        return list;
    SipU32bit count = 0;
    SipError err = E_NO_ERROR;
    sip_listSizeOf(&contact->slContactParam, &count, &err);
    auto record = std::make_unique<tContactCapaAllParam>();
    for (SipU32bit index = 0; index < count; ++index) {
        void* element = nullptr;
        if (!sip_listGetAt(&contact->slContactParam, index, &element, &err))
            continue;
        auto const* param = static_cast<SipContactParam const*>(element);
        if (param->dType != SipCParamExtension || !param->pExtensionAttr)
            continue;
        if (getParamCapabilityGeneral(param->pExtensionAttr, record.get()) == 0) {
            list->push_back(record.release());
            record = std::make_unique<tContactCapaAllParam>();
        }
    }
    return list;
}

void CSipContact::deleteParamCapabilityTookenList(CBrvList* tokens) const
{
    if (!tokens)
        return;
    for (unsigned int index = tokens->count(); index > 0; --index)
        delete tokens->getAs<CBrvStr>(index - 1);
    tokens->clear();
}

void CSipContact::clearContactCapaAllParam(tContactCapaAllParam* record) const
{
    if (!record || !record->value)
        return;
    switch (record->type) {
    case SipCapaTypeBoolean:
        delete static_cast<char*>(record->value);
        break;
    case SipCapaTypeToken:
        deleteParamCapabilityTookenList(static_cast<CBrvList*>(record->value));
        delete static_cast<CBrvList*>(record->value);
        break;
    case SipCapaTypeString:
        delete static_cast<CBrvStr*>(record->value);
        break;
    case SipCapaTypeNumeric:
        delete static_cast<tContactCapaNumericParam*>(record->value);
        break;
    default:
        break;
    }
    record->value = nullptr;
}

void CSipContact::deleteListCapa(CBrvList** list) const
{
    if (!list || !*list)
        return;
    for (unsigned int index = (*list)->count(); index > 0; --index) {
        auto* record = (*list)->getAs<tContactCapaAllParam>(index - 1);
        clearContactCapaAllParam(record);
        delete record;
    }
    delete *list;
    *list = nullptr;
}
