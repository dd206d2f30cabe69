/*
 * Keeps an ordered list of Vias and moves it between a message, a text form and another set. Vias
 * enter as copies from a message or a set, by parsing text, or through the add methods, which take
 * over the caller's pointer. Parsing splits at commas what serializing wrote. Writing into a
 * message replaces its Vias first, then takes the transaction key from the new top one.
 */
#include <sip/transaction/CViaSetSerializer.h>

#include <sip/message/CMessage.h>
#include <sip/platform/support/Trace.h>

#include <string>
#include <string_view>

CViaSetSerializer::CViaSetSerializer(CMessage* message)
{
    if (!message)
        return;
    // An index that gives no Via is skipped, so the later ones close up and the set holds no null.
    for (unsigned int i = 0; i < message->getViaHeadersCount(); ++i)
        if (CSipVia const* via = message->getViaAtIndex(i))
            m_vias.push_back(std::make_unique<CSipVia>(via));
}

CViaSetSerializer::CViaSetSerializer(CViaSetSerializer const* other)
{
    if (other)
        copy(*other);
}

CViaSetSerializer::CViaSetSerializer(CViaSetSerializer const& other)
{
    copy(other);
}

CViaSetSerializer::CViaSetSerializer(char const* text)
{
    deSerialize(text);
}

CViaSetSerializer& CViaSetSerializer::operator=(CViaSetSerializer const& other)
{
    if (&other != this)
        copy(other);
    return *this;
}

void CViaSetSerializer::copy(CViaSetSerializer const& other)
{
    if (&other == this)
        return; // clearing first would drop the Vias to be copied
    clear();
    for (unsigned int i = 0; i < other.getViaCount(); ++i) {
        auto via = std::make_unique<CSipVia>(static_cast<CSipVia const*>(other.m_vias[i].get()));
        SIP_TRACE(TRACE_DEBUG, "[CViaSetSerializer::copy] Added via %4x at index %d", via->getInstNumber(),
                  i);
        insert(std::move(via), i);
    }
}

void CViaSetSerializer::insert(std::unique_ptr<CSipVia> via, unsigned int index)
{
    // An index past the end is clamped: with two Vias, index 5 appends as the third.
    auto const at = index < m_vias.size() ? m_vias.begin() + index : m_vias.end();
    m_vias.insert(at, std::move(via));
}

void CViaSetSerializer::addVia(CSipVia* via)
{
    if (!via)
        return;
    SIP_TRACE(TRACE_DEBUG, "[CViaSetSerializer::addVia] Added new via %4x", via->getInstNumber());
    insert(std::unique_ptr<CSipVia>(via), getViaCount());
}

void CViaSetSerializer::addViaAtIndex(CSipVia* via, unsigned int index)
{
    if (via)
        insert(std::unique_ptr<CSipVia>(via), index);
}

int CViaSetSerializer::eraseViaAtIndex(unsigned int index)
{
    if (index >= m_vias.size())
        return -1;
    SIP_TRACE(TRACE_DEBUG, "[CViaSetSerializer::eraseViaAtIndex] Deletes via %4x at index %d",
              m_vias[index]->getInstNumber(), index);
    m_vias.erase(m_vias.begin() + index);
    return 0;
}

CSipVia* CViaSetSerializer::getViaAtIndex(unsigned int index) const
{
    // The Via itself does not move when the vector grows, so the pointer holds until that Via is
    // erased or the set is cleared.
    return index < m_vias.size() ? m_vias[index].get() : nullptr;
}

int CViaSetSerializer::serialize(CBrvStr& out) const
{
    int result = -1;
    for (auto const& via : m_vias) {
        // The result doubles as the first-element flag: Vias A and B give "ViaSerialize=A,Via=B".
        out << (result == -1 ? "ViaSerialize=" : ",Via=");
        via->serialize(out);
        result = 0;
    }
    SIP_TRACE(TRACE_DEBUG, "[CViaSetSerializer::serialize] Serialized via set : %s", out.chars());
    return result;
}

int CViaSetSerializer::deSerialize(char const* text)
{
    clear();
    if (!text)
        return -1;
    std::string_view const all(text);
    std::size_t start = all.find("ViaSerialize");
    if (start == std::string_view::npos)
        return -1;
    // In "ViaSerialize=A,Via=B" the first pass takes "A" (13 to 14), the second starts at 15 and
    // takes "B"; start then becomes 21, past the size of 20, which ends the loop.
    while (start <= all.size()) {
        std::size_t end = all.find(',', start);
        if (end == std::string_view::npos)
            end = all.size();
        // Only the first '=' of an element separates, so those of the Via's own parameters stay in
        // the value.
        std::size_t const equals = all.find('=', start);
        // An element without '=' holds no Via; it is passed over.
        if (equals != std::string_view::npos && equals < end) {
            std::string const value(all.substr(equals + 1, end - equals - 1));
            auto* via = new CSipVia(value.c_str());
            // The set owns the Via from here; the raw pointer stays usable for the trace because
            // the set keeps it.
            addVia(via);
            if (isTraceEnabled(TRACE_DEBUG)) {
                CBrvStr shown;
                via->dump(&shown, 1);
                trace_out("[CViaSetSerializer::deSerialize] Creating new via : %s", shown.chars());
            }
        }
        start = end + 1;
    }
    return 0;
}

void CViaSetSerializer::setInMessage(CMessage* message, CContextID& context) const
{
    if (!message)
        return;
    // Done for an empty set too, which leaves the message without Vias.
    message->deleteAllViaHeadersInSipMessage();
    for (unsigned int i = 0; i < getViaCount(); ++i)
        message->setViaHeaderInSipMessage(m_vias[i].get(), i, 0);
    if (m_vias.empty())
        return;
    CSipVia const* top = message->getViaAtIndex(0);
    // Without a branch both keys stay as they were, although the Vias are already replaced.
    if (!top || !top->getBranchParam())
        return;
    // The re-created transaction is filed under the branch that its Vias carry.
    std::string const branch = top->getBranchParam();
    message->getContext()->setTransactionKey(branch.c_str());
    context.setTransactionKey(branch.c_str());
}
