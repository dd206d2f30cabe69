#include <sip/io/CIOCom.h>

#include <sip/io/CKeepaliveManager.h>
#include <sip/platform/support/Host.h>
#include <sip/platform/support/Trace.h>
#include <sip/stack/CMngData.h>

// The communicator decides none of these questions itself: it traces them and hands them to the
// configuration, whose virtual operations the application overrides.

void CIOCom::onQuarantineIPAddr(char const* address, int status)
{
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onQuarantineIPAddr] IP:%s, Status:%d", address, status);
    if (CMngData* mng = getMngData())
        mng->updateTransportQuarantineIPAddress(address, status);
}

int CIOCom::onLinkDown(char const* address, int port)
{
    return m_pKeepaliveManager ? m_pKeepaliveManager->onLinkDown(address, port) : 0;
}

int CIOCom::onIPAddrChanged(char const* address)
{
    set_host_address(address);
    return m_pKeepaliveManager ? m_pKeepaliveManager->onIPAddrChanged(address) : 0;
}

int CIOCom::onCheckIsMultiSSLCtx()
{
    CMngData* mng = getMngData();
    if (mng == nullptr)
        return 0;
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onCheckIsMultiSSLCtx] Status:%d", mng->isMultiSSLCtx());
    return mng->isMultiSSLCtx();
}

int CIOCom::onConfigCertificate(ssl_ctx_st* context)
{
    // Without configuration the transport loads the files it was given.
    CMngData* mng = getMngData();
    return mng ? mng->onConfigCertificate(context) : -4;
}

int CIOCom::onCheckIsTLSMutual()
{
    CMngData* mng = getMngData();
    if (mng == nullptr)
        return 0;
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onCheckIsTLSMutual] Status:%d", mng->isTLSMutual());
    return mng->isTLSMutual();
}

int CIOCom::onGetSSLCtxParam(char const* remoteAddress, int* mutualAuth, int* tlsEnabled, int* checkCA,
                             char* peerName)
{
    CMngData* mng = getMngData();
    if (mng == nullptr)
        return 0;
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onGetSSLCtxParam] remoteAddress:%s, MutualAuth:%d TlsEnabled:%d",
              remoteAddress, *mutualAuth, *tlsEnabled);
    int const answer = mng->onGetSSLCtxParam(remoteAddress, mutualAuth, tlsEnabled, checkCA, peerName);
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::onGetSSLCtxParam out] remoteAddress:%s, MutualAuth:%d TlsEnabled:%d",
              remoteAddress, *mutualAuth, *tlsEnabled);
    return answer;
}

void CIOCom::sipTlsErrorEvent(char const* address, char const* error)
{
    SIP_TRACE(TRACE_TRANSPORT, "[CIOCom::sipTlsErrorEvent] ipaddr:%s and Err string:%s\n", address, error);
    if (CMngData* mng = getMngData())
        mng->sipTlsErrorEvent(address, error);
}
