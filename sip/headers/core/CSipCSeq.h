#pragma once

#include <sip/headers/HeaderFamily.h>
#include <sip/stack/SipMethods.h>

#include <optional>
#include <string>

/// The CSeq header: a sequence number and a request method, and the transaction key formed from
/// them ("5 INVITE"), under which transactions are kept.
///
/// The key is this object's cache: it is formed when the object is built from a message or a core
/// header and after every change made through this object; copies take the other's key as it
/// stands. A change made through another wrapper of the same body does not refresh it.
class CSipCSeq : public HeaderFamily<CSipCSeq>
{
public:
    static constexpr HeaderTraits traits{
        .className = "CSipCSeq",
        .made = SipHdrTypeCseq,
        .viewed = SipHdrTypeCseq,
        .dumpLabel = "CSeq: ",
        .gateTrace = "[operator==(IN const CSipCSeq&, IN const CSipCSeq&)] A CSeq parameter is not valid",
    };
    static constexpr unsigned int INSTANCE_BASE = 0x7200;
    static inline int& m_iCSipCSeqCpt = m_iRollingCpt;

    CSipCSeq() = default;
    explicit CSipCSeq(CMessage const* message);
    explicit CSipCSeq(ViewedHeader viewed);
    explicit CSipCSeq(SipHeader const* core);
    CSipCSeq(CSipCSeq const& other);
    explicit CSipCSeq(CSipCSeq const* other);
    /// A new CSeq with a number and a method; `text` names an extension method (method 0) and is
    /// ignored for the others. Method 16 leaves the header without method, so not valid.
    CSipCSeq(unsigned int const& number, stack::SipRequestMethod method, char const* text);
    CSipCSeq& operator=(CSipCSeq const& other) = default;
    void copy(CSipCSeq const& other);

    /// The transaction key, "" when there is none; never null.
    char const* getKey() const { return m_key ? m_key->c_str() : ""; }
    /// Forms the key again: "%u %s" of the number and the method text as the core holds it (case
    /// kept), at most 254 characters; none while the header is not valid.
    void initKey();

    /// 0 with the number, or -1 (traced, argument untouched) without core header.
    int getCSeqNumber(unsigned int& number) const;
    /// 1 to 15 for the methods of the table (any case), 0 for another text, 16 for none.
    stack::SipRequestMethod getCSeqMethod() const;
    /// The method text as the core holds it, or null.
    char const* getCSeqMethodAsString() const;
    int setCSeqNumber(unsigned int const& number);
    /// 1 to 15 write the table's text, 0 the given text (an extension method), 16 removes the
    /// method; a value outside the table gives -1 and changes nothing.
    int setCSeqMethod(stack::SipRequestMethod method, char const* text);

    /// A core header with a method text.
    bool isValid() const override;
    /// "CSeq: ", the number, a blank and the table text of the method (empty for an extension
    /// method or none).
    void dump(CBrvStr* out) const;

private:
    /// The text that a method value stands for; false for a value outside the table.
    static bool methodText(stack::SipRequestMethod method, char const* text, char const*& chosen);

    std::optional<std::string> m_key;
};

/// Equal numbers and equal method values (any two extension methods are equal).
bool operator==(CSipCSeq const& a, CSipCSeq const& b);
bool operator!=(CSipCSeq const& a, CSipCSeq const& b);

/// The number of a CSeq; none for null and for a header without core header.
inline std::optional<unsigned int> cseqNumber(CSipCSeq const* cseq)
{
    unsigned int number = 0;
    if (!cseq || cseq->getCSeqNumber(number) != 0)
        return std::nullopt;
    return number;
}
