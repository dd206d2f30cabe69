// The dialog's data: construction (plain and cloned for a 2xx), destruction, the transaction maps,
// the accessors, the dump and the closing check.

#include <sip/transaction/CDialog.h>

#include <sip/headers/core/CSipCSeq.h>
#include <sip/headers/core/CSipContact.h>
#include <sip/io/CCall.h>
#include <sip/message/CRequest.h>
#include <sip/message/CResponse.h>
#include <sip/message/MessageOwners.h>
#include <sip/platform/support/CBrvList.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/platform/support/Random.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CContextID.h>
#include <sip/stack/CSipAddrSpec.h>
#include <sip/transaction/CRouteSet.h>
#include <sip/transaction/CSessionTimerContext.h>
#include <sip/transaction/CSubscription.h>
#include <sip/transaction/CTransaction.h>
#include <sip/transaction/DialogReports.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// What the messages, the subscriptions and the session-timer contexts ask of their dialog,
// installed by the first dialog: none of them reports to a dialog before one exists.
void installReports()
{
    // The initialiser of this static runs once, when the first dialog is counted; later calls find
    // the handlers in place. Each handler gets the dialog as its first argument and forwards to
    // it, so one set serves all dialogs.
    static bool const installed = [] {
        auto& owners = sip::message::owners();
        owners.dialogIsAProxy = [](CDialog* dialog) {
            return dialog->isAProxy();
        };
        owners.dialogIsRouted = [](CDialog* dialog) {
            return dialog->isRouted();
        };
        owners.dialogAppliTraceEnabled = [](CDialog* dialog) {
            return dialog->isAppliTraceEnabled() ? 1 : 0;
        };
        owners.dialogSendSuccess = [](CDialog* dialog, CMessage* message) {
            dialog->onSendSuccess(message);
        };
        owners.dialogSendFailed = [](CDialog* dialog, CMessage* message, stack::SipResponseValue code) {
            dialog->onSendFailed(message, code);
        };

        auto& reports = sip::transaction::dialogReports();
        reports.mngData = [](CDialog const* dialog) {
            return dialog->getMngData();
        };
        reports.subscriptionWillExpire = [](CDialog* dialog, CSubscription* subscription) {
            dialog->onSubscriptionWillExpire(subscription);
        };
        // The result matters here: the dialog's answer goes back to the subscription that reports
        // its expiry.
        reports.subscriptionExpires = [](CDialog* dialog, CSubscription* subscription) {
            return dialog->onSubscriptionExpires(subscription);
        };
        reports.subscriptionTerminated = [](CDialog* dialog, CSubscription* subscription) {
            dialog->onSubscriptionTerminated(subscription);
        };
        reports.sessionWillExpire = [](CDialog* dialog) {
            dialog->onSessionWillExpire();
        };
        reports.sessionExpires = [](CDialog* dialog) {
            dialog->onSessionExpires();
        };
        return true;
    }();
    (void)installed;
}

// The random start of the local CSeq leaves room for 100000 requests below 2^31.
constexpr unsigned int LocalCSeqCeiling = 2147383647u;
constexpr unsigned int LocalCSeqRoom = 100000u;
constexpr int LocalCSeqDraws = 3;

char const* yesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

// Returns 0 when there is no number. Since 0 could also be a real CSeq, callers must read `known`
// before they rely on the result; the lists store both values side by side for that reason.
unsigned int CDialog::cseqNumberOf(CTransaction const* transaction, bool& known)
{
    std::optional<unsigned int> const number = cseqNumber(transaction ? transaction->getCSeq() : nullptr);
    known = number.has_value();
    return number.value_or(0);
}

// --- Construction and destruction -----------------------------------------------------------------

void CDialog::count()
{
    // Both constructors come through here, so the handlers exist before any dialog can be reported
    // to. The counters that follow hold the live dialogs, their peak and the total ever built; the
    // destructor lowers only the first.
    installReports();
    ++m_ulCurrentNb;
    m_ulMaxCurrentNb = std::max(m_ulMaxCurrentNb, m_ulCurrentNb);
    ++m_ulTotalNb;
    m_iInstCounter = updateInstCount();
}

int CDialog::updateInstCount()
{
    // Numbers run from 0 to 255 and then start again, so the 257th dialog repeats the number of
    // the first. They help in reading traces but don't identify a dialog.
    m_iCDialogCpt = m_iCDialogCpt == 255 ? 0 : m_iCDialogCpt + 1;
    return m_iCDialogCpt;
}

CDialog::CDialog(CCall* call, CMngData const* mngData, char proxy)
    : m_pMngData(mngData), m_pCall(call), m_bProxy(proxy)
{
    count();
    auto value = static_cast<unsigned int>(BrvRandom());
    // At most three values are drawn. A value below the ceiling is kept at once; if the third is
    // still too high, the room is subtracted instead of drawing again, so 2147400000 becomes
    // 2147300000.
    for (int draw = 1; value >= LocalCSeqCeiling; ++draw) {
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::CDialog] CSeq value is: %ld", getInstNumber(),
                  static_cast<long>(value));
        if (draw == LocalCSeqDraws) {
            value -= LocalCSeqRoom;
            break;
        }
        value = static_cast<unsigned int>(BrvRandom());
    }
    m_uiLocalCSeq = value;
}

// The clone shares the source's call and management data, and starts from its CSeq numbers and
// proxy flag, while the state comes from the caller. It remembers the source as its initial dialog
// without owning it, together with the source's `m_life`. The last parameter isn't read.
CDialog::CDialog(CDialog const* source, stack::SipDialogState state, CTransaction* transaction, char)
    : m_pMngData(source->m_pMngData), m_pCall(source->m_pCall),
      m_uiHighestRemoteCSeq(source->m_uiHighestRemoteCSeq), m_uiLocalCSeq(source->m_uiLocalCSeq),
      m_state(state), m_bProxy(source->m_bProxy), m_pInitialDialog(const_cast<CDialog*>(source)),
      m_initialDialogLife(source->m_life)
{
    count();
    // The keys are read from the transaction's request as they come: a clone changes none of them.
    // The source is the initial dialog; two captures keep the walk's function without a block.
    int i = 0;
    auto const cloneFiledUnder = [this, &i](char const* key) {
        CDialog const* source = m_pInitialDialog;
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::CDialog] look for the transaction #%d, transaction key = %s",
                  getInstNumber(), i, key);
        // The number is taken before the increment, so both trace lines for a key show the same
        // one, and keys that find nothing are counted as well.
        int const index = i++;
        // The key is tried as a branch first, then as a CSeq key. `atoi` stops at the first
        // character that isn't a digit, so "102 INVITE" looks for CSeq 102; a key that doesn't
        // begin with a number gives 0.
        CTransaction* found = source->getTransactionByBranch(key);
        // A CSeq key begins with the CSeq number.
        if (!found)
            found = source->getTransactionByCSeq(std::atoi(key));
        if (!found)
            return;
        SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::CDialog] copy the transaction #%d, transaction key = %s",
                  getInstNumber(), index, key);
        auto* clone = new CTransaction(this, found);
        char const* cloneKey = clone->getTransactionKey();
        // From here the clone belongs to this dialog. It is filed under its own key if it has one,
        // otherwise under the key that led to its model.
        addTransaction(cloneKey && *cloneKey ? cloneKey : key, clone);
    };
    if (transaction)
        transaction->forEachTransactionKey(cloneFiledUnder);
    if (state == stack::DialogConfirmed)
        startDialogTTL();
}

CDialog::~CDialog()
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::~CDialog]", getInstNumber());
    --m_ulCurrentNb;
    // The transactions are destroyed first, so the subscriptions, the route set and the session
    // timer still exist while their destructors run.
    m_transactions.clear();
    m_cancels.clear();
    m_detached.clear();
    // These entries only point at transactions owned by the lists above, so clearing them deletes
    // nothing.
    m_100rel.clear();
    m_pInitialSubscription.reset();
    // Popping destroys the subscriptions one by one from the last to the first, an order that
    // `clear()` wouldn't promise.
    while (!m_subsequentSubscriptions.empty())
        m_subsequentSubscriptions.pop_back();
    unsigned int index = 0;
    for (KeptAck& kept : m_keptAcks) {
        SIP_TRACE(TRACE_LIFECYCLE, "%4x [~CDialog] delete ack request # %u", getInstNumber(), index++);
        // The expiry goes before the ACK it watches over, so it can't act on an ACK that the
        // dialog has already let go.
        kept.expiry.reset();
        letGoOfAck(kept.ack);
    }
    m_keptAcks.clear();
    m_answeredElsewhere.clear();
    m_pRouteSet.reset();
    m_pSessionTimer.reset();
    stopAckTimer();
    m_p2xxContext.reset();
    m_pInitialDialog = nullptr;
    stopDialogTTL();
    // A message that outlives the dialog no longer names it.
    if (m_pLastCreatedRequest && !m_pLastCreatedRequest->getParentTransaction() &&
        m_pLastCreatedRequest->getParentDialog() == this)
        m_pLastCreatedRequest->setParentDialog(nullptr);
    // This gives up the dialog's reference and may be the end of the request, so it has to follow
    // the check above, which still reads the request.
    setLastCreatedRequest(nullptr);
    setLastCreatedResponse(nullptr);
}

// --- Transaction maps -------------------------------------------------------------------------------

int CDialog::addTransaction(char const* key, CTransaction* transaction)
{
    // The dialog takes ownership of any transaction that isn't null. Duplicate keys aren't
    // refused, unlike for CANCEL transactions: both entries stay, and lookups by key find the one
    // added first.
    if (!transaction)
        return -1;
    Filed filed;
    filed.transaction.reset(transaction);
    filed.key = KeyText(key ? key : "");
    filed.cseq = cseqNumberOf(transaction, filed.hasCSeq);
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::addTransaction] added transaction %4x with branch %s, with CSeq %d",
              getInstNumber(), transaction->getInstNumber(), filed.key.c_str(), static_cast<int>(filed.cseq));
    m_transactions.push_back(std::move(filed));
    return 0;
}

// Searches the main list only, not the CANCEL transactions. The result is 0 whether or not the key
// was found, so it can't be used to tell the two cases apart.
int CDialog::eraseTransaction(char const* key)
{
    Filed const* filed = filedUnder(key);
    if (!filed)
        return 0;
    // The plain pointer is read first because `filed` points into the list, and `takeOut` removes
    // that entry.
    CTransaction* transaction = filed->transaction.get();
    erase100Rel(transaction);
    // Out of every map, but still the dialog's to delete, on its end notice or with the dialog.
    m_detached.push_back(takeOut(transaction));
    return 0;
}

// An entry answers to the key it was filed under and also to the key its transaction reports now,
// so it is still found if the two differ. An empty current key is ignored. `wanted` must not be
// null; the callers check that.
bool CDialog::Filed::isFiledUnder(char const* wanted) const
{
    if (key == wanted)
        return true;
    char const* own = transaction ? transaction->getTransactionKey() : nullptr;
    return own && *own && std::strcmp(own, wanted) == 0;
}

// The result points into the list, so it must not be kept across an addition or a removal.
CDialog::Filed const* CDialog::filedUnder(char const* key) const
{
    if (!key)
        return nullptr;
    auto const it = std::find_if(m_transactions.begin(), m_transactions.end(),
                                 [key](Filed const& filed) { return filed.isFiledUnder(key); });
    return it == m_transactions.end() ? nullptr : &*it;
}

// Searches by identity through both lists. A transaction that has moved to `m_detached` is no
// longer found, although the dialog still holds it.
CDialog::Filed* CDialog::filedOf(CTransaction const* transaction)
{
    for (auto* list : {&m_transactions, &m_cancels})
        for (Filed& filed : *list)
            if (filed.transaction.get() == transaction)
                return &filed;
    return nullptr;
}

// Only addresses are compared and the transaction itself isn't read, which lets a caller test a
// pointer from an earlier snapshot. The cast merely reuses the non-const search; nothing is
// changed.
bool CDialog::owns(CTransaction const* transaction) const
{
    return const_cast<CDialog*>(this)->filedOf(transaction) != nullptr;
}

// Ownership passes to the caller, so dropping the result deletes the transaction. The entries in
// `m_100rel` aren't touched here and must be removed separately with `erase100Rel`.
std::unique_ptr<CTransaction> CDialog::takeOut(CTransaction const* transaction)
{
    for (auto* list : {&m_transactions, &m_cancels}) {
        auto const it = std::find_if(list->begin(), list->end(), [transaction](Filed const& filed) {
            return filed.transaction.get() == transaction;
        });
        if (it != list->end()) {
            // The transaction is moved out before its entry is erased; otherwise the erase would
            // delete it.
            std::unique_ptr<CTransaction> taken = std::move(it->transaction);
            list->erase(it);
            // A dialog that is held has no transaction for long: its list keeps no room meanwhile.
            if (list->empty())
                list->shrink_to_fit();
            return taken;
        }
    }
    return nullptr;
}

void CDialog::erase100Rel(CTransaction const* transaction)
{
    // One transaction may have several entries, and all of them go. Any that stayed would point at
    // a deleted transaction once it is destroyed.
    std::erase_if(m_100rel, [transaction](auto const& entry) { return entry.second == transaction; });
}

// Copies bare pointers, without ownership, so a caller can loop over them while the lists change.
// Before using a pointer it should ask `owns` whether the transaction is still filed.
std::vector<CTransaction*> CDialog::snapshot(bool cancels) const
{
    std::vector<CTransaction*> all;
    for (Filed const& filed : cancels ? m_cancels : m_transactions)
        all.push_back(filed.transaction.get());
    return all;
}

CTransaction* CDialog::getTransactionByBranch(char const* key) const
{
    Filed const* filed = filedUnder(key);
    return filed ? filed->transaction.get() : nullptr;
}

CTransaction* CDialog::getTransactionByCSeq(int cseq) const
{
    SIP_TRACE(TRACE_DEBUG, "%4x [CDialog::getTransactionByCSeq] CSeq = %d", getInstNumber(), cseq);
    // An entry without a CSeq stores 0, and the flag keeps it from matching a search for CSeq 0.
    // When several entries share a number, the first one filed is returned.
    for (Filed const& filed : m_transactions)
        if (filed.hasCSeq && filed.cseq == static_cast<unsigned int>(cseq))
            return filed.transaction.get();
    return nullptr;
}

CTransaction* CDialog::getTransactionByVirtualCSeq(char const* key) const
{
    // An empty key is refused at once, so it can't match an entry whose virtual key was left
    // empty.
    if (!key || !*key)
        return nullptr;
    for (Filed const& filed : m_transactions)
        if (filed.virtualCSeqKey == key)
            return filed.transaction.get();
    return nullptr;
}

// Ownership passes to the dialog only when the result is 0. With -1 for a null argument or 1 for a
// key already in use, the transaction remains the caller's to delete.
int CDialog::addCancelTransaction(char const* key, CTransaction* transaction)
{
    if (!key || !transaction)
        return -1;
    if (getCancelTransaction(key))
        return 1;
    Filed filed;
    filed.transaction.reset(transaction);
    filed.key = KeyText(key);
    filed.cseq = cseqNumberOf(transaction, filed.hasCSeq);
    m_cancels.push_back(std::move(filed));
    return 0;
}

CTransaction* CDialog::getCancelTransaction(char const* key) const
{
    if (!key)
        return nullptr;
    for (Filed const& filed : m_cancels)
        if (filed.isFiledUnder(key))
            return filed.transaction.get();
    return nullptr;
}

unsigned int CDialog::cardTransactionMap() const
{
    return static_cast<unsigned int>(m_transactions.size());
}

unsigned int CDialog::cardCancelTransactionMap() const
{
    return static_cast<unsigned int>(m_cancels.size());
}

// Ends the CANCEL transactions first, then the others. The ownership test skips a transaction that
// left the lists while an earlier one was being ended.
void CDialog::terminateAllTrans()
{
    // The ends reach the dialog through deferred notices: the snapshots stay valid.
    for (bool const cancels : {true, false})
        for (CTransaction* transaction : snapshot(cancels))
            if (owns(transaction))
                transaction->changeState(stack::Terminated, stack::NoReason);
}

void CDialog::updateDuplicatedTransaction(CContextID&, stack::SipRequestMethod, stack::SipResponseValue) {}

// --- Accessors ----------------------------------------------------------------------------------------

void CDialog::setSessionTimerContext(CSessionTimerContext* context)
{
    // The dialog owns the context. Resetting the pointer to the object it already holds would
    // delete that object and leave the pointer dangling, hence the comparison.
    if (context != m_pSessionTimer.get())
        m_pSessionTimer.reset(context);
}

void CDialog::setLastCreatedRequest(CRequest* request)
{
    if (request == m_pLastCreatedRequest)
        return;
    // The new request gains its reference before the old one loses its own, and the member already
    // holds the new pointer when the release runs. Passing null just drops the old request.
    if (request)
        request->incrRef();
    CMessage::release(std::exchange(m_pLastCreatedRequest, request));
}

void CDialog::setLastCreatedResponse(CResponse* response)
{
    if (response == m_pLastCreatedResponse)
        return;
    if (response)
        response->incrRef();
    CMessage::release(std::exchange(m_pLastCreatedResponse, response));
    // The stored address and port belong to the previous response, so they are cleared on every
    // real change, including a change to null. Setting the same response again returns earlier and
    // leaves them alone.
    m_strLastNatAddress.clear();
    m_iLastNatPort = 0;
}

char const* CDialog::getLastNatAddress() const
{
    // While a response is kept, its context supplies the address and the stored copy isn't
    // consulted. Without a response, an empty copy is reported as null. `getLastNatPort` chooses
    // its source in the same way.
    if (m_pLastCreatedResponse)
        return m_pLastCreatedResponse->getContext()->getNATIPAddress();
    return m_strLastNatAddress.empty() ? nullptr : m_strLastNatAddress.c_str();
}

int CDialog::getLastNatPort() const
{
    return m_pLastCreatedResponse ? m_pLastCreatedResponse->getContext()->getNATPort() : m_iLastNatPort;
}

bool CDialog::isAppliTraceEnabled() const
{
    return m_pCall && m_pCall->isAppliTraceEnabled();
}

void CDialog::checkDialogClosed()
{
    // A closed dialog with an open subscription isn't reported, so this check has to be repeated
    // when that subscription ends. Telling the call is the last step, and no member is used after
    // it.
    if (isClosed() && !hasOpenedSubscription() && m_pCall)
        m_pCall->onDialogClosed();
}

// --- Dump -------------------------------------------------------------------------------------------

void CDialog::dump(CBrvStr* out, char full) const
{
    // Without an output string the text goes to the trace, so it isn't worth building unless
    // detail tracing is on.
    if (!out && !isTraceEnabled(TRACE_DETAIL))
        return;
    CBrvStr text;
    text.appendFormat("  CDialog %4x\n", getInstNumber());
    text << "  isClosed       : " << yesNo(isClosed()) << "\n";
    text << "  isProxy        : " << yesNo(m_bProxy) << "\n";
    text << "  isRouted       : " << yesNo(m_bRouted) << "\n";
    text << "  State          : " << stack::SipDialogStateChars[m_state] << "\n";
    // NO_METHOD is 16, equal to the size of the name table, so it must be caught by the comparison
    // and shown as empty text.
    text << "  Initial method : "
         << (m_initialMethod < stack::SipRequestMethodCount ? stack::SipRequestMethodChars[m_initialMethod]
                                                            : "")
         << "\n";
    text << "  Session-Timer  : ";
    if (m_pSessionTimer) {
        CBrvStr context;
        m_pSessionTimer->dump(&context);
        text << "\n" << context;
    } else {
        text << "None\n";
    }
    text << "  Route set      : ";
    if (m_pRouteSet) {
        constexpr char const* indent = "                   ";
        // The first route continues the heading's line and later ones are indented beneath it. The
        // contact below follows the same rule, so with no routes it stands directly after the
        // heading.
        for (unsigned int i = 0; i < m_pRouteSet->cardAddrSpec(); ++i) {
            CBrvStr route;
            if (CSipAddrSpec const* uri = m_pRouteSet->getAddrSpecAtIndex(i))
                uri->getAddrSpecAsString(route, 0);
            text << (i > 0 ? indent : "") << route << "\n";
        }
        CSipContact const* contact = m_pRouteSet->getContact();
        if (CSipAddrSpec const* uri = contact ? contact->getAddrSpec() : nullptr) {
            CBrvStr target;
            uri->getAddrSpecAsString(target, 0);
            text << (m_pRouteSet->cardAddrSpec() > 0 ? indent : "") << "Contact : " << target << "\n";
        }
    } else {
        text << "None\n";
    }
    if (full) {
        std::string const separator = "    " + std::string(56, '-') + "\n";
        if (!m_transactions.empty() || !m_cancels.empty())
            text << separator;
        // Used for both lists, it prints nothing for an empty one, so no title appears without
        // entries beneath it.
        auto transactions = [&](FiledList const& list, char const* title) {
            if (list.empty())
                return;
            text << title;
            for (Filed const& filed : list) {
                CBrvStr one;
                filed.transaction->dump(&one, 0);
                text << one << separator;
            }
        };
        transactions(m_transactions, "    Transactions : \n    ------------\n");
        transactions(m_cancels, "    Cancel Transactions : \n    -------------------\n");
        if (m_pInitialSubscription) {
            CBrvStr one;
            m_pInitialSubscription->dump(&one);
            text << "    Active initial subscription : \n    -------------------\n" << one << separator;
        }
        if (!m_subsequentSubscriptions.empty()) {
            text << "    Active subsequent subscriptions : \n    -------------------\n";
            // The walk goes from the back, so the subscription added last is shown first.
            for (auto it = m_subsequentSubscriptions.rbegin(); it != m_subsequentSubscriptions.rend(); ++it) {
                CBrvStr one;
                (*it)->dump(&one);
                text << one << separator;
            }
        }
    }
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_DETAIL, "%s", text.chars());
}
