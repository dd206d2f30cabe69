#pragma once

#include <vector>

class CCallManager;

/// The call managers registered for one request method, in the order a message is offered to
/// them. The list does not own its managers: they stay the application's.
class CManagerList
{
public:
    int count() const { return static_cast<int>(m_managers.size()); }
    /// The manager at the position; null past the end, or for a place emptied during a dispatch.
    CCallManager* getCallManagerAtIndex(int index) const
    {
        return index >= 0 && index < count() ? m_managers[static_cast<std::size_t>(index)] : nullptr;
    }
    /// Puts the manager first.
    void addManagerWithCriterion(CCallManager* manager) { m_managers.insert(m_managers.begin(), manager); }
    /// Puts the manager last.
    void addManagerWithoutCriterion(CCallManager* manager) { m_managers.push_back(manager); }
    void clear() { m_managers.clear(); }

    /// Takes every entry of the manager out. While a dispatch walks the list, the entries are only
    /// emptied, so that the positions it stands on and has stored in messages stay right;
    /// `compact` closes the gaps afterwards.
    void remove(CCallManager* manager, bool dispatching);
    /// Drops the entries emptied during a dispatch.
    void compact();

private:
    std::vector<CCallManager*> m_managers;
};
