#pragma once

// The host side of the parser core in these tests: the callbacks that the core calls, recording
// what they were given, with answers the tests set.

#include <sip/platform/parser/SipCore.h>

#include <string>
#include <vector>

struct CoreHost
{
    struct Indication
    {
        std::string function;
        SipMessage* message;
    };
    std::vector<Indication> indications; ///< messages the core handed over (owned: freed by reset)
    int acceptIncorrectHeader = 0;       ///< answer to sip_acceptIncorrectHeader
    std::vector<en_HeaderType> incorrectHeaders;
    int acceptIncorrectSdpLine = 0;
    std::vector<std::string> sdpLines; ///< lines given to sip_willParseSdpLine
    char declinedSdpType = 0;          ///< sip_willParseSdpLine declines the lines of this type (0: none)
    std::vector<std::string> sent;     ///< texts given to sip_sendToNetwork
    SipBool sendResult = SipSuccess;
    int freedContexts = 0;
    /// Called from inside sip_sendToNetwork, once (a send made from there, for instance).
    void (*onSend)() = nullptr;

    void reset();
    ~CoreHost() { reset(); }
};

/// The one host of the test program; every test starts with a fresh one.
CoreHost& host();
