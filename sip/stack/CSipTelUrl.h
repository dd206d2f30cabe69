#pragma once

#include <sip/platform/parser/SipAddr.h>
#include <sip/stack/CSipAddrSpec.h>

/// A tel URL (RFC 2806): a global number ("+" and a base number) or a local number, each with its
/// ISDN subaddress, post-dial sequence, area specifiers and parameters.
///
/// The object holds one counted reference on the core's tel URL structure: its own (new, deep
/// copy, or taken out of a URI) or a shared one (`CSipTelUrl(TelUrl const*)`, whose edits reach
/// every holder). A URI holds a tel URL through `CSipAddrSpec(CSipTelUrl const*)`.
///
/// Accessors hand texts and parameters to the core unchanged: a text is a malloc text of the
/// caller's that the core owns once the call succeeds (and that stays the caller's after a
/// failure); null clears the part. Text getters give the core's own text. A change creates the
/// number that it needs; a getter of a missing number fails. Failures give -1 or null with an alarm
/// (or a trace, for an object without structure).
class CSipTelUrl
{
public:
    /// A new empty tel URL.
    CSipTelUrl();
    /// Shared wrapper of a core tel URL (its count raised); null gives no structure.
    explicit CSipTelUrl(TelUrl const* tel);
    /// Deep copies.
    CSipTelUrl(CSipTelUrl const& other);
    explicit CSipTelUrl(CSipTelUrl const* other);
    /// The tel URL that the URI holds, as a structure of this object's own; none when the URI holds
    /// no tel URL.
    explicit CSipTelUrl(CSipAddrSpec uri);
    virtual ~CSipTelUrl();

    /// Deep copy; a copy onto itself changes nothing. On failure the object holds no structure.
    void copy(CSipTelUrl const& other);
    CSipTelUrl& operator=(CSipTelUrl const& other);

    /// Two valid tel URLs with the same numbers (visual separators aside, RFC 3966, 4) and the same
    /// parts (texts without regard to case, parameters in any order): 1, else 0.
    virtual int operator==(CSipTelUrl const& other);
    virtual int operator!=(CSipTelUrl const& other);
    /// 1 when the object holds a structure.
    virtual int isValid() const;
    virtual unsigned int getInstNumber() const;

    /// The structure itself (shared, not counted for the caller), null when none.
    TelUrl* getCoreTelUrl() const { return m_pTelUrl; }

    // --- local number (CSipTelUrlParts.cpp) ---
    int deleteParamAtIndexInTelLocalNum(int index);
    int insertParamAtIndexInTelLocalNum(SipParam* param, int index);
    int setParamAtIndexInTelLocalNum(SipParam* param, int index);
    /// Clones the parameter at the index into the caller's `out`: 0, or -1.
    int getParamAtIndexFromTelLocalNum(SipParam* out, int index);
    int getParamCountFromTelLocalNum();
    int deleteAreaSpecifierAtIndexInTelLocalNum(int index);
    int insertAreaSpecifierAtIndexInTelLocalNum(char* area, int index);
    int setAreaSpecifierAtIndexInTelLocalNum(char* area, int index);
    char* getAreaSpecifierAtIndexFromTelLocalNum(int index);
    int getAreaSpecifierCountFromTelLocalNum();
    int setPostdialInTelLocalNum(char* postdial);
    char* getPostdialFromTelLocalNum();
    int setIsdnNoInTelLocalNum(char* isdn);
    char* getIsdnNoFromTelLocalNum();
    int setLocalPhoneDigitInTelLocalNum(char* digits);
    char* getLocalPhoneDigitFromTelLocalNum();

    // --- global number (CSipTelUrlParts.cpp) ---
    int deleteParamAtIndexInTelGlobalNum(int index);
    int insertParamAtIndexInTelGlobalNum(SipParam* param, int index);
    int setParamAtIndexInTelGlobalNum(SipParam* param, int index);
    int getParamAtIndexFromTelGlobalNum(SipParam* out, int index);
    int getParamCountFromTelGlobalNum();
    int deleteAreaSpecifierAtIndexInTelGlobalNum(int index);
    int insertAreaSpecifierAtIndexInTelGlobalNum(char* area, int index);
    int setAreaSpecifierAtIndexInTelGlobalNum(char* area, int index);
    char* getAreaSpecifierAtIndexFromTelGlobalNum(int index);
    int getAreaSpecifierCountFromTelGlobalNum();
    int setPostdialFromTelGlobalNum(char* postdial);
    char* getPostdialFromTelGlobalNum();
    int setIsdnNoInTelGlobalNum(char* isdn);
    char* getIsdnNoFromTelGlobalNum();
    /// Refuses a null text.
    int setBaseNumInGlobalNum(char* base);
    char* getBaseNumFromGlobalNum();

    /// An object's number is INST_BASE plus its draw of the rolling counter (1 to 256, then 0).
    static constexpr unsigned int INST_BASE = 0xAF00;
    static int updateInstCount();
    static unsigned long getCurrentNb() { return m_ulCurrentNb; }
    static unsigned long getTotalNb() { return m_ulTotalNb; }

    static unsigned long m_ulCurrentNb;
    static unsigned long m_ulTotalNb;
    static int m_iCSipTelCpt;

private:
    struct Counted
    {};
    explicit CSipTelUrl(Counted);
    void release();
    void alarm(int level, char const* operation, char const* function, SipError error) const;
    /// The trace of an accessor called on an object without structure.
    void notInitialised(char const* operation) const;

    /// One road for every accessor: the structure is tested, the number created for a change (or
    /// required for a getter), and a refusal raised as an alarm naming the core function.
    enum class Access
    {
        change,
        get
    };
    template <class Num, class Call>
    bool access(Access access, Num* TelUrl::*number, SipBool (*init)(Num**, SipError*), char const* initName,
                char const* operation, char const* function, Call&& call);
    template <class Call> bool local(Access a, char const* operation, char const* function, Call&& call);
    template <class Call> bool global(Access a, char const* operation, char const* function, Call&& call);

    TelUrl* m_pTelUrl = nullptr;
    unsigned int m_uiInstCpt = 0;
};
