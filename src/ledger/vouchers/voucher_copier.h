#pragma once

#include "ledger/posting/voucher.h"

#include <QList>

#include <functional>
#include <optional>

namespace tavelmor {

/// What a copy changes. Every other column of the header, the lines and their documents is carried as it is.
struct VoucherCopyOptions {
    /// Of every copied line; invalid keeps each line's own.
    QDate date = {};
    /// The lines' document dates become `date` too.
    bool documentDates = false;
    /// With both given, the first `oldText` in each description becomes `newText`.
    QString oldText = {};
    QString newText = {};
    /// A copy is a new entry: stamped with this user and time, without a journal number, and not carried over.
    /// Off, it stays the same entry under another key.
    bool newEntry = true;
    /// Copies only the source's lines of that date; invalid copies all.
    QDate onlyDated = {};
    /// Copies only the source's lines of that branch; none copies the lines of every branch.
    std::optional<int> onlyOfBranch = {};
    /// Debits become credits, and credits debits; a rounding line becomes an ordinary one.
    bool reversed = false;
    /// Instead of `date`: each line keeps its day in the target's month, or takes the last day of a shorter one.
    bool dayInTargetMonth = false;
    /// Off, the copied lines leave their document's integration key and posting behind: the document's next posting
    /// finds its earlier lines by them, and would take a copy that is a voucher of its own along.
    bool ofDocuments = true;
    /// The lines move, the caller deleting their sources: the company amounts that a firm valuation took off them, and
    /// keeps for its run made again, go with them to their new keys.
    bool moved = false;
};

/// Appends the source's lines, in their order, after the target's last one, and returns how many they are. A target
/// that does not exist gets the source's header. All or nothing; rights and locks are the caller's to check.
int CopyVoucher(const VoucherKey& source, const VoucherKey& target, const VoucherCopyOptions& options = {});

/// A voucher of a copy in bulk: its number in the source month, and that of its target in the target month.
struct VoucherCopy {
    QString source;
    QString target;
};

/// Copies many vouchers of one month into another as `CopyVoucher` copies each, in the order of the list, with a
/// statement for all headers, one for all lines and one for all document rows, however many the vouchers are. A
/// target that does not exist gets the header of its first source. Returns how many lines it copied.
int CopyVouchers(Period from, Period to, const QList<VoucherCopy>& copies, const VoucherCopyOptions& options = {});

/// Copies or moves a voucher to another month.
struct TTavAydanAyaFisAktar {
    /// Never raises: returns whether it worked, and leaves what to tell the user in `uyarino`.
    bool Calistir();

    VoucherKey Kaynak;
    VoucherKey Hedef;
    QString DegisAcik = {};
    QString AktYeniAcik = {};
    QDate HedefFisTarih = {};
    bool EvrakTarHedefTarOl = false;
    bool AktEskiFisSil = false;
    QString uyarino = {};
    /// On a failure, the server's or library's own words, which the user reads only on request.
    QString ayrinti = {};

    /// Takes a month's numbers within the run's transaction, the source month's and the target month's in the order
    /// of time; by default it waits for them. Where it returns false, another station's work on that month goes on and
    /// the caller waits for it beside its window: the run then does nothing, tells nothing, and names the month in
    /// `numbersHeld`.
    std::function<bool(Period)> numbersTaken = {};
    std::optional<Period> numbersHeld = {};
    /// The two vouchers as the user agreed to the run (`VoucherAsSeen`), where the caller read them: once the target
    /// month's numbers are held, a voucher that another station renumbered, took the number of or changed meanwhile
    /// refuses the run, which copies nothing.
    std::optional<QString> KaynakAsSeen = {};
    std::optional<QString> HedefAsSeen = {};
};

/// The source's day in the target month, or the last day of a shorter one.
QDate SameDayIn(Period target, QDate source);

} // namespace tavelmor
