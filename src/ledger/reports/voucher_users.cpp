/*
 * Resolves the user number that a voucher's header text carries after a fixed mark, through a user
 * list that is built on first need and shared by later calls.
 */
#include "ledger/reports/voucher_users.h"

#include "core/session/session.h"

namespace tavelmor {
namespace {

constexpr QStringView kMark = u"KULL:";

} // namespace

QString VoucherUsers::Marker(const DbRow& voucher)
{
    return voucher[voucher["MASACIK3"].AsString().startsWith(kMark) ? "MASACIK3" : "MASACIK1"].AsString();
}

const TKullanP* VoucherUsers::Find(const DbRow& voucher)
{
    const QString marker = Marker(voucher);
    bool isNumber = false;
    // "KULL:7" gives 7; "KULL:" and "KULL:7a" do not parse and end in null.
    const int number = marker.mid(kMark.size()).toInt(&isNumber);
    if (!Session().user_sor || !marker.startsWith(kMark) || !isNumber || number < 0)
        return nullptr;
    if (!users_)
        users_.emplace(TKullanPEngine::Options{.branches = skutDontUseSubeKoduRestriction});
    return users_->FindUserByKulNo(ktUser, number, voucher["SUBE_KODU"].AsString());
}

} // namespace tavelmor
