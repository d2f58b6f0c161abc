// A link to a voucher leads to the window of the ledger that holds it.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ui/links/form_link.h"

namespace tavelmor {
namespace {

constexpr int kNumberLength = 15;

// The reports list IFRS vouchers among the others, and name them by year, month and number alone; the statutory
// window refuses such a number without a word, which left the user before an empty voucher.
const LinkRoute route{
    ActYevmiyeFis, [](TKovFormLink& link) {
        if (link.Controls.size() != 3)
            return;
        bool isYear = false;
        bool isMonth = false;
        const int year = link.Controls[0].CtrlValue.trimmed().toInt(&isYear);
        const int month = link.Controls[1].CtrlValue.trimmed().toInt(&isMonth);
        const QString number = link.Controls[2].CtrlValue.trimmed();
        if (!isYear || !isMonth || number.isEmpty())
            return;
        const VoucherKey key{{year, month}, number.rightJustified(kNumberLength, '0')};
        if (SelectValue(QString("SELECT %1 FROM TAVMAS").arg(spare::tavmas::Defter) + kWhereHeader, key.ToParams())
                .AsString() == "U")
            link.ProgramNo = kIfrsVoucherProgram;
    }};

} // namespace
} // namespace tavelmor
