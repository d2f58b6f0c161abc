#include "ledger/maintenance/voucher_merging.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/session/session.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/voucher_copier.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/errors.h"

#include <QSet>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BaslikYazilamadi{1685};
constexpr Message SatirYazilamadi{1701};
constexpr Message SilinemiyorEski{1702};
constexpr Message FisNoAlinamadi{1718};
} // namespace msg

constexpr const char* kIfrsMark = "U";

struct Source {
    QString number;
    int lines = 0;
    /// Entered into the official journal book, in either ledger.
    bool inJournalBook = false;
    /// Of the lines of the day.
    QSet<int> branches = {};
};

/// Runs `step`, and raises what went wrong under `what`.
template <class Step>
auto Stage(Message what, Step&& step)
{
    try {
        return step();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        RaiseFailure(what, error);
    }
}

class Merger {
public:
    Merger(const VoucherMerge& merge, std::optional<int> branch, bool ifrs)
        : merge_(merge), branch_(branch), ifrs_(ifrs), period_(Period::Of(merge.day))
    {
    }

    void Into(const QList<Source>& sources, QList<VoucherKey>& made)
    {
        QList<VoucherKey> mine;
        QList<VoucherCopy> copies;
        int lines = 0;
        QStringList olds;
        for (const Source& source : sources) {
            if (mine.isEmpty() || (lines > 0 && lines + source.lines > kMergedLinesPerVoucher)) {
                mine << NewHeader();
                lines = 0;
            }
            if (merge_.copying)
                merge_.copying({period_, source.number});
            copies << VoucherCopy{source.number, mine.last().number};
            lines += source.lines;
            olds << source.number;
        }
        // The lines are held since they were counted, so these are the lines that the copy takes.
        Stage(msg::SatirYazilamadi, [&] {
            return CopyVouchers(
                period_, period_, copies,
                {.newEntry = false, .onlyDated = merge_.day, .onlyOfBranch = branch_, .moved = merge_.deleteOld});
        });
        Describe(mine, olds);
        if (merge_.deleteOld)
            Stage(msg::SilinemiyorEski, [&] { DeleteOld(copies); });
        made << mine;
    }

private:
    int HeaderBranch() const { return branch_.value_or(merge_.ownBranch.value_or(Session().GetSubeKodu())); }

    VoucherKey NewHeader() const
    {
        const NumberScheme scheme = branch_ ? NumberScheme::OfBranch(*branch_) : NumberScheme::Current();
        const QString number = DrawVoucherNumber(period_, merge_.day, scheme);
        if (number.isEmpty())
            RaiseWarning(msg::FisNoAlinamadi);
        const VoucherKey key{period_, number};
        Stage(msg::BaslikYazilamadi, [&] {
            Execute(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU, %1)
                       VALUES (:yil, :ay, :fisno, :tip, :sube, :ufrs))")
                        .arg(spare::tavmas::Defter),
                    key.ToParams({{"tip", merge_.type},
                                  {"sube", HeaderBranch()},
                                  {"ufrs", ifrs_ ? Variant(kIfrsMark) : Variant()}}));
        });
        return key;
    }

    void Describe(const QList<VoucherKey>& made, const QStringList& olds) const
    {
        const QString column = merge_.intoDescription2 ? "MASACIK2" : "MASACIK1";
        QList<Variant> numbers;
        for (const VoucherKey& key : made)
            numbers << key.number;
        Execute("UPDATE TBLTAVMAS SET " + column +
                    " = :aciklama WHERE YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO IN (:yeniler)",
                {{"aciklama", MergedNumbersText(olds)},
                 {"yil", period_.year},
                 {"ay", period_.month},
                 {"yeniler", numbers}});
    }

    /// The day's lines go, of the branch where one is merged; a voucher that has other lines keeps them and its
    /// header. The year's opening that goes opens its year still, under the new voucher that took its lines.
    void DeleteOld(const QList<VoucherCopy>& copies) const
    {
        QList<Variant> numbers;
        for (const VoucherCopy& copy : copies)
            numbers << copy.source;
        const Params params{{"yil", period_.year},
                            {"ay", period_.month},
                            {"eskiler", numbers},
                            {"gun", merge_.day},
                            {"sube", branch_.value_or(0)}};
        Execute(QString("DELETE FROM TAVFIS WHERE YIL_KODU = :yil AND AY_KODU = :ay AND FISNO IN (:eskiler) AND "
                        "TARIH = :gun%1")
                    .arg(branch_ ? " AND SUBE_KODU = :sube" : ""),
                params);
        QList<VoucherKey> deleted;
        for (const DbRow& row : Select(R"(DELETE FROM TAVMAS m WHERE YIL_KODU = :yil AND AY_KODU = :ay
                   AND MAS_FISNO IN (:eskiler) AND NOT EXISTS (SELECT 1 FROM TBLTAVFIS f
                                   WHERE f.YIL_KODU = m.YIL_KODU AND f.AY_KODU = m.AY_KODU AND f.FISNO = m.MAS_FISNO)
                   RETURNING YIL_KODU, AY_KODU, MAS_FISNO)",
                                       params))
            deleted << VoucherKey::Of(row);
        for (const VoucherCopy& copy : copies) {
            if (deleted.contains(VoucherKey{period_, copy.source}))
                YearChangeFollows({period_, copy.source}, {period_, copy.target});
        }
        ForgetVoucherKeys(deleted);
    }

    const VoucherMerge& merge_;
    std::optional<int> branch_;
    bool ifrs_;
    Period period_;
};

/// The vouchers to merge, by ledger: statutory first, then IFRS. Their lines of the day are held until the run ends:
/// a change saved meanwhile would go with the old lines, and a voucher cancelled meanwhile would come back in the copy.
std::pair<QList<Source>, QList<Source>> Sources(const VoucherMerge& merge, std::optional<int> branch)
{
    QString where = "M.YIL_KODU = :yil AND M.AY_KODU = :ay AND M.FISTIP = :tip AND F.TARIH = :gun";
    // A branch's lines are its books, whichever voucher holds them: another branch's lines of its vouchers stay.
    if (branch)
        where += " AND F.SUBE_KODU = :sube";
    else
        where += " AND M.MAS_FISNO BETWEEN :ilk AND :son";
    if (merge.ownBranch)
        where += " AND M.SUBE_KODU = :kendi";
    const Period period = Period::Of(merge.day);
    const DbRows rows = Select(QString(R"(
        SELECT M.MAS_FISNO, COALESCE(M.%1, '') = 'U' AS UFRS, F.SUBE_KODU,
               COALESCE(M.RES_YEVM_NO, 0) >= 1 OR COALESCE(M.IAS_RES_YEVM_NO, 0) >= 1 AS BASILMIS FROM TAVMAS M
        JOIN TAVFIS F ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO
        WHERE )")
                                       .arg(spare::tavmas::Defter) +
                                   where + " ORDER BY M.MAS_FISNO, F.SIRA FOR UPDATE",
                               {{"yil", period.year},
                                {"ay", period.month},
                                {"tip", merge.type},
                                {"gun", merge.day},
                                {"sube", branch.value_or(0)},
                                {"ilk", merge.firstNumber},
                                {"son", merge.lastNumber},
                                {"kendi", merge.ownBranch.value_or(0)}});
    std::pair<QList<Source>, QList<Source>> ledgers;
    for (const DbRow& row : rows) {
        const bool ifrs = row["UFRS"].AsBool();
        QList<Source>& ledger = ifrs ? ledgers.second : ledgers.first;
        const QString number = row["MAS_FISNO"].AsString();
        if (ledger.isEmpty() || ledger.last().number != number)
            ledger << Source{number, 0, row["BASILMIS"].AsBool()};
        ++ledger.last().lines;
        ledger.last().branches << row["SUBE_KODU"].AsInteger();
    }
    return ledgers;
}

/// The day's vouchers of the type in the ledger, whatever their numbers: one voucher of the range is merged, copied,
/// where the day has others.
int VouchersOfTheDay(const VoucherMerge& merge, bool ifrs)
{
    const Period period = Period::Of(merge.day);
    return int(SelectValue(QString(R"(SELECT COUNT(DISTINCT M.MAS_FISNO) FROM TAVMAS M
        JOIN TAVFIS F ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO
        WHERE M.YIL_KODU = :yil AND M.AY_KODU = :ay AND M.FISTIP = :tip AND F.TARIH = :gun
          AND (COALESCE(M.%1, '') = 'U') = :ufrs%2)")
                               .arg(spare::tavmas::Defter, merge.ownBranch ? " AND M.SUBE_KODU = :kendi" : ""),
                           {{"yil", period.year},
                            {"ay", period.month},
                            {"tip", merge.type},
                            {"gun", merge.day},
                            {"ufrs", ifrs},
                            {"kendi", merge.ownBranch.value_or(0)}})
                   .AsInteger());
}

/// Moving a voucher's lines away deletes it, or changes it where it has lines of other days: one that the official
/// journal book printed would lose its entry number, and one locked against the user would lose its lock and its lines.
/// Such vouchers stay as they are, and are returned.
QList<VoucherKey> LeaveKept(QList<Source>& sources, const Period& period, Ledger ledger)
{
    QList<VoucherKey> keys;
    for (const Source& source : sources)
        keys << VoucherKey{period, source.number};
    QList<VoucherKey> kept = LockedVouchers(keys, Access::Change, ledger);
    for (const VoucherKey& key : LockedVouchers(keys, Access::Delete, ledger)) {
        if (!kept.contains(key))
            kept << key;
    }
    for (const Source& source : sources) {
        const VoucherKey key{period, source.number};
        if (source.inJournalBook && !kept.contains(key))
            kept << key;
    }
    sources.removeIf([&](const Source& source) { return kept.contains(VoucherKey{period, source.number}); });
    return kept;
}

} // namespace

QList<VoucherKey> MergeVouchers(const VoucherMerge& merge)
{
    QList<std::optional<int>> groups;
    for (const int branch : merge.branches)
        groups << branch;
    if (groups.isEmpty())
        groups << std::nullopt;

    QList<VoucherKey> made;
    QList<VoucherKey> kept;
    AsOneUnit([&] {
        // Before any voucher is held: renumbering, and whoever draws a number, take the month's numbers first too.
        LockVoucherNumbers(Period::Of(merge.day));
        RequireMonthOpen(merge.day);
        for (const std::optional<int>& branch : groups) {
            auto [statutory, ifrs] = Sources(merge, branch);
            for (const bool isIfrs : {false, true}) {
                QList<Source>& sources = isIfrs ? ifrs : statutory;
                if (merge.deleteOld)
                    kept << LeaveKept(sources, Period::Of(merge.day), isIfrs ? Ledger::Ifrs : Ledger::Statutory);
                // A single voucher is not merged with itself; the day's are counted, of the range or not.
                if (sources.isEmpty() ||
                    (sources.size() == 1 && !merge.deleteOld && (branch || VouchersOfTheDay(merge, isIfrs) == 1)))
                    continue;
                // A head office that merges its branches' vouchers is bound by the e-ledger that each produced of its
                // own, for the lines that it moves: a branch's voucher that stays as it is does not stop the run.
                QSet<int> lineBranches;
                for (const Source& source : sources)
                    lineBranches += source.branches;
                for (const int lineBranch : lineBranches)
                    RequireMonthOpen(merge.day, lineBranch);
                Merger(merge, branch, isIfrs).Into(sources, made);
            }
        }
    });
    if (merge.kept) {
        for (const VoucherKey& key : kept)
            merge.kept(key);
    }
    return made;
}

QString MergedNumbersText(const QStringList& numbers)
{
    return numbers.join("  ").append(u' ').left(50).trimmed();
}

} // namespace tavelmor
