#include "ledger/period/year_opening.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/date_helpers.h"
#include "core/lib/local_calendar.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/period/book_periods.h"
#include "ledger/period/closing_voucher.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslenenHesap{237};
constexpr Message AcilisFisi{579, 24};
constexpr Message YilZatenAcilmis{14364};
} // namespace msg

/// Deleting the opening voucher lets the branch open the year again.
void RefuseSecondOpening(int year)
{
    const QString number = SelectValue(R"(SELECT M.MAS_FISNO FROM TBLDEVIRSIZLOG L JOIN TBLTAVMAS M
                                            ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (L.FISYIL, L.FISAY, L.ACILISFISNO)
                                          WHERE L.FISYIL = :yil AND M.FISTIP = 'A' AND M.SUBE_KODU = :sube)",
                                       {{"yil", year}, {"sube", Session().GetSubeKodu()}})
                               .AsString();
    if (!number.isEmpty())
        throw EVoucherRefused(msg::YilZatenAcilmis.Format(year, number).Text());
}

Voucher Reversed(const YearOpening& opening)
{
    Voucher voucher{.date = opening.date,
                    .type = VoucherType::Opening,
                    .MASACIK1 = msg::AcilisFisi.Text(),
                    .number = opening.number};
    // A year closed again over its first closing holds a second closing voucher of what was posted after the first:
    // the year's balances are the sum of them all. A voucher named that is no closing voucher comes alone.
    const Period closed = opening.closing.period;
    const QString closings =
        "SELECT YIL_KODU, AY_KODU, MAS_FISNO FROM TAVMAS WHERE FISTIP = 'K' AND VERSIYON = :surum AND " +
        MonthsCondition(MonthsUpTo(closed.year, ToDBMonth(TavSettings().TavBasAy), closed.month)) + " AND" +
        Session().WhereXValue() +
        R"(AND EXISTS (SELECT 1 FROM TAVMAS N WHERE (N.YIL_KODU, N.AY_KODU, N.MAS_FISNO) = (:yil, :ay, :fisno)
                                                  AND N.FISTIP = 'K' AND N.VERSIYON = :surum))";
    // Only what the opening takes over: the closing voucher has thousands of lines of some fifty columns. One list of
    // the vouchers' keys, so that the lines are read by their voucher's key rather than by a pass over every line.
    const DbRows lines =
        Select(R"(SELECT HES_KOD, BA, TUTAR, MIKTAR, REF_KOD, DOVIZTIP, DOVIZTUT, FIRMADOVTIP,
                  FIRMADOVTUT, HESAPISMI, PROJE_KODU FROM TAVFIS
                  WHERE (YIL_KODU, AY_KODU, FISNO) IN (SELECT YIL_KODU, AY_KODU, MAS_FISNO FROM TAVMAS
                                                        WHERE (YIL_KODU, AY_KODU, MAS_FISNO) = (:yil, :ay, :fisno)
                                                        UNION )" +
                   closings + ") AND" + Session().WhereXValue() + "ORDER BY YIL_KODU, AY_KODU, FISNO, SIRA",
               opening.closing.ToParams({{"surum", kClosingVersion}}));
    voucher.lines.reserve(size_t(lines.Count()));
    for (const DbRow& row : lines) {
        voucher.lines.push_back({.HES_KOD = row["HES_KOD"].AsString(),
                                 .BA = Opposite(SideOf(row["BA"])),
                                 .ACIKLAMA = "Açılış Kaydı",
                                 .TUTAR = row["TUTAR"].AsDecimal(),
                                 .MIKTAR = row["MIKTAR"].AsDecimal(),
                                 .REF_KOD = row["REF_KOD"].AsString(),
                                 .DOVIZTIP = row["DOVIZTIP"].AsInteger(),
                                 .DOVIZTUT = row["DOVIZTUT"].AsDecimal(),
                                 .FIRMADOVTIP = row["FIRMADOVTIP"].AsInteger(),
                                 .FIRMADOVTUT = row["FIRMADOVTUT"].AsDecimal(),
                                 .EVRAKTARIHI = opening.date,
                                 .HESAPISMI = row["HESAPISMI"].AsString(),
                                 .PROJE_KODU = row["PROJE_KODU"].AsString()});
    }
    return voucher;
}

void MoveCompanyToYear(int year)
{
    const Params params{{"yil", year}, {"sirket", Session().GetSirket()}};
    Execute("UPDATE " + GetDBTableName("KOVREL", "SIRKETLER30") + " SET SIRKETYILI = :yil WHERE SIRKET = :sirket",
            params);
    Execute("UPDATE " + GetDBTableName("KOVREL", "TBLEIMZAREG") +
                " SET INTEGRATOR_OLDDATA = NULL WHERE SIRKET = :sirket",
            params);
}

void RecordClosedYear(const VoucherKey& opening)
{
    const QDate start(opening.period.year - 1, ToDBMonth(TavSettings().TavBasAy), 1);
    InsertRow("TBLDEVIRSIZLOG", {{"BASTAR", start},
                                 {"BITTAR", start.addYears(1).addDays(-1)},
                                 {"ACILISFISNO", opening.number},
                                 {"FISAY", opening.period.month},
                                 {"FISYIL", opening.period.year},
                                 {"KAYITYAPANKUL", Session().GetKullaniciAdi()},
                                 {"KAYITTARIHI", Now()}});
}

} // namespace

void OpenFiscalYear(const YearOpening& opening, const std::function<void(const QString&)>& progress)
{
    const int year = Period::Of(opening.date).year;
    Transaction transaction;
    // The opening month's numbers first, which another station's voucher or renumbering may hold for a while, and a
    // second opening of the year holds as long as the first runs: the window says that it waits for them.
    LockVoucherNumbersSaying(Period::Of(opening.date), progress);
    LockUntilTransactionEnds("YIL ACILISI");
    RefuseSecondOpening(year);

    Voucher voucher = Reversed(opening);
    QStringList accounts;
    for (const TavFis_rec& line : voucher.lines)
        accounts << msg::IslenenHesap.Text() + " " + line.HES_KOD;
    const std::optional<VoucherKey> key = WriteVoucher(std::move(voucher), {.SUBELI = false});
    if (!key)
        throw EVoucherRefused(opening.closing.ToString() + " numaralı kapanış fişinde satır yok; yıl değiştirilmedi.");
    progress(accounts.join(u'\n'));

    progress("Yıl bilgisi güncelleniyor.");
    MoveCompanyToYear(year);
    progress("Mükellef ve Düzenleyen Bilgileri defter dönem başlangıç ve dönem bitiş tarihleri güncelleniyor.");
    MoveEndedBookPeriodsOn(year, opening.date);
    progress("Dönem bilgileri oluşturuluyor.");
    RecordClosedYear(*key);
    transaction.Commit();
    Session().SetSirketYili(year);
}

QDate NextFiscalYearStart(int startMonth, QDate date)
{
    return MaliBaslangicTarihi(startMonth, {}, date).addYears(1, LocalCalendar());
}

} // namespace tavelmor
