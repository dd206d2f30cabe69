/*
 * Wraps the parser core's list calls so that a refusal becomes an alarm, labelled for the owner's
 * operation, and a plain result. A null list is answered before the core is called, without an
 * alarm. Reads and removals first check the index against count(), while setAt passes it to the
 * core unchecked.
 */
#include <sip/bodies/CoreList.h>

namespace sip::bodies {

unsigned int CoreList::count() const
{
    if (!m_list)
        return 0;
    SipU32bit size = 0;
    SipError err = E_NO_ERROR;
    if (!sip_listSizeOf(m_list, &size, &err)) {
        m_voice.coreFailed(ALARM_CORE_FAILED, m_labels.count, "sip_listSizeOf", err);
        return 0;
    }
    return size;
}

bool CoreList::at(unsigned int index, void*& element) const
{
    // A null list counts 0, so this test also keeps it from reaching sip_listGetAt.
    if (index >= count())
        return false;
    SipError err = E_NO_ERROR;
    if (!sip_listGetAt(m_list, index, &element, &err)) {
        m_voice.coreFailed(ALARM_CORE_FAILED, m_labels.getAt, "sip_listGetAt", err);
        return false;
    }
    return true;
}

bool CoreList::append(void* element) const
{
    if (!m_list)
        return false;
    SipError err = E_NO_ERROR;
    if (sip_listAppend(m_list, element, &err))
        return true;
    m_voice.coreFailed(ALARM_CORE_FAILED, m_labels.append, "sip_listAppend", err);
    return false;
}

bool CoreList::setAt(unsigned int index, void* element) const
{
    if (!m_list)
        return false;
    SipError err = E_NO_ERROR;
    if (sip_listSetAt(m_list, index, element, &err))
        return true;
    m_voice.coreFailed(ALARM_CORE_FAILED, m_labels.setAt, "sip_listSetAt", err);
    return false;
}

int CoreList::remove(unsigned int index) const
{
    if (!m_list)
        return -1;
    // With 3 elements, index 3 removes nothing and still returns 0, so a caller can't tell this
    // from a removal.
    if (index >= count())
        return 0;
    SipError err = E_NO_ERROR;
    if (sip_listDeleteAt(m_list, index, &err))
        return 0;
    m_voice.coreFailed(ALARM_CORE_FAILED, m_labels.remove, "sip_listDeleteAt", err);
    return -1;
}

int CoreList::removeAll() const
{
    if (!m_list)
        return -1;
    SipError err = E_NO_ERROR;
    if (sip_listDeleteAll(m_list, &err))
        return 0;
    m_voice.coreFailed(ALARM_CORE_FAILED, m_labels.removeAll, "sip_listDeleteAll", err);
    return -1;
}

} // namespace sip::bodies
