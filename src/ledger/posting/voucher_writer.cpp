/*
 * Turns a voucher held in memory into a stored header with its lines. WriteVoucher first settles
 * what needs no lock on the numbers: currency rules, rounding, the date, the accounts and the
 * balance. Then, in one unit, OpenHeader holds the month's numbers and finds or inserts the
 * header, the e-ledger is checked if asked, the lines get their key and numbers, and a difference
 * may be rounded away. A refusal leaves as an exception, while a voucher without amounts is not
 * written and gives no key.
 */
#include "ledger/posting/voucher_writer.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/currency_rules.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/rounding.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/formats.h"

#include <QSet>

namespace tavelmor {

namespace msg {
constexpr Message HesapPlanindaYok{14907};
constexpr Message FisDengesiz{14908};
constexpr Message FisTarihiYok{14909};
} // namespace msg

namespace {

void ApplyCurrencyRules(std::vector<TavFis_rec>& lines)
{
    // Runs before CompleteLines, so that lines the rules add are rounded and dated like the
    // others. The vector is emptied and refilled in order, since one line may come back as
    // several.
    CurrencyRules rules = CurrencyRules::ForImport();
    for (TavFis_rec& line : std::exchange(lines, {}))
        std::ranges::move(rules.Apply(std::move(line)), std::back_inserter(lines));
}

void CompleteLines(Voucher& voucher)
{
    const int decimals = VoucherDecimals::Read().amount;
    for (TavFis_rec& line : voucher.lines) {
        line.TUTAR = line.TUTAR.Round(decimals);
        if (!line.TARIH.isValid())
            line.TARIH = voucher.date;
    }
    // Comes after the rounding: at two decimals 0.004 has become 0, and such a line goes unless it
    // has an amount in another currency.
    std::erase_if(voucher.lines, [](const TavFis_rec& line) { return !line.HasAmount(); });
}

/// Each line is bound by the e-ledger of its own branch: a head office that writes a branch's voucher is bound by the
/// e-ledger that the branch produced of its own.
void CheckDates(const Voucher& voucher, int branch)
{
    BranchELedgerLocks locks;
    for (const TavFis_rec& line : voucher.lines)
        locks.RequireOpen(line.TARIH, line.SubeGirilecek ? line.SubeKodu : branch);
}

void CheckAccounts(const Voucher& voucher)
{
    // Codes found in TBLMUPLAN are struck off below, so what remains is unknown.
    QSet<QString> unknown;
    for (const TavFis_rec& line : voucher.lines)
        unknown << line.HES_KOD;
    for (const DbRow& row :
         Select("SELECT HESAP_KODU, AGM FROM TBLMUPLAN WHERE HESAP_KODU IN (:kodlar)", {{"kodlar", unknown}})) {
        const QString code = row["HESAP_KODU"].AsString();
        if (row["AGM"].AsString() == "A" || row["AGM"].AsString() == "G")
            throw EVoucherRefused(code +
                                  " muavin hesap değil; fiş yazılmadı. Yalnız muavin hesaplara kayıt yapılabilir.");
        unknown.remove(code);
    }
    if (!unknown.isEmpty()) {
        // A set has no fixed order, so the codes are sorted; the message names ten at most.
        QStringList codes = unknown.values();
        codes.sort();
        throw EVoucherRefused(msg::HesapPlanindaYok.Format(codes.mid(0, 10).join("', '")));
    }
}

[[noreturn]] void RefuseDifference(Decimal difference)
{
    throw EVoucherRefused(msg::FisDengesiz.Format(FormatNumber(difference, VoucherDecimals::Read().amount)));
}

void InsertHeader(const Voucher& voucher, const VoucherKey& key, int branch)
{
    InsertRow("TBLTAVMAS", Params{{"YIL_KODU", key.period.year},
                                  {"AY_KODU", key.period.month},
                                  {"MAS_FISNO", key.number},
                                  {"FISTIP", voucher.type},
                                  {"MASACIK1", TextOrNull(voucher.MASACIK1, 50)},
                                  {"MASACIK2", TextOrNull(voucher.MASACIK2, 50)},
                                  {"MASACIK3", TextOrNull(voucher.MASACIK3, 50)},
                                  {"SUBE_KODU", branch},
                                  {"KAYITYAPANKUL", Session().GetKullaniciAdi()},
                                  {"KAYITTARIHI", Now()}} +
                               voucher.columns);
}

/// Makes sure of the header, and returns the last line number that is in use under it.
int OpenHeader(const Voucher& voucher, VoucherKey& key, int branch, bool append)
{
    // The drawn number goes back to the caller through `key`. The scheme is that of the voucher's
    // branch, which need not be the session's.
    if (key.number.isEmpty()) {
        key.number = DrawVoucherNumber(key.period, voucher.date, NumberScheme::OfBranch(branch));
    } else {
        // Locked before the look, or another station could insert the same number between the
        // check and the header. A header that is appended to stays as it is: this voucher's type
        // and descriptions are not stored.
        LockVoucherNumbers(key.period);
        if (append && Exists(QString("SELECT 1 FROM TAVMAS") + kWhereHeader, key.ToParams()))
            return SelectValue(QString("SELECT MAX(SIRA) FROM TBLTAVFIS") + kWhereLines, key.ToParams()).AsInteger();
        if (VoucherExists(key))
            throw EVoucherNumberHeld(key.ToString() + " numaralı fiş zaten var. Başka bir fiş numarası verin.");
    }
    InsertHeader(voucher, key, branch);
    return 0;
}

} // namespace

// The reference points into the vector, and the next Add may invalidate it: fill in one line
// before adding another.
TavFis_rec& Voucher::Add(const QString& account, Side side, Decimal amount, const QString& description)
{
    return lines.emplace_back(TavFis_rec{.HES_KOD = account, .BA = side, .ACIKLAMA = description, .TUTAR = amount});
}

// An amount of -250 becomes a credit of 250.
TavFis_rec& Voucher::Add(const QString& account, Decimal amount, const QString& description)
{
    return Add(account, SideOfSign(amount), amount.Abs(), description);
}

Decimal Voucher::Difference() const
{
    Decimal difference;
    for (const TavFis_rec& line : lines)
        difference += Signed(line.BA, line.TUTAR);
    return difference;
}

// Works on its own copy: the caller's lines stay unrounded and unnumbered, and a drawn number is
// learnt from the returned key.
std::optional<VoucherKey> WriteVoucher(Voucher voucher, const WriteOptions& options)
{
    if (options.currencyRules)
        ApplyCurrencyRules(voucher.lines);
    CompleteLines(voucher);
    if (voucher.lines.empty())
        return std::nullopt;
    if (!voucher.date.isValid())
        throw EVoucherRefused(msg::FisTarihiYok);
    CheckAccounts(voucher);
    // Taken after the rounding, from the amounts as they will be stored, and over the given lines
    // only, not those already under a header that is appended to.
    const Decimal difference = voucher.Difference();
    if (difference != 0 && options.imbalance == Imbalance::Refuse)
        RefuseDifference(difference);

    const int branch = voucher.branch.value_or(Session().GetSubeKodu());
    VoucherKey key{voucher.period.value_or(Period::Of(voucher.date)), voucher.number};
    AsOneUnit([&] {
        int number = OpenHeader(voucher, key, branch, options.append);
        // Once the month's numbers are held: a month produced while the voucher waited for them is seen.
        if (options.checkELedger)
            CheckDates(voucher, branch);
        // Replaces any key and SIRA that the caller set. Where 12 was the last line in use, the
        // first one here becomes 13; under a new header it is 1.
        for (TavFis_rec& line : voucher.lines) {
            line.SetKey(key);
            line.SIRA = ++number;
        }
        InsertLines(voucher.lines, {.branch = branch, .documentRows = options.documentRows, .SUBELI = options.SUBELI});
        // The rounding gets the key and not the lines, so they have to be stored before it.
        if (difference != 0 && options.imbalance == Imbalance::Round &&
            FisYuvarlamaFarkiIsle(key, {.branch = branch, .carryKey = true}).Durum == yrFarkVar)
            RefuseDifference(difference);
        // Once the caller's unit has committed, as a year's opening voucher of thousands of accounts, and as the
        // session's later work: the run is done with the lines, and need not wait for the count.
        CountManyLinesLater(qsizetype(voucher.lines.size()));
    });
    return key;
}

} // namespace tavelmor
