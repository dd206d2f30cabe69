#pragma once

#include <sip/headers/InstanceCount.h>
#include <sip/services/CService.h>

#include <cstddef>
#include <optional>
#include <string>

/// The content type and the opaque body text that the two unknown-body services hold.
class OpaqueBodyText
{
public:
    /// Null holds none; any other text is copied ("" is held as empty).
    void setContentType(char const* contentType);
    void setMsgBody(char const* body);
    /// Holds the `length` bytes at `body`, NUL and high bytes included (null holds none).
    void setMsgBody(char const* body, std::size_t length);
    char const* getContentType() const { return m_contentType ? m_contentType->c_str() : nullptr; }
    char const* getMsgBody() const { return m_body ? m_body->c_str() : nullptr; }
    /// The number of bytes held, 0 when none.
    std::size_t getMsgBodyLength() const { return m_body ? m_body->size() : 0; }

protected:
    std::optional<std::string> m_contentType;
    std::optional<std::string> m_body;
};

/// Puts an opaque text body of the content type it holds into a message as its first body, the
/// content type becoming the media type of the message's Content-Type.
class CUnknownBodyService : public CService, public OpaqueBodyText, public InstanceCount<CUnknownBodyService>
{
public:
    CUnknownBodyService() = default;
    CUnknownBodyService(CUnknownBodyService const&) = default;
    CUnknownBodyService& operator=(CUnknownBodyService const&) = default;
    ~CUnknownBodyService() override = default;

    /// 0 when the body (empty when none is held) was put; -1 for a message without core message
    /// (alarm), for a message without Content-Type when no content type is held (nothing changed),
    /// or after a core failure.
    int applyToMessage(CMessage* message) override;
};

/// Appends an opaque text body to a message as one more MIME part, with the content type it holds
/// in the part's own header, under the message's Content-Type multipart/mixed.
class CMimeUnknownBodyService : public CService,
                                public OpaqueBodyText,
                                public InstanceCount<CMimeUnknownBodyService>
{
public:
    CMimeUnknownBodyService() = default;
    CMimeUnknownBodyService(CMimeUnknownBodyService const&) = default;
    CMimeUnknownBodyService& operator=(CMimeUnknownBodyService const&) = default;
    ~CMimeUnknownBodyService() override = default;

    /// 0 when the part was appended; -1 for a message without core message (alarm), a message
    /// whose Content-Type is of another media type, or after a core failure.
    int applyToMessage(CMessage* message) override;
};
