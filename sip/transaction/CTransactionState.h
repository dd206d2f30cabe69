#pragma once

#include <sip/stack/CContextID.h>
#include <sip/stack/ProtocolStates.h>
#include <sip/stack/SipMethods.h>
#include <sip/stack/SipResponseCodes.h>

class CBrvList;
class CRequest;
class CResponse;
class CTransaction;

namespace sip::transaction {
/// The letter that traces give a timer; `asStarted` the start trace's ("Q" for CANCEL, else "L").
char timerLetter(stack::SipTransactionTimer timer, bool asStarted = false);
} // namespace sip::transaction

/// The behaviour of a transaction in one state. A state holds no data: one object of each class
/// serves every transaction, and everything it changes lives in the transaction.
///
/// The base refuses every event: -1 with an alarm naming the class and the operation. A state
/// overrides what it takes. Results: `receive*` -1 refused, 0 accepted (the dialog passes the
/// message up), 1 absorbed; `create*` 0 sent, else non-zero; `timerFires` 0, or -1 when a re-send
/// failed and the transaction ended.
class CTransactionState
{
public:
    /// The alarm texts of the events that the state refuses; null where the state takes the event.
    struct Refusals
    {
        char const* createRequest = nullptr;
        char const* receiveRequest = nullptr;
        char const* receiveResponse = nullptr;
        char const* createResponse = nullptr;
    };

    CTransactionState(char const* className, Refusals refusals) : m_pszName(className), m_refusals(refusals)
    {}
    CTransactionState(CTransactionState const&) = delete;
    CTransactionState& operator=(CTransactionState const&) = delete;
    virtual ~CTransactionState() = default;

    virtual int enterInState(CTransaction* transaction);
    virtual int createRequest(CTransaction* transaction, stack::SipRequestMethod method, unsigned int cseq,
                              CContextID& context, CBrvList const* services, CBrvList* internalServices);
    virtual int receiveResponse(CTransaction* transaction, CResponse* response);
    virtual int receiveRequest(CTransaction* transaction, CRequest* request);
    virtual int createResponse(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                               CBrvList const* services, CBrvList* internalServices, char const* reason);
    /// Traces the firing, then `onTimer`.
    int timerFires(CTransaction* transaction, stack::SipTransactionTimer timer);
    virtual stack::SipTransactionState getState() const = 0;

    char const* getName() const { return m_pszName; }

protected:
    /// A timer expired (its token is already cleared); the base ignores it.
    virtual int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer);
    int refuse(CTransaction* transaction, char const* operation, char const* text) const;

private:
    char const* m_pszName;
    Refusals m_refusals;
};

/// The one object of a state class, made on first use and never deleted.
template <class State> class StateSingleton : public CTransactionState
{
public:
    using CTransactionState::CTransactionState;
    static State* instance()
    {
        if (!m_pInstance)
            m_pInstance = new State();
        return m_pInstance;
    }

private:
    static inline State* m_pInstance = nullptr;
};

/// Every transaction before its first message.
class CTransInitialState : public StateSingleton<CTransInitialState>
{
public:
    CTransInitialState();
    int createRequest(CTransaction* transaction, stack::SipRequestMethod method, unsigned int cseq,
                      CContextID& context, CBrvList const* services, CBrvList* internalServices) override;
    int receiveRequest(CTransaction* transaction, CRequest* request) override;
    stack::SipTransactionState getState() const override { return stack::Initial; }

protected:
    int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer) override;
};

/// A client INVITE sent and not yet answered: Timers A and B.
class CTransCallingState : public StateSingleton<CTransCallingState>
{
public:
    CTransCallingState();
    int enterInState(CTransaction* transaction) override;
    int receiveResponse(CTransaction* transaction, CResponse* response) override;
    stack::SipTransactionState getState() const override { return stack::Calling; }

protected:
    int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer) override;
};

/// A non-INVITE transaction before its first response: Timers E and F on the client side.
class CTransTryingState : public StateSingleton<CTransTryingState>
{
public:
    CTransTryingState();
    int enterInState(CTransaction* transaction) override;
    int receiveRequest(CTransaction* transaction, CRequest* request) override;
    int receiveResponse(CTransaction* transaction, CResponse* response) override;
    int createResponse(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                       CBrvList const* services, CBrvList* internalServices, char const* reason) override;
    stack::SipTransactionState getState() const override { return stack::Trying; }
    /// Closes the TCP connection of a client transaction that timed out (a silent peer).
    void deleteConnection(CTransaction* transaction);

protected:
    int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer) override;
};

/// A provisional response seen: received by a client, sent by a server; a server INVITE from its
/// arrival on, with the automatic 100.
class CTransProceedingState : public StateSingleton<CTransProceedingState>
{
public:
    CTransProceedingState();
    int enterInState(CTransaction* transaction) override;
    int receiveRequest(CTransaction* transaction, CRequest* request) override;
    int receiveResponse(CTransaction* transaction, CResponse* response) override;
    int createResponse(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                       CBrvList const* services, CBrvList* internalServices, char const* reason) override;
    stack::SipTransactionState getState() const override { return stack::Proceeding; }

protected:
    int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer) override;

private:
    int receiveProvisional(CTransaction* transaction, CResponse* response);
    /// createResponse; without `contextBack` the caller lets the context go as soon as it returns.
    static int answer(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                      CBrvList const* services, CBrvList* internalServices, char const* reason,
                      bool contextBack);
};

/// A server INVITE whose reliable provisional response waits for its PRACK (RFC 3262): R1, R2.
class CTransRelProceedingState : public StateSingleton<CTransRelProceedingState>
{
public:
    CTransRelProceedingState();
    int enterInState(CTransaction* transaction) override;
    int receiveRequest(CTransaction* transaction, CRequest* request) override;
    int createResponse(CTransaction* transaction, stack::SipResponseValue code, CContextID& context,
                       CBrvList const* services, CBrvList* internalServices, char const* reason) override;
    stack::SipTransactionState getState() const override { return stack::RelProceeding; }

protected:
    int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer) override;
};

/// After the final response: the wait and retransmission timers D, G, H, J and K, and the ACK of
/// a client INVITE's final response of 300 or more.
class CTransCompletedState : public StateSingleton<CTransCompletedState>
{
public:
    CTransCompletedState();
    int enterInState(CTransaction* transaction) override;
    int receiveRequest(CTransaction* transaction, CRequest* request) override;
    int receiveResponse(CTransaction* transaction, CResponse* response) override;
    stack::SipTransactionState getState() const override { return stack::Completed; }

protected:
    int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer) override;

private:
    /// Builds and sends the ACK of a non-2xx final response: 0, or -1.
    int sendAck(CTransaction* transaction);
};

/// A server INVITE after its ACK: absorbs repeated ACKs until Timer I.
class CTransConfirmedState : public StateSingleton<CTransConfirmedState>
{
public:
    CTransConfirmedState();
    int enterInState(CTransaction* transaction) override;
    int receiveRequest(CTransaction* transaction, CRequest* request) override;
    stack::SipTransactionState getState() const override { return stack::Confirmed; }

protected:
    int onTimer(CTransaction* transaction, stack::SipTransactionTimer timer) override;
};
