/*
 * Offers an incoming message to the managers registered for its CSeq method, in list order, until
 * one returns something other than E_MGR_NOT_AFFECTED. A request that none takes goes to the
 * default manager, while a response that none takes is only reported as such. The dispatcher also
 * makes the communicator for its configuration, registers itself as the receiver and undoes both
 * links when either side goes. Managers may unregister in the middle of a dispatch: the lists then
 * keep gaps until the outermost dispatch ends.
 */
#include <sip/io/CDispatcher.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/io/CCallManager.h>
#include <sip/io/CDefaultCallManager.h>
#include <sip/io/CIOCom.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>
#include <sip/stack/SipMethods.h>

namespace {

// What a request that nobody takes is answered, unless a refusing call chose another code.
constexpr stack::SipResponseValue NOT_ACCEPTABLE_HERE = 488;

} // namespace

/// Counts a dispatch under way; the outermost one closes the gaps that unregistering left.
struct CDispatcher::Dispatching
{
    // A count and not a flag, because a manager can start a dispatch inside the running one, for
    // instance through notifyAsyncRejectedRequest.
    explicit Dispatching(CDispatcher& dispatcher) : m_dispatcher(dispatcher) { ++m_dispatcher.m_dispatching; }
    ~Dispatching()
    {
        // With two nested dispatches, the inner one goes from 2 to 1 and leaves the gaps, since
        // the outer loop still holds an index into a list. The outer one goes from 1 to 0 and
        // closes them.
        if (--m_dispatcher.m_dispatching != 0 || !m_dispatcher.m_emptiedWhileDispatching)
            return;
        m_dispatcher.m_emptiedWhileDispatching = false;
        for (CManagerList& list : m_dispatcher.m_managerLists)
            list.compact();
    }
    Dispatching(Dispatching const&) = delete;
    Dispatching& operator=(Dispatching const&) = delete;

    CDispatcher& m_dispatcher;
};

// Makes no communicator and leaves the configuration's link to one as it is. A later setMngData
// with the same configuration adds one.
CDispatcher::CDispatcher(CMngData* mngData, WithoutCommunicator)
    : m_pMngData(mngData), m_pDefaultManager(std::make_unique<CDefaultCallManager>())
{
    m_pDefaultManager->useSharedMngData(m_pMngData);
}

CDispatcher::CDispatcher(CMngData* mngData) : m_pDefaultManager(std::make_unique<CDefaultCallManager>())
{
    setMngData(mngData);
}

// There is no communicator until setMngData is called.
CDispatcher::CDispatcher() : m_pDefaultManager(std::make_unique<CDefaultCallManager>()) {}

CDispatcher::~CDispatcher()
{
    // The communicator goes first, since it has this object as its receiver and was made from the
    // configuration. An owned configuration goes last, after the objects that refer to it.
    if (m_pIOCom) {
        m_pIOCom->unRegisterReceiver(this);
        // The configuration outlives the dispatcher: it must not lead to a deleted communicator.
        if (m_pMngData != nullptr && m_pMngData->getIOCom() == m_pIOCom.get())
            m_pMngData->setIOCom(nullptr);
        m_pIOCom.reset();
    }
    m_pDefaultManager.reset();
    for (CManagerList& list : m_managerLists)
        list.clear();
    if (m_ownsMngData)
        delete m_pMngData;
}

void CDispatcher::setMngData(CMngData* mngData)
{
    CMngData* const previous = m_pMngData;
    // Setting the same configuration again keeps the communicator and its transports. One is made
    // only if it is missing, as after the constructor without communicator.
    if (mngData == previous && mngData != nullptr) {
        if (!m_pIOCom)
            m_pIOCom = std::make_unique<CIOCom>(m_pMngData, this);
        m_pMngData->setIOCom(m_pIOCom.get());
        return;
    }
    // The communicator, its transports and its DNS manager were made from the configuration held
    // so far: they go with it, and a new communicator is made from the new one.
    if (m_pIOCom) {
        m_pIOCom->unRegisterReceiver(this);
        if (previous != nullptr && previous->getIOCom() == m_pIOCom.get())
            previous->setIOCom(nullptr);
        m_pIOCom.reset();
    }
    // The default calls waiting for deletion were made with the configuration that goes.
    m_pDefaultManager->deleteClosedCallsNow();
    m_pDefaultManager->useSharedMngData(nullptr);
    delete previous;
    // Null asks for a configuration of the dispatcher's own, which the destructor deletes because
    // of this flag.
    m_ownsMngData = mngData == nullptr;
    m_pMngData = mngData != nullptr ? mngData : new CMngData();
    m_pIOCom = std::make_unique<CIOCom>(m_pMngData, this);
    // CDefaultCall and the managers' notifyAsyncRejected methods reach the communicator through
    // the configuration, so a new communicator must be linked here.
    m_pMngData->setIOCom(m_pIOCom.get());
    m_pDefaultManager->useSharedMngData(m_pMngData);
}

// The mask is unpacked into one flag per method, and the manager enters the list of each flagged
// one: registered for INVITE and BYE, it sits in two lists and can have a different index in each.
void CDispatcher::registerManager(CCallManager* manager, int methodMask, char withCriterion)
{
    SIP_TRACE(TRACE_DISPATCH, "[CDispatcher::registerManager]");
    char methods[stack::SipRequestMethodCount];
    stack::getMethods(methodMask, methods);
    for (int method = 0; method < stack::SipRequestMethodCount; ++method) {
        if (methods[method] != 1)
            continue;
        if (withCriterion == 1)
            m_managerLists[method].addManagerWithCriterion(manager);
        else
            m_managerLists[method].addManagerWithoutCriterion(manager);
    }
}

void CDispatcher::unRegisterManager(CCallManager* manager, int methodMask)
{
    SIP_TRACE(TRACE_DISPATCH, "[CDispatcher::unRegisterManager]");
    char methods[stack::SipRequestMethodCount];
    stack::getMethods(methodMask, methods);
    // Set even if the manager turns out to be in none of the lists; compacting then finds no gap.
    // A true from an earlier call is kept until the outermost dispatch ends.
    m_emptiedWhileDispatching = m_emptiedWhileDispatching || m_dispatching > 0;
    // During a dispatch an entry is emptied, not closed up, because the running loop goes by
    // index. With managers at 0, 1 and 2, closing up while 1 has its turn would move the last one
    // to index 1; the loop would go on at 2 and miss it.
    for (int method = 0; method < stack::SipRequestMethodCount; ++method)
        if (methods[method] == 1)
            m_managerLists[method].remove(manager, m_dispatching > 0);
}

CManagerList const* CDispatcher::getManagerList(int method) const
{
    if (method < 0 || method >= stack::SipRequestMethodCount)
        return nullptr;
    return &m_managerLists[method];
}

// The CSeq method of a response is that of the request it answers, so both kinds of message use
// the same lists. Null without a CSeq or for a method out of range, and then no registered manager
// is offered the message.
CManagerList* CDispatcher::listOf(CMessage const& message)
{
    CSipCSeq const* cseq = message.getCSeq();
    if (cseq == nullptr)
        return nullptr;
    int const method = cseq->getCSeqMethod();
    if (method < 0 || method >= stack::SipRequestMethodCount)
        return nullptr;
    return &m_managerLists[method];
}

// Gives the first registered manager without asking whether it would take the message. The default
// manager stands in for an empty list and for a null message.
CCallManager* CDispatcher::getRelatedManager(CMessage* message)
{
    CManagerList const* list = message ? listOf(*message) : nullptr;
    for (int i = 0; list != nullptr && i < list->count(); ++i)
        if (CCallManager* manager = list->getCallManagerAtIndex(i))
            return manager;
    return m_pDefaultManager.get();
}

int CDispatcher::onIncomingRequest(CRequest* request)
{
    SIP_TRACE(TRACE_DISPATCH, "[CDispatcher::onIncomingRequest()]");
    return processRequestFromManagerIndex(request, 0);
}

int CDispatcher::onIncomingResponse(CResponse* response)
{
    SIP_TRACE(TRACE_DISPATCH, "[CDispatcher::onIncomingResponse]");
    return processResponseFromManagerIndex(response, 0);
}

// `start` is 0 for a new request and one past the refusing manager for a resumed one; a negative
// value counts as 0.
int CDispatcher::processRequestFromManagerIndex(CRequest* request, int start)
{
    SIP_TRACE(TRACE_DISPATCH, "[CDispatcher::processRequestFromManagerIndex()] start at index %d", start);
    if (request == nullptr)
        return -1;
    // Has to live until the method returns, so that indexes stay valid for the whole loop, the
    // managers' own nested dispatches included.
    Dispatching const dispatching(*this);
    CManagerList const* list = listOf(*request);
    // Shared by the managers of this pass: one that refuses may change it, and the default manager
    // answers with what is left. A resumed dispatch starts from 488 again.
    stack::SipResponseValue code = NOT_ACCEPTABLE_HERE;
    int result = E_MGR_NOT_AFFECTED;
    for (int i = start < 0 ? 0 : start; list != nullptr && i < list->count(); ++i) {
        CCallManager* manager = list->getCallManagerAtIndex(i);
        if (manager == nullptr)
            continue;
        // Stored before the manager runs, because a manager that refuses later resumes from this
        // index plus one.
        request->setManagerIndex(i);
        result = manager->onIncomingRequest(request, code);
        // An error such as -1 ends the search too, not just acceptance.
        if (result != E_MGR_NOT_AFFECTED)
            return result;
    }
    // Also reached with a missing CSeq or a `start` past the end of the list, so such requests
    // still get to a manager.
    return m_pDefaultManager->onIncomingRequest(request, code);
}

int CDispatcher::processResponseFromManagerIndex(CResponse* response, int start)
{
    SIP_TRACE(TRACE_DISPATCH, "[CDispatcher::processResponseFromManagerIndex] start at index %d", start);
    if (response == nullptr)
        return E_MGR_NOT_AFFECTED;
    Dispatching const dispatching(*this);
    CManagerList const* list = listOf(*response);
    for (int i = start < 0 ? 0 : start; list != nullptr && i < list->count(); ++i) {
        CCallManager* manager = list->getCallManagerAtIndex(i);
        if (manager == nullptr)
            continue;
        response->setManagerIndex(i);
        int const result = manager->onIncomingResponse(response);
        if (result != E_MGR_NOT_AFFECTED)
            return result;
    }
    // No default manager steps in, since a response gets no answer; the caller just learns that
    // nobody took it.
    return E_MGR_NOT_AFFECTED;
}
