#include "ledger/maintenance/closing_transfer.h"

#include "core/db/sql.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_copier.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message NumaraliFis{411};
constexpr Message AydaVar{412};
} // namespace msg

constexpr const char* kCarried = "X";

} // namespace

ETargetNumberTaken::ETargetNumberTaken(const VoucherKey& taken)
    : EKovrelWarning(taken.number + msg::NumaraliFis.Text() + " " + QString("%1").arg(taken.period.month, 2, 10, QChar(u'0')) +
                     msg::AydaVar.Text()),
      key(taken)
{
}

QList<VoucherKey> TransferClosingVouchers(const ClosingTransfer& transfer)
{
    const Period target = transfer.source.Next();
    Transaction transaction;
    LockVoucherNumbers(target);
    const QList<Variant> sources = SelectValues(R"(
        SELECT MAS_FISNO FROM TAVMAS WHERE (YEDEK2 <> :x OR YEDEK2 IS NULL) AND MASACIK2 = :aciklama
           AND YIL_KODU = :yil AND AY_KODU = :ay ORDER BY MAS_FISNO)",
                                                {{"x", kCarried},
                                                 {"aciklama", transfer.marker},
                                                 {"yil", transfer.source.year},
                                                 {"ay", transfer.source.month}});
    const int lastDay = QDate(target.year, target.month, 1).daysInMonth();
    QList<VoucherKey> copies;
    QString number = transfer.firstNumber;
    for (const Variant& found : sources) {
        const VoucherKey from{transfer.source, found.AsString()};
        const VoucherKey to{target, number};
        if (VoucherExists(to))
            throw ETargetNumberTaken(to);
        CopyVoucher(from, to);
        Execute(QString(R"(UPDATE TBLTAVFIS SET BA = CASE BA WHEN '1' THEN '2' ELSE '1' END,
                               TARIH = make_date(:hyil, :hay, LEAST(CAST(EXTRACT(DAY FROM TARIH) AS integer), :songun)))") +
                    kWhereLines,
                to.ToParams({{"hyil", target.year}, {"hay", target.month}, {"songun", lastDay}}));
        Execute(QString("UPDATE TBLTAVMAS SET YEDEK2 = :x") + kWhereHeader, from.ToParams({{"x", kCarried}}));
        copies << to;
        number = FisNoArttir(number);
    }
    transaction.Commit();
    return copies;
}

} // namespace tavelmor
