#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/platform/parser/SdpMessage.h>
#include <sip/platform/support/CBrvStr.h>
#include <sip/stack/ValueTables.h>

#include <optional>
#include <string>
#include <vector>

class CSipSdpMessage;
class CSipSdpMediaCrypto;

/// One media description of an SDP body: the m= line and its i=, c=, b=, k= and a= lines, with
/// the crypto attributes (RFC 4568) that the core keeps apart, over the parser core's SdpMedia.
///
/// The wrapper holds one reference on its structure (new, a deep copy, or shared with a session
/// description or another wrapper) and keeps beside it its own list of the m= line's formats,
/// read from the structure when it is built and written back whole after each change made through
/// it. An empty wrapper (`isValid()` false) fails every operation quietly; a failed write of the
/// formats, or a failed `copy`, leaves the wrapper empty for good.
class CSipMediaDescription : public sip::bodies::InstanceCount<CSipMediaDescription>
{
public:
    /// A new media description with the transport "RTP/AVP" and no formats.
    CSipMediaDescription();
    /// Live view of the session's media description at `index`: edits reach the session.
    CSipMediaDescription(CSipSdpMessage const* sdp, unsigned int index);
    /// A deep copy of a core structure; null gives an empty wrapper.
    explicit CSipMediaDescription(SdpMedia const* media);
    /// Shares the other's structure, with a format list of its own; null gives an empty wrapper.
    explicit CSipMediaDescription(CSipMediaDescription const* other);
    CSipMediaDescription(CSipMediaDescription const& other);
    ~CSipMediaDescription() = default;

    /// Makes the structure held, and so every holder's media, a copy of the other's: 0, or -1.
    int copy(CSipMediaDescription const& other);
    CSipMediaDescription& operator=(CSipMediaDescription const& other);

    bool isValid() const { return static_cast<bool>(m_pSdpMedia); }
    /// The structure held (borrowed), null for none.
    SdpMedia* getCoreSdpMedia() const { return m_pSdpMedia.get(); }

    // The m= line.
    /// The media type by its text (case ignored); SdpMediaNone for another text or none.
    stack::SdpMediaType getMediaType() const;
    char const* getMediaTypeAsString() const;
    /// A type of the table sets its text; SdpMediaNone sets `text` (a null text changes nothing).
    int setMediaType(stack::SdpMediaType type, char const* text);
    int getPort(unsigned short& port) const;
    int setPort(unsigned short port);
    int incrementPort();
    /// The count written after "port/"; -1 when the line has none.
    int getPortNumber(unsigned int& count) const;
    int setPortNumber(unsigned int count);
    char const* getTransport() const;
    int setTransport(char const* transport);
    /// Sets the transport "RTP/AVP" when none is set.
    int initializeDefaultValue();

    // Formats of the m= line.
    unsigned int getFormatsCount() const;
    /// The wrapper's own token, valid until its format list changes.
    int getFormatAtIndex(unsigned int index, char*& format) const;
    /// Null, empty and line-breaking formats are refused: -1, nothing changed.
    int appendFormat(char const* format);
    /// Past the end it appends; refuses what appendFormat refuses.
    int setFormatAtIndex(unsigned int index, char const* format);
    int removeAllFormats();
    /// Appends the tokens of the structure's format text to the list.
    int parseFormatString();
    /// Writes the list (or, when it is empty, the text last read) into the structure.
    int writeFormatString();
    void deleteFormatList();

    char const* getInformation() const;
    int setInformation(char const* information);
    char const* getEncryptionKey() const;
    int setEncryptionKey(char const* key);

    // c= lines: network type, address type, address (the structure's own texts).
    unsigned int getConnectionsCount() const;
    int getConnectionAtIndex(unsigned int index, char*& netType, char*& addrType, char*& addr) const;
    int appendConnection(char const* netType, char const* addrType, char const* addr);
    int setConnectionAtIndex(unsigned int index, char const* netType, char const* addrType, char const* addr);
    int removeConnection(unsigned int index);
    int removeAllConnections();

    // b= lines.
    unsigned int getBandwidthCount() const;
    char const* getBandwidthAtIndex(unsigned int index) const;
    int appendBandwidth(char const* bandwidth);
    int setBandwidthAtIndex(unsigned int index, char const* bandwidth);
    int removeBandwidth(unsigned int index);
    int removeAllBandwidth();

    // a= lines: a name and a value, null for a flag attribute.
    unsigned int getAttributesCount() const;
    int getAttributeAtIndex(unsigned int index, char*& name, char*& value) const;
    int appendAttribute(char const* name, char const* value);
    int setAttributeAtIndex(unsigned int index, char const* name, char const* value);
    int removeAttribute(unsigned int index);
    int removeAllAttributes();
    /// 1 when an attribute has that name (case ignored), with its value; else 0.
    int findAttribute(char const* name, char*& value) const;
    int getDirection(stack::SdpMediaDirection& direction) const;
    /// Replaces the first direction attribute or appends one; SdpDirectionNone removes them.
    int setDirection(stack::SdpMediaDirection direction);

    // Crypto attributes, shared with their CSipSdpMediaCrypto wrappers.
    unsigned int getCryptoCount() const;
    /// The crypto with a reference for the caller, who drops it with sip_freeSdpCrypto.
    int getCryptoAtIndex(unsigned int index, SdpCrypto*& crypto) const;
    int appendCrypto(CSipSdpMediaCrypto const* crypto);
    int setCryptoAtIndex(unsigned int index, CSipSdpMediaCrypto const* crypto);
    int removeCrypto(unsigned int index);
    int removeAllCryptos();

    /// The media description as SDP lines, each ended by a line feed; "" for an empty wrapper.
    void display(CBrvStr& out) const;

private:
    using MediaHandle = sip::bodies::CoreHandle<SdpMedia, sip_freeSdpMedia>;

    /// Gives the structure back and forgets the formats: the wrapper is empty for good.
    void empty();
    int setText(SipBool (*setter)(SdpMedia*, char*, SipError*), char const* operation, char const* function,
                char const* text);
    /// A new connection with copies of the texts, or null after an alarm.
    SdpConnection* buildConnection(char const* netType, char const* addrType, char const* addr,
                                   char const* operation) const;
    int putCrypto(unsigned int index, CSipSdpMediaCrypto const* crypto, bool append);

    MediaHandle m_pSdpMedia;
    std::vector<std::string> m_formats;     ///< the m= line's format tokens, in order
    std::optional<std::string> m_pszFormat; ///< the format text as last read from the structure
};
