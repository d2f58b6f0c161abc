#include "ledger/maintenance/closing_transfer.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_copier.h"

#include <QSet>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message NumaraliFis{411};
constexpr Message AydaVar{412};
constexpr Message SonrakiAyinNumaralariBekleniyor{14960};
} // namespace msg

constexpr const char* kCarried = "X";
constexpr int kClosingProgram = 18;

/// The days of the next month that the copies' lines take, each once, the earliest first.
QList<QDate> CopyDays(const ClosingTransfer& transfer)
{
    const Period target = transfer.source.Next();
    const QDate first(target.year, target.month, 1);
    QList<QDate> days;
    // As the copy dates them: the line's own day, or the last of a shorter month.
    for (const Variant& day : SelectValues(QString(R"(
        SELECT DISTINCT LEAST(CAST(EXTRACT(DAY FROM f.TARIH) AS integer), :songun) FROM TAVFIS f
          JOIN TAVMAS m ON m.YIL_KODU = f.YIL_KODU AND m.AY_KODU = f.AY_KODU AND m.MAS_FISNO = f.FISNO
         WHERE (m.%1 <> :x OR m.%1 IS NULL) AND m.MASACIK2 = :aciklama AND m.YIL_KODU = :yil AND m.AY_KODU = :ay
           AND f.TARIH IS NOT NULL ORDER BY 1)")
                                               .arg(spare::tavmas::DevredildiIsareti),
                                           {{"x", kCarried},
                                            {"aciklama", transfer.marker},
                                            {"yil", transfer.source.year},
                                            {"ay", transfer.source.month},
                                            {"songun", first.daysInMonth()}}))
        days << first.addDays(day.AsInteger() - 1);
    return days;
}

} // namespace

ETargetNumberTaken::ETargetNumberTaken(const VoucherKey& taken)
    : EKovrelWarning(taken.number + msg::NumaraliFis.Text() + " " +
                     QString("%1").arg(taken.period.month, 2, 10, QChar(u'0')) + msg::AydaVar.Text()),
      key(taken)
{
}

QList<VoucherKey> TransferClosingVouchers(const ClosingTransfer& transfer,
                                          const std::function<void(const QString&)>& say)
{
    const Period target = transfer.source.Next();
    const QDate targetDay(target.year, target.month, 1);
    QList<VoucherKey> made;
    AsOneUnit([&] {
        // Another station's work on either month's numbers, as a renumbering by date, may hold them for a while: the
        // window says so until they are free. The month carried comes first, in the order of time: a renumbering of it
        // holds its vouchers, and the run waits for it before it holds the next month's numbers, which the writers of
        // that month would wait for in turn.
        const bool sourceWaited = LockVoucherNumbersSaying(transfer.source, say);
        const bool targetWaited = LockVoucherNumbersSaying(target, say, msg::SonrakiAyinNumaralariBekleniyor);
        // Once the numbers are held the window shows again what it carries, not a wait that has ended.
        if (sourceWaited || targetWaited)
            say(transfer.marker);
        // The copies are new vouchers of the next month, which a produced e-ledger closes as it closes any writer: read
        // once the month's numbers are held, so that a month produced while the run waited for them is seen. The
        // refusal names that month: the user chose the one before it.
        ELedgerLock().RequireOpen(targetDay);
        // The vouchers are held from their reading, by their numbers and before their lines, as a deletion takes them:
        // one that a deletion holds is waited for and left out once deleted, and a later deletion waits for the carry.
        const QList<Variant> sources = SelectValues(QString(R"(
        SELECT MAS_FISNO FROM TAVMAS WHERE (%1 <> :x OR %1 IS NULL) AND MASACIK2 = :aciklama
           AND YIL_KODU = :yil AND AY_KODU = :ay ORDER BY MAS_FISNO FOR UPDATE)")
                                                        .arg(spare::tavmas::DevredildiIsareti),
                                                    {{"x", kCarried},
                                                     {"aciklama", transfer.marker},
                                                     {"yil", transfer.source.year},
                                                     {"ay", transfer.source.month}});
        QList<VoucherCopy> copies;
        QStringList numbers;
        QStringList carried;
        QString number = transfer.firstNumber;
        for (const Variant& found : sources) {
            copies << VoucherCopy{found.AsString(), number};
            numbers << number;
            carried << found.AsString();
            number = FisNoArttir(number);
        }
        if (copies.isEmpty())
            return;
        // The copies are vouchers of the next month, on the days of their lines: the user must be able to work on
        // those too, not only on the month carried, which the window asked about.
        for (const QDate day : CopyDays(transfer)) {
            if (const QString refusal = RightsRefusal(nmTavelmor, kClosingProgram, Access::Add, day);
                !refusal.isEmpty())
                RaiseWarning(refusal);
        }
        // A copy's lines keep their branch, whose own e-ledger binds a head office that carries them.
        for (const Variant& branch :
             SelectValues("SELECT DISTINCT SUBE_KODU FROM TAVFIS WHERE YIL_KODU = :yil AND "
                          "AY_KODU = :ay AND FISNO IN (:kaynaklar) ORDER BY SUBE_KODU",
                          {{"yil", transfer.source.year}, {"ay", transfer.source.month}, {"kaynaklar", carried}}))
            ELedgerLock(branch.AsInteger()).RequireOpen(targetDay);
        // The numbers are drawn under the month's lock, so none can be taken between this look and the copy.
        const QStringList takenNumbers = SelectTexts(
            "SELECT MAS_FISNO FROM TBLTAVMAS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO IN (:numaralar)",
            {{"yil", target.year}, {"ay", target.month}, {"numaralar", numbers}});
        const QSet<QString> taken(takenNumbers.begin(), takenNumbers.end());
        if (const auto first = std::ranges::find_if(numbers, [&](const QString& n) { return taken.contains(n); });
            first != numbers.end())
            throw ETargetNumberTaken({target, *first});

        CopyVouchers(transfer.source, target, copies, {.reversed = true, .dayInTargetMonth = true});
        Execute(
            QString(
                "UPDATE TBLTAVMAS SET %1 = :x WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO IN (:kaynaklar)")
                .arg(spare::tavmas::DevredildiIsareti),
            {{"x", kCarried}, {"yil", transfer.source.year}, {"ay", transfer.source.month}, {"kaynaklar", carried}});
        for (const QString& copy : numbers)
            made << VoucherKey{target, copy};
    });
    return made;
}

} // namespace tavelmor
