#pragma once

#include <sip/bodies/BodyCore.h>
#include <sip/platform/support/CBrvStr.h>

/// One registration of a bulk-registration body: an address of record, a contact and an expiry.
class CSipBulkRegisterLine : public sip::bodies::InstanceCount<CSipBulkRegisterLine>
{
public:
    /// "", "" and 0.
    CSipBulkRegisterLine();
    /// A text that the setters refuse is stored as "".
    CSipBulkRegisterLine(char const* aor, char const* contact, unsigned int expires);
    /// A copy; from null, "", "" and 0.
    explicit CSipBulkRegisterLine(CSipBulkRegisterLine const* other);
    CSipBulkRegisterLine(CSipBulkRegisterLine const& other);
    ~CSipBulkRegisterLine() = default;

    void copy(CSipBulkRegisterLine const* other);
    CSipBulkRegisterLine& operator=(CSipBulkRegisterLine const& other);

    // The setters copy the value: 0. A null text, or one holding CR LF (which would end its line
    // of the body), is refused with -1 and the old value stays.
    char const* getAddressOfRecord() const { return m_strAddressOfRecord.chars(); }
    int setAddressOfRecord(char const* aor);
    char const* getContactAsString() const { return m_strContact.chars(); }
    int setContact(char const* contact);
    int getExpires() const { return m_iExpires; }
    int setExpires(int expires);

    /// Appends "aor:...", "contact:..." and "expires:..." lines, each ended by CR LF.
    void getFormatForMsg(CBrvStr& out) const;
    /// "BulkRegister line: aor: contact=..., expires=..." into `out`, or traced.
    void dump(CBrvStr* out) const;

private:
    static int setText(CBrvStr& field, char const* text);

    CBrvStr m_strAddressOfRecord;
    CBrvStr m_strContact;
    int m_iExpires = 0;
};
