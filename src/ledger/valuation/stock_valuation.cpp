#include "ledger/valuation/stock_valuation.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/posting/account_codes.h"
#include "ledger/reports/journal_helpers.h"
#include "ledger/valuation/stock_cost_differences.h"
#include "platform/errors.h"

#include <QHash>

#include <array>
#include <map>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapIsleniyor{463};
} // namespace msg

constexpr const char* kDescription = "ENFLASYONA GÖRE DÜZELTME";
constexpr const char* kCounterDescription = " ENF. DÜZELTME";
constexpr int kDepreciation = 4;

/// A cost's share in percent and the days that it is held.
struct Component {
    const char* share;
    const char* days;
};
/// Raw material, direct labour, general production overhead, financing expense, and depreciation last.
constexpr std::array<Component, 5> kComponents{{{"ILKMADDEORAN", "DURMAGUNU"},
                                                {"ISCILIKORAN", "ISCILIKDURMAGUNU"},
                                                {"GENURETIMGIDERORAN", "GENURETIMGIDERDURMAGUNU"},
                                                {"FINANSMANGIDERORAN", "FINANSMANGIDERDURMAGUNU"},
                                                {"AMORTISMANORAN", "AMORTISMANDURMAGUNU"}}};

class StockRun {
public:
    StockRun(const StockValuation& run, AdjustmentVouchers& vouchers, StockCostDifferences& costs,
             const std::function<void(const QString&)>& progress)
        : run_(run),
          vouchers_(vouchers),
          costs_(costs),
          progress_(progress),
          settings_(TavSettings()),
          letter_((settings_.TavDovizliTavelmor + u' ').front().toUpper()),
          consolidated_((settings_.TavYedek8 + u' ').front().toUpper()),
          byProject_(ProjeKirilimAktif()),
          months_(MonthsUpTo(run.year, std::clamp(settings_.TavBasAy, 1, 12), run.month)),
          depreciation_(run.depreciationRate == 0 ? Decimal(1) : run.depreciationRate)
    {
        // The inflation index is kept as the rate of a currency: the company's, or the inflation currency where the
        // parameters ask for it.
        indexCurrency_ = EnflasyonEndeksDovizi(letter_);
    }

    void Value(AmountColumn column)
    {
        vouchers_.StartVoucher();
        const bool local = column == AmountColumn::Local;
        const QString project = byProject_ ? ", F.PROJE_KODU" : "";
        QString columns;
        for (const Component& component : kComponents)
            columns += QString(", S.%1, S.%2").arg(component.share, component.days);
        // The lines are summed by account and side first, as the floor does, and the list joined to the sums. The
        // company-currency pass leaves out the IFRS ledger's lines, whose discounts are held in that column alone.
        // The historical cost leaves out what the runs of this program booked: on an account that takes its
        // restatement on itself, a restatement is no cost to be restated again. Those few lines are summed apart,
        // from their vouchers, and taken off the sums: a test on every line would keep the sums from being shared out
        // among the server's workers.
        const DbRows rows =
            Select(QString(R"(
            WITH TOPLAM AS MATERIALIZED (
                SELECT F.HES_KOD%2, F.BA, SUM(F.%3) AS TUTAR, SUM(F.TUTAR) AS TL
                FROM TAVFIS F WHERE %4%6%8 AND F.HES_KOD IN (SELECT HESAPKODU FROM STOKHESDEG)
                GROUP BY F.HES_KOD%2, F.BA),
            DUZELTME AS MATERIALIZED (
                SELECT F.HES_KOD%2, F.BA, SUM(F.TUTAR) AS TL
                FROM TAVFIS F JOIN TBLTAVMAS M ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU
                                              AND M.MAS_FISNO = F.FISNO
                WHERE M.MASACIK1 = :baslik AND M.%9 = :isaret AND %4%6%8
                  AND F.HES_KOD IN (SELECT HESAPKODU FROM STOKHESDEG)
                GROUP BY F.HES_KOD%2, F.BA)
            SELECT S.HESAPKODU, S.%7%1%2, %5 AS FARKHESAP,
                   SUM(CASE WHEN F.BA = '2' THEN -F.TUTAR ELSE F.TUTAR END) AS FIRMADOVBAK,
                   SUM(CASE WHEN F.BA = '2' THEN -F.TL ELSE F.TL END) AS TLBAK
            FROM STOKHESDEG S
            JOIN (SELECT F.HES_KOD%2, F.BA, F.TUTAR, F.TL FROM TOPLAM F
                  UNION ALL SELECT F.HES_KOD%2, F.BA, 0, -F.TL FROM DUZELTME F) F ON F.HES_KOD = S.HESAPKODU
            WHERE S.%7 IN ('B', 'D')
            GROUP BY S.HESAPKODU, S.%7%1%2
            ORDER BY S.HESAPKODU%2)")
                       .arg(columns, project, local ? "TUTAR" : "FIRMADOVTUT", MonthsCondition(months_, "F"),
                            EnfFarkHesapKoduSql("S.HESAPKODU"), OwnBranchCondition("F"), spare::stokhesdeg::Yontem,
                            local ? QString() : OutsideIfrsLedger("F"))
                       .arg(spare::tavmas::Defter),
                   {{"baslik", QString::fromUtf8(adjustment::StockValuation.header)},
                    {"isaret", QString::fromUtf8(adjustment::StockValuation.mark)}});
        const QHash<QString, Decimal> earlier = local ? EarlierAdjustments() : QHash<QString, Decimal>();
        const QHash<QString, Decimal> thisMonth = local ? ThisMonthsDifferences() : QHash<QString, Decimal>();
        for (const DbRow& row : rows) {
            const QString account = row["HESAPKODU"].AsString();
            const QString differenceAccount = row["FARKHESAP"].AsString();
            if (progress_)
                progress_(msg::HesapIsleniyor.Text() + " " + account);
            const QString method = row[spare::stokhesdeg::Yontem].AsString();
            const QString lineProject = byProject_ ? row["PROJE_KODU"].AsString() : QString();
            Decimal balance = row["FIRMADOVBAK"].AsDecimal();
            // An account that takes its restatement on itself holds its earlier adjustments in its balance already.
            if (local && differenceAccount != account)
                balance += TakesEarlier(method) ? EarlierAdjustment(earlier, differenceAccount, account, lineProject)
                                                : thisMonth.value(EarlierKey({}, account, lineProject));
            const Decimal historical = row["TLBAK"].AsDecimal();
            std::optional<Decimal> value;
            if (method == "D")
                value = TurnoverValue(row, historical, column);
            else if (run_.periodEnd)
                value = AverageValue(historical, column);
            if (value)
                Book(account, differenceAccount, *value - balance, column, lineProject);
        }
    }

private:
    int Decimals(AmountColumn column) const
    {
        return column == AmountColumn::Local ? vouchers_.Decimals().amount : vouchers_.Decimals().companyCurrency;
    }

    bool TakesEarlier(const QString& method) const
    {
        return (consolidated_ == u'E' && method == "D") || consolidated_ == u'B' ||
               GetPrgParamBool("ENFTAV", "GECMISDONEM_DUZELTMELERI_DUSULSUN");
    }

    static QString EarlierKey(const QString& differenceAccount, const QString& stockAccount, const QString& project)
    {
        return differenceAccount + u'\x1f' + stockAccount + u'\x1f' + project;
    }

    /// What the difference account holds of the stock account's earlier adjustments. A line that names a stock account
    /// of the list is that account's own, and counts for no other that shares the difference account; under the
    /// consolidated method E only those lines count, otherwise also the lines that name none.
    Decimal EarlierAdjustment(const QHash<QString, Decimal>& earlier, const QString& differenceAccount,
                              const QString& stockAccount, const QString& project) const
    {
        Decimal sum = earlier.value(EarlierKey(differenceAccount, stockAccount, project));
        if (consolidated_ != u'E')
            sum += earlier.value(EarlierKey(differenceAccount, QString(), project));
        return sum;
    }

    /// What earlier adjustments left on the stock accounts' inflation-difference accounts, outside opening
    /// vouchers, summed once for all accounts by the stock account that each line names in its second text (none
    /// where it names no account of the list).
    QHash<QString, Decimal> EarlierAdjustments() const
    {
        QHash<QString, Decimal> sums;
        // Under the consolidated method E only the lines that name a stock account count.
        const bool byStock = consolidated_ == u'E';
        // The difference accounts, the stock accounts and the opening vouchers are few: each is gathered once, and the
        // lines are matched against them.
        const DbRows rows = Select(QString(R"(
            WITH FARK AS MATERIALIZED (SELECT DISTINCT %4 AS HES_KOD FROM STOKHESDEG S),
                 STOK AS MATERIALIZED (SELECT HESAPKODU FROM STOKHESDEG),
                 ACILIS AS MATERIALIZED (SELECT YIL_KODU, AY_KODU, MAS_FISNO FROM TAVMAS M WHERE M.FISTIP = 'A' AND %5)
            SELECT F.HES_KOD, STOK.HESAPKODU AS ACIKLAMA2, %1 AS PROJE,
                   SUM(CASE WHEN F.BA = '2' THEN -F.TUTAR ELSE F.TUTAR END) AS TUTAR
            FROM TAVFIS F JOIN FARK ON FARK.HES_KOD = F.HES_KOD LEFT JOIN STOK ON STOK.HESAPKODU = F.ACIKLAMA2
            WHERE %2 AND NOT EXISTS (SELECT 1 FROM ACILIS A WHERE A.YIL_KODU = F.YIL_KODU AND A.AY_KODU = F.AY_KODU
                                                            AND A.MAS_FISNO = F.FISNO)%6%7
            GROUP BY F.HES_KOD, STOK.HESAPKODU%3)")
                                       .arg(byProject_ ? "F.PROJE_KODU" : "CAST(NULL AS VARCHAR)",
                                            MonthsCondition(months_, "F"), byProject_ ? ", F.PROJE_KODU" : "",
                                            EnfFarkHesapKoduSql("S.HESAPKODU"), MonthsCondition(months_, "M"))
                                       .arg(byStock ? " AND STOK.HESAPKODU IS NOT NULL" : "", OwnBranchCondition("F")));
        for (const DbRow& row : rows)
            sums[EarlierKey(row["HES_KOD"].AsString(), row["ACIKLAMA2"].AsString(), row["PROJE"].AsString())] +=
                row["TUTAR"].AsDecimal();
        return sums;
    }

    /// What the earlier runs of this program booked in the run's month, by the stock account that each difference
    /// line names: where the earlier adjustments are not counted, a run again in the month books only what it
    /// differs from them, and not the whole difference once more.
    QHash<QString, Decimal> ThisMonthsDifferences() const
    {
        QHash<QString, Decimal> sums;
        const DbRows rows =
            Select(QString(R"(
            SELECT F.ACIKLAMA2, %1 AS PROJE, SUM(CASE WHEN F.BA = '2' THEN -F.TUTAR ELSE F.TUTAR END) AS TUTAR
            FROM TAVFIS F JOIN TBLTAVMAS M ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
            WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND M.MASACIK1 = :baslik AND M.%2 = :isaret
              AND F.ACIKLAMA2 IN (SELECT HESAPKODU FROM STOKHESDEG)%3
            GROUP BY F.ACIKLAMA2%4)")
                       .arg(byProject_ ? "F.PROJE_KODU" : "CAST(NULL AS VARCHAR)", spare::tavmas::Defter,
                            OwnBranchCondition("F"), byProject_ ? ", F.PROJE_KODU" : ""),
                   {{"yil", run_.year},
                    {"ay", run_.month},
                    {"baslik", QString::fromUtf8(adjustment::StockValuation.header)},
                    {"isaret", QString::fromUtf8(adjustment::StockValuation.mark)}});
        for (const DbRow& row : rows)
            sums[EarlierKey({}, row["ACIKLAMA2"].AsString(), row["PROJE"].AsString())] += row["TUTAR"].AsDecimal();
        return sums;
    }

    /// The index over `months` months back to the run's month, asked once for each distance.
    Decimal Factor(int months)
    {
        if (months <= 0)
            return 1;
        if (const auto found = factors_.find(months); found != factors_.end())
            return found->second;
        const QDate start = QDate(run_.year, run_.month, 1).addMonths(-months);
        const Decimal factor = EnflasyonKatsayisi(indexCurrency_, start.month(), start.year(), run_.year, run_.month);
        factors_.emplace(months, factor);
        return factor;
    }

    Decimal TurnoverValue(const DbRow& row, Decimal historical, AmountColumn column)
    {
        Decimal value;
        for (size_t index = 0; index < kComponents.size(); ++index) {
            const Decimal share = row[kComponents[index].share].AsDecimal();
            const Decimal factor =
                index == kDepreciation
                    ? depreciation_
                    : Factor(int((row[kComponents[index].days].AsDecimal() / 30).Truncate().ToInteger()));
            value += Decimal::MulDiv(historical * factor, share, 100).Round(Decimals(column));
        }
        return value;
    }

    /// The month-end index over the average of it and the index at the end of the period's first month; a missing
    /// index stops the run rather than count as nothing.
    Decimal AverageValue(Decimal historical, AmountColumn column)
    {
        if (!average_) {
            QDate start = QDate(run_.year, run_.month, 1).addMonths(-3);
            if (letter_ == u'E' && run_.periodStartYear > 0 && run_.periodStartMonth >= 1)
                start = QDate(run_.periodStartYear, run_.periodStartMonth, 1);
            const Decimal first = EnflasyonEndeksi(indexCurrency_, start.year(), start.month());
            const Decimal last = EnflasyonEndeksi(indexCurrency_, run_.year, run_.month);
            Decimal factor = Decimal::MulDiv(last, 2, first + last);
            if (letter_ == u'E')
                factor = factor.Round(5);
            average_ = factor;
        }
        return (historical * *average_).Round(Decimals(column));
    }

    /// The difference on the account (the stock account itself for company-currency amounts, else its
    /// inflation-difference account), and its counter line on the adjustment account of the other side.
    void Book(const QString& account, const QString& differenceAccount, Decimal difference, AmountColumn column,
              const QString& project)
    {
        const bool local = column == AmountColumn::Local;
        const QString target = local ? differenceAccount : account;
        TavFis_rec line = vouchers_.Line(target, column, difference, kDescription);
        if (!line.HasAmount())
            return;
        line.HES_KOD = vouchers_.AccountFor(target, line.BA, account);
        line.PROJE_KODU = project;
        if (local)
            line.ACIKLAMA2 = account;
        const Side counterSide = Opposite(line.BA);
        TavFis_rec counter = vouchers_.Line(AdjustmentCounterAccount(counterSide), column, -difference,
                                            (local ? target : QString()) + kCounterDescription);
        counter.HES_KOD = vouchers_.AccountFor(counter.HES_KOD, counterSide, account);
        counter.PROJE_KODU = project;
        // The stock's cost moves as its value in the books does.
        if (local && run_.toStockMovements)
            costs_.Add(account, Signed(line.BA, line.TUTAR));
        vouchers_.AddEntry({std::move(line), std::move(counter)});
    }

    const StockValuation& run_;
    AdjustmentVouchers& vouchers_;
    StockCostDifferences& costs_;
    const std::function<void(const QString&)>& progress_;
    const AccountingSettings settings_;
    const QChar letter_;
    const QChar consolidated_;
    const bool byProject_;
    const QList<MonthStretch> months_;
    const Decimal depreciation_;
    int indexCurrency_ = 0;
    std::map<int, Decimal> factors_;
    std::optional<Decimal> average_;
};

} // namespace

std::vector<AmountColumn> StokDegerlemeKolonlari(QChar letter, QChar consolidated)
{
    const QString pair = QString(letter.toUpper()) + consolidated.toUpper();
    if (pair == "II" || pair == "BI")
        return {AmountColumn::CompanyCurrency};
    if (pair == "EE" || pair == "BE" || letter.toUpper() == u'N')
        return {AmountColumn::Local};
    if (pair == "BB")
        return {AmountColumn::CompanyCurrency, AmountColumn::Local};
    return {};
}

std::vector<VoucherKey> StokHesaplariDegerle(const StockValuation& run,
                                             const std::function<void(const QString&)>& progress)
{
    const AccountingSettings settings = TavSettings();
    const std::vector<AmountColumn> columns =
        StokDegerlemeKolonlari((settings.TavDovizliTavelmor + u' ').front(), (settings.TavYedek8 + u' ').front());
    if (columns.empty())
        return {};
    AdjustmentVouchers vouchers(adjustment::StockValuation, {.date = run.date, .period = Period{run.year, run.month}});
    return RunAdjustment(
        vouchers,
        [&] {
            StockCostDifferences costs(run.year, run.date.month(), run.date);
            StockRun valuation(run, vouchers, costs, progress);
            for (const AmountColumn column : columns)
                valuation.Value(column);
            costs.Write();
        },
        progress);
}

} // namespace tavelmor
