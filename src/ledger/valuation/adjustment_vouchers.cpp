/*
 * Collects the lines of an adjustment run in memory as pending vouchers and writes them in place
 * of those that an earlier run left under the same key. RunAdjustment gives the order: one
 * transaction, the lock on the key, removal of the earlier vouchers, the caller's build step, then
 * Write. Entries must balance when they are added and again when they are written, except for
 * amounts registered as corrections. The key and the kind's mark are what tie a written voucher to
 * its run, so both must stay the same from one run to the next.
 */
#include "ledger/valuation/adjustment_vouchers.h"

#include "core/db/bounded_lock.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/lib/special_parameters.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/deleted_vouchers.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/formats.h"

#include <QSet>

#include <algorithm>
#include <set>

namespace tavelmor {

namespace msg {
constexpr Message FisKilitli{14723};
constexpr Message KilitliKayit{-6198};
constexpr Message DuzeltmeFisiDengesiz{14910};
constexpr Message DegerlemeBekleniyor{14972};
} // namespace msg

namespace adjustment {
namespace {
constexpr BranchRule own = BranchRule::Session;
constexpr BranchRule apart = BranchRule::OnlyWhereKeptApart;
constexpr BranchRule headerApart = BranchRule::HeaderOnlyWhereKeptApart;
} // namespace
// clang-format off
//                                       program  header                     mark  branch       502    document rows
const AdjustmentKind ExchangeDifference{233,     "DÖVİZ ÇEVRİM FARKI",       "X",  own,         false, true};
// This kind shares its program and mark with the exchange difference. RemoveEarlier looks at key
// and mark and not at the header text, so keys must differ where the two are to live side by side.
const AdjustmentKind InflationAdjustment{233,    "ENFLASYONA GÖRE DÜZELTME", "X",  own,         true,  true};
const AdjustmentKind FirmValuation{285,          "ENFLASYON DÜZELTME FİŞİ",  "X",  apart,       false, false};
const AdjustmentKind ReverseBalanceReflection{296, "YANSITMA FİŞİ",          "",   own,         false, true};
const AdjustmentKind MonetaryTransfer{242,       "Enflasyon Duzeltmeleri - Parasal K/Z Virmanı", "", headerApart, false, true};
const AdjustmentKind StockValuation{34,          "TOPLULAŞTIRILMIŞ YÖNTEM ENFLASYON DÜZELTMELERİ", "X", apart, true, true};
const AdjustmentKind StockTransfer{246,         "STOK HAREKET AKTARIMI",    "",   apart,       false, true};
const AdjustmentKind ImportClosing{244,          "İTHALAT KAPATMA İŞLEMLERİ ENFLASYON DÜZELTMELERİ", "X", apart, false, true};
// The mark "U" puts this kind in the IFRS ledger: its earlier vouchers are checked against that
// ledger's locks, and the e-ledger is not asked.
const AdjustmentKind IfrsDiscount{276,          "TFRS FİŞİ",                "U",  apart,       false, false};
const AdjustmentKind NonMonetaryTransfer{31,     "PARASAL OLMAYAN HESAPLAR VİR. ENF. DÜZELTMELERİ", "X", apart, true, true};
// clang-format on
} // namespace adjustment

namespace {

// The key is cut once, in the constructor, so that the lines written and the search for an earlier
// run use the same text.
constexpr int kKeyLength = 50;
/// The mark of the IFRS ledger's headers.
const QString kIfrsMark = "U";

/// Of the headers where `header`, else of the lines.
int RunBranch(const AdjustmentKind& kind, bool header)
{
    // Where branches are not kept apart, the monetary transfer files its header in the common
    // branch while its lines keep the session's branch. Kinds with the plain "apart" rule move
    // both.
    const bool apart = kind.branch == BranchRule::OnlyWhereKeptApart ||
                       (header && kind.branch == BranchRule::HeaderOnlyWhereKeptApart);
    return apart && !Session().SubeliTavelmor ? CommonBranch() : Session().GetSubeKodu();
}

Decimal SignedLocal(const TavFis_rec& line)
{
    // Debit and credit take opposite signs, so the lines of a balanced entry add up to zero.
    return Signed(line.BA, line.TUTAR);
}

Decimal SignedCompany(const TavFis_rec& line)
{
    return Signed(line.BA, line.FIRMADOVTUT);
}

bool SameLine(const TavFis_rec& a, const TavFis_rec& b)
{
    // Side and currency types must agree, because the amounts of merged lines are simply added.
    // Fields not compared here, such as the document date, stay as the first line had them.
    return a.HES_KOD == b.HES_KOD && a.BA == b.BA && a.PROJE_KODU == b.PROJE_KODU && a.ACIKLAMA == b.ACIKLAMA &&
           a.FIRMADOVTIP == b.FIRMADOVTIP && a.DOVIZTIP == b.DOVIZTIP;
}

/// The headers of the vouchers as one condition on TBLTAVMAS, with their keys bound in `params`.
QString HeadersOf(const QList<VoucherKey>& keys, Params& params)
{
    // Callers return before this when there are no keys, since an empty list would give "()",
    // which is no condition. The numbered parameters (yil0, yil1 and so on) keep the vouchers'
    // values apart.
    QStringList each;
    for (qsizetype index = 0; index < keys.size(); ++index) {
        const QString at = QString::number(index);
        each << QString("(YIL_KODU = :yil%1 AND AY_KODU = :ay%1 AND MAS_FISNO = :fisno%1)").arg(at);
        params.append({"yil" + at, keys[index].period.year});
        params.append({"ay" + at, keys[index].period.month});
        params.append({"fisno" + at, keys[index].number});
    }
    return "(" + each.join(" OR ") + ")";
}

[[noreturn]] void RefuseImbalance(const QString& header, Decimal difference, int decimals)
{
    throw EVoucherRefused(msg::DuzeltmeFisiDengesiz.Format(header, FormatNumber(difference.Abs(), decimals)));
}

} // namespace

// A period, a branch or both may be given in the request and then win over the date's period and
// the kind's branch rule. The special parameter is read just for kinds that move 502 to 503; for
// the others keep502_ is true at once.
AdjustmentVouchers::AdjustmentVouchers(const AdjustmentKind& kind, AdjustmentRequest request)
    : kind_(kind),
      date_(request.date),
      period_(request.period.value_or(Period::Of(request.date))),
      key_(request.key.left(kKeyLength)),
      branch_(request.branch.value_or(RunBranch(kind, false))),
      headerBranch_(request.branch.value_or(RunBranch(kind, true))),
      type_(request.type),
      decimals_(VoucherDecimals::Read(nmTavelmor, kind.program)),
      keep502_(!kind.from502To503 || GetPrgParamBool("TAVELMOR", "ENF_502_FARKHESAP_DEGISMESIN"))
{
}

void AdjustmentVouchers::StartVoucher(const QString& header, std::optional<Period> period, const QString& number)
{
    const QString text = header.isEmpty() ? QString::fromUtf8(kind_.header) : header;
    // A last voucher that got no lines is replaced, so calling this twice in a row leaves one
    // voucher, with the second header, period and number.
    if (!vouchers_.empty() && vouchers_.back().lines.empty())
        vouchers_.back() = {.header = text, .period = period, .number = number};
    else
        vouchers_.push_back({.header = text, .period = period, .number = number});
}

AdjustmentVouchers::Pending& AdjustmentVouchers::Current()
{
    // An entry added before any StartVoucher opens a voucher with the kind's own header.
    if (vouchers_.empty())
        StartVoucher();
    return vouchers_.back();
}

AdjustmentVouchers::Pending& AdjustmentVouchers::RoomFor(int lines)
{
    Pending& current = Current();
    // An entry is not split: if it does not fit whole, it goes whole into the next voucher, so
    // that each voucher balances by itself.
    if (int(current.lines.size()) + lines <= kMaxLines)
        return current;
    // The follow-on voucher takes over header and period but not the number, which the first one
    // already uses.
    vouchers_.push_back({.header = current.header, .period = current.period});
    return vouchers_.back();
}

TavFis_rec AdjustmentVouchers::Line(const QString& account, AmountColumn column, Decimal amount,
                                    const QString& description) const
{
    // The sign of the amount chooses the side and the line stores the absolute value: -12.346 at
    // two decimals becomes 12.35 on the side of negative amounts. One call fills one amount column
    // and leaves the other at its default, so an entry in both currencies needs lines for both.
    TavFis_rec line{.HES_KOD = account,
                    .TARIH = date_,
                    .BA = SideOfSign(amount),
                    .ACIKLAMA = description,
                    .EVRAKTARIHI = date_,
                    .ENTEGREFKEY = key_,
                    .SubeGirilecek = true,
                    .SubeKodu = branch_};
    if (column == AmountColumn::Local) {
        line.TUTAR = amount.Abs().Round(decimals_.amount);
    } else {
        line.FIRMADOVTIP = Session().Firma_Dov_Tipi;
        line.FIRMADOVTUT = amount.Abs().Round(decimals_.companyCurrency);
    }
    return line;
}

void AdjustmentVouchers::AddEntry(std::vector<TavFis_rec> lines, bool merge)
{
    // Lines that rounding has brought to zero go first, so that an entry made up of nothing else
    // leaves no trace.
    std::erase_if(lines, [](const TavFis_rec& line) { return !line.HasAmount(); });
    if (lines.empty())
        return;
    // The check runs before any line is stored, on the amounts as already rounded. Each currency
    // must come to exactly zero, and a local difference is reported ahead of one in the company
    // currency.
    Decimal local, company;
    for (const TavFis_rec& line : lines) {
        local += SignedLocal(line);
        company += SignedCompany(line);
    }
    if (local != 0 || company != 0)
        RefuseImbalance(Current().header, local != 0 ? local : company,
                        local != 0 ? decimals_.amount : decimals_.companyCurrency);

    Pending* voucher = &Current();
    // The lambda reads the variable voucher at the time of the call. Once that points to a new
    // voucher, the search covers the new one and no longer the full one.
    const auto mergeTarget = [&](const TavFis_rec& line) -> TavFis_rec* {
        if (!merge)
            return nullptr;
        auto found = std::ranges::find_if(voucher->lines, [&](const TavFis_rec& held) { return SameLine(held, line); });
        return found == voucher->lines.end() ? nullptr : &*found;
    };
    // Only lines without a match take up room: of three lines with one match, two are counted. If
    // those two do not fit, all three are pushed into the new voucher, where the old match is out
    // of reach.
    const int added = int(std::ranges::count_if(lines, [&](const TavFis_rec& line) { return !mergeTarget(line); }));
    voucher = &RoomFor(added);
    for (TavFis_rec& line : lines) {
        if (TavFis_rec* target = mergeTarget(line)) {
            // Both lines are on the same side, as SameLine requires, so the unsigned amounts can
            // be added.
            target->TUTAR += line.TUTAR;
            target->FIRMADOVTUT += line.FIRMADOVTUT;
            target->DOVIZTUT += line.DOVIZTUT;
            target->MIKTAR += line.MIKTAR;
        } else {
            voucher->lines.push_back(std::move(line));
        }
    }
}

void AdjustmentVouchers::AddCorrection(TavFis_rec line)
{
    if (!line.HasAmount())
        return;
    // The voucher is fetched before the sums are raised, so that the permitted difference is
    // recorded on the same voucher as the line that causes it.
    Pending& voucher = RoomFor(1);
    voucher.correctedLocal += SignedLocal(line);
    voucher.correctedCompany += SignedCompany(line);
    voucher.lines.push_back(std::move(line));
}

QString AdjustmentVouchers::AccountFor(const QString& account, Side side, const QString& source) const
{
    // Three cases keep the account as it is: a kind or parameter that leaves 502 alone, an account
    // outside 502, and a missing source account.
    if (keep502_ || !account.startsWith("502") || source.isEmpty())
        return account;
    // The source's working side is read from the database once and then remembered for this run.
    if (!workingSides_.contains(source)) {
        const Variant working = SelectValue("SELECT CALIS_TIP FROM MUPLAN WHERE HESAP_KODU = :kod", {{"kod", source}});
        // An account that does not exist suits every side.
        workingSides_.insert(source, working.IsNull() ? QString() : working.AsString() == "B" ? "1" : "2");
    }
    // The stored text is "1" or "2", compared with the character value of the side; an empty text
    // stands for a source that was not found.
    const QString suits = workingSides_.value(source);
    if (suits.isEmpty() || suits == QString(QChar(char(side))))
        return account;
    // What follows the first three characters is kept: 502.01.001 becomes 503.01.001.
    return "503" + account.mid(3);
}

// Counts what is still pending: merged lines count once, and after Write the result is 0.
int AdjustmentVouchers::LineCount() const
{
    int count = 0;
    for (const Pending& voucher : vouchers_)
        count += int(voucher.lines.size());
    return count;
}

// Gives the number of lines deleted, not of vouchers. With ownBranch, lines of other branches
// under the same key stay, and so do the headers they belong to.
int AdjustmentVouchers::RemoveEarlier(bool ownBranch) const
{
    // Lines without a key are nobody's run.
    if (key_.isEmpty())
        return 0;
    Params key{{"anahtar", key_}, {"isaret", QString::fromUtf8(kind_.mark)}};
    const QString branch = ownBranch ? QString(" AND SUBE_KODU = :sube") : QString();
    // The branch is bound just when the condition that names it is part of the statements.
    if (ownBranch)
        key.append({"sube", branch_});
    // Through the scoped views: another business unit's run may carry the same key, and its vouchers are its own.
    const QString marked = QString(R"( FROM TAVFIS F JOIN TBLTAVMAS M
                               ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
                               WHERE F.ENTEGREFKEY = :anahtar AND M.%1 = :isaret%2)")
                               .arg(spare::tavmas::Defter, ownBranch ? QString(" AND F.SUBE_KODU = :sube") : QString());
    // All refusals and locks come here, before anything is read for the log or deleted. One
    // voucher can return several rows, as date and branch are selected too.
    const QList<VoucherKey> keys = HoldEarlierVouchers(
        kind_, Select("SELECT DISTINCT F.YIL_KODU, F.AY_KODU, F.FISNO, F.TARIH, F.SUBE_KODU" + marked, key));
    if (keys.isEmpty())
        return 0;
    Params headerParams;
    const QString headers = HeadersOf(keys, headerParams);
    const bool keep = DeletedVouchersAreKept();
    // The images must be read while the lines still exist. They lie in the order of keys, which
    // lets the loop below pair them by index.
    std::vector<VoucherImage> images;
    if (keep)
        for (const VoucherKey& voucher : keys)
            images.push_back(VoucherImage::Read(voucher));
    // Deletes by key and mark, not by voucher: lines that someone else has in the same voucher
    // remain and keep its header alive.
    const int deleted = int(Execute(QString(R"(DELETE FROM TAVFIS WHERE ENTEGREFKEY = :anahtar%2 AND EXISTS (
                                           SELECT 1 FROM TBLTAVMAS M
                                           WHERE M.YIL_KODU = TAVFIS.YIL_KODU AND M.AY_KODU = TAVFIS.AY_KODU
                                             AND M.MAS_FISNO = TAVFIS.FISNO AND M.%1 = :isaret))")
                                        .arg(spare::tavmas::Defter, branch),
                                    key));
    // A header goes once none of its lines is left.
    const QString emptied = "(" + headers + R"() AND NOT EXISTS (SELECT 1 FROM TBLTAVFIS L
                            WHERE L.YIL_KODU = TBLTAVMAS.YIL_KODU AND L.AY_KODU = TBLTAVMAS.AY_KODU
                              AND L.FISNO = TBLTAVMAS.MAS_FISNO))";
    if (keep) {
        // Asked before the headers are deleted, since afterwards the same condition would find
        // none. A voucher that lost just some of its lines is not logged as deleted.
        QList<VoucherKey> gone;
        for (const DbRow& row :
             Select("SELECT YIL_KODU, AY_KODU, MAS_FISNO FROM TBLTAVMAS WHERE " + emptied, headerParams))
            gone << VoucherKey::Of(row);
        for (qsizetype index = 0; index < keys.size(); ++index)
            if (gone.contains(keys[index]))
                SilinenKayitLogla(images[size_t(index)]);
    }
    // The keys come from the deletion itself, so vouchers that kept their header are not
    // forgotten.
    QList<VoucherKey> removed;
    for (const DbRow& row :
         Select("DELETE FROM TBLTAVMAS WHERE " + emptied + " RETURNING YIL_KODU, AY_KODU, MAS_FISNO", headerParams))
        removed << VoucherKey::Of(row);
    ForgetVoucherKeys(removed);
    return deleted;
}

// Turns the pending vouchers into stored ones in the order they were started, skipping those
// without lines, and returns the keys that WriteVoucher gave back.
std::vector<VoucherKey> AdjustmentVouchers::Write()
{
    std::vector<VoucherKey> written;
    for (Pending& pending : vouchers_) {
        if (pending.lines.empty())
            continue;
        // The sums are taken again per voucher, because corrections are added without a counter
        // line. With a correction of 5 and a sum of 7 the voucher is refused over the remaining 2.
        Decimal local, company;
        for (const TavFis_rec& line : pending.lines) {
            local += SignedLocal(line);
            company += SignedCompany(line);
        }
        // Only the corrections may leave a difference, and only their own.
        if (local != pending.correctedLocal)
            RefuseImbalance(pending.header, local - pending.correctedLocal, decimals_.amount);
        if (company != pending.correctedCompany)
            RefuseImbalance(pending.header, company - pending.correctedCompany, decimals_.companyCurrency);
        // The lines are moved out, so the sums above have to be finished first. A voucher without
        // a period of its own takes the run's.
        Voucher voucher{.date = date_,
                        .type = type_,
                        .MASACIK1 = pending.header,
                        .number = pending.number,
                        .period = pending.period.value_or(period_),
                        .branch = headerBranch_,
                        .columns = {{spare::tavmas::Defter, QString::fromUtf8(kind_.mark)}},
                        .lines = std::move(pending.lines)};
        // WriteVoucher is told to accept an imbalance just where the local corrections do not
        // cancel out; a company currency correction alone does not loosen it.
        if (const std::optional<VoucherKey> key = WriteVoucher(
                std::move(voucher), {.imbalance = pending.correctedLocal == 0 ? Imbalance::Refuse : Imbalance::Accept,
                                     .documentRows = kind_.documentRows}))
            written.push_back(*key);
    }
    // A second Write on the same object therefore writes nothing twice.
    vouchers_.clear();
    return written;
}

// Checks and locks the vouchers behind the given lines and returns their keys without duplicates,
// in order of period and number. The rows need the voucher's key columns and TARIH; without
// SUBE_KODU the session's branch is assumed. The row locks serve just within the caller's
// transaction.
QList<VoucherKey> HoldEarlierVouchers(const AdjustmentKind& kind, const DbRows& lines)
{
    const bool ifrs = QString::fromUtf8(kind.mark) == kIfrsMark;
    // The set hands the months back in ascending order, so two runs over the same months lock them
    // in the same sequence and cannot block each other crosswise.
    std::set<Period> periods;
    QList<VoucherKey> keys;
    for (const DbRow& row : lines) {
        // The earlier run may have been dated on a day that the user may not work on.
        if (const QString refusal = RightsRefusal(nmTavelmor, kind.program, Access::Add, row["TARIH"].AsDate());
            !refusal.isEmpty())
            RaiseWarning(refusal);
        const VoucherKey voucher = VoucherKey::Of(row);
        periods.insert(voucher.period);
        // The same voucher appears again for each further date or branch among its lines; the
        // rights check above still has to see every one of those dates.
        if (!keys.contains(voucher))
            keys << voucher;
    }
    if (keys.isEmpty())
        return {};
    // Locks in the one order: the months' numbers, then the headers, then their lines.
    for (const Period period : periods)
        LockVoucherNumbers(period);
    // A voucher that somebody locked stays, and so does the run that wrote it: read once the months' numbers are held,
    // so that one locked while the run waited for them is seen.
    if (const QList<VoucherKey> locked = LockedVouchers(keys, Access::Delete, ifrs ? Ledger::Ifrs : Ledger::Statutory);
        !locked.isEmpty())
        RaiseWarning(msg::FisKilitli.Format(locked.first().number, msg::KilitliKayit.Text()));
    // The e-ledger holds the statutory books only; read once the months' numbers are held, so that a month produced
    // while the run waited for them is seen. A head office sees the lines of its branches too, and each is bound by
    // the e-ledger of its own branch.
    if (!ifrs) {
        BranchELedgerLocks locks;
        for (const DbRow& row : lines)
            locks.RequireOpen(row["TARIH"].AsDate(),
                              row.Has("SUBE_KODU") ? row["SUBE_KODU"].AsInteger() : Session().GetSubeKodu());
    }
    // The lines are locked from this same sorted list, so headers and lines follow one order.
    std::ranges::sort(keys, [](const VoucherKey& a, const VoucherKey& b) {
        return std::tie(a.period, a.number) < std::tie(b.period, b.number);
    });
    // However many vouchers the earlier run wrote, one statement holds their headers, in the order of their numbers.
    Params headerParams;
    Select("SELECT 1 FROM TBLTAVMAS WHERE " + HeadersOf(keys, headerParams) +
               " ORDER BY YIL_KODU, AY_KODU, MAS_FISNO FOR UPDATE",
           headerParams);
    LockVoucherLines(keys);
    return keys;
}

bool AdjustmentAllowed(const AdjustmentKind& kind, QDate date)
{
    // An invalid date is turned away before the rights are asked, and the e-ledger is asked last,
    // once rights and date lock have passed.
    if (!date.isValid() || !HakVeTarihKilidiKontrol(nmTavelmor, kind.program, Access::Add, date))
        return false;
    return EDefterTarihKontrol(nmTavelmor, kind.program, true, date);
}

// Needs an open transaction, as the lock lasts until that ends. Different keys give different lock
// names and do not wait for each other.
void LockAdjustmentRun(const QString& key, const std::function<void(const QString&)>& say)
{
    const QString name = "DEGERLEME " + key;
    // The first try does not wait at all, so the waiting message appears just when another station
    // really holds the key.
    if (LockUntilTransactionEndsWithin(name, std::chrono::milliseconds(0)))
        return;
    if (say)
        say(msg::DegerlemeBekleniyor.Text());
    LockUntilTransactionEnds(name);
    // The wait is over: the run shows what it showed before it, nothing, until it tells where it is.
    if (say)
        say({});
}

// The removal comes before the build step, so balances that the step reads no longer contain the
// earlier run's entries. The commit comes last, so that removal and new vouchers take effect
// together.
std::vector<VoucherKey> RunAdjustment(AdjustmentVouchers& vouchers, const std::function<void()>& build,
                                      const std::function<void(const QString&)>& say, bool ownBranch)
{
    Transaction transaction;
    // Two stations running under one key would each remove the other's vouchers and write their own.
    LockAdjustmentRun(vouchers.Key(), say);
    vouchers.RemoveEarlier(ownBranch);
    build();
    std::vector<VoucherKey> written = vouchers.Write();
    transaction.Commit();
    return written;
}

QString AdjustmentCounterAccount(Side side)
{
    const QString account = TavSettings()
                                .TavParam[side == Side::Debit ? "ENF_DUZ_HESKOD_BORC" : "ENF_DUZ_HESKOD_ALACAK"]
                                .AsString()
                                .trimmed();
    // A parameter of blanks counts as missing. Stopping here keeps a run from posting lines
    // without an account.
    if (account.isEmpty())
        RaiseWarning(side == Side::Debit
                         ? "Muhasebe parametrelerinde borç düzeltme hesabı (ENF_DUZ_HESKOD_BORC) tanımlı değil. "
                           "Hesabı tanımlayıp işlemi yineleyin."
                         : "Muhasebe parametrelerinde alacak düzeltme hesabı (ENF_DUZ_HESKOD_ALACAK) tanımlı değil. "
                           "Hesabı tanımlayıp işlemi yineleyin.");
    return account;
}

int CommonBranch()
{
    // Branch 0 serves as the common branch if the session's unit owns it or the session is a
    // holding's; otherwise the session's own branch stands in.
    return Exists("SELECT 1 FROM TBLSUBELER WHERE SUBE_KODU = 0 "
                  "AND (ISLETME_KODU = session_unit() OR session_is_holding())")
               ? 0
               : Session().GetSubeKodu();
}

QString OwnBranchCondition(const QString& alias)
{
    // The text begins with AND, so it has to follow an existing condition. Without separate
    // branches it is empty and the query covers the whole books.
    if (!Session().SubeliTavelmor)
        return {};
    return QString(" AND %1.SUBE_KODU = %2").arg(alias).arg(Session().GetSubeKodu());
}

QString OutsideIfrsLedger(const QString& alias)
{
    // The alias must name a table of voucher lines, since its FISNO is matched with the header's
    // number. The inner alias IFRS must not be used by the outer query.
    return QString(" AND NOT EXISTS (SELECT 1 FROM TAVMAS IFRS WHERE IFRS.YIL_KODU = %1.YIL_KODU AND IFRS.AY_KODU = "
                   "%1.AY_KODU AND IFRS.MAS_FISNO = %1.FISNO AND IFRS.%2 = '%3')")
        .arg(alias, spare::tavmas::Defter, kIfrsMark);
}

std::vector<AmountColumn> InflationTransferPasses(QChar letter)
{
    // Upper-casing a QChar ignores the locale, so both i and ı arrive here as I.
    switch (letter.toUpper().unicode()) {
    case u'I': return {AmountColumn::CompanyCurrency};
    case u'E':
    case u'N': return {AmountColumn::Local};
    // Both currencies mean two passes, company currency first. An unknown letter gives no pass,
    // and a caller that loops over the result then does nothing.
    case u'B': return {AmountColumn::CompanyCurrency, AmountColumn::Local};
    default: return {};
    }
}

// Splits 100 over the weights 1, 1, 1 at two decimals into 33.33, 33.33 and 33.34. The shares add
// up to the amount exactly, which an entry built from them needs in order to balance.
std::vector<Decimal> ProportionalShares(Decimal amount, std::span<const Decimal> weights, int decimals)
{
    Decimal total;
    for (const Decimal weight : weights)
        total += weight;
    // Weights that cancel out, such as 5 and -5, also have a total of zero and give no shares, so
    // callers must expect an empty result.
    if (total == 0 || weights.empty())
        return {};
    std::vector<Decimal> shares;
    Decimal given;
    for (size_t index = 0; index + 1 < weights.size(); ++index) {
        shares.push_back(Decimal::MulDiv(amount, weights[index], total).Round(decimals));
        given += shares.back();
    }
    // The last share is what is left, not a rounded product, and so it absorbs the rounding
    // differences of the others. A single weight gets the whole amount.
    shares.push_back(amount - given);
    return shares;
}

} // namespace tavelmor
