// Routines that an application may run to look at Contacts and their feature capabilities: they
// print text forms and trace what they read back, and check nothing themselves.

#include <sip/headers/core/CSipContact.h>

#include <cstdio>

namespace {

char const* truth(int result, char value)
{
    if (result != 0)
        return "NOK";
    return value ? "TRUE" : "FALSE";
}

} // namespace

int CSipContact::test()
{
    char const* const texts[] = {
        "sip:pbx.example.com",
        "sip:pbx.example.com;expires=60",
        "sip:alice@pbx.example.com;expires=120",
        "Alice <sip:alice@pbx.example.com>;expires=300",
        "<sip:alice@pbx.example.com;transport=tcp;lr>;expires=600",
        "\"Alice Liddell\" <sip:alice@pbx.example.com;transport=tcp;user=phone>;expires=3600;q=0.7",
        "\"Alice Liddell\" sip:alice@pbx.example.com;transport=tcp;user=phone;expires=3600;q=0.7",
        "\" Alice  Liddell \" <sip:alice@pbx.example.com;TRANSPORT= tcp;user= phone>;expires=3600;q=0.7",
        "",
        nullptr,
        "abcdef;ghij[klmn",
    };
    CBrvStr text;
    for (char const* t : texts) {
        CSipContact const contact(t);
        contact.dump(&text, 1);
        std::printf("%s\n", text.chars());
    }
    return 0;
}

void CSipContact::initTestContactRead()
{
    dump(nullptr, 1);
    CBrvStr line;
    getContactAsString(line, nullptr, 0);
    std::printf("getContactAsString: %s", line.chars());
    SIP_TRACE(TRACE_STACK, "[initTestContactRead] getContactAsString=%s", line.chars());

    char flag = 0;
    int result = getParamCapabilityBoolean(SipCapaAudio, &flag);
    SIP_TRACE(TRACE_STACK, "[initTestContactRead] read audio=%s", truth(result, flag));
    CBrvStr description;
    getParamCapabilityString(SipCapaDescription, &description);
    SIP_TRACE(TRACE_STACK, "[initTestContactRead] read description=%s", description.chars());
    tContactCapaNumericParam priority;
    getParamCapabilityNumeric(SipCapaPriority, &priority);
    SIP_TRACE(TRACE_STACK, "[initTestContactRead] read priority (%d # %g : %g)", priority.filter,
              priority.first, priority.second);
    flag = 0;
    result = getParamCapabilityBoolean("data", &flag);
    SIP_TRACE(TRACE_STACK, "[initTestContactRead] read data=%s", truth(result, flag));
    CBrvList events;
    if (getParamCapabilityTokenList("events", &events) == 0)
        for (unsigned int k = events.count(); k > 0; --k)
            SIP_TRACE(TRACE_STACK, "[initTestContactRead] events token[%d]= %s", static_cast<int>(k - 1),
                      events.getAs<CBrvStr>(k - 1)->chars());
    deleteParamCapabilityTookenList(&events);
}

void CSipContact::initTestContactRef(char dumpFlag, char clear)
{
    if (dumpFlag == 1)
        dump(nullptr, 1);
    if (clear == 1) {
        removeAllFeatureCapabilities();
        if (dumpFlag == 1)
            dump(nullptr, 1);
    }
    setFeatureCapabilityBoolean(SipCapaAudio, 1);
    setFeatureCapabilityBoolean("video", 1);
    setFeatureCapabilityBoolean("data", 0);
    setFeatureCapabilityBoolean("+sip.fax", 0);
    setFeatureCapabilityToken(SipCapaMobility, "fixed");
    setFeatureCapabilityToken(SipCapaDuplex, "full", "half");
    setFeatureCapabilityToken("class", "business");
    setFeatureCapabilityToken("+sip.rooms", "kitchen", "hall", "office");
    CBrvStr one("alpha"), two("beta"), three("gamma");
    CBrvList tokens;
    tokens.push_back(&one);
    tokens.push_back(&two);
    tokens.push_back(&three);
    setFeatureCapabilityTokenList("+sip.greek", &tokens);
    setFeatureCapabilityTokenList("events", &tokens);
    setFeatureCapabilityTokenList(SipCapaExtensions, &tokens);
    setFeatureCapabilityString(SipCapaDescription, "front desk");
    setFeatureCapabilityString("+sip.site", "Main Street");
    setFeatureCapabilityNumericSet("priority", 15);
    setFeatureCapabilityNumericSet(SipCapaPriority, 10);
    setFeatureCapabilityNumericRange("+sip.floors", 10, 20);
    setFeatureCapabilityNumericGreaterThan("+sip.min", 10);
    setFeatureCapabilityNumericLowerThan("+sip.max", 20);
    if (dumpFlag == 1)
        dump(nullptr, 1);
}

void CSipContact::initTestContactCompare(int testCase)
{
    initTestContactRef(1, 1);
    CBrvList* before = createListCapa();
    switch (testCase) {
    case 0:
        setFeatureCapabilityNumericLowerThan("+sip.max", 21);
        break;
    case 1:
        setFeatureCapabilityToken("+sip.rooms", "office", "kitchen", "hall");
        break;
    case 2:
        setFeatureCapabilityBoolean("data", 1);
        break;
    case 3:
        setFeatureCapabilityString("+sip.site", "MAIN STREET");
        break;
    case 4:
        setFeatureCapabilityToken("+sip.rooms", "kitchen", "hall");
        break;
    case 5:
        removeFeatureCapability("data");
        break;
    default:
        break;
    }
    dump(nullptr, 1);
    CBrvList* after = createListCapa();
    int const same = areCapabilitiesInContactHeadersIdem(before, after);
    deleteListCapa(&before);
    deleteListCapa(&after);
    SIP_TRACE(TRACE_STACK, "[initTestContactCompare] testCase=%d bResult=%s", testCase,
              same == 1 ? "TRUE" : "FALSE");
}
