#pragma once

#include "ledger/vuk431/e_records.h"
#include "reporting/parameters/criteria.h"

namespace tavelmor {

/// A group's restrictions as SQL, made anew from the stored frame states over the group's known fields.
struct EKayitRestriction {
    QString general;
    /// The kind's own direction.
    QString own;
    /// Of the general frame, without "ORDER BY".
    QString order;

    /// The lines that follow a statement's conditions: the general one excludes, the kind's own excludes or, for the
    /// stock and production kinds, selects.
    QString Conditions(const EKayitKind& kind) const;
};

/// Of the session's business unit, as the run's filter holds them or else as they are stored now; empty texts when
/// the group has no stored row.
EKayitRestriction LoadRestriction(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind,
                                  const QList<ReportField>& fields);
/// Reads the stored restrictions of every group into the filter, for the kinds of one run to share.
void HoldRestrictions(TVUK431FilterData& filter);
/// The condition of a frame state; none for a text without the frame's choices.
QString StoredCondition(const QString& state, const QList<ReportField>& fields, QString* order = nullptr);

} // namespace tavelmor
