#pragma once

#include <sip/io/CManagerList.h>

#include <array>
#include <memory>

class CCallManager;
class CIOCom;
class CMessage;
class CMngData;
class CRequest;
class CResponse;

/// The dispatcher: the object an application makes first. It owns the network communicator, one
/// list of call managers per request method and a default call manager. The communicator hands it
/// every received request and response that passed its checks, and the dispatcher offers each to
/// the managers registered for the message's CSeq method, in list order, until one does not
/// refuse it with -9 (`E_MGR_NOT_AFFECTED`). A request that nobody takes goes to the default
/// manager, which answers it; a response that nobody takes is left to the communicator.
///
/// The registered managers stay the application's. The configuration is not deleted with the
/// dispatcher, but replacing it through `setMngData` deletes the one held before.
///
/// The two entry points are virtual, so that an application (or a test) may stand in for the
/// dispatch.
class CDispatcher
{
public:
    /// A dispatcher of the configuration (a default one, read from the configuration file, when
    /// null), with its communicator and its default manager.
    explicit CDispatcher(CMngData* mngData);
    /// A dispatcher without configuration nor communicator: nothing arrives until `setMngData`.
    CDispatcher();
    /// Deletes the communicator, the lists and the default manager; neither the registered
    /// managers nor the configuration.
    virtual ~CDispatcher();
    CDispatcher(CDispatcher const&) = delete;
    CDispatcher& operator=(CDispatcher const&) = delete;

    /// Takes the configuration (a default one when null), deleting the one held before unless it
    /// is the same, and makes the communicator when there is none. The communicator, its
    /// transports and the default manager follow the new configuration.
    void setMngData(CMngData* mngData);
    CMngData* getMngData() const { return m_pMngData; }
    /// The communicator; null before the dispatcher has a configuration.
    CIOCom* getIOCom() const { return m_pIOCom.get(); }
    /// The manager that answers the requests nobody takes; owned by the dispatcher.
    CCallManager* getDefaultManager() const { return m_pDefaultManager.get(); }

    /// Offers the methods of the mask (`stack::SRMB_*`) to the manager: first in their lists when
    /// `withCriterion` is 1, last otherwise. A manager registered twice stands there twice.
    void registerManager(CCallManager* manager, int methodMask, char withCriterion);
    /// Takes the manager out of the lists of the masked methods, also while a message is being
    /// dispatched.
    void unRegisterManager(CCallManager* manager, int methodMask);
    /// The first manager registered for the message's CSeq method, or the default manager.
    CCallManager* getRelatedManager(CMessage* message);
    /// The list of a method (0 to 15); null for any other value.
    CManagerList const* getManagerList(int method) const;

    /// Offers the request to the managers of its method from the position `start` on, then to the
    /// default manager: the result of the manager that took it.
    int processRequestFromManagerIndex(CRequest* request, int start);
    /// Offers the response to the managers of its method from `start` on: -9 when nobody takes it.
    int processResponseFromManagerIndex(CResponse* response, int start);

    /// A received request: the result of its manager, -9 when nobody took it. The caller keeps
    /// its reference; a holder that keeps the request takes its own.
    virtual int onIncomingRequest(CRequest* request);
    /// The same for a received response.
    virtual int onIncomingResponse(CResponse* response);

protected:
    /// For a stand-in of the dispatch that brings its own communicator: the lists, the default
    /// manager and the configuration (not owned), but no communicator.
    struct WithoutCommunicator
    {};
    CDispatcher(CMngData* mngData, WithoutCommunicator);

    CMngData* m_pMngData = nullptr;

private:
    /// The list of the message's CSeq method; null when it has none.
    CManagerList* listOf(CMessage const& message);
    /// The lists close the gaps left by managers taken out while the outermost dispatch ran.
    struct Dispatching;

    std::unique_ptr<CIOCom> m_pIOCom;
    std::unique_ptr<CCallManager> m_pDefaultManager;
    std::array<CManagerList, 16> m_managerLists;
    /// Whether the configuration was made here and so is deleted with the dispatcher.
    bool m_ownsMngData = false;
    /// How many dispatches are under way (a manager may hand a message on while it is offered).
    int m_dispatching = 0;
    /// Whether a manager was taken out while a dispatch was under way, leaving places to close.
    bool m_emptiedWhileDispatching = false;
};
