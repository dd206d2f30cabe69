#pragma once

#include <sip/headers/NameAddrFamily.h>
#include <sip/headers/core/CSipContactCapabilities.h>
#include <sip/platform/support/CBrvList.h>

/// The Contact header: a display name, a URI and contact parameters (q, expires and extensions,
/// among which the feature capabilities), or the star form "*" of a REGISTER that removes every
/// binding.
///
/// Every parameter operation walks the core's list from its start: nothing is cached, so the
/// object always shows its core header (and, for a live view, its message). Parameters that the
/// class adds go first; a replaced one keeps its place. Only the first matching parameter is read,
/// replaced or removed. Feature capabilities are extension parameters whose name is a feature
/// tag; they are read and written through the generic parameter access with their identifier.
class CSipContact : public NameAddrFamily<CSipContact, SipContactHeader>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipContact",
        .made = SipHdrTypeContactNormal,
        .viewed = SipHdrTypeContactAny,
        .dumpLabel = "Contact: ",
        .gateTrace =
            "[operator==(IN const CSipContact&, IN const CSipContact&)] A Contact parameter is not valid",
    };
    static const NameAddrTexts nameAddr;
    static constexpr unsigned int INSTANCE_BASE = 0x7400;
    static inline int& m_iCSipContactCpt = m_iRollingCpt;

    // --- the header (CSipContact.cpp) ---

    /// The star form when `star` is not 0, else a normal Contact holding an empty sip URI.
    explicit CSipContact(char star = 0);
    /// A normal Contact that shares the URI's address (an empty sip URI for none), then the
    /// display name when given.
    CSipContact(char const* displayName, CSipAddrSpec const* uri);
    /// A normal Contact read from a header value with at most q and expires parameters
    /// ("Contact: " may lead). "*", a text without URI and null give a Contact that is not valid.
    explicit CSipContact(char const* text);
    /// Live view of the Contact at that index among the message's Contacts of both forms.
    explicit CSipContact(CMessage const* message, unsigned int index = 0) : NameAddrFamily(message, index) {}
    explicit CSipContact(SipHeader const* core) : NameAddrFamily(core) {}
    CSipContact(CSipContact const& other) = default;
    explicit CSipContact(CSipContact const* other) : NameAddrFamily(other) {}
    CSipContact& operator=(CSipContact const& other) = default;

    /// The star form whenever it holds a header; a normal one with a valid URI.
    bool isValid() const override;
    /// 1 for the star form, else 0.
    int isSTAR() const;
    /// The URI view, owned by the header and dead once the URI is replaced or the header copied
    /// into; null for the star form.
    CSipAddrSpec* getAddrSpec() const { return uri(); }
    /// The display name as stored (quotes and blanks kept), null when none.
    char const* getDisplayName() const;
    /// Null or empty removes the display name.
    int setDisplayName(char const* name);
    /// The URI becomes a deep copy of the given one.
    int setAddrSpec(CSipAddrSpec const& cAddrSpec);
    /// The URI becomes the given object's own address, shared.
    int setAddrSpecByRef(CSipAddrSpec const& cAddrSpec);

    // --- parameters (CSipContactParams.cpp) ---

    /// The text of the first parameter of the kind (q or extension) that matches `id` (and, for a
    /// custom tag, `name`): id 0 a plain extension, 1 to 21 that tag, 22 the tag `name`. Null when none.
    char const* getParamGeneric(en_ContactParamsType kind, en_ContactParamsCapabilityId id,
                                char const* name) const;
    char const* getParam(en_ContactParamsType kind) const;
    char const* getQValue() const;
    /// The first extension parameter that is no feature capability.
    char const* getExtension() const;
    /// Replaces the first matching parameter's text (or adds one when `set` is 1), or removes it
    /// when the value is null or empty or `set` is 0. 0 or -1.
    int setParamGeneric(en_ContactParamsType kind, en_ContactParamsCapabilityId id, char const* name,
                        char const* value, char set);
    int setParam(en_ContactParamsType kind, char const* value);
    /// Null or empty removes the q-value.
    int setQValue(char const* qvalue);
    /// A plain extension ("name" or "name=value"); feature capabilities are refused. Null or empty
    /// removes the first plain extension.
    int setExtension(char const* extension);
    /// 0 and the seconds of the first expires parameter; -1 and 0 when none or in the date form.
    int getExpires(unsigned int& seconds) const;
    /// The first expires parameter gets the seconds, or is added.
    int setExpires(unsigned int const& seconds);

    // --- text forms (CSipContactText.cpp) ---

    /// The trace form, "Contact: " (first) or ", " then the Contact with q, expires, the first
    /// plain extension (";ext=") and the decoded capabilities in that order. It replaces (first) or
    /// is appended to `out`; printed on standard error when null. Nothing for a Contact not valid.
    void dump(CBrvStr* out, char first) const;
    /// The header line, the prefix ("Contact: " for null) and every parameter as stored, ending in
    /// CR LF; `append` 0 empties `out` first. 0, or -1 for a Contact not valid or a URI without text.
    int getContactAsString(CBrvStr& out, char const* prefix, char append) const;

    // --- self-tests (CSipContactSelfTests.cpp): output for a person to read ---

    static int test();
    void initTestContactRead();
    void initTestContactRef(char dump, char clear);
    void initTestContactCompare(int testCase);

    // --- the capability model (CSipContactCapabilities.cpp) ---

    static en_ContactCapabilityType getParamCapabilityIdType(int id);
    static char const* getParamCapabilityIdName(int id);
    static char const* getParamCapabilityTypeName(int type);
    /// The identifier whose tag name begins the text (1 to 22), or 0.
    en_ContactParamsCapabilityId getFeatureCapaIndexFromString(char const* text) const;
    /// 1 when the parameter's name is that tag's (for 22, `name`), or for 0 no capability's.
    int testCapabilityAndString(en_ContactParamsCapabilityId id, char const* name, char const* text) const;
    /// The text of the first extension parameter of that capability, or null.
    char const* getParamCapa(en_ContactParamsCapabilityId id, char const* name) const;
    /// Decodes a parameter text that begins with `name` as the type asked (NotDefined takes any):
    /// into *value when it is set (of that type), else into a new object stored there. 0 and the
    /// type found, or -1.
    int decodeFeatureCapabilityString(char const* text, char const* name, en_ContactCapabilityType* type,
                                      void** value) const;
    /// Reads one parameter text into an empty record: 0, or -1 (traced) when it is no capability.
    int getParamCapabilityGeneral(char const* text, tContactCapaAllParam* record) const;
    /// The decodable capabilities in parameter order, a new list for the caller's deleteListCapa.
    CBrvList* createListCapa() const;
    /// Deletes the strings of a token list and empties it; the list stays its owner's.
    void deleteParamCapabilityTookenList(CBrvList* tokens) const;
    /// Frees a record's value by its type and clears the pointer.
    void clearContactCapaAllParam(tContactCapaAllParam* record) const;
    /// Frees a capability list with its records and sets the pointer to null.
    void deleteListCapa(CBrvList** list) const;

    // --- capability dump and comparison (CSipContactCapabilityDump.cpp) ---

    /// Appends the record's parameter text (";" first when `separator` is 1).
    void dumpCapa(CBrvStr* out, tContactCapaAllParam* record, char separator) const;
    void dumpListCapa(CBrvStr* out, CBrvList* list) const;
    /// 1 when both lists hold the same capabilities in any order. The second list is consumed:
    /// its matched records are removed and deleted.
    int areCapabilitiesInContactHeadersIdem(CBrvList* first, CBrvList* second) const;

    // --- capability getters, setters and removal (CSipContactCapabilityAccess.cpp) ---

    int getParamCapabilityBoolean(char const* name, char* value) const;
    int getParamCapabilityBoolean(int id, char* value) const;
    /// Appends the tokens to the caller's empty list as new strings, the caller's to delete.
    int getParamCapabilityTokenList(char const* name, CBrvList* tokens) const;
    int getParamCapabilityTokenList(int id, CBrvList* tokens) const;
    int getParamCapabilityString(char const* name, CBrvStr* value) const;
    int getParamCapabilityString(int id, CBrvStr* value) const;
    int getParamCapabilityNumeric(char const* name, tContactCapaNumericParam* value) const;
    int getParamCapabilityNumeric(int id, tContactCapaNumericParam* value) const;
    int getParamCapabilityGeneric(char const* name, void* value, en_ContactCapabilityType type) const;
    int getParamCapabilityGeneric(int id, void* value, en_ContactCapabilityType type) const;
    /// The tokens into the output strings, in order; -1 when there are more tokens than strings.
    int getParamCapabilityToken(char const* name, CBrvStr* t0, CBrvStr* t1 = nullptr, CBrvStr* t2 = nullptr,
                                CBrvStr* t3 = nullptr, CBrvStr* t4 = nullptr, CBrvStr* t5 = nullptr,
                                CBrvStr* t6 = nullptr, CBrvStr* t7 = nullptr, CBrvStr* t8 = nullptr,
                                CBrvStr* t9 = nullptr) const;
    int getParamCapabilityToken(int id, CBrvStr* t0, CBrvStr* t1 = nullptr, CBrvStr* t2 = nullptr,
                                CBrvStr* t3 = nullptr, CBrvStr* t4 = nullptr, CBrvStr* t5 = nullptr,
                                CBrvStr* t6 = nullptr, CBrvStr* t7 = nullptr, CBrvStr* t8 = nullptr,
                                CBrvStr* t9 = nullptr) const;

    /// Exactly 1 is true, any other value false.
    int setFeatureCapabilityBoolean(char const* name, char value);
    int setFeatureCapabilityBoolean(int id, char value);
    /// Null removes the capability.
    int setFeatureCapabilityString(char const* name, char const* value);
    int setFeatureCapabilityString(int id, char const* value);
    /// Null and empty tokens are skipped; none at all removes the capability.
    int setFeatureCapabilityToken(char const* name, char const* t0, char const* t1 = nullptr,
                                  char const* t2 = nullptr, char const* t3 = nullptr,
                                  char const* t4 = nullptr, char const* t5 = nullptr,
                                  char const* t6 = nullptr, char const* t7 = nullptr,
                                  char const* t8 = nullptr, char const* t9 = nullptr);
    int setFeatureCapabilityToken(int id, char const* t0, char const* t1 = nullptr, char const* t2 = nullptr,
                                  char const* t3 = nullptr, char const* t4 = nullptr,
                                  char const* t5 = nullptr, char const* t6 = nullptr,
                                  char const* t7 = nullptr, char const* t8 = nullptr,
                                  char const* t9 = nullptr);
    /// The list's strings (the caller's) as the tokens; null and empty ones are skipped.
    int setFeatureCapabilityTokenList(char const* name, CBrvList* tokens);
    int setFeatureCapabilityTokenList(int id, CBrvList* tokens);
    int setFeatureCapabilityNumericGeneric(char const* name, en_ContactParamsCapabilityNumFilter filter,
                                           double first, double second);
    int setFeatureCapabilityNumericGeneric(int id, en_ContactParamsCapabilityNumFilter filter, double first,
                                           double second);
    int setFeatureCapabilityNumericSet(char const* name, double value);
    int setFeatureCapabilityNumericSet(int id, double value);
    int setFeatureCapabilityNumericGreaterThan(char const* name, double value);
    int setFeatureCapabilityNumericGreaterThan(int id, double value);
    int setFeatureCapabilityNumericLowerThan(char const* name, double value);
    int setFeatureCapabilityNumericLowerThan(int id, double value);
    int setFeatureCapabilityNumericRange(char const* name, double lower, double upper);
    int setFeatureCapabilityNumericRange(int id, double lower, double upper);

    /// The forming operations: the parameter text for the name, set through setParamGeneric.
    int setFeatureCapabilityBooleanPrivate(char const* name, int id, char value);
    int setFeatureCapabilityStringPrivate(char const* name, int id, char const* value);
    int setFeatureCapabilityTokenPrivate(char const* name, int id, char const* t0, char const* t1,
                                         char const* t2, char const* t3, char const* t4, char const* t5,
                                         char const* t6, char const* t7, char const* t8, char const* t9);
    int setFeatureCapabilityTokenListPrivate(char const* name, int id, CBrvList* tokens);
    int setFeatureCapabilityNumericPrivate(char const* name, int id,
                                           en_ContactParamsCapabilityNumFilter filter, double first,
                                           double second);

    /// Sets the capability that the record describes, by its name; the record stays the caller's.
    int setParamCapabilityCapa(tContactCapaAllParam* record);
    /// Removes one capability: 0 also when the Contact has none.
    int removeFeatureCapability(char const* name);
    int removeFeatureCapability(int id);
    /// Removes every decodable capability; q, expires and plain extensions stay.
    void removeAllFeatureCapabilities();

private:
    /// The base test, then the star test, each with its trace after `method`.
    bool paramsUsable(char const* method) const;
    bool isStarBody() const;
};

/// Equal forms; for the normal form equal URIs, then q-values and expires and plain extensions
/// where both have them, then the same capabilities. Display names are not compared.
bool operator==(CSipContact const& a, CSipContact const& b);
bool operator!=(CSipContact const& a, CSipContact const& b);
