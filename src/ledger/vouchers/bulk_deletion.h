#pragma once

#include "ledger/posting/voucher.h"

#include <functional>
#include <vector>

namespace tavelmor {

struct TYevmiyeFisParams {
    /// Empty leaves that end of the range open.
    QString FisNo1 = {};
    QString FisNo2 = {};
    QDate Tarih1{1900, 1, 1};
    QDate Tarih2{2079, 1, 1};
    /// A FISTIP; empty for every type.
    QString FisTip = {};
    bool SubelerDahil = false;
};

/// A voucher, once for each date that its lines have in the range.
struct TYevmiyeFisData {
    VoucherKey Key;
    QString FisTipAcik;
    QDate Tarih;
    QString Aciklama;
    int SubeKodu = 0;
    /// The header as it was listed: one renumbered or changed since is not deleted, nor the one that took its number.
    QString Imprint = {};
    bool Secim = false;
};

struct TYevmiyeFisOprResultData {
    TYevmiyeFisData YevmiyeFisData;
    /// Why the voucher is still there.
    QString Context;
};

/// Deletes many vouchers, each in a transaction of its own and behind the guards of a single deletion.
class TYevmiyeFisManager {
public:
    void RefreshYevmiyeFisList(const TYevmiyeFisParams& criteria);
    int SelectedCount() const;
    /// Goes on after a voucher that is refused or fails. `progress` hears of each marked row, and `waiting` of a wait
    /// for another station that holds the voucher in hand. A stop of the running statement ends the run: that voucher
    /// is listed as stopped, and what was deleted before stays so. May run on a worker.
    void DeleteYevmiyeFisList(const std::function<void()>& progress = {},
                              const std::function<void(bool waiting)>& waiting = {});

    std::vector<TYevmiyeFisData> YevmiyeFisList;
    // Of the last run.
    std::vector<TYevmiyeFisOprResultData> ResOprInfoList;
    int CountSuccess = 0;

private:
    void Delete(const TYevmiyeFisData& voucher, const std::function<void(bool waiting)>& waiting);
};

} // namespace tavelmor
