#include "ledger/renumbering/voucher_mover.h"

#include "core/db/bulk_writer.h"
#include "core/db/sql.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/errors.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tavelmor {

namespace {

constexpr int kMostPerStep = 20000;

/// Moves that are carried out together, and how many moves of the map they finish.
struct Group {
    QList<VoucherMove> moves;
    int finished = 0;
    /// The move of a voucher from where it waited: its second description already names the number it left.
    bool fromWaiting = false;
};

/// Where a voucher of a long circle waits: a text of a number's width that no number can be.
VoucherKey WaitingPlace(const VoucherKey& key)
{
    return {key.period, "~" + key.number.trimmed().right(14)};
}

/// The map as groups in an order in which each group's new keys are free once those before it are carried out.
QList<Group> Ordered(const QList<VoucherMove>& moves, int perStep)
{
    QHash<QString, int> waiting;
    for (int i = 0; i < moves.size(); ++i)
        waiting.insert(moves[i].from.ToString(), i);

    QList<Group> groups;
    for (const VoucherMove& first : moves) {
        if (!waiting.contains(first.from.ToString()))
            continue;
        // The chain of moves onto numbers that other vouchers of the map leave.
        QList<VoucherMove> chain;
        for (std::optional<int> at = waiting.take(first.from.ToString()); at;) {
            chain << moves[*at];
            const QString next = moves[*at].to.ToString();
            at = waiting.contains(next) ? std::optional(waiting.take(next)) : std::nullopt;
        }
        const bool circle = chain.last().to == chain.first().from;
        if (chain.size() == 1 && circle) {
            groups << Group{{}, 1};
        } else if (circle && chain.size() <= perStep) {
            groups << Group{chain, int(chain.size())};
        } else {
            // From its end, where the number is free, each voucher taking the number that the one after it left.
            const VoucherMove last = chain.takeLast();
            if (circle)
                groups << Group{{{last.from, WaitingPlace(last.from)}}, 0};
            else
                groups << Group{{last}, 1};
            for (qsizetype i = chain.size() - 1; i >= 0; --i)
                groups << Group{{chain[i]}, 1};
            if (circle)
                groups << Group{{{WaitingPlace(last.from), last.to}}, 1, true};
        }
    }
    return groups;
}

} // namespace

void MoveVouchers(const QList<VoucherMove>& moves, OldNumberNote note)
{
    if (moves.isEmpty())
        return;
    Transaction transaction;
    QList<Period> periods;
    for (const VoucherMove& move : moves)
        periods << move.from.period << move.to.period;
    std::ranges::sort(periods);
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    for (const Period period : periods)
        LockVoucherNumbers(period);

    Execute("CALL prepare_voucher_moves()");
    BulkWriter map("TMPNUMARALANDIRMA", {"ESKIYIL", "ESKIAY", "ESKIFISNO", "YENIYIL", "YENIAY", "YENIFISNO"});
    for (const VoucherMove& move : moves) {
        map.Add({move.from.period.year, move.from.period.month, move.from.number.trimmed(), move.to.period.year,
                 move.to.period.month, move.to.number.trimmed()});
    }
    map.Finish();
    Execute("CALL move_vouchers(:note)", {{"note", static_cast<int>(note)}});
    transaction.Commit();
}

} // namespace tavelmor

namespace tavelmor {

void MoveVouchersInSteps(const QList<VoucherMove>& moves, OldNumberNote note, int leastPerStep,
                         std::chrono::milliseconds stepTime,
                         const std::function<void(int done, const VoucherKey& reached)>& stepDone)
{
    leastPerStep = std::max(leastPerStep, 1);
    int perStep = leastPerStep;
    // What one step could not see of the others.
    QSet<QString> from;
    QSet<QString> to;
    const auto text = [](const VoucherKey& key) {
        return QString("%1/%2 %3").arg(key.period.year).arg(key.period.month).arg(key.number.trimmed());
    };
    for (const VoucherMove& move : moves) {
        if (from.contains(text(move.from)))
            RaiseWarning(text(move.from) + " numaralı fiş iki ayrı numaraya taşınamaz.");
        if (to.contains(text(move.to)))
            RaiseWarning(text(move.to) + " numarasına iki fiş birden taşınamaz.");
        from.insert(text(move.from));
        to.insert(text(move.to));
    }
    Transaction transaction;
    int done = 0;
    QList<VoucherMove> step;
    bool stepFromWaiting = false;
    int finishing = 0;
    VoucherKey reached;
    QElapsedTimer timer;
    const auto carryOut = [&] {
        timer.start();
        if (!step.isEmpty())
            MoveVouchers(step, stepFromWaiting ? OldNumberNote::Keep : note);
        // Each move of a step costs about the same; the time of one step sets the size of the next.
        if (step.size() >= perStep && timer.elapsed() * 2 < stepTime.count())
            perStep = std::min(perStep * 2, kMostPerStep);
        else if (timer.elapsed() > 2 * stepTime.count())
            perStep = std::max(perStep / 2, leastPerStep);
        for (const VoucherMove& move : step) {
            if (!move.to.number.startsWith(u'~'))
                reached = move.to;
        }
        done += finishing;
        step.clear();
        finishing = 0;
        if (stepDone)
            stepDone(done, reached);
    };
    for (const Group& group : Ordered(moves, leastPerStep)) {
        const bool fits = step.size() + group.moves.size() <= perStep && group.fromWaiting == stepFromWaiting;
        if (!fits && (!step.isEmpty() || finishing > 0))
            carryOut();
        step << group.moves;
        stepFromWaiting = group.fromWaiting;
        finishing += group.finished;
    }
    if (!step.isEmpty() || finishing > 0)
        carryOut();
    transaction.Commit();
}

} // namespace tavelmor
