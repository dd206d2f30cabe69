#pragma once

#include <sip/platform/support/CBrvStr.h>
#include <sip/transaction/CRouteSet.h>
#include <sip/transaction/CViaSetSerializer.h>

#include <memory>

/// A snapshot of one dialog of a call, enough to re-create it elsewhere (call duplication): its
/// identifiers, sequence numbers, route set and, while the call is being set up, the opening
/// INVITE's Request-URI and Vias. The call fills it; the application carries it over.
///
/// The object owns the route set and the Via set that it holds. Its copies share the URIs, the
/// contact and the Vias with the object they come from, and stay valid when that one goes.
class CDuplicationData
{
public:
    /// The call is establishing and this side sent the INVITE (its initial client dialog).
    static constexpr int EstablishingClient = 1;
    /// The call is establishing and this side received the INVITE.
    static constexpr int EstablishingServer = 0;
    /// The call is stable: a confirmed dialog.
    static constexpr int Stable = -1;

    /// Empty texts, CSeq numbers and role 0, no route set and no Via set.
    CDuplicationData() = default;
    CDuplicationData(CDuplicationData const& other) { copy(other); }
    explicit CDuplicationData(CDuplicationData const* other)
    {
        if (other)
            copy(*other);
    }
    ~CDuplicationData() = default;
    CDuplicationData& operator=(CDuplicationData const& other)
    {
        copy(other);
        return *this;
    }

    /// Takes the other's texts, numbers and role, and sets sharing the other's URIs and Vias (empty
    /// sets when it has none): after a copy both sets are present. Nothing for this object itself.
    void copy(CDuplicationData const& other);

    char const* getRequestUri() const { return m_requestUri.chars(); }
    char const* getCallId() const { return m_callId.chars(); }
    char const* getLocalUri() const { return m_localUri.chars(); }
    char const* getLocalTag() const { return m_localTag.chars(); }
    char const* getRemoteUri() const { return m_remoteUri.chars(); }
    char const* getRemoteTag() const { return m_remoteTag.chars(); }
    void setRequestUri(char const* text) { m_requestUri = text; }
    void setCallId(char const* text) { m_callId = text; }
    void setLocalUri(char const* text) { m_localUri = text; }
    void setLocalTag(char const* text) { m_localTag = text; }
    void setRemoteUri(char const* text) { m_remoteUri = text; }
    void setRemoteTag(char const* text) { m_remoteTag = text; }

    unsigned int getLocalCSeq() const { return m_uiLocalCSeq; }
    void setLocalCSeq(unsigned int cseq) { m_uiLocalCSeq = cseq; }
    unsigned int getRemoteCSeq() const { return m_uiRemoteCSeq; }
    void setRemoteCSeq(unsigned int cseq) { m_uiRemoteCSeq = cseq; }
    /// The role: EstablishingClient, EstablishingServer or Stable.
    int isClient() const { return m_iRole; }
    void setIsClient(int role) { m_iRole = role; }

    /// The held sets, owned by this object; null when never set.
    CRouteSet* getRouteSet() const { return m_pRouteSet.get(); }
    CViaSetSerializer* getViaSet() const { return m_pViaSet.get(); }
    /// Holds a set sharing the given one's URIs and contact (empty for null); the caller keeps its
    /// own set.
    void setRouteSet(CRouteSet const* routeSet);
    /// Holds a set sharing the given one's Vias (empty for null); the caller keeps its own set.
    void setViaSet(CViaSetSerializer const* viaSet);

private:
    CBrvStr m_requestUri;
    CBrvStr m_callId;
    CBrvStr m_localUri;
    CBrvStr m_localTag;
    CBrvStr m_remoteUri;
    CBrvStr m_remoteTag;
    unsigned int m_uiLocalCSeq = 0;
    unsigned int m_uiRemoteCSeq = 0;
    int m_iRole = 0;
    std::unique_ptr<CRouteSet> m_pRouteSet;
    std::unique_ptr<CViaSetSerializer> m_pViaSet;
};
