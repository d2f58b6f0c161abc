/*
 * Turns a group number into its fixed entry of account condition, voucher type and captions, which
 * the definition list and the voucher form both work from. The same number names the group's
 * table, where an account needs a row before it can bound a voucher's range.
 */
#include "ledger/period/reflection_group.h"

#include "core/db/sql.h"
#include "platform/errors.h"

namespace tavelmor {

namespace msg {
constexpr Message YansitmaGrubuDegil{14765};
} // namespace msg

namespace {

// 791 is a cost account and 798 a reflection account, against the rule of the third digit.
constexpr ReflectionGroup kGroups[] = {
    {700,
     "HESAP_KODU >= '700' AND (HESAP_KODU LIKE '791%' OR "
     "(HESAP_KODU LIKE '7%' AND HESAP_KODU NOT LIKE '7_1%' AND HESAP_KODU NOT LIKE '798%'))",
     VoucherType::Closing, Message{93}, Message{446}},
    {701, "HESAP_KODU >= '701' AND (HESAP_KODU LIKE '798%' OR (HESAP_KODU LIKE '7_1%' AND HESAP_KODU NOT LIKE '791%'))",
     VoucherType::Journal, Message{2828}, Message{2829}},
    {600, "HESAP_KODU >= '600' AND HESAP_KODU < '691'", VoucherType::Closing, Message{97}, Message{448}},
};

} // namespace

const ReflectionGroup& ReflectionGroup::Of(int number)
{
    for (const ReflectionGroup& group : kGroups) {
        if (group.number == number)
            return group;
    }
    // An argument that is not a number reaches here as 0 from toInt(), which matches no group.
    RaiseWarning(msg::YansitmaGrubuDegil.Format(number));
}

QString ReflectionGroup::Table() const
{
    return "YANS" + QString::number(number);
}

bool ReflectionGroup::MayBound(const QString& code) const
{
    // 600 takes codes that begin with 6, 700 and 701 those with 7. An empty code fails, so the
    // voucher form accepts an empty bound before asking.
    if (!code.startsWith(QString::number(number).front()) || (number == 701 && code.startsWith("791")))
        return false;
    return Exists("SELECT 1 FROM " + Table() + " WHERE TAVELMOR_KODU = :kod", {{"kod", code}});
}

} // namespace tavelmor
