#include "ledger/vouchers/line_numbers.h"

#include "core/db/bounded_lock.h"
#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/errors.h"

#include <algorithm>
#include <ranges>

namespace tavelmor {

namespace {

/// The key is checked row by row, so lines wait beyond every real number while others take their places.
constexpr int kParkingOffset = 1'000'000;
constexpr qsizetype kLinesPerStatement = 500;

/// The tables that name a line by its voucher and number, and take the line's new number with it: the lines, and the
/// company amounts that a firm valuation took off lines, which its run made again gives back to the line under that
/// number. Moving a voucher carries the same rows (`move_vouchers`).
constexpr const char* kNumberedByLine[] = {"TBLTAVFIS", "TBLZOBTAVSIFIR"};

void Unpark(const VoucherKey& key)
{
    for (const char* table : kNumberedByLine)
        Execute(QString("UPDATE %1 SET SIRA = SIRA - :offset").arg(table) + kWhereLines + "AND SIRA > :offset",
                key.ToParams({{"offset", kParkingOffset}}));
}

bool NamesEveryLine(const VoucherKey& key, QList<int> order)
{
    std::ranges::sort(order);
    const QList<Variant> stored =
        SelectValues(QString("SELECT SIRA FROM TBLTAVFIS") + kWhereLines + "ORDER BY SIRA", key.ToParams());
    return std::ranges::equal(order, stored, {}, {}, &Variant::AsInteger);
}

/// The order of the lines that the session sees, with each line that it does not see, as a branch's voucher may hold
/// another branch's where branches keep their own books, kept in its place among them: those lines are neither listed
/// nor moved. The order as given where it names fewer or more lines than the session sees.
QList<int> KeepingHiddenLines(const VoucherKey& key, const QList<int>& order)
{
    QList<int> whole;
    qsizetype next = 0;
    for (const DbRow& line :
         Select(QString(R"(SELECT f.SIRA, EXISTS (SELECT 1 FROM TAVFIS v WHERE v.YIL_KODU = f.YIL_KODU
                                                   AND v.AY_KODU = f.AY_KODU AND v.FISNO = f.FISNO AND v.SIRA = f.SIRA) AS SEEN
                                               FROM TBLTAVFIS f)") +
                    kWhereLines + "ORDER BY f.SIRA",
                key.ToParams())) {
        if (!line["SEEN"].AsBool())
            whole << line["SIRA"].AsInteger();
        else if (next < order.size())
            whole << order[next++];
        else
            return order;
    }
    return next == order.size() ? whole : order;
}

QString LinesLockName(const VoucherKey& key)
{
    return "FIS " + key.ToString();
}

} // namespace

void LockVoucherLines(const VoucherKey& key)
{
    LockUntilTransactionEnds(LinesLockName(key));
}

void LockVoucherLines(const QList<VoucherKey>& keys)
{
    QStringList names;
    for (const VoucherKey& key : keys)
        names << LinesLockName(key);
    LockUntilTransactionEnds(names);
}

bool LockVoucherHeader(const VoucherKey& key)
{
    if (!InTransaction())
        throw EKovrelDataBaseException(key.ToString() + " numaralı fiş yalnızca bir işlem içinde tutulabilir.");
    return Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader + "FOR UPDATE", key.ToParams());
}

std::optional<bool> LockVoucherHeaderIfFree(const VoucherKey& key)
{
    if (ThreadConnection()->DBType() != dtPostgreSQL)
        return LockVoucherHeader(key);
    if (!InTransaction())
        throw EKovrelDataBaseException(key.ToString() + " numaralı fiş yalnızca bir işlem içinde tutulabilir.");
    // The savepoint takes back the refused statement, so that the caller's transaction goes on without the header.
    Transaction attempt;
    try {
        const bool exists =
            Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader + "FOR UPDATE NOWAIT", key.ToParams());
        attempt.Commit();
        return exists;
    } catch (const EKovDataBaseError& error) {
        if (error.Failure.State != "55P03")
            throw;
        attempt.Rollback();
        return std::nullopt;
    }
}

bool LockVoucherLinesIfFree(const VoucherKey& key)
{
    return LockUntilTransactionEndsWithin(LinesLockName(key), std::chrono::milliseconds(0));
}

void MakeRoomForLine(const VoucherKey& key, int number)
{
    Transaction transaction;
    LockVoucherLines(key);
    for (const char* table : kNumberedByLine)
        Execute(QString("UPDATE %1 SET SIRA = SIRA + 1 + :offset").arg(table) + kWhereLines + "AND SIRA >= :sira",
                key.ToParams({{"offset", kParkingOffset}, {"sira", number}}));
    Unpark(key);
    transaction.Commit();
}

bool RenumberLines(const VoucherKey& key, const QList<int>& order, const std::function<void()>& requireAsRead,
                   QList<int>* numbered)
{
    Transaction transaction;
    // As the voucher's other writers: the e-ledger's lock is read once the month's numbers are held, so that a month
    // produced while the window waited for them is refused instead of renumbered, and so is one that a branch whose
    // lines the voucher holds produced of its own.
    LockVoucherNumbers(key.period);
    if (const std::optional<VoucherRefusal> refusal = ELedgerRefusal(
            VoucherLedger(key), QDate(key.period.year, key.period.month, 1), LineBranches({key, Access::Change})))
        RaiseWarning(refusal->reason);
    if (requireAsRead)
        requireAsRead();
    LockVoucherLines(key);
    const QList<int> whole = KeepingHiddenLines(key, order);
    if (!NamesEveryLine(key, whole))
        RaiseWarning(QString(key.ToString() + " numaralı fişin satırları bu arada değişmiş. Yeniden sıralayın."));

    QList<int> moved;
    QStringList cases;
    for (int place = 1; const int number : whole) {
        if (number != place) {
            moved << number;
            cases << QString("WHEN %1 THEN %2").arg(number).arg(kParkingOffset + place);
        }
        ++place;
    }
    for (qsizetype first = 0; first < moved.size(); first += kLinesPerStatement)
        for (const char* table : kNumberedByLine)
            Execute(QString("UPDATE %1 SET SIRA = CASE SIRA ").arg(table) +
                        cases.mid(first, kLinesPerStatement).join(' ') + " END" + kWhereLines +
                        "AND SIRA IN (:siralar)",
                    key.ToParams({{"siralar", moved.mid(first, kLinesPerStatement)}}));
    if (!moved.isEmpty())
        Unpark(key);
    transaction.Commit();
    if (numbered)
        *numbered = whole;
    return !moved.isEmpty();
}

void OrderLines(Period period, const QStringList& numbers, const QString& orderBy)
{
    AsOneUnit([&] {
        // The e-ledger's preparation holds the month's numbers while it numbers the lines: the sort waits for it, and
        // reads the e-ledger's lock once it holds them, so that a month produced meanwhile is refused instead of
        // sorted.
        LockVoucherNumbers(period);
        RequireMonthOpen(QDate(period.year, period.month, 1));
        QList<VoucherKey> keys;
        for (const QString& number : numbers)
            keys << VoucherKey{period, number};
        LockVoucherLines(keys);
        const Params params{
            {"yil", period.year}, {"ay", period.month}, {"fisnolar", numbers}, {"offset", kParkingOffset}};
        const QString places = QString(R"((SELECT FISNO, SIRA, SUBE_KODU,
                                                  ROW_NUMBER() OVER (PARTITION BY FISNO ORDER BY %1) AS YERI
                                           FROM TBLTAVFIS WHERE YIL_KODU = :yil AND AY_KODU = :ay
                                             AND FISNO IN (:fisnolar)))")
                                   .arg(orderBy);
        // A head office that moves a branch's lines, in the branch's vouchers or in its own, is bound by the e-ledger
        // that the branch produced of its own.
        for (const DbRow& row :
             Select("SELECT DISTINCT SUBE_KODU FROM " + places + " o WHERE o.YERI <> o.SIRA", params))
            RequireMonthOpen(QDate(period.year, period.month, 1), row["SUBE_KODU"].AsInteger());
        // The lines' new places are read of the lines as they stand, so the rows named by line move first.
        qint64 moved = 0;
        for (const char* table : kNumberedByLine | std::views::reverse)
            moved = Execute(QString(R"(UPDATE %2 f SET SIRA = :offset + o.YERI FROM %1 o
        WHERE f.YIL_KODU = :yil AND f.AY_KODU = :ay AND f.FISNO = o.FISNO AND f.SIRA = o.SIRA AND o.YERI <> o.SIRA)")
                                .arg(places, table),
                            params);
        if (moved > 0)
            for (const char* table : kNumberedByLine)
                Execute(QString("UPDATE %1 SET SIRA = SIRA - :offset WHERE YIL_KODU = :yil AND AY_KODU = :ay"
                                " AND FISNO IN (:fisnolar) AND SIRA > :offset")
                            .arg(table),
                        params);
    });
}

} // namespace tavelmor
