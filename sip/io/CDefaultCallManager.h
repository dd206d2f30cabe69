#pragma once

#include <sip/io/CCallManager.h>

/// The manager that answers what no registered manager takes: every dispatcher owns one. Each
/// request it is offered goes into a default call, which answers it with the dispatch's response
/// value (488 unless a refusing call chose another) and ends at once.
class CDefaultCallManager : public CCallManager
{
public:
    CDefaultCallManager() = default;
    ~CDefaultCallManager() override = default;

    /// A new `CDefaultCall` of the Call-ID, owned by the caller.
    CCall* callFactory(char const* callId) override;
    CCall* callFactory() override;
};
