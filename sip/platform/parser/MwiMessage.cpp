#include <sip/platform/parser/MwiMessage.h>

#include <sip/platform/parser/BodyText.h>
#include <sip/platform/parser/BodyWriter.h>

using sip::body::getCountedAt;
using sip::body::makeInto;
using sip::body::releaseElement;
using sip::core::dropReference;
using sip::core::fail;
using sip::core::succeed;

SummaryLine::~SummaryLine()
{
    sip::core::releaseHeapBlock(pMedia);
}

MesgSummaryMessage::MesgSummaryMessage() : slSummaryLine(releaseElement<SummaryLine, sip_mwi_freeSummaryLine>)
{}

SipBool sip_mwi_initMesgSummaryMessage(MesgSummaryMessage** slot, SipError* err)
{
    return makeInto(slot, err);
}
void sip_mwi_freeMesgSummaryMessage(MesgSummaryMessage* summary)
{
    dropReference(summary);
}

SipBool sip_mwi_cloneMesgSummaryMessage(MesgSummaryMessage* dest, MesgSummaryMessage const* source,
                                        SipError* err)
{
    if (!dest || !source)
        return fail(err, E_INV_PARAM);
    if (dest == source)
        return succeed(err);
    dest->dStatus = source->dStatus;
    sip::core::cloneNameValues(dest->slNameValue, source->slNameValue);
    return sip::body::copyCountedList(dest->slSummaryLine, source->slSummaryLine, sip_mwi_initSummaryLine,
                                      sip_mwi_cloneSummaryLine, sip_mwi_freeSummaryLine, err);
}

SipBool sip_mwi_initSummaryLine(SummaryLine** slot, SipError* err)
{
    return makeInto(slot, err);
}
void sip_mwi_freeSummaryLine(SummaryLine* line)
{
    dropReference(line);
}

SipBool sip_mwi_cloneSummaryLine(SummaryLine* dest, SummaryLine const* source, SipError* err)
{
    if (!dest || !source)
        return fail(err, E_INV_PARAM);
    if (dest == source)
        return succeed(err);
    sip::body::copyField(dest->pMedia, source->pMedia);
    dest->newMessages = source->newMessages;
    dest->oldMessages = source->oldMessages;
    dest->newUrgentMessages = source->newUrgentMessages;
    dest->oldUrgentMessages = source->oldUrgentMessages;
    return succeed(err);
}

SipBool sip_mwi_setMediaInSummaryLine(SummaryLine* line, char* media, SipError* err)
{
    if (!line)
        return fail(err, E_INV_PARAM);
    return sip::body::setLineText(line->pMedia, media, err);
}

SipBool sip_mwi_getMediaFromSummaryLine(SummaryLine const* line, char** media, SipError* err)
{
    if (!line || !media)
        return fail(err, E_INV_PARAM);
    if (!line->pMedia)
        return fail(err, E_NO_EXIST);
    *media = line->pMedia;
    return succeed(err);
}

SipBool sip_mwi_setStatusInMesgSummaryMessage(MesgSummaryMessage* summary, SipU32bit status, SipError* err)
{
    if (!summary)
        return fail(err, E_INV_PARAM);
    summary->dStatus = status ? 1 : 0;
    return succeed(err);
}

SipBool sip_mwi_getStatusFromMesgSummaryMessage(MesgSummaryMessage const* summary, SipU32bit* status,
                                                SipError* err)
{
    if (!summary || !status)
        return fail(err, E_INV_PARAM);
    *status = summary->dStatus;
    return succeed(err);
}

SipBool sip_mwi_getSummaryLineCountFromMesgSummaryMessage(MesgSummaryMessage const* summary, SipU32bit* count,
                                                          SipError* err)
{
    return summary ? sip_listSizeOf(&summary->slSummaryLine, count, err) : fail(err, E_INV_PARAM);
}

SipBool sip_mwi_getSummaryLineAtIndexFromMesgSummaryMessage(MesgSummaryMessage const* summary,
                                                            SummaryLine** line, SipU32bit index,
                                                            SipError* err)
{
    return summary ? getCountedAt(&summary->slSummaryLine, line, index, err) : fail(err, E_INV_PARAM);
}

SipBool sip_mwi_getNameValuePairCountFromMesgSummaryMessage(MesgSummaryMessage const* summary,
                                                            SipU32bit* count, SipError* err)
{
    return summary ? sip_listSizeOf(&summary->slNameValue, count, err) : fail(err, E_INV_PARAM);
}

SipBool sip_mwi_getNameValuePairAtIndexFromMesgSummaryMessage(MesgSummaryMessage const* summary,
                                                              SipNameValuePair** pair, SipU32bit index,
                                                              SipError* err)
{
    return summary ? getCountedAt(&summary->slNameValue, pair, index, err) : fail(err, E_INV_PARAM);
}

SipBool sip_mwi_setNameValuePairAtIndexInMesgSummaryMessage(MesgSummaryMessage* summary,
                                                            SipNameValuePair* pair, SipU32bit index,
                                                            SipError* err)
{
    if (!summary || !pair)
        return fail(err, E_INV_PARAM);
    void* present = nullptr;
    if (sip_listGetAt(&summary->slNameValue, index, &present, nullptr) && present == pair)
        return succeed(err);
    ++pair->dRefCount;
    if (!sip_listSetAt(&summary->slNameValue, index, pair, err)) {
        --pair->dRefCount;
        return SipFail;
    }
    return SipSuccess;
}

SipBool sip_mwi_insertNameValuePairAtIndexInMesgSummaryMessage(MesgSummaryMessage* summary,
                                                               SipNameValuePair* pair, SipU32bit index,
                                                               SipError* err)
{
    if (!summary || !pair)
        return fail(err, E_INV_PARAM);
    if (!sip_listInsertAt(&summary->slNameValue, index, pair, err))
        return SipFail;
    ++pair->dRefCount;
    return SipSuccess;
}

SipBool sip_mwi_deleteNameValuePairAtIndexInMesgSummaryMessage(MesgSummaryMessage* summary, SipU32bit index,
                                                               SipError* err)
{
    return summary ? sip_listDeleteAt(&summary->slNameValue, index, err) : fail(err, E_INV_PARAM);
}

SipBool sip_mwi_setMesgSummaryInMsgBody(SipMsgBody* body, MesgSummaryMessage* summary, SipError* err)
{
    if (!body || body->dType != SipMessageSummaryBody)
        return fail(err, E_INV_PARAM);
    if (summary)
        ++summary->dRefCount;
    sip_mwi_freeMesgSummaryMessage(body->u.pSummaryMessage);
    body->u.pSummaryMessage = summary;
    return succeed(err);
}

SipBool sip_mwi_getMesgSummaryFromMsgBody(SipMsgBody const* body, MesgSummaryMessage** summary, SipError* err)
{
    if (!body || !summary)
        return fail(err, E_INV_PARAM);
    if (body->dType != SipMessageSummaryBody)
        return fail(err, E_INV_TYPE);
    if (!body->u.pSummaryMessage)
        return fail(err, E_NO_EXIST);
    *summary = body->u.pSummaryMessage;
    ++(*summary)->dRefCount;
    return succeed(err);
}

SipBool sip_formMesgSummaryBody(char const* end, MesgSummaryMessage const* summary, char** cursor,
                                SipError* err)
{
    if (!summary)
        return fail(err, E_INV_PARAM);
    std::string text;
    if (!sip::body::formSummary(*summary, text))
        return fail(err, E_INV_PARAM);
    return sip::body::copyOut(text, cursor, end, err);
}
