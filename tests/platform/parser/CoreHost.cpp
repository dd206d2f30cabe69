/*
 * Plays the host that the parser core calls back: what the core hands over is stored in one global
 * CoreHost, and the answers are read from it. Messages given to an indication belong to that
 * record until reset frees them, so a test must neither free them nor keep a pointer past a reset.
 * A listener resets the record around each test, which keeps tests independent of their order.
 */
#include "CoreHost.h"

#include <gtest/gtest.h>

namespace {

CoreHost theHost;

void record(char const* function, SipMessage* message)
{
    theHost.indications.push_back({function, message});
}

class FreshHost : public ::testing::EmptyTestEventListener
{
    void OnTestStart(::testing::TestInfo const&) override { theHost.reset(); }
    void OnTestEnd(::testing::TestInfo const&) override { theHost.reset(); }
};

// Initialising this variable registers the listener, so no main of its own is needed. GoogleTest
// takes ownership of the appended listener.
[[maybe_unused]] bool const listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHost);
    return true;
}();

} // namespace

void CoreHost::reset()
{
    for (Indication const& indication : indications)
        sip_freeSipMessage(indication.message);
    // The pointers are dead now; left in the list, they would be freed again by the next reset.
    indications.clear();
    acceptIncorrectHeader = 0;
    incorrectHeaders.clear();
    acceptIncorrectSdpLine = 0;
    sdpLines.clear();
    declinedSdpType = 0;
    sent.clear();
    sendResult = SipSuccess;
    freedContexts = 0;
    onSend = nullptr;
}

CoreHost& host()
{
    return theHost;
}

// The indications: each hands its message to the host.
void sip_indicateInvite(SipMessage* m, SipEventContext*)
{
    record("sip_indicateInvite", m);
}
void sip_indicateAck(SipMessage* m, SipEventContext*)
{
    record("sip_indicateAck", m);
}
void sip_indicateBye(SipMessage* m, SipEventContext*)
{
    record("sip_indicateBye", m);
}
void sip_indicateCancel(SipMessage* m, SipEventContext*)
{
    record("sip_indicateCancel", m);
}
void sip_indicateOptions(SipMessage* m, SipEventContext*)
{
    record("sip_indicateOptions", m);
}
void sip_indicateRegister(SipMessage* m, SipEventContext*)
{
    record("sip_indicateRegister", m);
}
void sip_indicatePrack(SipMessage* m, SipEventContext*)
{
    record("sip_indicatePrack", m);
}
void sip_indicateSubscribe(SipMessage* m, SipEventContext*)
{
    record("sip_indicateSubscribe", m);
}
void sip_indicateNotify(SipMessage* m, SipEventContext*)
{
    record("sip_indicateNotify", m);
}
void sip_indicateRefer(SipMessage* m, SipEventContext*)
{
    record("sip_indicateRefer", m);
}
void sip_indicateInfo(SipMessage* m, SipEventContext*)
{
    record("sip_indicateInfo", m);
}
void sip_indicatePropose(SipMessage* m, SipEventContext*)
{
    record("sip_indicatePropose", m);
}
void sip_indicateMessage(SipMessage* m, SipEventContext*)
{
    record("sip_indicateMessage", m);
}
void sip_indicateUpdate(SipMessage* m, SipEventContext*)
{
    record("sip_indicateUpdate", m);
}
void sip_indicateUnknownRequest(SipMessage* m, SipEventContext*)
{
    record("sip_indicateUnknownRequest", m);
}
void sip_indicateFinalResponse(SipMessage* m, SipEventContext*)
{
    record("sip_indicateFinalResponse", m);
}
void sip_indicateInformational(SipMessage* m, SipEventContext*)
{
    record("sip_indicateInformational", m);
}

int sip_acceptIncorrectHeader(en_HeaderType kind, void*)
{
    theHost.incorrectHeaders.push_back(kind);
    return theHost.acceptIncorrectHeader;
}

int sip_acceptIncorrectSdpLine(char const*)
{
    return theHost.acceptIncorrectSdpLine;
}

int sip_willParseSdpLine(char const* line, void*)
{
    theHost.sdpLines.emplace_back(line);
    // The test for 0 comes first because an empty line also begins with 0 and would otherwise be
    // declined when no type is set.
    return theHost.declinedSdpType == 0 || line[0] != theHost.declinedSdpType;
}

void sip_freeEventContext(SipEventContext* context)
{
    ++theHost.freedContexts;
    // A context that reaches this callback must have come from new.
    delete context;
}

SipBool sip_sendToNetwork(char* buffer, SipU32bit length, SipTranspAddr*, SipS8bit, SipError* err)
{
    theHost.sent.emplace_back(buffer, length);
    if (auto once = theHost.onSend) {
        // Cleared before the call, so that a send made from within the hook doesn't run it again.
        // The outer text is already stored, so a nested one follows it.
        theHost.onSend = nullptr;
        once();
    }
    if (err)
        *err = theHost.sendResult ? E_NO_ERROR : E_SEND_FAILED;
    return theHost.sendResult;
}
