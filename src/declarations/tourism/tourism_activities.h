#pragma once

// The activities of the tourism contribution and what they owe: each activity of the first table at its own rate,
// each of the reduced table at half of 0.5 percent. The file names an activity by its place in its list from 1.

#include "platform/decimal.h"

#include <QStringList>

namespace tavelmor {

/// The activities of the first table, in their order.
const QStringList& TurizmFaaliyetleri();
/// Those of the reduced table, in their order; the reduced-rate businesses are of these too.
const QStringList& IndirimliTurizmFaaliyetleri();

/// The rate in percent of an activity of the first table, by its text (blanks around it and letter case aside);
/// 0 for a text that is none of them.
Decimal TurizmPayOrani(const QString& faaliyet);
/// The rate of every reduced activity, of which half is applied.
inline constexpr Decimal kIndirimliPayOrani = 0.5_d;

/// (vud sales + rent) x rate / 100, halved for a reduced activity.
Decimal HesaplananTurizmPayi(Decimal vud, Decimal kira, Decimal oran, bool indirimli);

/// The place from 1 of the text among the items, whole and regardless of letter case as Turkish folds it; 0 when it is
/// none.
int FaaliyetKodu(const QStringList& items, const QString& text);

} // namespace tavelmor
