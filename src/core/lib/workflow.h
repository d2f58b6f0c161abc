#pragma once

#include <QStringList>

namespace tavelmor {

/// The suite's view of the way that a document takes through approval.
struct WorkflowPathViewer {
    static constexpr const char* kServiceName = "İş akışı yolu";
    virtual ~WorkflowPathViewer() = default;
    virtual QString PathGoster(const QStringList& documentKey, const QStringList& options) = 0;
};

/// The viewer's answer, of at most 255 characters; empty when there is no viewer.
QString ShowWorkflowPath(const QStringList& documentKey, const QStringList& options = {});

/// Whether the branch approves documents online.
bool IsOnlineApprovalActive();
/// Whether a changed document goes on where it was while its path stays the same.
bool ContinuesOnSameWorkflowPath();
/// 0, 1 and 2 for the operation codes 'I', 'U' and 'N'; 0 for any other.
int WorkflowOperationIndex(QChar code);

} // namespace tavelmor
