#pragma once

// The feature capabilities of a Contact (RFC 3840): feature tags written as extension parameters,
// decoded into typed records.

#include <sip/platform/support/CBrvStr.h>

/// A feature tag: 0 none, 1 to 21 the known tags, 22 every custom tag ("+sip." and any text).
enum en_ContactParamsCapabilityId : int
{
    SipCapaUndefined = 0,
    SipCapaAudio = 1,
    SipCapaApplication = 2,
    SipCapaData = 3,
    SipCapaControl = 4,
    SipCapaVideo = 5,
    SipCapaText = 6,
    SipCapaAutomata = 7,
    SipCapaClass = 8,
    SipCapaDuplex = 9,
    SipCapaMobility = 10,
    SipCapaDescription = 11,
    SipCapaEvents = 12,
    SipCapaPriority = 13,
    SipCapaMethods = 14,
    SipCapaExtensions = 15,
    SipCapaSchemes = 16,
    SipCapaActor = 17,
    SipCapaIsFocus = 18,
    SipCapaByeless = 19,
    SipCapaIsRendering = 20,
    SipCapaIsMessage = 21,
    SipCapaCustom = 22,
};
inline constexpr int SipContactCapabilityIdCount = 23;

/// One of the known feature tags (1 to 21): neither none nor custom.
inline constexpr bool isKnownCapabilityTag(int id)
{
    return id >= SipCapaAudio && id <= SipCapaIsMessage;
}

/// The value type of a capability.
enum en_ContactCapabilityType : int
{
    SipCapaTypeBoolean = 0,
    SipCapaTypeToken = 1,
    SipCapaTypeString = 2,
    SipCapaTypeNumeric = 3,
    SipCapaTypeNotDefined = 4,
};
inline constexpr int SipContactCapabilityTypeCount = 5;

/// The relation of a Numeric capability.
enum en_ContactParamsCapabilityNumFilter : int
{
    SipCapaNumEqual = 0,
    SipCapaNumRange = 1,
    SipCapaNumLowerOrEqual = 2,
    SipCapaNumGreaterOrEqual = 3,
};

/// Tag names and value types by identifier, and value type names by type.
extern char const* const SipContactCapabilityIdName[SipContactCapabilityIdCount];
extern en_ContactCapabilityType const SipContactCapabilityIdType[SipContactCapabilityIdCount];
extern char const* const SipContactCapabilityTypeName[SipContactCapabilityTypeCount];

/// The value of a Numeric capability: the filter and two numbers (the one number twice, or the
/// bounds of a range as written).
struct tContactCapaNumericParam
{
    en_ContactParamsCapabilityNumFilter filter = SipCapaNumEqual;
    double first = 0;
    double second = 0;
};

/// One decoded capability. The value belongs to the record, and its object depends on the type:
/// Boolean a `char` (1 true), Token a CBrvList of new CBrvStr*, String a CBrvStr*, Numeric a
/// tContactCapaNumericParam. It is freed only by CSipContact::clearContactCapaAllParam (and the
/// list operations), never by the destructor, which destroys the name alone.
struct tContactCapaAllParam
{
    en_ContactParamsCapabilityId id = SipCapaUndefined;
    CBrvStr name; ///< the table's tag name, or the custom tag's own ("+sip.foo")
    en_ContactCapabilityType type = SipCapaTypeNotDefined;
    void* value = nullptr;
};
