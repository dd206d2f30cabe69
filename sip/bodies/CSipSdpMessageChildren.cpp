// The session's time and media descriptions: one mechanism for both lists and their wrapper caches.

#include <sip/bodies/CSipSdpMessage.h>

#include <sip/bodies/CSipMediaDescription.h>
#include <sip/bodies/CSipTimeDescription.h>
#include <sip/bodies/SdpLists.h>

namespace sip::bodies {

namespace {

constexpr Voice voice{"CSipSdpMessage"};

// Tells the shared list code what differs between the two kinds: which core list of the session to
// use, the function names for alarms, and how to get the core structure out of a wrapper.
template <class Child> struct ChildKind;

template <> struct ChildKind<CSipTimeDescription>
{
    static constexpr SipList SdpMessage::*list = &SdpMessage::slTime;
    static constexpr ListLabels labels{"getTimeDescriptionsCount", "getTimeDescriptionAtIndex",
                                       "appendTimeDescription",    "setTimeDescriptionAtIndex",
                                       "removeTimeDescription",    "removeAllTimeDescriptions"};
    static SdpTime* core(CSipTimeDescription const& child) { return child.getCoreSdpTime(); }
};

template <> struct ChildKind<CSipMediaDescription>
{
    static constexpr SipList SdpMessage::*list = &SdpMessage::slMedia;
    static constexpr ListLabels labels{"getMediaDescriptionsCount", "getMediaDescriptionAtIndex",
                                       "appendMediaDescription",    "setMediaDescriptionAtIndex",
                                       "removeMediaDescription",    "removeAllMediaDescriptions"};
    static SdpMedia* core(CSipMediaDescription const& child) { return child.getCoreSdpMedia(); }
};

} // namespace

/// A child list of the session (its core list) with the cache of wrappers that mirrors it.
template <class Child> class SdpChildren
{
public:
    using Kind = ChildKind<Child>;

    // A short-lived helper, made anew for each call. It keeps only references, so the state that
    // lasts is the core list and the owner's cache. An owner without a structure gives a null
    // list.
    SdpChildren(CSipSdpMessage const& owner, CSipSdpMessage::WrapperCache<Child>& cache)
        : m_owner(owner), m_cache(cache), m_list(voice, listOf(owner), Kind::labels)
    {}

    unsigned int count() const { return m_list.count(); }

    Child* at(unsigned int index) const
    {
        if (index >= count())
            return nullptr;
        // The first indexed get wraps the whole list, not just the entry asked for, so that cache
        // positions match list positions.
        if (!m_cache.built)
            build();
        // The core list can be longer than the cache when another object sharing the structure has
        // appended to it. With two wrappers cached and three entries in the list, index 2 passes
        // the first test and gives null here.
        return index < m_cache.wrappers.size() ? m_cache.wrappers[index].get() : nullptr;
    }

    /// Every wrapper at once; one whose construction failed stays, holding none.
    void build() const
    {
        m_cache.wrappers.clear();
        // Set before the wrappers are constructed, so an indexed get on the owner during
        // construction would not start a second build.
        m_cache.built = true;
        unsigned int const n = count();
        for (unsigned int i = 0; i < n; ++i)
            m_cache.wrappers.push_back(std::make_unique<Child>(&m_owner, i));
    }

    /// Puts the wrapper's own structure at the end of the list: shared, not cloned.
    int append(std::unique_ptr<Child> wrapper, char const* operation) const
    {
        if (!m_list.held())
            return -1;
        auto* core = Kind::core(*wrapper);
        // A wrapper without a structure has nothing to put into the list, so it is refused before
        // the list is touched.
        if (!core)
            return -1;
        SipError err = E_NO_ERROR;
        if (!sip_listAppend(listOf(m_owner), core, &err)) {
            voice.coreFailed(ALARM_CORE_FAILED, operation, "sip_listAppend", err);
            return -1;
        }
        // The wrapper counts only for itself. When it is not cached it ends with this call, and
        // without this extra reference it could take the listed structure with it. Counting after
        // the append keeps a failed call from raising the number.
        ++core->dRefCount; // the list's own reference
        // An unbuilt cache stays empty, since the next indexed get wraps the new entry with all
        // the others. Growing the vector moves only the owning pointers, so wrappers already
        // handed out stay where they are.
        if (m_cache.built)
            m_cache.wrappers.push_back(std::move(wrapper));
        return 0;
    }

    int setAt(unsigned int index, std::unique_ptr<Child> wrapper, char const* operation) const
    {
        if (!m_list.held())
            return -1;
        // With two entries, index 5 appends and the new entry lands at index 2, leaving no gap.
        // The append label is passed so that an alarm names the operation really run.
        if (index >= count())
            return append(std::move(wrapper), Kind::labels.append);
        auto* core = Kind::core(*wrapper);
        if (!core)
            return -1;
        SipError err = E_NO_ERROR;
        if (!sip_listSetAt(listOf(m_owner), index, core, &err)) {
            voice.coreFailed(ALARM_CORE_FAILED, operation, "sip_listSetAt", err);
            return -1;
        }
        ++core->dRefCount;
        // Done only once the core list has changed, so a failure leaves the old wrapper beside the
        // old entry. The assignment destroys the old wrapper and ends pointers to it.
        if (m_cache.built && index < m_cache.wrappers.size())
            m_cache.wrappers[index] = std::move(wrapper);
        return 0;
    }

    int remove(unsigned int index) const
    {
        if (!m_list.held())
            return -1;
        // An index past the end counts as already removed and reports success.
        if (index >= count())
            return 0;
        if (m_list.remove(index) != 0)
            return -1;
        // Erasing closes the gap just as the core list does: after removing index 1 of three, the
        // wrapper of the third entry answers to index 1. Pointers to the other wrappers stay
        // valid.
        if (m_cache.built && index < m_cache.wrappers.size())
            m_cache.wrappers.erase(m_cache.wrappers.begin() + index);
        return 0;
    }

    /// The old wrappers stay, with their structures, until the next build.
    int removeAll() const
    {
        if (m_list.removeAll() != 0)
            return -1;
        // Marking the cache stale instead of clearing it keeps pointers handed out earlier usable
        // until a rebuild.
        m_cache.built = false;
        return 0;
    }

private:
    // The member pointer in `Kind` picks the time or the media list. The result is null without a
    // structure, so `append` and `setAt` check `held()` before they hand it to the core.
    static SipList* listOf(CSipSdpMessage const& owner)
    {
        SdpMessage* sdp = owner.getCoreSdpMessage();
        return sdp ? &(sdp->*Kind::list) : nullptr;
    }

    CSipSdpMessage const& m_owner;
    CSipSdpMessage::WrapperCache<Child>& m_cache;
    CoreList m_list;
};

} // namespace sip::bodies

using TimeList = sip::bodies::SdpChildren<CSipTimeDescription>;
using MediaList = sip::bodies::SdpChildren<CSipMediaDescription>;

// t=

unsigned int CSipSdpMessage::getTimeDescriptionsCount() const
{
    return TimeList(*this, m_timeDescriptions).count();
}
CSipTimeDescription* CSipSdpMessage::getTimeDescriptionAtIndex(unsigned int index) const
{
    return TimeList(*this, m_timeDescriptions).at(index);
}
int CSipSdpMessage::appendTimeDescription(CSipTimeDescription const* time)
{
    // A new wrapper goes to the list code because the cache may keep it; the caller's own wrapper
    // is never taken over.
    return TimeList(*this, m_timeDescriptions)
        .append(std::make_unique<CSipTimeDescription>(time), "appendTimeDescription");
}
int CSipSdpMessage::appendTimeDescription(char const* start, char const* stop)
{
    // Tested first so that no time description is built just to be refused.
    if (!isValid())
        return -1;
    return TimeList(*this, m_timeDescriptions)
        .append(std::make_unique<CSipTimeDescription>(start, stop), "appendTimeDescription");
}
int CSipSdpMessage::setTimeDescriptionAtIndex(unsigned int index, CSipTimeDescription const* time)
{
    return TimeList(*this, m_timeDescriptions)
        .setAt(index, std::make_unique<CSipTimeDescription>(time), "setTimeDescriptionAtIndex");
}
int CSipSdpMessage::setTimeDescriptionAtIndex(unsigned int index, char const* start, char const* stop)
{
    if (!isValid())
        return -1;
    return TimeList(*this, m_timeDescriptions)
        .setAt(index, std::make_unique<CSipTimeDescription>(start, stop), "setTimeDescriptionAtIndex");
}
int CSipSdpMessage::removeTimeDescription(unsigned int index)
{
    return TimeList(*this, m_timeDescriptions).remove(index);
}
int CSipSdpMessage::removeAllTimeDescriptions()
{
    return TimeList(*this, m_timeDescriptions).removeAll();
}
void CSipSdpMessage::createTimeWrappers() const
{
    // Rebuilds even when the cache is current, which ends the wrapper pointers handed out before.
    TimeList(*this, m_timeDescriptions).build();
}
void CSipSdpMessage::freeTimeDescriptions() const
{
    // Only the wrappers go; the entries stay in the core list, still counted there.
    m_timeDescriptions.wrappers.clear();
}

// m=

unsigned int CSipSdpMessage::getMediaDescriptionsCount() const
{
    return MediaList(*this, m_mediaDescriptions).count();
}
CSipMediaDescription* CSipSdpMessage::getMediaDescriptionAtIndex(unsigned int index) const
{
    return MediaList(*this, m_mediaDescriptions).at(index);
}
int CSipSdpMessage::appendMediaDescription(CSipMediaDescription const* media)
{
    return MediaList(*this, m_mediaDescriptions)
        .append(std::make_unique<CSipMediaDescription>(media), "appendMediaDescription");
}
int CSipSdpMessage::setMediaDescriptionAtIndex(unsigned int index, CSipMediaDescription const* media)
{
    // As with time descriptions, the list receives the caller's structure itself, so later edits
    // through `media` show in this SDP.
    return MediaList(*this, m_mediaDescriptions)
        .setAt(index, std::make_unique<CSipMediaDescription>(media), "setMediaDescriptionAtIndex");
}
int CSipSdpMessage::removeMediaDescription(unsigned int index)
{
    return MediaList(*this, m_mediaDescriptions).remove(index);
}
int CSipSdpMessage::removeAllMediaDescriptions()
{
    return MediaList(*this, m_mediaDescriptions).removeAll();
}
void CSipSdpMessage::createMediaWrappers() const
{
    MediaList(*this, m_mediaDescriptions).build();
}
void CSipSdpMessage::freeMediaDescriptions() const
{
    // Pointers from `getMediaDescriptionAtIndex` end here, so callers must not hold them across
    // this call.
    m_mediaDescriptions.wrappers.clear();
}
