#pragma once

class CDialog;
class CMngData;
class CSessionTimerContext;
class CSubscription;

namespace sip::transaction {

/// What a subscription and a session-timer context ask of the dialog that owns them, as functions
/// that the dialog installs once. Each report may delete the object that makes it (a terminated
/// subscription is removed and deleted by its dialog), so the caller touches nothing afterwards
/// unless it has made sure that it still lives. A report that is not installed does nothing, and
/// `mngData` then gives null.
struct DialogReports
{
    CMngData const* (*mngData)(CDialog const* dialog) = nullptr;
    void (*subscriptionWillExpire)(CDialog* dialog, CSubscription* subscription) = nullptr;
    /// -1 when the notifier's final NOTIFY could not be made: the subscription then ends itself.
    int (*subscriptionExpires)(CDialog* dialog, CSubscription* subscription) = nullptr;
    /// The dialog tells its call, then removes and deletes the subscription.
    void (*subscriptionTerminated)(CDialog* dialog, CSubscription* subscription) = nullptr;
    void (*sessionWillExpire)(CDialog* dialog) = nullptr;
    void (*sessionExpires)(CDialog* dialog) = nullptr;
};

/// The installed reports (process-wide: the stack runs on one thread).
DialogReports& dialogReports();

} // namespace sip::transaction
