// The text form of a media description, as the application reads it.

#include <sip/bodies/CSipMediaDescription.h>

namespace {

// The release function is part of the type, so each list below has to name the sip_free function
// that belongs to its element.
template <class T, void (*Release)(T*)> using Held = sip::bodies::CoreHandle<T, Release>;

/// Appends the lines that a media list gives, one per element fetched with its reference.
template <class T, void (*Release)(T*), class Count, class Get, class Write>
void eachFetched(SdpMedia const* media, Count count, Get get, Write write)
{
    SipU32bit n = 0;
    SipError err = E_NO_ERROR;
    if (!count(media, &n, &err))
        return;
    for (SipU32bit i = 0; i < n; ++i) {
        // The handle lives for one pass, so the reference that the fetch gave is dropped before
        // the next element is read. An element that cannot be fetched is passed over and the ones
        // after it are still written.
        Held<T, Release> element;
        if (get(media, element.out(), i, &err) && element)
            write(*element.get());
    }
}

} // namespace

// Lines come out in the order SDP prescribes: m, i, c, b, k, a. Each ends in a bare line feed, so
// this text is for reading and is not the body as sent.
void CSipMediaDescription::display(CBrvStr& out) const
{
    out = "";
    SdpMedia const* media = m_pSdpMedia.get();
    if (!media)
        return;
    // Without a media value there is no m= line, yet the lines below are still written.
    if (media->pMediaValue) {
        out << "m=" << media->pMediaValue << " " << static_cast<unsigned int>(media->dPort);
        // The port count is optional and held by pointer: port 5000 with a count of 2 gives
        // "5000/2", and a null pointer gives "5000".
        if (media->pPortNum)
            out << "/" << *media->pPortNum;
        out << " " << media->pProtocol << " " << media->pFormat << "\n";
    }
    if (media->pInformation)
        out << "i=" << media->pInformation << "\n";
    eachFetched<SdpConnection, sip_freeSdpConnection>(
        media, sdp_getConnectionCountFromMedia, sdp_getConnectionAtIndexFromMedia,
        [&](SdpConnection const& c) {
            out << "c=" << c.pNetType << " " << c.pAddrType << " " << c.pAddr << "\n";
        });
    SipU32bit bandwidths = 0;
    SipError err = E_NO_ERROR;
    if (sdp_getBandwidthCountFromMedia(media, &bandwidths, &err)) {
        // Bandwidths are bare text rather than structures with a release function, so they do not
        // go through eachFetched.
        for (SipU32bit i = 0; i < bandwidths; ++i) {
            char* text = nullptr;
            if (sdp_getBandwidthAtIndexFromMedia(media, &text, i, &err))
                out << "b=" << text << "\n";
        }
    }
    if (media->pKey)
        out << "k=" << media->pKey << "\n";
    eachFetched<SdpAttr, sip_freeSdpAttr>(media, sdp_getAttrCountFromMedia, sdp_getAttrAtIndexFromMedia,
                                          [&](SdpAttr const& a) {
                                              out << "a=" << a.pName;
                                              // An attribute without a value is a flag:
                                              // "a=recvonly" has no colon, while "ptime" with "20"
                                              // gives "a=ptime:20".
                                              if (a.pValue)
                                                  out << ":" << a.pValue;
                                              out << "\n";
                                          });
    // Cryptos are a= lines too, but the structure keeps them in a list of their own, so they
    // follow the other attributes whatever their place in a received body was.
    eachFetched<SdpCrypto, sip_freeSdpCrypto>(media, sdp_getCryptoCountFromMedia,
                                              sdp_getCryptoAtIndexFromMedia, [&](SdpCrypto const& c) {
                                                  out << "a=crypto:" << static_cast<unsigned int>(c.dTag);
                                                  if (c.pCryptoSuite)
                                                      out << " " << c.pCryptoSuite;
                                                  if (c.pKeySalt)
                                                      out << " inline:" << c.pKeySalt;
                                                  // -1 stands for no lifetime. The field holds the
                                                  // exponent: 31 is written as "|2^31", and 0 would
                                                  // still be written, as "|2^0".
                                                  if (c.dLifetime != -1)
                                                      out << "|2^" << static_cast<unsigned int>(c.dLifetime);
                                                  if (c.pMki)
                                                      out << "|" << c.pMki;
                                                  out << "\n";
                                              });
}
