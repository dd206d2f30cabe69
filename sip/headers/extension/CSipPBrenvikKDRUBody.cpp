// The body of P-Brenvik-KDRU: parsed into the fields, formed from them, and shown in traces.

#include <sip/headers/extension/CSipPBrenvikKDRU.h>

#include <sip/platform/support/Quoting.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/StackDefaults.h>

#include <cstdio>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

bool is(std::string_view name, char const* label)
{
    return name.size() == std::strlen(label) && strncasecmp(name.data(), label, name.size()) == 0;
}

/// The pieces of a text between the separators that stand outside double quotes (whose
/// backslash escapes are kept) and outside angle brackets: a display name or a URI parameter is
/// never taken for an attribute.
std::vector<std::string_view> splitOutside(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    bool quoted = false;
    int angles = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '<') {
            ++angles;
        } else if (c == '>' && angles > 0) {
            --angles;
        } else if (c == separator && angles == 0) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

/// A URI with a ';', ',' or '?' of its own must stand in angle brackets (RFC 3261, 20).
bool needsAngleBrackets(std::string_view uri)
{
    return uri.find_first_of(";,?") != std::string_view::npos;
}

} // namespace

int CSipPBrenvikKDRU::parseBody()
{
    if (!getCoreHeader() || !holdsBody())
        return -1;
    resetAttributes();
    char const* body = getBody();
    if (!body)
        return 0;
    std::string const copy(body);
    for (std::string_view piece : splitOutside(copy, ';')) {
        if (piece.empty())
            continue;
        std::size_t const equals = piece.find('=');
        if (equals == std::string_view::npos)
            applyAttribute(piece, std::nullopt);
        else
            applyAttribute(piece.substr(0, equals), piece.substr(equals + 1));
    }
    return 0;
}

void CSipPBrenvikKDRU::applyAttribute(std::string_view name, std::optional<std::string_view> value)
{
    auto keep = [&](std::optional<std::string>& field) {
        if (value)
            field = std::string(*value);
    };
    if (is(name, BRV_BYPASS_LABEL)) {
        m_bBypass = value && is(*value, BRV_ON);
    } else if (is(name, BRV_DTMF_LABEL)) {
        m_bAutoDtmf = value && is(*value, BRV_ON);
    } else if (is(name, BRV_FORBIDDEN_TYPE_LABEL)) {
        keep(m_forbiddenType);
    } else if (is(name, BRV_RD_TYPE_LABEL)) {
        keep(m_rdType);
    } else if (is(name, BRV_CALL_CONDITION_LABEL)) {
        keep(m_callCondition);
    } else if (is(name, BRV_MBOX_NUMBER_LABEL)) {
        keep(m_mboxNumber);
    } else if (is(name, BRV_DID_NUMBER_LABEL)) {
        keep(m_didNumber);
    } else if (is(name, BRV_CATEG_LABEL)) {
        m_categ.reset();
        keep(m_categ);
    } else if (is(name, BRV_CHARGING_LABEL)) {
        if (!value)
            return;
        std::string_view uri = *value;
        std::size_t const angle = openingAngleOutsideQuotes(uri);
        if (angle != std::string_view::npos) {
            std::string_view name = uri.substr(0, angle);
            while (!name.empty() && name.back() == ' ')
                name.remove_suffix(1);
            if (!name.empty())
                m_chargingName = std::string(name);
            uri.remove_prefix(angle + 1);
            uri = uri.substr(0, uri.find('>'));
        }
        m_chargingUri = std::make_unique<CSipAddrSpec>(std::string(uri).c_str());
    } else {
        std::string const unknown(name);
        send_alarm(ALARM_OP_FAILED,
                   "[CSipPBrenvikKDRU::parseBody] Invalid parameter in P-Brenvik-KDRU header: %s",
                   unknown.c_str());
    }
}

int CSipPBrenvikKDRU::formBody()
{
    std::string text;
    auto add = [&](std::string_view attribute) {
        if (!text.empty())
            text += ';';
        text += attribute;
    };
    auto addValue = [&](char const* label, std::optional<std::string> const& field) {
        if (field)
            add(std::string(label) + "=" + *field);
    };
    if (m_bBypass)
        add("bypass=on");
    addValue(BRV_FORBIDDEN_TYPE_LABEL, m_forbiddenType);
    addValue(BRV_CATEG_LABEL, m_categ);
    addValue(BRV_RD_TYPE_LABEL, m_rdType);
    CBrvStr uri;
    if (m_chargingUri && m_chargingUri->getAddrSpecAsString(uri, 0) == 0) {
        std::string charging = std::string(BRV_CHARGING_LABEL) + "=";
        bool const named = m_chargingName && !m_chargingName->empty();
        if (named) {
            std::string const& name = *m_chargingName;
            charging += name.front() == '"' ? "" : "\"";
            charging += name;
            charging += name.back() == '"' ? "" : "\"";
            charging += ' ';
        }
        if (named || needsAngleBrackets(uri.view()))
            charging += "<" + std::string(uri.view()) + ">";
        else
            charging += uri.view();
        add(charging);
    }
    if (m_bAutoDtmf)
        add(std::string(BRV_DTMF_LABEL) + "=" + BRV_ON);
    addValue(BRV_CALL_CONDITION_LABEL, m_callCondition);
    addValue(BRV_MBOX_NUMBER_LABEL, m_mboxNumber);
    addValue(BRV_DID_NUMBER_LABEL, m_didNumber);
    return setBody(text.c_str());
}

void CSipPBrenvikKDRU::dump(CBrvStr* out) const
{
    auto typed = [](int type, char const* held, char const* const* table) {
        return type == 1 ? held : table[type];
    };
    char const* name = getName();
    CBrvStr text(name ? name : "UnknownHeader");
    text << ": bypass=" << (m_bBypass ? BRV_ON : BRV_OFF);
    if (int const type = getForbiddenType())
        text << ";fb=" << typed(type, getForbiddenTypeAsString(), BrvForbiddenTypeChars);
    text << ";categparty=" << BrvCategChars[getCateg()];
    if (int const type = getRdType())
        text << ";rd=" << typed(type, getRdTypeAsString(), BrvRdTypeChars);
    if (m_chargingUri) {
        CBrvStr uri;
        m_chargingUri->dump(&uri);
        text << ";charging=";
        if (m_chargingName)
            text << *m_chargingName << ' ';
        if (m_chargingName || needsAngleBrackets(uri.view()))
            text << '<' << uri << '>';
        else
            text << uri;
    }
    text << ";dtmf_auto=" << (m_bAutoDtmf ? BRV_ON : BRV_OFF);
    if (int const type = getCallCondition())
        text << ";call_condition=" << typed(type, getCallConditionAsString(), BrvCallConditionChars);
    text << ";mbox_number=" << getMboxnumber() << ";did_number=" << getDidnumber();
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_STACK, "%4x \n%s", getInstNumber(), text.chars());
}

int CSipPBrenvikKDRU::test()
{
    int const port = stack::DEFAULT_SIP_PORT;
    CSipAddrSpec uri(stack::SipAddrSpecSip, "alice", nullptr, "atlanta.example.com", port);
    uri.setTransportParam(CTransport::TCP, 0);
    CSipPBrenvikKDRU a;
    a.setBypass(1);
    a.setForbiddenType(BrvForbiddenNoTransfer, nullptr);
    a.setCateg(BrvCategAttendant);
    a.setRdType(BrvRdBusy, nullptr);
    a.setCallCondition(BrvConditionForward, nullptr);
    a.setAddrSpecInCharging(uri);
    a.setDisplayNameInCharging("Alice");
    a.setMboxnumber("12345678");
    a.setDidnumber("1234567812345678");
    CSipPBrenvikKDRU b("bypass=on;fb=notransfer;categparty=attendant;rd=busy;"
                       "charging=\"Alice\" <sip:alice@atlanta.example.com;transport=tcp>;dtmf_auto=off;"
                       "call_condition=forward;mbox_number=12345678;did_number=1234567812345678");
    CSipPBrenvikKDRU c(b);
    CSipPBrenvikKDRU d(&a);
    CSipPBrenvikKDRU const* all[] = {&a, &b, &c, &d};
    for (CSipPBrenvikKDRU const* x : all)
        for (CSipPBrenvikKDRU const* y : all)
            if (*x != *y)
                return -1;
    CBrvStr text;
    a.setBody("");
    a.dump(&text);
    std::printf("test1 : %s\n", text.chars());
    b.setBody("charging=sip:bob@biloxi.example.com");
    b.setCallCondition(BrvConditionForward, nullptr);
    b.dump(&text);
    std::printf("test2 : %s\n", text.chars());
    c.setBody("charging=\"Carol\" <sip:carol@chicago.example.com>");
    c.dump(&text);
    std::printf("test3 : %s\n", text.chars());
    return 0;
}
