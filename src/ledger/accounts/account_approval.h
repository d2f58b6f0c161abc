#pragma once

#include "core/db/query.h"
#include "core/lib/approval_workflow.h"

#include <functional>

namespace tavelmor {

/// Takes the account card's saves and deletions through the approval system, where the company has one. An account and
/// its approval steps are written in one transaction, which a `Before` step begins and `Finish` commits.
class AccountApproval {
public:
    explicit AccountApproval(TXQuery& accounts) : accounts_(accounts) {}

    /// Must be the last thing that can refuse the operation.
    void BeforePost();
    void BeforeDelete();
    /// After the account was written or deleted.
    void Finish();

private:
    void Submit(ApprovalWorkflow& workflow);
    void FollowPendingStep(ApprovalWorkflow& workflow, QChar type);
    void Begin(std::function<void()> lastStep);
    void OrRollBack(const std::function<void()>& step);

    TXQuery& accounts_;
    /// Set while the transaction is open.
    std::function<void()> lastStep_;
};

} // namespace tavelmor
