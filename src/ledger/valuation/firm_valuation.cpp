/*
 * Turns a month's stock movements and ledger lines into balanced company-currency entries and
 * returns the keys of the vouchers written. ZobDegerlemeYap checks the rate, reads the accounts,
 * undoes the earlier run under the same key, then runs one BranchValuation per branch inside a
 * single transaction. That class sends its entries through Entry, which rounds and balances them
 * before they reach the AdjustmentVouchers. The order of its steps matters: TermMovements collects
 * the accounts whose ledger amounts TermLines clears, and both put shares into the work table that
 * MonthsShares reads back last.
 */
#include "ledger/valuation/firm_valuation.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/currency.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"

#include <QSet>

namespace tavelmor {

namespace msg {
constexpr Message DegerlemeHesaplariTanimsiz{14725};
// Raised by Entry for a line that has an amount but no account code, so an unset account stops the
// run only when something would be posted to it.
constexpr Message DegerlemeHesabiBos{14726};
constexpr Message OranGecersiz{14248};
} // namespace msg

namespace {

/// The account codes of program 12/286.
struct FirmAccounts {
    // Read fills these by position, so their order must match its list of columns. All are
    // strings, and a swapped pair would compile and post to the wrong account.
    QString stock, fixedAssets, other, termPurchases, termSales, management, interestExpense, interestIncome, financing,
        financingReflection;

    static FirmAccounts Read()
    {
        // Read before the transaction opens, so a missing record stops the run while nothing has
        // been changed yet.
        const DbRow row = SelectRow("SELECT * FROM ZOBTAVAPRM");
        if (!row)
            RaiseWarning(msg::DegerlemeHesaplariTanimsiz);
        // Trimmed, so that a code of blanks alone counts as empty when Entry tests it.
        const auto code = [&](const char* column) { return row[column].AsString().trimmed(); };
        return {code("STOK_DEGERLEME_HES_KODU"),  code("DEMIRBAS_DEGERLEME_HES_KODU"), code("DIGER_DEGERLEME_HES_KODU"),
                code("VADELIALISLAR_HES_KODU"),   code("VADELISATISLAR_HES_KODU"),     code("YONETIMTAV_HES_KODU"),
                code("FAIZGIDERI_HES_KODU"),      code("FAIZGELIRI_HES_KODU"),         code("FINANSMANGIDERI_HES_KODU"),
                code("FINANSMANGIDERI_YANS_KODU")};
    }
};

// These three tags go into ACIKLAMA2 of the posted lines and tell where an entry came from: stock
// movements, ledger lines or the work table of spread shares.
constexpr const char* kStockSource = "STOK";
constexpr const char* kLedgerSource = "TAVELMOR";
constexpr const char* kTableSource = "TABLO";

/// The valuation of one branch, gathered into its vouchers.
class BranchValuation {
public:
    BranchValuation(const FirmValuation& run, AdjustmentVouchers& vouchers, const FirmAccounts& accounts, Decimal rate,
                    std::optional<int> branch, const std::function<void(const QString&)>& progress)
        : run_(run),
          vouchers_(vouchers),
          accounts_(accounts),
          rate_(rate),
          branch_(branch),
          progress_(progress),
          decimals_(vouchers.Decimals().companyCurrency)
    {
    }

    void Run()
    {
        // The coefficient runs from the month before the last month to the last month itself, so a
        // run for month 1 starts from month 12 of the year before.
        const Decimal k = run_.lastMonth == 1
                              ? EnflasyonKatsayisi(Session().Firma_Dov_Tipi, 12, run_.year - 1, run_.year, 1)
                              : EnflasyonKatsayisi(Session().Firma_Dov_Tipi, run_.lastMonth - 1, run_.year, run_.year,
                                                   run_.lastMonth);
        // With k at 0 the factor k - 1 would be -1 and would reverse the balances in full. The
        // branch then gets no entries at all, the stock and term steps included, although the
        // earlier run's rows are already gone.
        if (k == 0)
            return;
        StockValuations();
        Restatement(k);
        TermMovements();
        TermLines();
        // Shares inserted a moment ago can fall in this very month: a 30-day term from the 10th of
        // a 30-day month has 21 of its days here and 9 in the next.
        MonthsShares();
    }

private:
    // Binds :sube under the same condition as BranchOf writes it into the SQL; the two must change
    // together, or a query would name a parameter that has no value.
    Params MonthParams() const
    {
        Params params{{"yil", run_.year}, {"ay", run_.lastMonth}};
        if (branch_)
            params.append({"sube", *branch_});
        return params;
    }

    QString BranchOf(const QString& alias) const
    {
        return branch_ ? " AND " + alias + ".SUBE_KODU = :sube" : QString();
    }

    /// The stock module's valuation movements of the month, against the stock valuation account.
    void StockValuations()
    {
        // Incoming rows ('G') count as positive and go to the purchase account, the others as
        // negative and go to SATIS_DIGER_2. Incoming rows described exactly as 'IADE DEGERLEME'
        // take their amount from FIRMA_DOVMAL instead of FIRMA_DOVTUT.
        for (const DbRow& row : Select(QString(R"(
                SELECT CASE WHEN H.STHAR_GCKOD = 'G' THEN D.ALIS_HESABI ELSE D.SATIS_DIGER_2 END AS HESAP,
                       SUM(CASE WHEN H.STHAR_GCKOD = 'G' AND H.STHAR_ACIKLAMA = 'IADE DEGERLEME' THEN H.FIRMA_DOVMAL
                                WHEN H.STHAR_GCKOD = 'G' THEN H.FIRMA_DOVTUT
                                ELSE -H.FIRMA_DOVMAL END) AS BAKIYE
                FROM STHAR H JOIN STSABIT S ON S.STOK_KODU = H.STOK_KODU
                JOIN STTAVDETAY D ON D.TAV_DETAYKOD = S.TAV_DETAYKODU AND D.SUBE_KODU = H.SUBE_KODU
                WHERE H.STHAR_HTUR = 'E' AND H.STHAR_ACIKLAMA LIKE '%DEGERLEME%' AND D.SATIS_DIGER_8 LIKE '990%'
                  AND EXTRACT(YEAR FROM H.STHAR_TARIH) = :yil AND EXTRACT(MONTH FROM H.STHAR_TARIH) = :ay%1
                GROUP BY CASE WHEN H.STHAR_GCKOD = 'G' THEN D.ALIS_HESABI ELSE D.SATIS_DIGER_2 END
                ORDER BY 1)")
                                           .arg(BranchOf("H")),
                                       MonthParams())) {
            const Decimal balance = row["BAKIYE"].AsDecimal();
            // The stock account is given no amount and so receives the opposite: a balance of 120
            // posts 120 to the row's account and -120 to the stock valuation account.
            if (balance != 0)
                Entry({{row["HESAP"].AsString(), balance}, {accounts_.stock, {}}}, {}, {}, kStockSource);
        }
    }

    /// The company-currency balances of the accounts 15, 25, 790 and 791 by the month's index. The months from the
    /// first to the one before the last run forward; where they cross New Year, as a fiscal year from July does by
    /// June, those from the first are of the year before, each month being of its own calendar year.
    void Restatement(Decimal k)
    {
        Params params = MonthParams();
        params.append({"ilkay", run_.firstMonth});
        QString months;
        const int last = run_.lastMonth - 1;
        // With the first and last month the same there is no earlier month to carry forward. The
        // balances then come from the month's own vouchers, limited to those whose TAVMAS header
        // has FISTIP 'A'.
        if (run_.firstMonth == run_.lastMonth) {
            months = "F.YIL_KODU = :yil AND F.AY_KODU = :ay AND EXISTS (SELECT 1 FROM TAVMAS H "
                     "WHERE H.YIL_KODU = F.YIL_KODU AND H.AY_KODU = F.AY_KODU AND H.MAS_FISNO = F.FISNO "
                     "AND H.FISTIP = 'A')";
        } else if (last >= run_.firstMonth) {
            params.append({"sonay", last});
            months = "F.YIL_KODU = :yil AND F.AY_KODU BETWEEN :ilkay AND :sonay";
        } else {
            // With a first month of 7 and a run for month 3 of 2024, `last` is 2: the balances
            // cover months 7 to 12 of 2023 and months 1 and 2 of 2024.
            params.append({"oncekiyil", run_.year - 1});
            params.append({"sonay", last});
            months =
                "((F.YIL_KODU = :oncekiyil AND F.AY_KODU >= :ilkay) OR (F.YIL_KODU = :yil AND F.AY_KODU <= :sonay))";
        }
        for (const DbRow& row : Select(QString(R"(
                SELECT F.HES_KOD, SUM(CASE WHEN F.BA = '1' THEN F.FIRMADOVTUT ELSE 0 END) AS BORC,
                       SUM(CASE WHEN F.BA = '2' THEN F.FIRMADOVTUT ELSE 0 END) AS ALACAK
                FROM TAVFIS F JOIN MUPLAN M ON M.HESAP_KODU = F.HES_KOD
                WHERE %1 AND M.AGM = 'M' AND M.OLCU_BIRIM = 'U'
                  AND (F.HES_KOD LIKE '790%' OR F.HES_KOD LIKE '791%' OR F.HES_KOD LIKE '15%' OR F.HES_KOD LIKE '25%')%2%3
                GROUP BY F.HES_KOD ORDER BY F.HES_KOD)")
                                           .arg(months, BranchOf("F"), OutsideIfrsLedger("F")),
                                       params)) {
            const QString account = row["HES_KOD"].AsString();
            Progress(account);
            const Decimal debit = row["BORC"].AsDecimal(), credit = row["ALACAK"].AsDecimal();
            // The query admits just four account prefixes, so what is neither 15 nor 25 here is
            // 790 or 791. A prefix added to the query would land in the last case too.
            const QString valuation = account.startsWith("15")   ? accounts_.stock
                                      : account.startsWith("25") ? accounts_.fixedAssets
                                                                 : accounts_.other;
            // Debit and credit are restated as separate lines, not netted. With debit 1000, credit
            // 400 and k = 1.05 the account gets 50 and -20, and the valuation account takes the
            // remaining -30.
            std::vector<std::pair<QString, Decimal>> lines;
            if (debit > 0)
                lines.push_back({account, debit * (k - 1)});
            if (credit > 0)
                lines.push_back({account, -credit * (k - 1)});
            lines.push_back({valuation, {}});
            Entry(lines, {}, {}, kLedgerSource);
        }
    }

    /// Term purchases and sales of the stock module: cash value, term difference, and its spread over the term. The
    /// management account takes the price at term, which is what the other two lines leave.
    void TermMovements()
    {
        // Picks the account from the direction, the movement type and the extra sign column. Rows
        // of type 'L' use the return accounts, and outgoing rows marked 'I' of other types use
        // SATIS_DIGER_1. The same text is put into both SELECT and GROUP BY, which have to agree.
        const QString account = QString(R"(CASE WHEN H.STHAR_GCKOD = 'G' THEN
                                            CASE WHEN H.STHAR_HTUR = 'L' THEN D.SATISTAN_IADE ELSE D.ALIS_HESABI END
                                        WHEN COALESCE(H.%1, '') = 'I' THEN
                                            CASE WHEN H.STHAR_HTUR = 'L' THEN D.ALISTAN_IADE ELSE D.SATIS_DIGER_1 END
                                        ELSE CASE WHEN H.STHAR_HTUR = 'L' THEN D.ALISTAN_IADE ELSE D.SATIS_HESABI END
                                   END)")
                                    .arg(spare::sthar::EkIsaret);
        // Rows of type 'E' count their amounts once, as totals; the other types hold unit amounts
        // that are multiplied by the quantity.
        const QString quantity = "CASE WHEN H.STHAR_HTUR = 'E' THEN 1 ELSE H.STHAR_GCMIK END";
        QString previous;
        for (const DbRow& row : Select(QString(R"(
                SELECT %1 AS HESAP, H.FISNO, H.STHAR_ACIKLAMA, H.STHAR_FTIRSIP, H.STHAR_ODEGUN, H.STHAR_TARIH,
                       H.SUBE_KODU, H.STHAR_GCKOD,
                       SUM(%2 * H.FIRMA_DOVTUT) AS B,
                       SUM(%2 * (H.STHAR_NF - H.FIRMA_DOVTUT)) AS C
                FROM STHAR H JOIN STSABIT S ON S.STOK_KODU = H.STOK_KODU
                JOIN STTAVDETAY D ON D.TAV_DETAYKOD = S.TAV_DETAYKODU AND D.SUBE_KODU = H.SUBE_KODU
                WHERE H.FIRMA_DOVTUT <> 0 AND D.SATIS_DIGER_8 LIKE '990%'
                  AND EXTRACT(YEAR FROM H.STHAR_TARIH) = :yil AND EXTRACT(MONTH FROM H.STHAR_TARIH) = :ay%3
                  AND (H.STHAR_HTUR IN ('J', 'K', 'G', 'L')
                       OR (H.STHAR_HTUR = 'E' AND COALESCE(H.STHAR_ACIKLAMA, '') NOT LIKE '%DEGERLEME%'))
                GROUP BY %1, H.FISNO, H.STHAR_ACIKLAMA, H.STHAR_FTIRSIP, H.STHAR_ODEGUN, H.STHAR_TARIH, H.SUBE_KODU,
                         H.STHAR_GCKOD
                ORDER BY 1, H.FISNO)")
                                           .arg(account, quantity, BranchOf("H")),
                                       MonthParams())) {
            const QString target = row["HESAP"].AsString();
            Progress(target);
            const bool incoming = row["STHAR_GCKOD"].AsString() == "G";
            const Decimal s = incoming ? 1 : -1;
            // `b` is the cash value and `c` the term difference. Ten units at a term price of 11
            // and a cash price of 10 give b = 100 and c = 10.
            const Decimal b = row["B"].AsDecimal(), c = row["C"].AsDecimal();
            const QString text = QString(incoming ? "FTNIZ " : "FTMIZ ") + row["STHAR_ACIKLAMA"].AsString() + " " +
                                 row["FISNO"].AsString();
            const Decimal sc = s * c;
            // The sign of the difference picks the term account, not the direction alone, so an
            // incoming movement with a negative difference goes to the sales side. In the example
            // above, an incoming one posts 10 to term purchases, 100 to the target and -110 to the
            // management account.
            Entry({{sc > 0 ? accounts_.termPurchases : accounts_.termSales, sc},
                   {target, s * b},
                   {accounts_.management, {}}},
                  text, {}, kStockSource);
            // The difference is passed without the direction's sign, because the side carries the
            // direction into the work table and MonthsShares chooses its accounts by that side.
            Spread(target, c, row["STHAR_TARIH"].AsDate(), row["STHAR_ODEGUN"].AsInteger(),
                   incoming ? Side::Debit : Side::Credit, row["SUBE_KODU"].AsInteger(), text);
            // The rows come ordered by account, so comparing with the previous one is enough to
            // collect an account once, however many vouchers it has.
            if (target != previous)
                collected_ << target;
            previous = target;
        }
    }

    /// The term lines that the commercial modules posted in the month, split into interest and principal.
    void TermLines()
    {
        Params params = MonthParams();
        QList<Variant> collected;
        for (const QString& account : collected_)
            collected << account;
        params.append({"hesaplar", collected});
        // TermMovements has already posted the stock side of these lines from the movements
        // themselves. Their ledger amounts are set to zero before the select below, which then
        // reads 0 for them and does not split them a second time.
        ClearCompanyAmounts(QString(R"(YIL_KODU = :yil AND AY_KODU = :ay%1
                             AND (ENTEGREFKEY LIKE '01%' OR ENTEGREFKEY LIKE '21%' OR ENTEGREFKEY LIKE '11%')
                             AND ENTEGREFKEY NOT LIKE '%AMBARTAV' AND ENTEGREFKEY NOT LIKE '%DEPTRANSTAV'
                             AND (HES_KOD IN (:hesaplar) OR SUBSTRING(HES_KOD FROM 1 FOR 3) BETWEEN '150' AND '158'))")
                                .arg(BranchOf("TAVFIS")),
                            params);
        // Takes lines on the accounts 15, 25 and 60 whose voucher also has a line with the same
        // key on the opposite side, on an account marked 'E' in the Parasal column. Lines cleared
        // just above still come back, with amount 0: they leave no voucher line, but their keys
        // count for the clearing at the end.
        const DbRows lines = Select(QString(R"(
            SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA, F.HES_KOD, F.BA, F.FIRMADOVTUT, COALESCE(F.%2, 0) AS GUN,
                   F.ACIKLAMA, F.EVRAKTARIHI, F.TARIH, F.ENTEGREFKEY, F.SUBE_KODU
            FROM TAVFIS F JOIN MUPLAN M ON M.HESAP_KODU = F.HES_KOD
            WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay%1 AND M.AGM = 'M' AND M.OLCU_BIRIM = 'U'
              AND (F.ENTEGREFKEY LIKE '01%' OR F.ENTEGREFKEY LIKE '06%' OR F.ENTEGREFKEY LIKE '21%'
                   OR F.ENTEGREFKEY LIKE '11%')
              AND (F.HES_KOD LIKE '15%' OR F.HES_KOD LIKE '25%' OR F.HES_KOD LIKE '60%')
              AND NOT EXISTS (SELECT 1 FROM TAVMAS H WHERE H.YIL_KODU = F.YIL_KODU AND H.AY_KODU = F.AY_KODU
                              AND H.MAS_FISNO = F.FISNO AND H.FISTIP = 'A')
              AND EXISTS (SELECT 1 FROM TAVFIS P JOIN MUPLAN PM ON PM.HESAP_KODU = P.HES_KOD
                          WHERE P.YIL_KODU = F.YIL_KODU AND P.AY_KODU = F.AY_KODU AND P.FISNO = F.FISNO
                            AND P.ENTEGREFKEY = F.ENTEGREFKEY AND P.BA <> F.BA AND PM.%3 = 'E')
            ORDER BY F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA)")
                                        .arg(BranchOf("F"), spare::tavfis::VadeGunu, spare::muplan::Parasal),
                                    MonthParams());
        QList<Variant> keys;
        for (const DbRow& row : lines) {
            const QString account = row["HES_KOD"].AsString();
            Progress(account);
            const Decimal f = row["FIRMADOVTUT"].AsDecimal();
            // Takes simple interest out of the amount by its days, on a 30-day month. At a rate of
            // 0.03 and 60 days the divisor is 1.06, so 1060 splits into a principal of 1000 and
            // interest of 60. The product starts from a Decimal, which keeps the division by 30
            // from being cut to whole numbers.
            const Decimal principal = f / (1 + rate_ * row["GUN"].AsInteger() / 30);
            const Decimal interest = f - principal;
            const Side side = SideOf(row["BA"]);
            const Decimal s = side == Side::Credit ? -1 : 1;
            const QString text = row["ACIKLAMA"].AsString();
            // The term is counted from the document's date; a line without one falls back to the
            // voucher's date.
            const QDate document = row["EVRAKTARIHI"].IsNull() ? row["TARIH"].AsDate() : row["EVRAKTARIHI"].AsDate();
            Entry({{s * interest > 0 ? accounts_.termPurchases : accounts_.termSales, s * interest},
                   {account, s * principal},
                   {accounts_.management, {}}},
                  text, {}, kLedgerSource);
            Spread(account, interest, document, row["GUN"].AsInteger(), side, row["SUBE_KODU"].AsInteger(), text);
            if (!keys.contains(row["ENTEGREFKEY"]))
                keys << row["ENTEGREFKEY"];
        }
        // Clears the other lines under the same keys as well, except accounts starting with 8,
        // since the new entries now carry the amounts. It comes after the loop because one key can
        // cover several lines, and without keys there is nothing to clear.
        if (!keys.isEmpty())
            ClearCompanyAmounts("ENTEGREFKEY IN (:anahtarlar) AND HES_KOD NOT LIKE '8%'", {{"anahtarlar", keys}});
    }

    /// Takes the company amounts off the lines that the split replaces, keeping them for a run made again.
    void ClearCompanyAmounts(const QString& where, Params params)
    {
        params.append({"calisma", vouchers_.Key()});
        // The copy has to come before the update, which wipes the amounts. Both leave out lines
        // already at zero, so a line cleared by the first call is not saved again with 0 by the
        // second.
        Execute(QString(R"(INSERT INTO TBLZOBTAVSIFIR (ENTEGREFKEY, YIL_KODU, AY_KODU, FISNO, SIRA, SATIR_ENTEGREFKEY,
                                                        FIRMADOVTUT, SUBE_KODU)
                           SELECT :calisma, YIL_KODU, AY_KODU, FISNO, SIRA, ENTEGREFKEY, FIRMADOVTUT, SUBE_KODU
                           FROM TAVFIS WHERE FIRMADOVTUT <> 0 AND %1)")
                    .arg(where),
                params);
        Execute("UPDATE TAVFIS SET FIRMADOVTUT = 0 WHERE FIRMADOVTUT <> 0 AND " + where, params);
    }

    /// The shares that this and earlier runs spread into the month, of the run's own year only.
    void MonthsShares()
    {
        // Both forms return the same columns, so the loop below need not know which one ran. The
        // filter names no run key, which is how shares from earlier months' runs are found.
        const QString grouped = run_.cumulative
                                    ? "SELECT BA, HES_KOD, EVRAKTARIHI, ACIKLAMA, SUM(FIRMADOVTUT) AS FIRMADOVTUT "
                                      "FROM ZOBTAVFIS W WHERE %1 GROUP BY BA, HES_KOD, EVRAKTARIHI, ACIKLAMA "
                                      "ORDER BY BA, HES_KOD, EVRAKTARIHI, ACIKLAMA"
                                    : "SELECT BA, HES_KOD, EVRAKTARIHI, ACIKLAMA, FIRMADOVTUT FROM ZOBTAVFIS W "
                                      "WHERE %1 ORDER BY INCKEYNO";
        const QString where = "EXTRACT(YEAR FROM W.TARIH) = :yil AND EXTRACT(MONTH FROM W.TARIH) = :ay" + BranchOf("W");
        for (const DbRow& row : Select(grouped.arg(where), MonthParams())) {
            const Decimal f = row["FIRMADOVTUT"].AsDecimal();
            const QString text = row["ACIKLAMA"].AsString();
            const QDate document = row["EVRAKTARIHI"].AsDate();
            // A debit share f moves out of term purchases into interest expense, with a second
            // pair between financing and its reflection account. A credit share takes f back from
            // term sales and books it as interest income. Both sets already add up to zero.
            if (SideOf(row["BA"]) == Side::Debit)
                Entry({{accounts_.interestExpense, f},
                       {accounts_.financing, f},
                       {accounts_.termPurchases, -f},
                       {accounts_.financingReflection, -f}},
                      text, document, kTableSource);
            else
                Entry({{accounts_.interestIncome, -f}, {accounts_.termSales, f}}, text, document, kTableSource);
        }
    }

    /// Spreads a term difference over the months of its term into the work table.
    void Spread(const QString& account, Decimal amount, QDate from, int days, Side side, int branch,
                const QString& text)
    {
        for (const auto& [monthEnd, share] : TermShares(amount, from, days, decimals_)) {
            // Short months or small amounts can round to nothing; such a share would only produce
            // an entry without lines later.
            if (share == 0)
                continue;
            // Shares of later months are stored now under this run's key, to be posted by the runs
            // of those months. When this run is made again, the delete by key takes them out as
            // well.
            InsertRow("TBLZOBTAVFIS", {{"HES_KOD", account},
                                       {"TARIH", monthEnd},
                                       {"BA", side},
                                       {"FIRMADOVTUT", share},
                                       {"ENTEGREFKEY", vouchers_.Key()},
                                       {"SUBE_KODU", branch},
                                       {"EVRAKTARIHI", from},
                                       {"ACIKLAMA", FirstCharacters(text, 100)}});
        }
    }

    /// Lines that balance: the last one without an amount takes what the others leave after rounding.
    void Entry(std::vector<std::pair<QString, Decimal>> lines, const QString& text, QDate document,
               const QString& source)
    {
        Decimal sum;
        // Rounded one by one before they are added, so the balance is exact at the posted
        // precision: 33.333 and 66.666 at two decimals become 33.33 and 66.67, and the last line
        // gets -100.00.
        for (auto& [account, amount] : lines) {
            amount = amount.Round(decimals_);
            sum += amount;
        }
        // The last line's own amount is part of `sum`, so this works for a line left at zero and
        // changes nothing where the lines already balance, as those of MonthsShares do.
        lines.back().second = lines.back().second - sum;
        QString description = text.isEmpty() ? QString("ENFLASYONA GÖRE DÜZELTME") : text;
        // Dates up to the first day of 1900 count as no date and are left out of the description.
        if (document.isValid() && document > QDate(1900, 1, 1))
            description = document.toString("yyyy-MM-dd") + " " + description;
        std::vector<TavFis_rec> entry;
        for (const auto& [account, amount] : lines) {
            // Lines at zero are dropped before the account is tested, so an account that is not
            // set does no harm where it would get nothing.
            if (amount == 0)
                continue;
            if (account.isEmpty())
                RaiseWarning(msg::DegerlemeHesabiBos);
            TavFis_rec line = vouchers_.Line(account, AmountColumn::CompanyCurrency, amount, description);
            line.ACIKLAMA2 = source;
            entry.push_back(std::move(line));
        }
        vouchers_.AddEntry(std::move(entry));
    }

    void Progress(const QString& account) const
    {
        // The callback is optional, and calling an empty std::function would throw.
        if (progress_)
            progress_(Message(463).Text() + " " + account);
    }

    // The references are not owned: the run, vouchers, accounts and callback must outlive this
    // object, which ZobDegerlemeYap creates as a temporary for a single Run.
    const FirmValuation& run_;
    AdjustmentVouchers& vouchers_;
    const FirmAccounts& accounts_;
    const Decimal rate_;
    const std::optional<int> branch_;
    const std::function<void(const QString&)>& progress_;
    const int decimals_;
    // Target accounts of TermMovements, read by TermLines to find the ledger lines to clear.
    QStringList collected_;
};

} // namespace

// Month 3 of 2024 gives "202403DEGERLEME". Vouchers, spread shares and saved ledger amounts are
// all found again by this key, so a change to its form would leave an earlier run's rows in place.
QString FirmValuationKey(const FirmValuation& run)
{
    return QString("%1%2DEGERLEME").arg(run.date.year()).arg(run.lastMonth, 2, 10, QChar('0'));
}

// Walks the term month by month and weighs each by its days. For 450 over 45 days from 30 January
// in a year with a 28-day February, the weights are 2, 28 and 15 and the shares 20, 280 and 150.
// With no days, or an invalid date, no month is collected.
std::vector<std::pair<QDate, Decimal>> TermShares(Decimal amount, QDate from, int days, int decimals)
{
    std::vector<QDate> months;
    std::vector<Decimal> weights;
    QDate date = from;
    int remaining = days;
    while (remaining > 0 && date.isValid()) {
        // Moves on to the first of the next month without using up a day: 30 days from 31 January
        // become 28 in a 28-day February and 2 in March.
        if (date.day() == date.daysInMonth()) {
            date = date.addDays(1);
            continue;
        }
        // The start day itself counts, hence the + 1, and the last month takes just the days that
        // are left.
        const int inMonth = std::min(date.daysInMonth() - date.day() + 1, remaining);
        months.push_back(date.addDays(date.daysInMonth() - date.day()));
        weights.push_back(inMonth);
        remaining -= inMonth;
        date = months.back().addDays(1);
    }
    std::vector<std::pair<QDate, Decimal>> shares;
    // The amount is rounded first, so the shares are made from a total that the target precision
    // can hold.
    const std::vector<Decimal> amounts = ProportionalShares(amount.Round(decimals), weights, decimals);
    for (size_t index = 0; index < amounts.size(); ++index)
        shares.push_back({months[index], amounts[index]});
    return shares;
}

bool FirmRateAllowed(Decimal rate)
{
    // Both ends are allowed. At 0 the divisor in TermLines is 1, so the whole amount is principal
    // and no interest is spread.
    return rate.Sign() >= 0 && rate <= Decimal(100);
}

std::vector<VoucherKey> ZobDegerlemeYap(const FirmValuation& run, const std::function<void(const QString&)>& progress,
                                        const std::function<void()>& branchStarts)
{
    if (!FirmRateAllowed(run.rate))
        RaiseWarning(msg::OranGecersiz);
    const FirmAccounts accounts = FirmAccounts::Read();
    const QString key = FirmValuationKey(run);
    // Where the books are shared, one pass takes every branch's movements; a pass for each would post them again.
    QList<std::optional<int>> branches{std::nullopt};
    // The session's branch comes first, and the others follow only when asked for.
    if (Session().SubeliTavelmor) {
        branches = {Session().GetSubeKodu()};
        if (run.allBranches)
            for (const int branch : Session().SubelerListesi)
                branches << branch;
    }
    std::vector<VoucherKey> written;
    Transaction transaction;
    LockAdjustmentRun(key, progress);
    // Where the books are kept by branch, a head office's view shows every branch's rows: what goes is only what the
    // earlier run wrote for the branches run now, and another branch's run of the month stays.
    Params params{{"anahtar", key}};
    QList<Variant> codes;
    for (const std::optional<int>& branch : branches)
        if (branch)
            codes << *branch;
    if (!codes.isEmpty())
        params.append({"subeler", codes});
    // The alias is passed with its dot, or empty for a table without one, unlike in BranchOf,
    // which adds the dot itself. Without branch codes no condition is added and :subeler is not
    // bound.
    const auto ofBranches = [&](const QString& alias) {
        return codes.isEmpty() ? QString() : " AND " + alias + "SUBE_KODU IN (:subeler)";
    };
    // The work table's key names no unit: the view keeps to the session's.
    Execute("DELETE FROM ZOBTAVFIS WHERE ENTEGREFKEY = :anahtar" + ofBranches({}), params);
    // The earlier run's split goes with its vouchers: the lines it split get their company amounts back, to be split
    // again, where they would otherwise be left with none and with no split either. A line that its module has
    // written anew since keeps its own.
    const QString split = R"(FROM ZOBTAVSIFIR S
                   WHERE S.ENTEGREFKEY = :anahtar AND S.YIL_KODU = TAVFIS.YIL_KODU AND S.AY_KODU = TAVFIS.AY_KODU
                     AND S.FISNO = TAVFIS.FISNO AND S.SIRA = TAVFIS.SIRA AND S.SATIR_ENTEGREFKEY = TAVFIS.ENTEGREFKEY)" +
                          ofBranches("S.");
    // The same fragment serves as the value and as the test. Without the EXISTS, zero lines that
    // have no saved amount would be set to null.
    Execute("UPDATE TAVFIS SET FIRMADOVTUT = (SELECT S.FIRMADOVTUT " + split +
                ") WHERE FIRMADOVTUT = 0 AND EXISTS (SELECT 1 " + split + ")",
            params);
    // Only after the restore above, which reads these rows; the new run then saves its own amounts
    // afresh.
    Execute("DELETE FROM ZOBTAVSIFIR WHERE ENTEGREFKEY = :anahtar" + ofBranches({}), params);
    for (const std::optional<int>& branch : branches) {
        if (branchStarts)
            branchStarts();
        AdjustmentVouchers vouchers(
            adjustment::FirmValuation,
            {.date = run.date, .period = Period{run.year, run.lastMonth}, .key = key, .branch = branch});
        vouchers.RemoveEarlier(branch.has_value());
        // The rate turns from percent into a fraction here, 3 into 0.03, the form that the divisor
        // in TermLines expects.
        BranchValuation(run, vouchers, accounts, run.rate / 100, branch, progress).Run();
        std::ranges::move(vouchers.Write(), std::back_inserter(written));
    }
    // The commit waits for the last branch, so a failure in a later one also takes back the
    // branches already written.
    transaction.Commit();
    return written;
}

} // namespace tavelmor
