#pragma once

#include <sip/headers/extension/CSipUnknownHeader.h>
#include <sip/stack/CSipAddrSpec.h>

#include <memory>
#include <optional>
#include <string>

/// The system's own header "P-Brenvik-KDRU": call-handling attributes separated by ";" (a bypass
/// flag, a forbidden-transfer type, the category of the party, a redirection type, the party to
/// charge, automatic DTMF, a call condition, a mailbox and a DID number). The core keeps it as an
/// unknown header; this class holds the attributes as fields and keeps them in step with the body
/// both ways: a body is parsed into the fields, and every setter forms the body from them.
class CSipPBrenvikKDRU : public CSipUnknownHeader, public InstanceCount<CSipPBrenvikKDRU>
{
public:
    static constexpr unsigned int INSTANCE_BASE = 0x9000;
    static inline int& m_iCSipPBrenvikKDRUCpt = InstanceCount<CSipPBrenvikKDRU>::m_iRollingCpt;
    using InstanceCount<CSipPBrenvikKDRU>::m_ulCurrentNb;
    using InstanceCount<CSipPBrenvikKDRU>::m_ulTotalNb;
    using InstanceCount<CSipPBrenvikKDRU>::getCurrentNb;
    using InstanceCount<CSipPBrenvikKDRU>::getTotalNb;
    using InstanceCount<CSipPBrenvikKDRU>::updateInstCount;

    static constexpr char const* BRV_HEADER_NAME = "P-Brenvik-KDRU";
    static constexpr char const* BRV_BYPASS_LABEL = "bypass";
    static constexpr char const* BRV_FORBIDDEN_TYPE_LABEL = "fb";
    static constexpr char const* BRV_CATEG_LABEL = "categparty";
    static constexpr char const* BRV_RD_TYPE_LABEL = "rd";
    static constexpr char const* BRV_CHARGING_LABEL = "charging";
    static constexpr char const* BRV_DTMF_LABEL = "dtmf_auto";
    static constexpr char const* BRV_CALL_CONDITION_LABEL = "call_condition";
    static constexpr char const* BRV_MBOX_NUMBER_LABEL = "mbox_number";
    static constexpr char const* BRV_DID_NUMBER_LABEL = "did_number";
    static constexpr char const* BRV_ON = "on";
    static constexpr char const* BRV_OFF = "off";

    /// For the forbidden type, the rd type and the call condition: 0 absent, 1 a text outside the
    /// table (the text counts), 2 onwards the table's entries.
    enum BrvForbiddenType
    {
        BrvForbiddenAbsent = 0,
        BrvForbiddenOther = 1,
        BrvForbiddenNoTransfer = 2,
    };
    static char const* const BrvForbiddenTypeChars[4];
    enum BrvRdType
    {
        BrvRdAbsent = 0,
        BrvRdOther = 1,
        BrvRdBusy = 2,
        BrvRdNoAnswer = 3,
        BrvRdUnconditional = 4,
    };
    static char const* const BrvRdTypeChars[6];
    enum BrvCallCondition
    {
        BrvConditionAbsent = 0,
        BrvConditionOther = 1,
        BrvConditionNotInitialized = 2,
        BrvConditionForward = 12,
        BrvConditionDefault = 21,
    };
    static char const* const BrvCallConditionChars[22];
    /// 0 also stands for an absent or unknown category.
    enum BrvCateg
    {
        BrvCategExternal = 0,
        BrvCategInternal = 1,
        BrvCategAttendant = 2,
        BrvCategEmergency = 3,
    };
    static char const* const BrvCategChars[5];

    /// A new header without body: not valid until a setter forms one.
    CSipPBrenvikKDRU();
    /// A new header with that body, parsed.
    explicit CSipPBrenvikKDRU(char const* body);
    /// Live view of the message's first P-Brenvik-KDRU header, parsed.
    explicit CSipPBrenvikKDRU(CMessage const* message);
    explicit CSipPBrenvikKDRU(SipHeader const* core);
    CSipPBrenvikKDRU(CSipPBrenvikKDRU const& other);
    explicit CSipPBrenvikKDRU(CSipPBrenvikKDRU const* other);
    CSipPBrenvikKDRU& operator=(CSipPBrenvikKDRU const& other);
    ~CSipPBrenvikKDRU() override = default;

    unsigned int getInstNumber() const override { return InstanceCount<CSipPBrenvikKDRU>::instNumber(); }

    char getBypass() const { return m_bBypass; }
    char getAutoDtmf() const { return m_bAutoDtmf; }
    /// The held texts, owned by the header; null when absent.
    char const* getForbiddenTypeAsString() const { return text(m_forbiddenType); }
    char const* getRdTypeAsString() const { return text(m_rdType); }
    char const* getCallConditionAsString() const { return text(m_callCondition); }
    char const* getDisplayNameFromCharging() const { return text(m_chargingName); }
    char const* getMboxnumber() const { return text(m_mboxNumber); }
    char const* getDidnumber() const { return text(m_didNumber); }
    /// The charging URI, owned by the header; null when absent.
    CSipAddrSpec* getAddrSpecFromCharging() const { return m_chargingUri.get(); }
    BrvForbiddenType getForbiddenType() const;
    BrvRdType getRdType() const;
    BrvCallCondition getCallCondition() const;
    BrvCateg getCateg() const;

    /// Each setter changes its field and forms the body again: 0, or -1 when the body is not
    /// stored. A value outside its table, or a text that would split the body, is refused with -1
    /// and changes nothing.
    int setBypass(char on);
    int setAutoDtmf(char on);
    int setForbiddenType(BrvForbiddenType type, char const* other);
    int setRdType(BrvRdType type, char const* other);
    int setCallCondition(BrvCallCondition condition, char const* other);
    int setCateg(BrvCateg categ);
    /// The name is held without its outer double quotes; the body writes it quoted.
    int setDisplayNameInCharging(char const* name);
    int setAddrSpecInCharging(CSipAddrSpec const& uri);
    int setAddrSpecByRefInCharging(CSipAddrSpec const& uri);
    /// Held only when 1 to 8 characters long (the DID number: 16); otherwise absent.
    int setMboxnumber(char const* number);
    int setDidnumber(char const* number);

    /// Stores the body (leading blanks skipped) and parses it; -1 for null or a refusal.
    int setBody(char const* body) override;
    /// Stores the number as the body; the fields wait for the next parse.
    int setBody(int body) override;
    /// The fields from the body; -1 without core header.
    int parseBody();
    /// The body from the fields, stored and parsed back; 0 or -1.
    int formBody();

    void initAttributes();
    void resetAttributes();
    /// The source's fields (the URI shared when `share` is not 0, else copied); the body is not
    /// formed again.
    void copyAttributes(CSipPBrenvikKDRU const* source, char share);
    void copy(CSipPBrenvikKDRU const& other);

    /// The name, ": ", then every attribute, with the table's text for a known value and the
    /// absent flags and numbers shown.
    void dump(CBrvStr* out) const;

    /// Builds equal headers in every mode and prints three of them; 0 when they compare as built.
    static int test();

private:
    static char const* text(std::optional<std::string> const& field)
    {
        return field ? field->c_str() : nullptr;
    }
    void applyAttribute(std::string_view name, std::optional<std::string_view> value);

    char m_bBypass = 0;
    std::optional<std::string> m_forbiddenType;
    std::optional<std::string> m_categ;
    std::optional<std::string> m_rdType;
    std::optional<std::string> m_chargingName;
    std::unique_ptr<CSipAddrSpec> m_chargingUri;
    char m_bAutoDtmf = 0;
    std::optional<std::string> m_callCondition;
    std::optional<std::string> m_mboxNumber;
    std::optional<std::string> m_didNumber;
};

/// Both valid; flags, types, category, charging URI and call condition equal, then the mailbox and
/// DID numbers (or the call condition's own text when it is outside the table).
bool operator==(CSipPBrenvikKDRU const& a, CSipPBrenvikKDRU const& b);
bool operator!=(CSipPBrenvikKDRU const& a, CSipPBrenvikKDRU const& b);
