#pragma once

#include "platform/data/data_set.h"

namespace tavelmor {

/// One record on its way into approval.
struct TWorkFlowTra {
    int number = 0; ///< 0 for a record that has none yet.
    QString path;
    int module = 0;
    int program = 0;
    bool isNew = true;
    QString description;
    QString table;
};

/// The suite's approval system. Without one no record has a path, and so none needs approval.
struct ApprovalWorkflow {
    static constexpr const char* kServiceName = "İş akışı";
    virtual ~ApprovalWorkflow() = default;

    struct PendingStep {
        int user = 0; ///< 0 when no step is pending.
        QString path;
    };

    /// The way that this user's new or changed record must take; blank when it needs no approval.
    virtual QString WorkFlowPathGoster(int user, int module, int program, TDataSet& record, TDataSetState state) = 0;
    /// Returns the record's approval number.
    virtual int ExecMainProcess(const TWorkFlowTra& transaction, int step) = 0;
    virtual PendingStep PrepareUserWorkPath(int number) = 0;
    /// After a record that awaits approval was changed, which may have changed its path.
    virtual void CheckAndUpdatePath(const QString& newPath, int number, const PendingStep& step, TDataSet& record,
                                    QChar approvalType) = 0;
    /// Marks the steps of a deleted record.
    virtual void DeleteCondition(int number) = 0;
};

} // namespace tavelmor
