#pragma once

// The vouchers that the valuation runs write: one builder for all of them. A run's kind is a row of a table; the run
// gathers its lines into entries that balance, and the builder writes them, whole or not at all, after removing what
// an earlier run under the same key wrote. See docs/guide/valuation.md.

#include "core/db/rows.h"
#include "ledger/posting/voucher_writer.h"

#include <functional>
#include <span>
#include <vector>

namespace tavelmor {

/// The branch of a run's headers and lines.
enum class BranchRule {
    /// The session's.
    Session,
    /// The session's where the books are kept by branch, and else the common 0 (see `CommonBranch`).
    OnlyWhereKeptApart,
    /// The lines the session's, and the headers as `OnlyWhereKeptApart`.
    HeaderOnlyWhereKeptApart,
};

/// What tells the vouchers of one kind of run from those of another.
struct AdjustmentKind {
    /// The program whose rights and date lock a run needs.
    int program = 0;
    /// MASACIK1 of its vouchers, where a voucher names none of its own.
    const char* header = "";
    /// The book (`spare::tavmas::Defter`) of its headers: the run's earlier vouchers are found by it and by their key,
    /// and program 12/245 cancels those marked "X".
    const char* mark = "X";
    BranchRule branch = BranchRule::Session;
    /// An account beginning "502" on a side that does not suit its source account goes to "503" instead, unless the
    /// program parameter TAVELMOR/ENF_502_FARKHESAP_DEGISMESIN is on.
    bool from502To503 = false;
    /// Whether each line gets its row of TAVFISEK.
    bool documentRows = true;
};

namespace adjustment {
/// 12/233 in its exchange layout: "DÖVİZ ÇEVRİM FARKI".
extern const AdjustmentKind ExchangeDifference;
/// 12/233 in its inflation layout; each group names its own header.
extern const AdjustmentKind InflationAdjustment;
/// 12/285: "ENFLASYON DÜZELTME FİŞİ".
extern const AdjustmentKind FirmValuation;
/// 12/296: the correction of reverse balances, and the voucher that reverses it; no mark, and no key.
extern const AdjustmentKind ReverseBalanceReflection;
/// 12/242: the monetary gain or loss; unmarked, so that 12/245 leaves it.
extern const AdjustmentKind MonetaryTransfer;
/// 12/34: "TOPLULAŞTIRILMIŞ YÖNTEM ENFLASYON DÜZELTMELERİ", without a key: a later run counts the earlier one's
/// differences into the balance where the parameters say so, and else those of its own month.
extern const AdjustmentKind StockValuation;
/// 12/246: "STOK HAREKET AKTARIMI", unmarked; where the books are not kept by branch, of the common books.
extern const AdjustmentKind StockTransfer;
/// 12/31: "PARASAL OLMAYAN HESAPLAR VİR. ENF. DÜZELTMELERİ", without a key: 12/245 cancels it.
extern const AdjustmentKind NonMonetaryTransfer;
/// 12/244: "İTHALAT KAPATMA İŞLEMLERİ ENFLASYON DÜZELTMELERİ", without a key: 12/245 cancels it, and its stock
/// movements of the month with it.
extern const AdjustmentKind ImportClosing;
/// 12/276: the month's IFRS discount voucher, marked "U" for the IFRS ledger; each pair of lines has a key of its own.
extern const AdjustmentKind IfrsDiscount;
} // namespace adjustment

/// The company-currency amounts of a line, where a run books those and not the local ones.
enum class AmountColumn { Local, CompanyCurrency };

/// The passes of the inflation transfers for the letter of DOVIZLI_TAVELMOR, one voucher each, in this order: "I" the
/// company-currency amounts, "E" and "N" the local ones, "B" both; any other letter none.
std::vector<AmountColumn> InflationTransferPasses(QChar letter);

/// One run: where its vouchers go and what they carry.
struct AdjustmentRequest {
    /// The voucher's date, and the date and document date of every line.
    QDate date;
    /// The month that the vouchers are filed in; by default the date's.
    std::optional<Period> period;
    /// ENTEGREFKEY of every line, cut to 50 characters; a rerun with the same key replaces the run's vouchers.
    QString key;
    /// Of the headers and lines, for a run that writes for several branches; by default the kind's.
    std::optional<int> branch;
    /// FISTIP of the headers, where the user chooses it.
    VoucherType type = VoucherType::Journal;
};

/// The vouchers of one run, gathered in memory.
class AdjustmentVouchers {
public:
    /// A voucher holds at most this many lines; the next entry opens another voucher.
    static constexpr int kMaxLines = 32766;

    AdjustmentVouchers(const AdjustmentKind& kind, AdjustmentRequest request);

    const AdjustmentKind& Kind() const { return kind_; }
    const QString& Key() const { return key_; }
    Period VoucherPeriod() const { return period_; }
    /// Of the lines.
    int Branch() const { return branch_; }
    /// The decimals that the user keeps for the program's amounts and company-currency amounts.
    const VoucherDecimals& Decimals() const { return decimals_; }

    /// The lines that follow go to a new voucher with this header (the kind's own when empty), filed in `period`
    /// where one is given, under `number` where the user chose one (which must be free).
    void StartVoucher(const QString& header = {}, std::optional<Period> period = {}, const QString& number = {});

    /// A line of `amount` (positive a debit) in the column, with the run's dates and key, which the caller fills
    /// further before handing it to `AddEntry`. The amount is rounded to the user's decimals for that column.
    TavFis_rec Line(const QString& account, AmountColumn column, Decimal amount, const QString& description = {}) const;
    /// Lines that balance each other in both columns: they go into one voucher, never apart. Lines whose amounts
    /// round to zero are left out. With `merge`, a line whose account, side, project and description a line of the
    /// current voucher already has adds its amounts to that line instead.
    void AddEntry(std::vector<TavFis_rec> lines, bool merge = false);
    /// A line that balances another voucher of the month, and so not its own: the one kind of line that may leave
    /// the run's voucher out of balance.
    void AddCorrection(TavFis_rec line);

    /// With `source`, the account that the line's amount comes from: applies the 502 rule of the kind.
    QString AccountFor(const QString& account, Side side, const QString& source) const;

    int LineCount() const;
    bool IsEmpty() const { return LineCount() == 0; }

    /// Inside the caller's transaction: without a key nothing; else deletes the lines that an earlier run under the key
    /// wrote into vouchers with the kind's mark, and those vouchers once they have no other line. Refuses a month
    /// closed for the e-ledger. With `ownBranch`, only the lines of the run's branch: where the books are kept by
    /// branch, a head office's run of some branches leaves what the others' runs under the key wrote. Returns the
    /// number of lines deleted.
    int RemoveEarlier(bool ownBranch = false) const;
    /// Inside the caller's transaction: writes every voucher that has lines, each with a number drawn in its month.
    /// Refuses, and so writes nothing, when a voucher does not balance but for its corrections.
    std::vector<VoucherKey> Write();

private:
    struct Pending {
        QString header;
        std::optional<Period> period;
        QString number;
        std::vector<TavFis_rec> lines;
        /// Signed debits less credits of the corrections, in each column.
        Decimal correctedLocal;
        Decimal correctedCompany;
    };

    Pending& Current();
    Pending& RoomFor(int lines);

    const AdjustmentKind& kind_;
    const QDate date_;
    const Period period_;
    const QString key_;
    const int branch_;
    const int headerBranch_;
    const VoucherType type_;
    const VoucherDecimals decimals_;
    const bool keep502_;
    std::vector<Pending> vouchers_;
    mutable QHash<QString, QString> workingSides_;
};

/// Inside the caller's transaction, before a rerun removes what an earlier run wrote, of which `lines` gives the
/// vouchers' keys and their lines' dates (`YIL_KODU`, `AY_KODU`, `FISNO`, `TARIH`, and `SUBE_KODU` where they may be
/// of other branches than the session's): refuses, and so removes nothing, while one of them lies on a day that the
/// user may not add on in the kind's program, is locked against deleting for the user, or (in the statutory books)
/// lies in a month closed for the e-ledger of its branch. Else holds the months' numbers,
/// the headers and their lines, in the one order, and returns the vouchers in the order of their numbers.
QList<VoucherKey> HoldEarlierVouchers(const AdjustmentKind& kind, const DbRows& lines);

/// Whether the run may write vouchers dated `date`: the user's right to add in the kind's program, its date lock,
/// and the month's e-ledger. On the window's thread; a refusal has been told, and the caller only stops.
bool AdjustmentAllowed(const AdjustmentKind& kind, QDate date);

/// One run, whole or not at all, in one transaction: removes the earlier run's vouchers (with `ownBranch`, only the
/// lines of the run's branch, as `RemoveEarlier`), lets `build` gather the new ones (it may also change other rows of
/// the same unit of work), and writes them. Returns what it wrote. Where another station's run under the same key
/// goes meanwhile, this one waits for it and `say` hears so.
std::vector<VoucherKey> RunAdjustment(AdjustmentVouchers& vouchers, const std::function<void()>& build,
                                      const std::function<void(const QString&)>& say = {}, bool ownBranch = false);

/// Holds, until the transaction ends, the one run under `key` that may go at a time: where another station's run
/// holds it, `say` (where given) hears so while this one waits for that run to end, and hears an empty text once
/// the wait is over.
void LockAdjustmentRun(const QString& key, const std::function<void(const QString&)>& say);

/// The adjustment runs' counter account of the side: ENF_DUZ_HESKOD_BORC for a debit, ENF_DUZ_HESKOD_ALACAK for a
/// credit. Raises, telling which to define, where the parameters have none.
QString AdjustmentCounterAccount(Side side);

/// Where the books are not kept by branch, the branch of what they hold in common: 0, where it belongs to the
/// session's business unit, whose views show it; else the session's own, so that a unit's vouchers do not go to the
/// books of branch 0's unit.
int CommonBranch();

/// Where the books are kept by branch, the condition that keeps a run to the lines or movements of the session's own
/// branch, on `alias`: the head office's views show every branch of the unit, and each branch values its own. Else
/// nothing.
QString OwnBranchCondition(const QString& alias);

/// The condition that keeps the lines `alias` of the IFRS ledger's vouchers out of a run of the statutory books: they
/// hold the IFRS discounts in the company's currency without liras, which are no amounts of the statutory books.
QString OutsideIfrsLedger(const QString& alias);

/// `amount` shared out in proportion to `weights`, each share rounded to `decimals` and the remainder on the last
/// share, so that the shares always add up to the amount. Nothing when the weights add up to zero.
std::vector<Decimal> ProportionalShares(Decimal amount, std::span<const Decimal> weights, int decimals);

} // namespace tavelmor
