/*
 * Totals the debit and credit lines of the controlled accounts, reports those whose balance stands
 * on the wrong side and, on request, writes vouchers that move these balances to reflection
 * accounts. WriteTersBakiyeKontrol drives it: TersBakiyeHesaplari reads the totals once, Ters
 * picks the rows for the report, and BakiyeDuzeltmeFisiAt applies the same test to the same
 * totals. Report and correction therefore work from one reading of the books. The control list in
 * the options decides both which further accounts are read and how Ters judges them, so it must
 * stay the same throughout a run.
 */
#include "ledger/controls/reverse_balance.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "platform/turkish_text.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{706};
constexpr Message BorcToplami{795};
constexpr Message AlacakToplami{796};
constexpr Message DovizBorcToplami{2432};
constexpr Message DovizAlacakToplami{2433};
constexpr Message Fark{2847};
constexpr Message YansitmaHesabiYok{2848};
constexpr Message YansitmaHesabiPlandaYok{2849};
constexpr Message YansitmaFisi{446};
constexpr Message IslemGeriAlindi{4440, kGeneralMessageModule};
} // namespace msg

// "120.01.001" gives "120"; a code shorter than three characters comes back whole and so matches
// neither main account.
QString MainCode(const QString& account)
{
    return account.left(3);
}

ReportColumn CurrencyColumn(const Caption& title)
{
    ReportColumn column = AmountColumn(title);
    column.kind = ndstDovTutar;
    return column;
}

/// The account's reflection account, checked against the chart; one statement for all of them. The control rows find
/// their accounts in any case, as the control list does; the result is keyed by `KontrolListesiAnahtari`.
QHash<QString, QString> ReflectionAccounts(const std::vector<const TersBakiyeHesap*>& corrected)
{
    // The list must not be empty, as it fills the IN condition; BakiyeDuzeltmeFisiAt returns
    // before the call when nothing is to be corrected. Accounts of 120 and 320 need a row in
    // YANSKONTROLHESAP here too, although the control list leaves them out.
    QStringList codes;
    for (const TersBakiyeHesap* account : corrected)
        codes << TurkishCaselessValue(account->HES_KOD);
    QHash<QString, QString> reflections;
    QSet<QString> inChart;
    // The left join keeps a control row whose reflection account is not in the chart, with
    // HESAP_KODU null. That is what lets the loop below tell a reflection account that was never
    // given from one that the chart lacks.
    for (const DbRow& row : Select(R"(SELECT Y.TAVELMOR_KODU, Y.YANSITMA_KODU, P.HESAP_KODU FROM YANSKONTROLHESAP Y
                                      LEFT JOIN MUPLAN P ON P.HESAP_KODU = Y.YANSITMA_KODU
                                      WHERE )" +
                                       TurkishCaselessSQL("Y.TAVELMOR_KODU") + " IN (:kodlar)",
                                   {{"kodlar", codes}})) {
        const QString key = KontrolListesiAnahtari(row["TAVELMOR_KODU"].AsString());
        reflections.insert(key, row["YANSITMA_KODU"].AsString());
        if (!row["HESAP_KODU"].IsNull())
            inChart.insert(key);
    }
    // The first account that fails, in the order of `corrected`, ends the run with its warning.
    // This happens before a voucher is started.
    for (const TersBakiyeHesap* account : corrected) {
        const QString key = KontrolListesiAnahtari(account->HES_KOD);
        if (reflections.value(key).isEmpty())
            RaiseWarning(msg::YansitmaHesabiYok.Format(account->HES_KOD));
        if (!inChart.contains(key))
            RaiseWarning(msg::YansitmaHesabiPlandaYok.Format(account->HES_KOD));
    }
    return reflections;
}

} // namespace

bool TersBakiyeHesap::Ters(const QString& balanceType) const
{
    const QString main = MainCode(HES_KOD);
    // The main code overrides the type passed in. A 120 account with 100 in debit and 150 in
    // credit is of type "B", and 150 > 100 puts it on the wrong side; a 320 account with the same
    // totals is not. Only the local totals count, not the currency ones.
    const QString type = main == "120" ? "B" : main == "320" ? "A" : balanceType;
    return (type == "B" && alacak > borc) || (type == "A" && borc > alacak);
}

QString KontrolListesiAnahtari(const QString& account)
{
    return TurkishLower(account);
}

QHash<QString, QString> TersBakiyeKontrolListesi()
{
    QHash<QString, QString> list;
    // The 120 and 320 accounts are left out because Ters judges them by code and
    // TersBakiyeHesaplari selects them by prefix. Codes that differ only in case share a key, and
    // the later row replaces the earlier.
    for (const DbRow& row : Select(R"(SELECT TAVELMOR_KODU, BAKIYETIP FROM YANSKONTROLHESAP
                                      WHERE NOT (TAVELMOR_KODU LIKE '120%' OR TAVELMOR_KODU LIKE '320%')
                                      ORDER BY TAVELMOR_KODU)"))
        list.insert(KontrolListesiAnahtari(row["TAVELMOR_KODU"].AsString()), row["BAKIYETIP"].AsString());
    return list;
}

std::vector<TersBakiyeHesap> TersBakiyeHesaplari(const TersBakiyeOptions& options)
{
    // Where branches keep their own books, the head office's views show every branch's lines; the correction goes
    // into the session's books, so only their balances count.
    Params params{{"ilk", options.ilk}, {"son", options.son}};
    // These conditions are joined by OR, so the statement below puts them in brackets; without
    // those, the days and the branch would restrict only some of the accounts.
    QString accounts = "F.HES_KOD LIKE '120%' OR F.HES_KOD LIKE '320%'";
    // An empty list adds neither the condition nor its parameter, which leaves the 120 and 320
    // accounts alone.
    if (!options.kontrolListesi.isEmpty()) {
        QStringList codes;
        for (const QString& key : options.kontrolListesi.keys())
            codes << TurkishCaselessValue(key);
        accounts += " OR " + TurkishCaselessSQL("F.HES_KOD") + " IN (:liste)";
        params.push_back({"liste", codes});
    }
    std::vector<TersBakiyeHesap> result;
    // A line with BA = '1' counts as debit, any other as credit, and both end days are included.
    // The left join keeps accounts that the chart lacks, without a name; MAX only serves the
    // grouping by code.
    for (const DbRow& row : Select(R"(SELECT F.HES_KOD, MAX(P.HS_ADI) AS HS_ADI,
                                             SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE 0 END) AS BORC,
                                             SUM(CASE WHEN F.BA = '1' THEN 0 ELSE F.TUTAR END) AS ALACAK,
                                             SUM(CASE WHEN F.BA = '1' THEN F.DOVIZTUT ELSE 0 END) AS DOVBORC,
                                             SUM(CASE WHEN F.BA = '1' THEN 0 ELSE F.DOVIZTUT END) AS DOVALACAK
                                      FROM TAVFIS F LEFT JOIN MUPLAN P ON P.HESAP_KODU = F.HES_KOD
                                      WHERE F.TARIH BETWEEN :ilk AND :son AND ()" +
                                       accounts + ")" + OwnBranchCondition("F") + R"(
                                      GROUP BY F.HES_KOD ORDER BY F.HES_KOD)",
                                   params))
        result.push_back({row["HES_KOD"].AsString(), row["HS_ADI"].AsString(), row["BORC"].AsDecimal(),
                          row["ALACAK"].AsDecimal(), row["DOVBORC"].AsDecimal(), row["DOVALACAK"].AsDecimal()});
    return result;
}

bool BakiyeDuzeltmeYapilabilir(QDate date)
{
    // The same kind of adjustment as the vouchers below are created with, so a change of kind must
    // be made in all of these places.
    return AdjustmentAllowed(adjustment::ReverseBalanceReflection, date);
}

std::vector<VoucherKey> BakiyeDuzeltmeFisiAt(const TersBakiyeOptions& options,
                                             const std::vector<TersBakiyeHesap>& accounts)
{
    // The caller must have set `duzeltme`; it is read here without a test.
    const BakiyeDuzeltme& correction = *options.duzeltme;
    // Pointers into `accounts`, which must stay unchanged until the vouchers are written.
    std::vector<const TersBakiyeHesap*> corrected;
    for (const TersBakiyeHesap& account : accounts) {
        if (account.Ters(options.kontrolListesi.value(KontrolListesiAnahtari(account.HES_KOD))) &&
            (correction.hesap.isEmpty() || correction.hesap == account.HES_KOD))
            corrected.push_back(&account);
    }
    if (corrected.empty())
        return {};
    const QHash<QString, QString> reflections = ReflectionAccounts(corrected);

    // With 100 in debit and 150 in credit the account's line gets 50 and the reflection line -50;
    // reversed, they get -50 and 50. Each entry thus sums to zero, and so do a correction and its
    // reversal together.
    const auto entry = [&](AdjustmentVouchers& vouchers, const TersBakiyeHesap& account, bool reversed) {
        // The account's line moves its balance back to its own side; the reflection account takes it over.
        Decimal amount = account.alacak - account.borc;
        if (reversed)
            amount = -amount;
        std::vector<TavFis_rec> lines{vouchers.Line(account.HES_KOD, AmountColumn::Local, amount, correction.aciklama),
                                      vouchers.Line(reflections.value(KontrolListesiAnahtari(account.HES_KOD)),
                                                    AmountColumn::Local, -amount, correction.aciklama)};
        for (TavFis_rec& line : lines) {
            line.MIKTAR = 1;
            line.HESAPISMI = msg::YansitmaFisi.Text();
        }
        vouchers.AddEntry(std::move(lines));
    };

    AdjustmentVouchers vouchers(adjustment::ReverseBalanceReflection, {.date = correction.tarih});
    std::optional<AdjustmentVouchers> reversal;
    if (correction.tersTarih)
        reversal.emplace(adjustment::ReverseBalanceReflection, AdjustmentRequest{.date = *correction.tersTarih});
    // RunAdjustment is given the voucher set that is filled last and returns its keys. Without a
    // reversal that is the correction itself, which the function below then only fills; with one,
    // the correction has to be written there explicitly.
    AdjustmentVouchers& last = reversal ? *reversal : vouchers;
    std::vector<VoucherKey> written;
    // The correction takes its chosen number first; the reversal then draws the next free one of its own month.
    const std::vector<VoucherKey> lastWritten = RunAdjustment(last, [&] {
        vouchers.StartVoucher(correction.aciklama, {}, correction.fisNo);
        for (const TersBakiyeHesap* account : corrected)
            entry(vouchers, *account, false);
        if (!reversal)
            return;
        const std::vector<VoucherKey> first = vouchers.Write();
        written.insert(written.end(), first.begin(), first.end());
        reversal->StartVoucher(correction.aciklama);
        for (const TersBakiyeHesap* account : corrected)
            entry(*reversal, *account, true);
    });
    // The correction's keys, if they were added above, come before those of the reversal.
    written.insert(written.end(), lastWritten.begin(), lastWritten.end());
    return written;
}

void WriteTersBakiyeKontrol(const TersBakiyeOptions& options, ReportWriter& report)
{
    report.SetColumns({TextColumn(msg::HesapKodu).Linked(ActMuplan), TextColumn(msg::HesapAdi),
                       AmountColumn(msg::BorcToplami), AmountColumn(msg::AlacakToplami),
                       CurrencyColumn(msg::DovizBorcToplami), CurrencyColumn(msg::DovizAlacakToplami),
                       AmountColumn(msg::Fark)});
    report.Titles();
    const std::vector<TersBakiyeHesap> accounts = TersBakiyeHesaplari(options);
    for (const TersBakiyeHesap& account : accounts) {
        // A 120 or 320 account is not in the list, so an empty type is passed, and Ters goes by
        // its code.
        if (account.Ters(options.kontrolListesi.value(KontrolListesiAnahtari(account.HES_KOD))))
            report.Line({account.HES_KOD, account.HS_ADI, account.borc, account.alacak, account.dovizBorc,
                         account.dovizAlacak, account.Fark()},
                        Bolum(1, 1));
    }
    if (!options.duzeltme)
        return;
    // By now the report lines are written. An abort is passed on without a message, and only a
    // warning is told here; other errors leave the function as they are.
    try {
        BakiyeDuzeltmeFisiAt(options, accounts);
    } catch (const EAbort&) {
        throw;
    } catch (const EKovrelWarning& warning) {
        // The report stays as written; the books stay as they were.
        Tell(Caption(warning.Message, warning.Source));
        Tell(msg::IslemGeriAlindi);
    }
}

} // namespace tavelmor
