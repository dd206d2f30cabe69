#pragma once

#include <sip/headers/core/CSipCallID.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

class CBrvList;
class CBrvStr;
class CCallManager;
class CContextID;
class CMngData;
class CRequest;
class CResponse;

/// Everything the stack keeps for one Call-ID. A call manager makes calls through its factories,
/// files them by Call-ID, is told when one closes, and deletes closed calls in its collection
/// pass. Applications derive their own calls from this class.
///
/// This is the part of the call that its manager works with: identity, closing and killing, and
/// the entry points of received messages and of the application's requests and responses.
class CCall
{
public:
    /// A call of a received message's Call-ID.
    CCall(char const* callId, CCallManager* manager, CMngData* mngData);
    /// A call that the application opens; its Call-ID comes with its first request.
    CCall(CCallManager* manager, CMngData* mngData);
    virtual ~CCall();
    CCall(CCall const&) = delete;
    CCall& operator=(CCall const&) = delete;

    /// Routes a received request into the call: 0 accepted (passed to the application), 1
    /// absorbed, -1 refused, -9 not for this manager.
    virtual int receiveRequest(CRequest* request, stack::SipResponseValue& code);
    /// A new request for the application: 0 taken.
    virtual int onReceiveRequest(CRequest* request, stack::SipResponseValue& code);
    /// A new response for the application: 0 taken.
    virtual int onReceiveResponse(CResponse* response);
    /// Routes a received response into the call: 0 accepted, 1 absorbed, -1 not for this call.
    int receiveResponse(CResponse* response);

    /// Sends a request of the method in the call: 0, or -1.
    int makeGenericRequest(stack::SipRequestMethod method, CContextID& context, CBrvList const* services,
                           char internal);
    /// Answers the request that the context names: 0, or -1.
    int makeGenericResponse(stack::SipResponseValue code, CContextID& context, CBrvList const* services,
                            char const* reason);
    /// Answers the received request within the call: 0, or -1.
    int respondToRequest(stack::SipResponseValue code, CRequest* request, CBrvList const* services,
                         CContextID* context, char const* reason);

    CSipCallID const* get_m_callID() const { return &m_callID; }
    void set_m_callID(char const* callId);
    /// The drawn instance number plus 0x1100.
    unsigned int getInstNumber() const { return m_ulInstCounter + INSTANCE_BASE; }
    CMngData* getMngData() const { return m_pMngData; }
    void setCallManager(CCallManager* manager) { m_pCallManager = manager; }
    CCallManager* getCallManager() const { return m_pCallManager; }
    bool isClosed() const { return m_closed != 0; }
    /// Closing tells the manager, which moves the call to its closed list.
    void set_m_closed(char closed);
    /// Ends the call at the manager's request: the manager moves it to its closed list, and the
    /// call forgets the manager.
    void killSession();

    /// The last request and response that the call made; null when none.
    CRequest* getLastCreatedRequest() const { return m_pLastCreatedRequest; }
    CResponse* getLastCreatedResponse() const { return m_pLastCreatedResponse; }

    /// A description of the call into `out`, or to the trace when it is null.
    void dump(CBrvStr* out, char withDialogs);

protected:
    static constexpr unsigned int INSTANCE_BASE = 0x1100;

    CMngData* m_pMngData = nullptr;
    CSipCallID m_callID;
    char m_closed = 0;
    unsigned int m_ulInstCounter = 0;
    CCallManager* m_pCallManager = nullptr;
    CRequest* m_pLastCreatedRequest = nullptr;
    CResponse* m_pLastCreatedResponse = nullptr;
};
