#include "ledger/posting/rounding.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"

#include <algorithm>
#include <optional>

namespace tavelmor {

namespace msg {
constexpr Message FisteYerYok{1865};
constexpr Message AyKodu{1866};
constexpr Message FisNo{1867};
constexpr Message YuvarlamaHesabiYok{1868};
constexpr Message ArtirilacakSatirYok{1869};
constexpr Message YuvarlamaHesabiMuavinDegil{15101};
} // namespace msg

namespace {

constexpr int kMaskCount = 10;

/// With `roundedTo`, of the amounts as the rounding would leave them, for a run that only tells what it would do.
DbRow Totals(const VoucherKey& key, bool withRoundingLines, std::optional<int> roundedTo = {})
{
    const QString amount = roundedTo ? QString("ROUND(TUTAR, %1)").arg(*roundedTo) : QString("TUTAR");
    return SelectRow(
        QString(R"(SELECT SUM(CASE BA WHEN '1' THEN %1 ELSE -%1 END) AS FARK,
                          MIN(SIRA) AS MINS, MAX(SIRA) AS MSIRA FROM TBLTAVFIS)")
                .arg(amount) +
            kWhereLines +
            (withRoundingLines ? QString() : QString("AND COALESCE(%1, 0) <> 1").arg(spare::tavfis::YuvarlamaSatiri)),
        key.ToParams());
}

[[noreturn]] void Refuse(const Caption& reason, const VoucherKey& key)
{
    RaiseWarning(Caption(reason.Text() + "\n" + msg::AyKodu.Text() + " " + QString::number(key.period.month) + "\n" +
                             msg::FisNo.Text() + " " + key.number,
                         reason.Source()));
}

Side LighterSide(Decimal difference)
{
    return Opposite(SideOfSign(difference));
}

void Renew(const VoucherKey& key, int decimals)
{
    Execute(QString("DELETE FROM TBLTAVFIS") + kWhereLines + "AND " + spare::tavfis::YuvarlamaSatiri + " = 1",
            key.ToParams());
    Execute(QString("UPDATE TBLTAVFIS SET TUTAR = ROUND(TUTAR, %1) %2 AND TUTAR <> ROUND(TUTAR, %1)")
                .arg(decimals)
                .arg(kWhereLines),
            key.ToParams());
}

void AddLine(FisYuvRec& result, const DbRow& totals, const RoundingSettings& settings, const RoundingOptions& options)
{
    if (totals["MSIRA"].AsInteger() >= kLastLineNumber)
        Refuse(msg::FisteYerYok, result.key);
    const Side side = LighterSide(result.FARK);
    const QString& name = side == Side::Debit ? settings.debitAccountName : settings.creditAccountName;
    result.SIRA = totals["MSIRA"].AsInteger() + 1;
    result.HESKOD = side == Side::Debit ? settings.debitAccount : settings.creditAccount;
    result.HesIsmi = FirstCharacters(name, 50);
    if (result.HESKOD.isEmpty())
        RaiseWarning(msg::YuvarlamaHesabiYok);
    // The account was a detail account when it was chosen, but one without lines may have become a group account
    // since, or gone: the line would stand where no detail account holds it, as no other writer lets a line stand. It
    // is held so until the line is there.
    if (!HoldDetailAccount(result.HESKOD))
        Refuse(msg::YuvarlamaHesabiMuavinDegil.Format(result.HESKOD), result.key);
    if (!options.apply)
        return;

    const TavFis_rec first =
        TavFis_rec::Of(SelectRow(QString("SELECT * FROM TBLTAVFIS") + kWhereLines + "AND SIRA = :sira",
                                 result.key.ToParams({{"sira", totals["MINS"]}})));
    TavFis_rec line{
        .SIRA = result.SIRA,
        .HES_KOD = result.HESKOD,
        .TARIH = first.TARIH,
        .BA = side,
        .ACIKLAMA = name,
        .TUTAR = result.FARK.Abs(),
        .REF_KOD = first.REF_KOD,
        .UPDATEKODU = first.UPDATEKODU,
        .EVRAKTARIHI = first.EVRAKTARIHI,
        .HESAPISMI = result.HesIsmi,
        .YONTEM = first.YONTEM,
        .ENTEGREFKEY = options.carryKey ? first.ENTEGREFKEY : QString(),
        .PROJE_KODU = first.PROJE_KODU,
        .VadeGunu = first.VadeGunu,
        .ISLEMSIRANO = first.ISLEMSIRANO,
        .KAYITSEKLI = first.KAYITSEKLI,
        .GUID = first.GUID,
        .MGECDK = first.MGECDK,
    };
    line.SetKey(result.key);
    InsertLines({&line, 1}, {.branch = options.branch, .documentRows = false, .roundingLines = true});
}

/// A voucher that the rounding would write is bound, in each of its lines and in a new one, by the e-ledger of their
/// branch: in the words of a produced month.
void RequireBranchesOpen(const VoucherKey& key, int branch, BranchELedgerLocks& locks)
{
    if (!locks.Controlled())
        return;
    const QDate month(key.period.year, key.period.month, 1);
    locks.RequireOpen(month, branch);
    if (!Session().SubeliTavelmor)
        return;
    for (int lineBranch : StoredLineBranches(key))
        locks.RequireOpen(month, lineBranch);
}

/// Whether the rounding would write the voucher: a difference to close, or with `renew` an earlier rounding line to
/// drop or an amount to round. A voucher that needs none of these is left alone whatever month it is in.
bool WouldWrite(const VoucherKey& key, bool renew, int decimals)
{
    if (!VoucherDifference(key).IsZero())
        return true;
    return renew && Exists(QString("SELECT 1 FROM TBLTAVFIS") + kWhereLines +
                               QString("AND (COALESCE(%1, 0) = 1 OR TUTAR <> ROUND(TUTAR, %2))")
                                   .arg(spare::tavfis::YuvarlamaSatiri)
                                   .arg(decimals),
                           key.ToParams());
}

/// Without `withRoundingLines`, as a run that only tells what it would do reckons: the earlier rounding lines, which
/// the run would drop first, take no difference.
int LineToRaise(const VoucherKey& key, Side side, const QStringList& masks, bool withRoundingLines)
{
    const QString lines =
        QString("SELECT MIN(SIRA) FROM TBLTAVFIS") + kWhereLines + "AND BA = :ba " +
        (withRoundingLines ? QString() : QString("AND COALESCE(%1, 0) <> 1 ").arg(spare::tavfis::YuvarlamaSatiri));
    const auto firstLine = [&](const QString& condition, const QString& mask) {
        return SelectValue(lines + condition, key.ToParams({{"ba", side}, {"maske", mask}}));
    };
    for (const QString& mask : masks) {
        const Variant line = firstLine(MaskeDesenMi(mask) ? "AND HES_KOD LIKE :maske" : "AND HES_KOD = :maske", mask);
        if (!line.IsNull())
            return line.AsInteger();
    }
    const Variant line = firstLine({}, {});
    if (line.IsNull())
        Refuse(msg::ArtirilacakSatirYok, key);
    return line.AsInteger();
}

} // namespace

Decimal VoucherDifference(const VoucherKey& key)
{
    return Totals(key, true)["FARK"].AsDecimal();
}

TFisYuvResult FisBakiyeKontrol(const VoucherKey& key)
{
    return VoucherDifference(key).IsZero() ? yrYuvarlamaYok : yrFarkVar;
}

RoundingSettings RoundingSettings::Read(int branch)
{
    const DbRow row = SelectRow(R"(SELECT PRM.*, M1.HS_ADI AS BYUVHESISIM, M2.HS_ADI AS AYUVHESISIM FROM TBLTAVAPRM PRM
                                   LEFT JOIN TBLMUPLAN M1 ON M1.HESAP_KODU = PRM.YUVHESAPKODU
                                   LEFT JOIN TBLMUPLAN M2 ON M2.HESAP_KODU = PRM.AYUVHESAPKODU
                                   WHERE PRM.ISLETME_KODU = COALESCE(
                                       (SELECT ISLETME_KODU FROM TBLSUBELER WHERE SUBE_KODU = :sube), :isletme))",
                                {{"sube", branch}, {"isletme", Session().Isletme_Kodu}});
    RoundingSettings settings{
        .raiseALine = row["YUVYONTEM"].AsInteger() != 0,
        .ceiling = row["MAXYUVTUT"].AsDecimal(),
        .debitAccount = row["YUVHESAPKODU"].AsString(),
        .debitAccountName = row["BYUVHESISIM"].AsString(),
        .creditAccount = row["AYUVHESAPKODU"].AsString(),
        .creditAccountName = row["AYUVHESISIM"].AsString(),
    };
    for (int number = 1; number <= kMaskCount; ++number)
        if (const QString mask = row["YUVHESMASKE" + QString::number(number)].AsString(); !mask.isEmpty())
            settings.masks << mask;
    return settings;
}

FisYuvRec FisYuvarlamaFarkiIsle(const VoucherKey& key, const RoundingOptions& options)
{
    const int decimals = VoucherDecimals::Read().amount;
    Transaction transaction;
    try {
        // A rounding bound by the e-ledger reads it once it holds the month's numbers, as the month's other writers do:
        // a month produced while it waited for them is refused. They are taken before the voucher, in those writers'
        // order.
        if (options.apply && options.eLedger)
            LockVoucherNumbers(key.period);
        // The voucher is held as the voucher window and a deletion hold it: another station closing the same difference
        // meanwhile waits, and then finds it closed, instead of closing it a second time.
        if (options.apply)
            Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader + "FOR UPDATE", key.ToParams());
        if (!options.printedToo && Exists(QString("SELECT 1 FROM TBLTAVMAS") + kWhereHeader +
                                              "AND (COALESCE(RES_YEVM_NO, 0) > 0 OR COALESCE(IAS_RES_YEVM_NO, 0) > 0)",
                                          key.ToParams()))
            return {.key = key};
        if (options.apply && options.eLedger && WouldWrite(key, options.renew, decimals))
            RequireBranchesOpen(key, options.branch.value_or(Session().GetSubeKodu()), *options.eLedger);
        if (options.apply && options.renew)
            Renew(key, decimals);
        // Without writing, the difference is the one that the run would leave once it had rounded the lines.
        const DbRow totals =
            Totals(key, options.apply, !options.apply && options.renew ? std::optional(decimals) : std::nullopt);
        FisYuvRec result{.key = key, .FARK = totals["FARK"].AsDecimal()};

        if (!result.FARK.IsZero()) {
            const RoundingSettings settings =
                options.settings ? *options.settings
                                 : RoundingSettings::Read(options.branch.value_or(Session().GetSubeKodu()));
            // A ceiling exactly halfway rounds down: one of 0,005 does not let a whole kuruş through.
            const Decimal ceiling =
                (settings.ceiling - Decimal::FromUnits(decimals < Decimal::kPlaces)).Round(decimals);
            result.Durum = result.FARK.Abs() > ceiling ? yrFarkVar : yrYuvarlandi;
            // A difference too large to close leaves the voucher as it was, uncommitted: the earlier rounding line,
            // which may be what balances it under a lower ceiling, stays, and so do its amounts.
            if (result.Durum == yrFarkVar)
                return result;
            if (result.Durum == yrYuvarlandi && !settings.raiseALine) {
                AddLine(result, totals, settings, options);
            } else if (result.Durum == yrYuvarlandi) {
                result.SIRA = LineToRaise(key, LighterSide(result.FARK), settings.masks, options.apply);
                if (options.apply)
                    Execute(QString("UPDATE TBLTAVFIS SET TUTAR = TUTAR + :fark") + kWhereLines + "AND SIRA = :sira",
                            key.ToParams({{"fark", result.FARK.Abs().Round(decimals)}, {"sira", result.SIRA}}));
            }
        }
        transaction.Commit();
        return result;
    } catch (...) {
        // A refusal that the server answered just before it went is told as the lost server.
        transaction.RollbackAndRethrow();
    }
}

bool MaskeDesenMi(const QString& mask)
{
    return std::ranges::any_of(mask, [](QChar c) { return c != u'-' && (c < u'0' || c > u'9'); });
}

} // namespace tavelmor
