#pragma once

#include <sip/io/CCall.h>

class CDefaultCallManager;

/// The call of the default manager: it lives for one request, answers it and ends itself.
class CDefaultCall : public CCall
{
public:
    CDefaultCall(char const* callId, CDefaultCallManager* manager, CMngData* mngData);
    CDefaultCall(CDefaultCallManager* manager, CMngData* mngData);
    ~CDefaultCall() override = default;

    /// Answers the request with the response value (in its transaction when the call's routing
    /// takes it in, statelessly otherwise, never twice), kills the session and returns 0.
    int receiveRequest(CRequest* request, stack::SipResponseValue& code) override;
    /// Answers the request with the value through its server transaction: 0.
    int onReceiveRequest(CRequest* request, stack::SipResponseValue& code) override;
    /// Nothing: 0.
    int onReceiveResponse(CResponse* response) override;
};
