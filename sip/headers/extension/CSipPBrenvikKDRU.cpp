/*
 * Keeps the attributes of this header in typed fields beside the text body held by the
 * unknown-header base. Construction from a body, a message or a core header, and setBody with a
 * text, run parseBody to fill the fields; each attribute setter changes its field and then calls
 * formBody. Enumerated attributes are stored as text and turned into numbers when read. Copies
 * take the fields over directly instead of parsing again, with the charging URI either copied or
 * shared.
 */
#include <sip/headers/extension/CSipPBrenvikKDRU.h>

#include <cstring>
#include <strings.h>

// In this table and the next two the position is the enum value. Entry 0 stands for absent and
// entry 1 for a text outside the table, so both are empty and real texts start at 2; a text must
// not move without its enum value.
char const* const CSipPBrenvikKDRU::BrvForbiddenTypeChars[4] = {"", "", "notransfer", ""};
char const* const CSipPBrenvikKDRU::BrvRdTypeChars[6] = {"", "", "busy", "noanswer", "unconditional", ""};
char const* const CSipPBrenvikKDRU::BrvCallConditionChars[22] = {"",
                                                                 "",
                                                                 "notinitialized",
                                                                 "visualmess",
                                                                 "localdirect",
                                                                 "externaldirect",
                                                                 "forwardeduser",
                                                                 "inquirycalltoforwardeduser",
                                                                 "directrecord",
                                                                 "directconsult",
                                                                 "administrator",
                                                                 "guiderecord",
                                                                 "forward",
                                                                 "personalizedforward",
                                                                 "maintenance",
                                                                 "incidentstrans",
                                                                 "confirmalarmtime",
                                                                 "alarmA",
                                                                 "recordconv",
                                                                 "outcall",
                                                                 "mboxaccess",
                                                                 "default"};
// Unlike the tables above, this one has a real text at 0 and no places for absent or other.
char const* const CSipPBrenvikKDRU::BrvCategChars[5] = {"external", "internal", "attendant", "emergency", ""};

namespace {

/// The index of the held text in entries 2 to `last` of the table (any case); 0 when none is
/// held, 1 for a text outside the table.
int typeOf(std::optional<std::string> const& held, char const* const* table, int last)
{
    if (!held)
        return 0;
    // Empty entries are skipped, so a held "" gives 1 and not a match. With BrvRdTypeChars, "BUSY"
    // gives 2 and "later" gives 1.
    for (int index = 2; index <= last; ++index)
        if (*table[index] && strcasecmp(held->c_str(), table[index]) == 0)
            return index;
    return 1;
}

/// A value that the body could not hold as one attribute: it would be split, open a quote or an
/// address that swallows the attributes after it, or add a line to the message.
bool wouldSplit(char const* text)
{
    // Null splits nothing, so callers may ask before they test for null.
    return text && std::strpbrk(text, ";\"<>\r\n") != nullptr;
}

/// A copy of a text that may be one of the header's own, taken before the field lets it go.
std::optional<std::string> taken(char const* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

/// Sets an enumerated attribute: 0 absent, 1 the caller's text, 2 to `last` the table's text.
/// False, and nothing changed, for a value outside or a text that would split.
bool setTyped(std::optional<std::string>& field, int value, char const* other, char const* const* table,
              int last)
{
    // The text is checked only for value 1, since it is ignored for the others. Every refusal
    // happens before the field is touched.
    if (value < 0 || value > last || (value == 1 && wouldSplit(other)))
        return false;
    // The text may point into this very field, so the copy must come before the reset; the other
    // way round there would be nothing left to copy.
    std::optional<std::string> given = taken(other);
    field.reset();
    // Value 1 with a null text stores nothing, so the attribute ends up absent and reads back as 0
    // and not 1.
    if (value == 1)
        field = std::move(given);
    else if (value >= 2)
        field = table[value];
    return true;
}

} // namespace

CSipPBrenvikKDRU::CSipPBrenvikKDRU() : CSipUnknownHeader(BRV_HEADER_NAME, static_cast<char const*>(nullptr))
{}

CSipPBrenvikKDRU::CSipPBrenvikKDRU(char const* body) : CSipUnknownHeader(BRV_HEADER_NAME, body)
{
    // Parsing needs a header that the base could build; without one the fields keep their starting
    // values.
    if (isValid())
        parseBody();
}

CSipPBrenvikKDRU::CSipPBrenvikKDRU(CMessage const* message)
    : CSipUnknownHeader(message, BRV_HEADER_NAME, nullptr)
{
    if (isValid())
        parseBody();
}

CSipPBrenvikKDRU::CSipPBrenvikKDRU(SipHeader const* core) : CSipUnknownHeader(core)
{
    if (isValid())
        parseBody();
}

CSipPBrenvikKDRU::CSipPBrenvikKDRU(CSipPBrenvikKDRU const& other)
    : CSipUnknownHeader(other), InstanceCount<CSipPBrenvikKDRU>(other)
{
    // The fields are taken from the other object without parsing again; 0 asks for a charging URI
    // of its own.
    if (isValid())
        copyAttributes(&other, 0);
}

CSipPBrenvikKDRU::CSipPBrenvikKDRU(CSipPBrenvikKDRU const* other) : CSipUnknownHeader(other)
{
    // A null source is accepted and leaves the fields as they started. The 1 makes this object
    // share the source's charging URI.
    if (other && isValid())
        copyAttributes(other, 1);
}

CSipPBrenvikKDRU& CSipPBrenvikKDRU::operator=(CSipPBrenvikKDRU const& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

void CSipPBrenvikKDRU::initAttributes()
{
    resetAttributes();
}

void CSipPBrenvikKDRU::resetAttributes()
{
    m_bBypass = 0;
    m_bAutoDtmf = 0;
    m_forbiddenType.reset();
    m_categ.reset();
    m_rdType.reset();
    m_chargingName.reset();
    m_chargingUri.reset();
    m_callCondition.reset();
    m_mboxNumber.reset();
    m_didNumber.reset();
}

void CSipPBrenvikKDRU::copyAttributes(CSipPBrenvikKDRU const* source, char share)
{
    // A self-copy must stop here, because the reset that follows would clear the source before it
    // is read.
    if (!source || source == this)
        return;
    resetAttributes();
    m_bBypass = source->m_bBypass;
    m_bAutoDtmf = source->m_bAutoDtmf;
    m_forbiddenType = source->m_forbiddenType;
    m_categ = source->m_categ;
    m_rdType = source->m_rdType;
    m_chargingName = source->m_chargingName;
    m_callCondition = source->m_callCondition;
    m_mboxNumber = source->m_mboxNumber;
    m_didNumber = source->m_didNumber;
    // The constructor taking a pointer shares the address, the one taking a reference copies it.
    // Without a source URI the field stays null from the reset.
    if (CSipAddrSpec const* uri = source->m_chargingUri.get())
        m_chargingUri = share ? std::make_unique<CSipAddrSpec>(uri) : std::make_unique<CSipAddrSpec>(*uri);
}

void CSipPBrenvikKDRU::copy(CSipPBrenvikKDRU const& other)
{
    // An object is already a copy of itself.
    if (&other == this)
        return;
    // Clearing comes first, so if the base copy leaves no core header, this object does not go on
    // showing its earlier attributes.
    resetAttributes();
    CSipHeader::copy(other);
    if (getCoreHeader())
        copyAttributes(&other, 0);
}

CSipPBrenvikKDRU::BrvForbiddenType CSipPBrenvikKDRU::getForbiddenType() const
{
    return static_cast<BrvForbiddenType>(
        typeOf(m_forbiddenType, BrvForbiddenTypeChars, BrvForbiddenNoTransfer));
}

CSipPBrenvikKDRU::BrvRdType CSipPBrenvikKDRU::getRdType() const
{
    return static_cast<BrvRdType>(typeOf(m_rdType, BrvRdTypeChars, BrvRdUnconditional));
}

CSipPBrenvikKDRU::BrvCallCondition CSipPBrenvikKDRU::getCallCondition() const
{
    return static_cast<BrvCallCondition>(typeOf(m_callCondition, BrvCallConditionChars, BrvConditionDefault));
}

CSipPBrenvikKDRU::BrvCateg CSipPBrenvikKDRU::getCateg() const
{
    // An absent category ends the loop at once. Absent and unknown texts both read as external, so
    // the result cannot tell them from a stored "external".
    for (int index = BrvCategExternal; m_categ && index <= BrvCategEmergency; ++index)
        if (strcasecmp(m_categ->c_str(), BrvCategChars[index]) == 0)
            return static_cast<BrvCateg>(index);
    return BrvCategExternal;
}

int CSipPBrenvikKDRU::setBypass(char on)
{
    // The field has to change before formBody runs, as that call is given no value of its own. The
    // other setters keep the same order.
    m_bBypass = on;
    return formBody();
}

int CSipPBrenvikKDRU::setAutoDtmf(char on)
{
    m_bAutoDtmf = on;
    return formBody();
}

int CSipPBrenvikKDRU::setForbiddenType(BrvForbiddenType type, char const* other)
{
    // A refused value returns before formBody, so neither the field nor the body changes.
    if (!setTyped(m_forbiddenType, type, other, BrvForbiddenTypeChars, BrvForbiddenNoTransfer))
        return -1;
    return formBody();
}

int CSipPBrenvikKDRU::setRdType(BrvRdType type, char const* other)
{
    if (!setTyped(m_rdType, type, other, BrvRdTypeChars, BrvRdUnconditional))
        return -1;
    return formBody();
}

int CSipPBrenvikKDRU::setCallCondition(BrvCallCondition condition, char const* other)
{
    if (!setTyped(m_callCondition, condition, other, BrvCallConditionChars, BrvConditionDefault))
        return -1;
    return formBody();
}

int CSipPBrenvikKDRU::setCateg(BrvCateg categ)
{
    // The range is checked before the value indexes the table. An accepted value always stores a
    // text, so this setter cannot clear the category.
    if (categ < BrvCategExternal || categ > BrvCategEmergency)
        return -1;
    m_categ = BrvCategChars[categ];
    return formBody();
}

int CSipPBrenvikKDRU::setDisplayNameInCharging(char const* name)
{
    std::string const given = name ? name : "";
    // This is a view into the local copy, and trimming only moves its ends. A quoted "Desk 4"
    // loses both quotes, an unquoted one stays whole, and a lone quote becomes empty, which the
    // second test allows for.
    std::string_view held = given;
    if (!held.empty() && held.front() == '"')
        held.remove_prefix(1);
    if (!held.empty() && held.back() == '"')
        held.remove_suffix(1);
    // The body writes the name between double quotes: an inner quote or backslash would end it.
    if (held.find_first_of("\"\\\r\n") != std::string_view::npos)
        return -1;
    m_chargingName.reset();
    // The untrimmed text is tested on purpose: null or "" removes the name, while a pair of quotes
    // with nothing between them keeps an empty name present.
    if (!given.empty())
        m_chargingName = std::string(held);
    return formBody();
}

int CSipPBrenvikKDRU::setAddrSpecInCharging(CSipAddrSpec const& uri)
{
    // The new object is built before the old one is released, so the argument may be the address
    // this header already holds.
    auto copy = std::make_unique<CSipAddrSpec>(uri);
    m_chargingUri = std::move(copy);
    return formBody();
}

int CSipPBrenvikKDRU::setAddrSpecByRefInCharging(CSipAddrSpec const& uri)
{
    auto shared = std::make_unique<CSipAddrSpec>(&uri);
    m_chargingUri = std::move(shared);
    return formBody();
}

int CSipPBrenvikKDRU::setMboxnumber(char const* number)
{
    if (wouldSplit(number))
        return -1;
    std::optional<std::string> given = taken(number);
    m_mboxNumber.reset();
    // An empty or overlong number is not refused with -1; the old one is already gone and the
    // attribute ends up absent. "12345678" is kept, "123456789" is not.
    if (given && !given->empty() && given->size() <= 8)
        m_mboxNumber = std::move(given);
    return formBody();
}

int CSipPBrenvikKDRU::setDidnumber(char const* number)
{
    if (wouldSplit(number))
        return -1;
    std::optional<std::string> given = taken(number);
    m_didNumber.reset();
    // Same rule with a limit of 16 characters: a number of 17 leaves the attribute absent.
    if (given && !given->empty() && given->size() <= 16)
        m_didNumber = std::move(given);
    return formBody();
}

int CSipPBrenvikKDRU::setBody(char const* body)
{
    // The base must accept the text before the fields are parsed from it. A null or refused body
    // returns -1 with the fields as they were.
    if (!body || CSipUnknownHeader::setBody(body) != 0)
        return -1;
    return parseBody();
}

int CSipPBrenvikKDRU::setBody(int body)
{
    return CSipUnknownHeader::setBody(body);
}

bool operator==(CSipPBrenvikKDRU const& a, CSipPBrenvikKDRU const& b)
{
    // Compares with regard to case and accepts nulls: two absent texts agree, one absent text does
    // not.
    auto same = [](char const* x, char const* y) {
        return (!x && !y) || (x && y && std::strcmp(x, y) == 0);
    };
    if (!a.isValid() || !b.isValid())
        return false;
    if (a.getBypass() != b.getBypass() || a.getAutoDtmf() != b.getAutoDtmf())
        return false;
    // Texts found in the table compare by number, so their case does not matter. Only when both
    // are outside it do the texts themselves decide, and then case counts.
    if (a.getForbiddenType() != b.getForbiddenType() ||
        (a.getForbiddenType() == CSipPBrenvikKDRU::BrvForbiddenOther &&
         !same(a.getForbiddenTypeAsString(), b.getForbiddenTypeAsString())))
        return false;
    // An absent category equals "external" here, because getCateg reads both the same way.
    if (a.getCateg() != b.getCateg())
        return false;
    if (a.getRdType() != b.getRdType() || (a.getRdType() == CSipPBrenvikKDRU::BrvRdOther &&
                                           !same(a.getRdTypeAsString(), b.getRdTypeAsString())))
        return false;
    CSipAddrSpec const* first = a.getAddrSpecFromCharging();
    CSipAddrSpec const* second = b.getAddrSpecFromCharging();
    // True when exactly one side has a charging URI; the addresses are compared only when both
    // exist.
    if (!first != !second || (first && !(*first == *second)))
        return false;
    if (a.getCallCondition() != b.getCallCondition())
        return false;
    if (a.getCallCondition() == CSipPBrenvikKDRU::BrvConditionOther)
        return same(a.getCallConditionAsString(), b.getCallConditionAsString());
    return same(a.getMboxnumber(), b.getMboxnumber()) && same(a.getDidnumber(), b.getDidnumber());
}

bool operator!=(CSipPBrenvikKDRU const& a, CSipPBrenvikKDRU const& b)
{
    return !(a == b);
}
