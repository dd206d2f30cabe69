#pragma once

#include <sip/headers/core/CSipVia.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/CContextID.h>

#include <memory>
#include <vector>

class CMessage;

/// The Via headers of a request, top Via first, kept so that its transaction can be re-created
/// with the same Vias and branch (call duplication). The set owns its Vias.
///
/// Its text form is "ViaSerialize=" and the top Via's text, then ",Via=" and the text of each
/// further Via. Only the transport (UDP or TCP), the sent-by and the ttl, maddr, received and
/// branch parameters come back from the text.
class CViaSetSerializer
{
public:
    CViaSetSerializer() = default;
    /// Sharing copies of each Via of the message, in order.
    explicit CViaSetSerializer(CMessage* message);
    /// Sharing copies of the other's Vias (a null pointer gives an empty set).
    explicit CViaSetSerializer(CViaSetSerializer const* other);
    CViaSetSerializer(CViaSetSerializer const& other);
    /// An empty set that then reads the text.
    explicit CViaSetSerializer(char const* text);
    ~CViaSetSerializer() = default;
    CViaSetSerializer& operator=(CViaSetSerializer const& other);

    /// Replaces the set's Vias by sharing copies of the other's.
    void copy(CViaSetSerializer const& other);
    void clear() { m_vias.clear(); }

    /// Appends the Via; the set takes it over (null is ignored).
    void addVia(CSipVia* via);
    /// Inserts the Via before the one at the index, or appends past the end; the set takes it over.
    void addViaAtIndex(CSipVia* via, unsigned int index);
    /// Deletes the Via at the index: 0, or -1 when there is none there.
    int eraseViaAtIndex(unsigned int index);

    unsigned int getViaCount() const { return static_cast<unsigned int>(m_vias.size()); }
    /// The Via at the index (0 the top), owned by the set; null past the end.
    CSipVia* getViaAtIndex(unsigned int index) const;

    /// Appends the text form to `out`: 0, or -1 and nothing written for an empty set.
    int serialize(CBrvStr& out) const;
    /// Empties the set, then reads the Vias of the text: 0, or -1 when it holds no "ViaSerialize".
    int deSerialize(char const* text);

    /// Replaces the message's Vias by the set's and, when the set is not empty, files the message's
    /// context and `context` under the top Via's branch.
    void setInMessage(CMessage* message, CContextID& context) const;

    void dump() const {}

private:
    void insert(std::unique_ptr<CSipVia> via, unsigned int index);

    std::vector<std::unique_ptr<CSipVia>> m_vias;
};
