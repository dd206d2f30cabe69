#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/platform/parser/SdpMessage.h>
#include <sip/platform/support/CBrvStr.h>

class CSipMediaDescription;

/// One crypto attribute of a media description (RFC 4568): a tag, a crypto suite, the key and
/// salt of the "inline:" method with its lifetime and master key identifier, and the session
/// parameters, over the parser core's SdpCrypto.
///
/// The wrapper holds one reference on its structure, which it may share with a media description
/// (edits then show there) or another wrapper; `copy` gives it a structure of its own. It forms no
/// SDP text; `dump` gives a text form, and its traces never carry the key.
class CSipSdpMediaCrypto : public sip::bodies::InstanceCount<CSipSdpMediaCrypto>
{
public:
    CSipSdpMediaCrypto();
    /// Shares the structure; null gives a wrapper without one.
    explicit CSipSdpMediaCrypto(SdpCrypto* crypto);
    explicit CSipSdpMediaCrypto(CSipSdpMediaCrypto const* other);
    /// A deep copy.
    CSipSdpMediaCrypto(CSipSdpMediaCrypto const& other);
    /// Shares the media description's crypto at `index`.
    CSipSdpMediaCrypto(CSipMediaDescription const* media, unsigned int index);
    ~CSipSdpMediaCrypto();

    /// Leaves the structure held (and whoever shares it) unchanged and takes a copy of the other's.
    void copy(CSipSdpMediaCrypto const& other);
    CSipSdpMediaCrypto& operator=(CSipSdpMediaCrypto const& other);

    /// The structure held (borrowed), null for none.
    SdpCrypto* getCoreSdpCrypto() const { return m_pSdpCrypto.get(); }

    // Setters return 0; a text with CR or LF, or no structure, gives -1 and changes nothing.
    int getTag() const;
    int setTag(int tag);
    char const* getCryptoSuite() const;
    int setCryptoSuite(char const* suite);
    char const* getKeySalt() const;
    int setKeySalt(char const* keySalt);
    /// The exponent of two written after "|2^"; -1 when absent.
    int getLifetime() const;
    int setLifetime(int lifetime);
    char const* getMki() const;
    int setMki(char const* mki);
    int appendSessionParam(char const* param);
    /// Appends "UNAUTHENTICATED_SRTP" (RFC 4568, 6.3.3) once more.
    int setUnauthenticatedSrtp();

    /// "a=crypto:tag suite inline:key|2^lifetime|mki" into `out`; without `out` a trace of it
    /// without the key.
    void dump(CBrvStr* out) const;

    int getInstNumber() const { return m_iInstNumber; }
    /// The next instance number: 1 to 256, then 0.
    static int updateInstCount();

private:
    using CryptoHandle = sip::bodies::CoreHandle<SdpCrypto, sip_freeSdpCrypto>;

    void traceBirth() const;
    /// A new structure with a copy of `source` (empty when there is none); none when it cannot be made.
    void makeCopyOf(SdpCrypto const* source);
    int setText(char* SdpCrypto::*field, char const* text);

    CryptoHandle m_pSdpCrypto;
    int m_iInstNumber;

    static inline int m_iCSipSdpMediaCryptoCpt = 0;
};

/// Equal tags, lifetimes, suites, key-salts and MKIs (texts byte for byte; two absent texts are
/// equal); the session parameters are not compared.
int operator==(CSipSdpMediaCrypto const& a, CSipSdpMediaCrypto const& b);
int operator!=(CSipSdpMediaCrypto const& a, CSipSdpMediaCrypto const& b);
