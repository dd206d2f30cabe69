#include <sip/bodies/CSipBulkRegisterMessage.h>

#include <sip/bodies/MessageBodies.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr sip::bodies::Voice voice{"CSipBulkRegisterMessage"};
constexpr char versionLine[] = "bulk registration body:1.0";
constexpr char crlf[] = "\r\n";

void alarmParse(char const* what)
{
    send_alarm(ALARM_OP_FAILED, "[CSipBulkRegisterMessage::createRegisterLineWrappersFromBody] %s", what);
}

/// The expiry as atoi reads it (blanks, one sign, digits), held within a signed 32-bit int.
int readExpiry(char const* text)
{
    long const value = std::strtol(text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

bool startsWith(char const* line, char const* key)
{
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

} // namespace

void nextLine(char const*& line, char*& lineEnd)
{
    line = lineEnd + 2;
    lineEnd = const_cast<char*>(std::strstr(line, crlf));
    if (lineEnd)
        *lineEnd = '\0';
}

CSipBulkRegisterMessage::CSipBulkRegisterMessage() = default;

CSipBulkRegisterMessage::CSipBulkRegisterMessage(CMessage const* msg)
{
    if (SipMessage const* core = sip::bodies::coreMessageOf(voice, msg)) {
        // A message without a text body is parsed as an empty one.
        sip::bodies::takeFirstBody(voice, core, [this](SipMsgBody const& body) {
            SipUnknownMessage const* text = body.dType == SipUnknownBody ? body.u.pUnknownMessage : nullptr;
            if (!text || !text->pBuffer)
                return false;
            m_strMsgBody = std::string_view(text->pBuffer, text->dLength);
            return true;
        });
    }
    createRegisterLineWrappersFromBody();
}

CSipBulkRegisterMessage::CSipBulkRegisterMessage(CSipBulkRegisterMessage const* other)
{
    copy(other);
}

CSipBulkRegisterMessage::CSipBulkRegisterMessage(CSipBulkRegisterMessage const& other) : InstanceCount(other)
{
    copy(&other);
}

void CSipBulkRegisterMessage::copy(CSipBulkRegisterMessage const* other)
{
    if (!other || other == this)
        return;
    removeAllRegisterLines();
    m_strMsgBody = other->m_strMsgBody;
    for (auto const& line : other->m_pRegisterLines)
        appendRegisterLine(line.get());
    m_bBodyUpToDate = other->m_bBodyUpToDate;
}

CSipBulkRegisterMessage& CSipBulkRegisterMessage::operator=(CSipBulkRegisterMessage const& other)
{
    copy(&other);
    return *this;
}

CSipBulkRegisterLine* CSipBulkRegisterMessage::getRegisterLineAtIndex(unsigned int idx) const
{
    return idx < m_pRegisterLines.size() ? m_pRegisterLines[idx].get() : nullptr;
}

int CSipBulkRegisterMessage::appendRegisterLine(CSipBulkRegisterLine const* line)
{
    if (!line)
        return -1;
    m_pRegisterLines.push_back(std::make_unique<CSipBulkRegisterLine>(*line));
    m_bBodyUpToDate = 0;
    return 0;
}

int CSipBulkRegisterMessage::setRegisterLineAtIndex(unsigned int idx, CSipBulkRegisterLine const* line)
{
    if (idx >= m_pRegisterLines.size())
        return appendRegisterLine(line);
    if (!line)
        return -1;
    // The copy is made before the old registration goes: `line` may be that one.
    auto replacement = std::make_unique<CSipBulkRegisterLine>(*line);
    m_pRegisterLines[idx] = std::move(replacement);
    m_bBodyUpToDate = 0;
    return 0;
}

int CSipBulkRegisterMessage::removeRegisterLineAtIndex(unsigned int idx)
{
    if (idx < m_pRegisterLines.size()) {
        m_pRegisterLines.erase(m_pRegisterLines.begin() + idx);
        m_bBodyUpToDate = 0;
    }
    return 0;
}

int CSipBulkRegisterMessage::removeAllRegisterLines()
{
    m_pRegisterLines.clear();
    m_bBodyUpToDate = 0;
    return 0;
}

void CSipBulkRegisterMessage::freeRegisterLines()
{
    m_pRegisterLines.clear();
}

char const* CSipBulkRegisterMessage::getUpToDateMsgBody()
{
    if (!m_bBodyUpToDate)
        createBodyFromWrappers();
    return m_strMsgBody.chars();
}

int CSipBulkRegisterMessage::createBodyFromWrappers()
{
    CBrvStr text;
    text << versionLine << crlf << crlf;
    for (auto const& line : m_pRegisterLines) {
        CBrvStr lines;
        line->getFormatForMsg(lines);
        text << lines;
    }
    text << crlf;
    m_strMsgBody = text;
    m_bBodyUpToDate = 1;
    return 0;
}

int CSipBulkRegisterMessage::setMsgBody(char const* text)
{
    std::string const body = text ? text : ""; // the text may be the stored one
    m_strMsgBody = std::string_view(body);
    freeRegisterLines();
    createRegisterLineWrappersFromBody();
    return 0;
}

int CSipBulkRegisterMessage::createRegisterLineWrappersFromBody()
{
    freeRegisterLines();
    if (m_strMsgBody.empty()) {
        alarmParse("Nothing in body");
        return -2;
    }
    // A private copy, whose CR LF pairs the cursor overwrites; a CR or LF alone is an ordinary byte.
    std::string copy(m_strMsgBody.view());
    char* const start = copy.data();
    char const* const last = start + copy.size() - 1;
    char* lineEnd = std::strstr(start, crlf);
    if (!lineEnd) {
        alarmParse("Bad format in bulk registration body (no body version)");
        return -2;
    }
    *lineEnd = '\0';
    if (std::strcmp(start, versionLine) != 0) {
        alarmParse("Bad version in bulk registration body");
        return -2;
    }
    if (!startsWith(lineEnd + 2, crlf)) {
        alarmParse("Bad format in bulk registration body (no empty line after the body version)");
        return -2;
    }
    char const* line = nullptr;
    nextLine(line, lineEnd); // the empty line
    nextLine(line, lineEnd); // the first registration
    while (line < last && lineEnd) {
        if (*line == '\0') { // an empty line
            nextLine(line, lineEnd);
            continue;
        }
        if (!startsWith(line, "aor:"))
            break;
        char const* aor = line + 4;
        nextLine(line, lineEnd);
        if (!lineEnd || !startsWith(line, "contact:"))
            break;
        char const* contact = line + 8;
        nextLine(line, lineEnd);
        if (!lineEnd || !startsWith(line, "expires:"))
            break;
        CSipBulkRegisterLine registration(aor, contact, 0);
        registration.setExpires(readExpiry(line + 8));
        appendRegisterLine(&registration);
        nextLine(line, lineEnd);
    }
    return 0;
}
