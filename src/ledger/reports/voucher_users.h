#pragma once

#include "core/db/rows.h"
#include "core/lib/user_list.h"

namespace tavelmor {

/// The users whom vouchers name in their header as "KULL:7". Rows have MASACIK1, MASACIK3 and SUBE_KODU.
class VoucherUsers {
public:
    /// The description that holds the mark; the first description when none does.
    static QString Marker(const DbRow& voucher);
    /// Null when there is none, and where the company does not keep vouchers by user. The first call reads all users.
    const TKullanP* Find(const DbRow& voucher);

private:
    std::optional<TKullanPEngine> users_;
};

} // namespace tavelmor
