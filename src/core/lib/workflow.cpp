/*
 * Answers questions about document approval from a viewer service looked up by type, a cached
 * query and a program parameter.
 */
#include "core/lib/workflow.h"

#include "core/lib/parameter_cache.h"
#include "core/lib/special_parameters.h"
#include "platform/services.h"

namespace tavelmor {

QString ShowWorkflowPath(const QStringList& documentKey, const QStringList& options)
{
    auto* viewer = FindService<WorkflowPathViewer>();
    return viewer ? viewer->PathGoster(documentKey, options).left(255) : QString();
}

bool IsOnlineApprovalActive()
{
    // Only a capital "E" counts as yes; "e" or an empty text means no.
    return OpenCachedQuery(PRM_GENEL)["ISAKIS_ONLINE_ONAY_SISTEMI"].AsString() == "E";
}

bool ContinuesOnSameWorkflowPath()
{
    return GetPrgParamBool("WORKFLOW", "ISAKISYOLU_AYNI_ISE_DEVAM_EDILSIN");
}

int WorkflowOperationIndex(QChar code)
{
    return code == u'U' ? 1 : code == u'N' ? 2 : 0;
}

} // namespace tavelmor
