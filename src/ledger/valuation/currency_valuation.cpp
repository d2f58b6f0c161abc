/*
 * Computes the company-currency exchange differences of a period and gathers them as lines of one
 * adjustment voucher. The per-run object first compares account balances with their worth at the
 * rate, then looks for vouchers of the month that do not balance. Both steps add to the same
 * caller-owned `AdjustmentVouchers`, so a voucher must be started before either runs. One entry
 * point only gathers lines for a larger run; the other wraps that gathering in `RunAdjustment` and
 * returns the voucher keys as well.
 */
#include "ledger/valuation/currency_valuation.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/special_parameters.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "platform/errors.h"

namespace tavelmor {

namespace msg {
constexpr Message KurYazin{14247};
} // namespace msg

namespace {

constexpr const char* kDescription = "DÖVİZ ÇEVRİM FARKI";

/// The balances are broken down by project where projects are used and the program parameter asks for it.
bool ByProject()
{
    return Session().ProjeUygulamasi && GetPrgParamBool("FAZ52", "PROJEKIRILIM");
}

// Holds references to the request, the vouchers and the callback, so it must not outlive the call
// that supplies them.
class ExchangeRun {
public:
    ExchangeRun(const ExchangeValuation& run, AdjustmentVouchers& vouchers,
                const std::function<void(const QString&)>& progress)
        : run_(run),
          vouchers_(vouchers),
          progress_(progress),
          byProject_(ByProject()),
          gain_(TavSettings().TavParam["CEVRIM_GELIR"].AsString()),
          loss_(TavSettings().TavParam["CEVRIM_GIDER"].AsString())
    {
    }

    /// Each account's company-currency balance brought to its local balance at the rate, against the gain or the
    /// loss account: one line for each, however many accounts add to it.
    void ValueAccounts()
    {
        // The leading comma lets this text follow HES_KOD in the select, group and order lists
        // alike, and an empty one drops out. It fits both query levels because TAVFIS inside and
        // TOPLAM outside are each aliased F.
        const QString project = byProject_ ? ", F.PROJE_KODU" : "";
        // Balances accumulate from the configured first month through the run's month, whereas
        // `BalanceVouchers` looks at the run's month alone.
        const QList<MonthStretch> months = MonthsUpTo(run_.year, TavSettings().TavBasAy, run_.month);
        // The lines are summed by account and side first, as the floor does; the chart's flags are asked of the
        // sums, not of each line.
        const DbRows balances =
            Select(QString(R"(
            WITH TOPLAM AS MATERIALIZED (
                SELECT F.HES_KOD%1, F.BA, SUM(F.TUTAR) AS TUTAR, SUM(F.FIRMADOVTUT) AS FIRMADOVTUT
                FROM TAVFIS F WHERE %2%3%6 GROUP BY F.HES_KOD%1, F.BA)
            SELECT F.HES_KOD%1,
                   SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE -F.TUTAR END) AS YEREL,
                   SUM(CASE WHEN F.BA = '1' THEN F.FIRMADOVTUT ELSE -F.FIRMADOVTUT END) AS FIRMA
            FROM TOPLAM F JOIN MUPLAN M ON M.HESAP_KODU = F.HES_KOD
            WHERE M.AGM = 'M' AND M.%4 = 'E' AND M.%5 = 'E'
            GROUP BY F.HES_KOD%1 ORDER BY F.HES_KOD%1)")
                       .arg(project, MonthsCondition(months, "F"), OwnBranchCondition("F"), spare::muplan::Duzeltilecek,
                            spare::muplan::Parasal, OutsideIfrsLedger("F")));
        for (const DbRow& row : balances) {
            const QString account = row["HES_KOD"].AsString();
            Progress(msg::HesapIsleniyor.Text() + " " + account);
            // Both balances are debit positive. With 3,500 local at a rate of 35 and 120 in
            // company currency, the worth is 100 and the difference 20: the account is credited 20
            // and the loss account debited 20. The division relies on the caller having refused a
            // rate of zero or less.
            const Decimal difference = row["FIRMA"].AsDecimal() - row["YEREL"].AsDecimal() / run_.rate;
            if (difference == 0)
                continue;
            // A company-currency balance above its worth is brought down: a credit on the account.
            const Side side = difference > 0 ? Side::Credit : Side::Debit;
            const QString lineProject = byProject_ ? row["PROJE_KODU"].AsString() : run_.project;
            const Decimal amount = difference.Abs();
            std::vector<TavFis_rec> entry{
                Line(account, side, amount, kDescription, lineProject),
                Line(Counter(Opposite(side)), Opposite(side), amount, kDescription, lineProject)};
            // An account is counted only if its entry changes the number of gathered lines, so the
            // result does not simply report the rows read.
            const size_t before = vouchers_.LineCount();
            vouchers_.AddEntry(std::move(entry), true);
            if (size_t(vouchers_.LineCount()) != before)
                ++result_.accounts;
        }
    }

    /// Each voucher of the month whose company-currency debits and credits differ is closed by one line on the gain
    /// or the loss account, in the run's own voucher.
    void BalanceVouchers()
    {
        // By project, each project's part of a voucher must balance by itself. A voucher with +5
        // in one project and -5 in another balances as a whole, yet gets two correction lines.
        const QString project = byProject_ ? ", F.PROJE_KODU" : "";
        const DbRows vouchers = Select(QString(R"(
            SELECT F.FISNO%1,
                   SUM(CASE WHEN F.BA = '1' THEN F.FIRMADOVTUT ELSE 0 END)
                       - SUM(CASE WHEN F.BA = '2' THEN F.FIRMADOVTUT ELSE 0 END) AS FARK
            FROM TAVFIS F WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay%2%3
            GROUP BY F.FISNO%1
            HAVING SUM(CASE WHEN F.BA = '1' THEN F.FIRMADOVTUT ELSE -F.FIRMADOVTUT END) <> 0
            ORDER BY F.FISNO%1)")
                                           .arg(project, OwnBranchCondition("F"), OutsideIfrsLedger("F")),
                                       {{"yil", run_.year}, {"ay", run_.month}});
        for (const DbRow& row : vouchers) {
            const QString number = row["FISNO"].AsString();
            Progress("Fiş dengeleniyor: " + number);
            // The HAVING clause has already dropped zero differences, so no check is needed here
            // as in `ValueAccounts`.
            const Decimal difference = row["FARK"].AsDecimal();
            const bool gain = difference > 0;
            const QString text = number + (gain ? " Nolu Fiş Gelir Farkı" : " Nolu Fiş Gider Farkı");
            const Side side = gain ? Side::Credit : Side::Debit;
            // A single line without a counter line, since the voucher is already one-sided: debits
            // of 100 against credits of 97 give a credit of 3 on the gain account.
            vouchers_.AddCorrection(Line(Counter(side), side, difference.Abs(), text,
                                         byProject_ ? row["PROJE_KODU"].AsString() : run_.project));
            ++result_.corrections;
        }
    }

    const ExchangeValuationResult& Result() const { return result_; }

private:
    // Inside the class this hides the namespace's `msg`, so messages used by the methods must be
    // declared here.
    struct msg {
        static constexpr Message HesapIsleniyor{463};
    };

    /// The gain account takes credits, the loss account debits.
    QString Counter(Side side) const
    {
        // Checked at lookup rather than in the constructor, so a run that needs only one of the
        // two accounts is not stopped by the other being blank.
        const QString& account = side == Side::Credit ? gain_ : loss_;
        if (account.trimmed().isEmpty())
            RaiseWarning(side == Side::Credit ? "Muhasebe parametrelerinde döviz çevrim farkı gelir hesabı "
                                                "(Çevrim Gelir) tanımlı değil. Hesabı tanımlayıp işlemi yineleyin."
                                              : "Muhasebe parametrelerinde döviz çevrim farkı gider hesabı "
                                                "(Çevrim Gider) tanımlı değil. Hesabı tanımlayıp işlemi yineleyin.");
        return account;
    }

    TavFis_rec Line(const QString& account, Side side, Decimal amount, const QString& text,
                    const QString& project) const
    {
        // Callers pass the amount without a sign; the side alone decides it.
        TavFis_rec line = vouchers_.Line(account, AmountColumn::CompanyCurrency, Signed(side, amount), text);
        line.PROJE_KODU = project;
        return line;
    }

    void Progress(const QString& text) const
    {
        // The callback defaults to an empty function, and calling that would throw.
        if (progress_)
            progress_(text);
    }

    const ExchangeValuation& run_;
    AdjustmentVouchers& vouchers_;
    const std::function<void(const QString&)>& progress_;
    const bool byProject_;
    const QString gain_;
    const QString loss_;
    ExchangeValuationResult result_;
};

} // namespace

QString ValuationKey(int year, int endMonth, int startMonth, int branch)
{
    // Branch 7 in March 2024 gives the module, then "2024", "03", "03", "00007" and the suffix. A
    // changed layout would no longer match the keys of vouchers already written, and a rerun would
    // leave them standing.
    return QString("%1%2%3%4%5ENFLASYONDUZELTME")
        .arg(nmTavelmor, 2, 10, QChar('0'))
        .arg(year)
        .arg(endMonth, 2, 10, QChar('0'))
        .arg(startMonth, 2, 10, QChar('0'))
        .arg(branch, 5, 10, QChar('0'))
        .left(50);
}

ExchangeValuationResult AddExchangeDifferences(const ExchangeValuation& run, AdjustmentVouchers& vouchers,
                                               const std::function<void(const QString&)>& progress)
{
    if (run.rate <= 0)
        RaiseWarning(msg::KurYazin);
    // Must come before the run adds lines, so that they land in this voucher and period.
    vouchers.StartVoucher(kDescription, Period{run.year, run.month});
    ExchangeRun exchange(run, vouchers, progress);
    exchange.ValueAccounts();
    exchange.BalanceVouchers();
    return exchange.Result();
}

ExchangeValuationResult DovizCevrimFarkiYaz(const ExchangeValuation& run,
                                            const std::function<void(const QString&)>& progress)
{
    // Checked here too, so a bad rate is refused before `RunAdjustment` starts its work.
    if (run.rate <= 0)
        RaiseWarning(msg::KurYazin);
    // Neither rate nor date is part of the key, so a rerun of the same month and branch with
    // another rate still replaces the earlier one.
    AdjustmentVouchers vouchers(adjustment::ExchangeDifference,
                                {.date = run.date,
                                 .period = Period{run.year, run.month},
                                 .key = ValuationKey(run.year, run.month, run.month, Session().GetSubeKodu())});
    ExchangeValuationResult result;
    result.vouchers = RunAdjustment(
        vouchers,
        [&] {
            // The gathering step fills only the two counts; the voucher keys come from what
            // `RunAdjustment` returns.
            const ExchangeValuationResult found = AddExchangeDifferences(run, vouchers, progress);
            result.accounts = found.accounts;
            result.corrections = found.corrections;
        },
        progress);
    return result;
}

} // namespace tavelmor
