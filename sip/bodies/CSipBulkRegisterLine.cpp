#include <sip/bodies/CSipBulkRegisterLine.h>

#include <cstring>
#include <string>

CSipBulkRegisterLine::CSipBulkRegisterLine() = default;

CSipBulkRegisterLine::CSipBulkRegisterLine(char const* aor, char const* contact, unsigned int expires)
    : m_iExpires(static_cast<int>(expires))
{
    setAddressOfRecord(aor);
    setContact(contact);
}

CSipBulkRegisterLine::CSipBulkRegisterLine(CSipBulkRegisterLine const* other)
{
    copy(other);
}

CSipBulkRegisterLine::CSipBulkRegisterLine(CSipBulkRegisterLine const& other) : InstanceCount(other)
{
    copy(&other);
}

void CSipBulkRegisterLine::copy(CSipBulkRegisterLine const* other)
{
    if (!other || other == this)
        return;
    m_strAddressOfRecord = other->m_strAddressOfRecord;
    m_strContact = other->m_strContact;
    m_iExpires = other->m_iExpires;
}

CSipBulkRegisterLine& CSipBulkRegisterLine::operator=(CSipBulkRegisterLine const& other)
{
    copy(&other);
    return *this;
}

int CSipBulkRegisterLine::setText(CBrvStr& field, char const* text)
{
    // Lines of the body end at CR LF; a value holding one would add a registration of its own.
    if (!text || std::strstr(text, "\r\n"))
        return -1;
    std::string const value(text); // the text may be the field's own
    field = value.c_str();
    return 0;
}

int CSipBulkRegisterLine::setAddressOfRecord(char const* aor)
{
    return setText(m_strAddressOfRecord, aor);
}

int CSipBulkRegisterLine::setContact(char const* contact)
{
    return setText(m_strContact, contact);
}

int CSipBulkRegisterLine::setExpires(int expires)
{
    m_iExpires = expires;
    return 0;
}

void CSipBulkRegisterLine::getFormatForMsg(CBrvStr& out) const
{
    out << "aor:" << m_strAddressOfRecord << "\r\n"
        << "contact:" << m_strContact << "\r\n"
        << "expires:" << m_iExpires << "\r\n";
}

void CSipBulkRegisterLine::dump(CBrvStr* out) const
{
    CBrvStr text;
    text << "BulkRegister line: " << m_strAddressOfRecord << ": contact=" << m_strContact
         << ", expires=" << m_iExpires;
    if (out)
        *out = text;
    else
        SIP_TRACE(TRACE_STACK, "%s", text.chars());
}
