#include "ledger/valuation/inflation_adjustment.h"

#include "core/db/internal_log.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/posting/account_codes.h"
#include "ledger/reports/journal_helpers.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"

#include <QSet>

#include <array>
#include <map>
#include <optional>

namespace tavelmor {

namespace {

constexpr const char* kAdjustment = "ENFLASYONA GÖRE DÜZELTME";
constexpr const char* kTermAdjustment = "ENFLASYONA GÖRE DÜZELTME VADE";
constexpr const char* kCounter = " ENF. DÜZELTME";

/// Which amounts a pass restates: the company-currency ones (kind 1) or the local ones (kind 2).
enum class PassKind { CompanyCurrency = 1, Local = 2 };

QString OpeningVoucher(const QString& alias, const QString& headerCondition = {})
{
    return QString("EXISTS (SELECT 1 FROM TAVMAS H WHERE H.YIL_KODU = %1.YIL_KODU AND H.AY_KODU = %1.AY_KODU "
                   "AND H.MAS_FISNO = %1.FISNO AND H.FISTIP = 'A'%2%3)")
        .arg(alias, OwnBranchCondition("H"), headerCondition);
}

/// The month whose lines a pass restates, kept apart from the month that the run's vouchers are filed in: month by
/// month across the year end, the first months belong to the year before.
struct PassMonth {
    Period period;
    /// Month by month: the first pass.
    bool first = false;
    /// The pass of what the fiscal year opened with, the opening vouchers of its first month alone.
    bool openingMonth = false;
    bool monthByMonth = false;
};

class InflationRun {
public:
    InflationRun(const InflationAdjustment& run, AdjustmentVouchers& vouchers,
                 const std::function<void(const QString&)>& progress)
        : run_(run), vouchers_(vouchers), progress_(progress), settings_(TavSettings()), byProject_(ProjeKirilimAktif())
    {
        const int basay = settings_.TavBasAy;
        basay_ = basay >= 1 && basay <= 12 ? basay : 1;
        indexCurrency_ = EnflasyonEndeksDovizi(run.letter);
        const QDate endDate = LastDayOfMonth(run.year, run.endMonth);
        interest_ = settings_.TavOranDovTip > 0 ? DovizKuruBulEx(settings_.TavOranDovTip, false, {}, endDate) : 0;
        ratePercent_ = interest_;
        for (const QString& account :
             SelectTexts(QString("SELECT HESAP_KODU FROM MUPLAN WHERE AGM = 'M' AND %1 = 'E' AND %2 = 'E'")
                             .arg(spare::muplan::Duzeltilecek, spare::muplan::Parasal)))
            monetary_ << account;
    }

    void Run()
    {
        switch (run_.letter.unicode()) {
        case u'I': Pass(PassKind::CompanyCurrency, -1); break;
        case u'B':
            Pass(PassKind::CompanyCurrency, -1);
            Pass(PassKind::Local, -1);
            break;
        case u'E':
            if (run_.monthByMonth)
                MonthByMonth();
            else
                Pass(PassKind::Local, -1);
            break;
        case u'N': Pass(PassKind::Local, -1); break;
        default: break;
        }
    }

private:
    /// The passes of letter "E" month by month, each restating its month's movements up to the last month.
    void MonthByMonth()
    {
        keptBalances_ = !byProject_ && !DetailAccountsHoldOthers();
        dictionary_ = PeriodEndBalances();
        const int n = MonthCount();
        ReadOwnMonths(n);
        for (int offset = 0; offset <= n; ++offset)
            Pass(PassKind::Local, offset);
    }

    /// An opening voucher of the fiscal year's first month, which a month's own movements leave out: the opening pass
    /// restates it, and across the year end the months of the year before hold what it opens with. An opening voucher
    /// of another month is restated from its own month, as every other voucher is, rather than by no pass.
    QString OpeningOfFirstMonth(const QString& alias) const
    {
        // Within the one subquery, so that the server still reads the lines against the openings as an anti-join.
        return OpeningVoucher(alias, " AND H.AY_KODU = " + QString::number(basay_));
    }

    /// Month by month, a pass that restates its month's own movements: not the opening vouchers of the opening month,
    /// nor the balance up to a period's first month where the period does not begin the fiscal year.
    bool OwnMonthPass(const PassMonth& pass) const
    {
        return pass.monthByMonth && !pass.openingMonth && !(pass.first && run_.startMonth != basay_);
    }

    /// The balances of the passes of their months' own movements, read together: each month's rows in the order of
    /// their accounts, as a pass reads them.
    void ReadOwnMonths(int passes)
    {
        QList<MonthStretch> months;
        for (int offset = 0; offset <= passes; ++offset) {
            const PassMonth pass = MonthOf(offset);
            if (!OwnMonthPass(pass))
                continue;
            const Period month = pass.period;
            if (!months.isEmpty() && months.last().year == month.year && months.last().last + 1 == month.month)
                months.last().last = month.month;
            else
                months << MonthStretch{month.year, month.month, month.month};
        }
        if (months.isEmpty())
            return;
        Params params;
        ownMonths_ = Select(keptBalances_ ? KeptOwnMonthsStatement(months, params)
                                          : BalancesStatement(PassKind::Local, months,
                                                              " AND NOT " + OpeningOfFirstMonth("F"), true, params),
                            params);
        for (int index = 0; index < ownMonths_.Count(); ++index) {
            const DbRow row = ownMonths_[index];
            auto [range, added] = ownMonthRows_.try_emplace(
                Period{row["YIL_KODU"].AsInteger(), row["AY_KODU"].AsInteger()}, index, index + 1);
            if (!added)
                range->second.second = index + 1;
        }
        ownMonthsRead_ = true;
    }

    /// The balances that a pass restates: read beforehand for a month's own movements, else read now.
    std::vector<DbRow> PassBalances(PassKind kind, const PassMonth& pass) const
    {
        std::vector<DbRow> rows;
        if (ownMonthsRead_ && OwnMonthPass(pass)) {
            if (const auto range = ownMonthRows_.find(pass.period); range != ownMonthRows_.end())
                for (int index = range->second.first; index < range->second.second; ++index)
                    rows.push_back(ownMonths_[index]);
            return rows;
        }
        Params params;
        const DbRows read = Select(MainStatement(kind, pass, params), params);
        rows.assign(read.begin(), read.end());
        return rows;
    }

    /// The passes after the first: the months from the first month of the period to its last, less one where the
    /// period does not begin the fiscal year.
    int MonthCount() const
    {
        int months = run_.endMonth - run_.startMonth;
        if (months < 0)
            months += 12;
        return basay_ != run_.startMonth ? months - 1 : months;
    }

    /// The period's first month: in the year before where the period runs across the year end.
    Period FirstMonth() const { return {run_.endMonth < run_.startMonth ? run_.year - 1 : run_.year, run_.startMonth}; }

    /// The month of a pass: the period's last in a single pass; month by month the offset's month from the first,
    /// where the opening month takes two passes when the period begins the fiscal year: its opening vouchers, then
    /// its movements.
    PassMonth MonthOf(int offset) const
    {
        if (offset < 0) {
            const int m = run_.endMonth;
            return {.period = {run_.year, m}, .openingMonth = m == basay_ && run_.startMonth == basay_};
        }
        const bool beginsYear = basay_ == run_.startMonth;
        Period period = FirstMonth();
        for (int step = offset == 0 ? 0 : offset - (beginsYear ? 1 : 0); step > 0; --step)
            period = period.Next();
        return {
            .period = period, .first = offset == 0, .openingMonth = offset == 0 && beginsYear, .monthByMonth = true};
    }

    /// Account and project of every inflation-adjusted account with a local balance at the period's end.
    QSet<QString> PeriodEndBalances() const
    {
        Params params;
        const QString project = byProject_ ? ", F.PROJE_KODU" : "";
        // The fiscal year up to the period's last month: across the year end from BASAY of the year before.
        const QString months = MonthsCondition(MonthsUpTo(run_.year, basay_, run_.endMonth), "F");
        QSet<QString> keys;
        if (keptBalances_) {
            const QList<MonthStretch> stretches = MonthsUpTo(run_.year, basay_, run_.endMonth);
            for (const QString& account : SelectTexts(QString(R"(
                        SELECT B.HESAP_KODU FROM MUPLANSUBE B WHERE B.HESAP_KODU IN (:hesaplar) AND %1%2
                        GROUP BY B.HESAP_KODU HAVING SUM(%3) <> SUM(%4))")
                                                          .arg(YearsOf(stretches), OwnBranchCondition("B"),
                                                               MonthColumnsSql("B.BOAY_TUT", stretches),
                                                               MonthColumnsSql("B.ALAY_TUT", stretches)),
                                                      {{"hesaplar", RestatedAccounts()}}))
                keys << account + "||";
            return keys;
        }
        // The lines are summed by account first; the chart's flags are asked of the sums, as the passes do.
        for (const DbRow& row :
             Select(QString(R"(
                WITH TOPLAM AS MATERIALIZED (
                    SELECT F.HES_KOD%1, SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE -F.TUTAR END) AS BAKIYE
                    FROM TAVFIS F WHERE %4%5 GROUP BY F.HES_KOD%1)
                SELECT F.HES_KOD%1 FROM TOPLAM F JOIN MUPLAN M ON M.HESAP_KODU = F.HES_KOD
                WHERE F.BAKIYE <> 0 AND M.AGM = 'M' AND M.%6 = 'E'
                  AND COALESCE(M.%7, '') <> 'E' %2 %3)")
                        .arg(project, StockAccountsLeftOut(PassKind::Local), ExcludedPrefixes(params), months,
                             OwnBranchCondition("F"), spare::muplan::Duzeltilecek, spare::muplan::Parasal),
                    params))
            keys << row["HES_KOD"].AsString() + "||" + (byProject_ ? row["PROJE_KODU"].AsString() : QString());
        return keys;
    }

    /// Whether a detail account of the chart has accounts below it, whose lines its kept balance also holds.
    static bool DetailAccountsHoldOthers()
    {
        return SelectValue(R"(
            SELECT EXISTS (SELECT 1 FROM TBLMUPLAN C CROSS JOIN LATERAL account_path(C.HESAP_KODU) A (KOD)
                           JOIN TBLMUPLAN P ON P.HESAP_KODU = A.KOD
                           WHERE A.KOD <> C.HESAP_KODU AND P.AGM = 'M'))")
            .AsBool();
    }

    /// The detail accounts that the passes of the local amounts restate, read once. They are chosen before the kept
    /// balances are read: the server cannot tell how many rows those give, and would join them to the chart row by
    /// row.
    const QStringList& RestatedAccounts() const
    {
        if (!restated_) {
            Params params;
            const QString accounts = QString("M.AGM = 'M' AND M.%1 = 'E' AND COALESCE(M.%2, '') <> 'E'")
                                         .arg(spare::muplan::Duzeltilecek, spare::muplan::Parasal) +
                                     StockAccountsLeftOut(PassKind::Local) + ExcludedPrefixes(params);
            restated_ = SelectTexts("SELECT M.HESAP_KODU FROM MUPLAN M WHERE " + accounts, params);
        }
        return *restated_;
    }

    /// "B.YIL_KODU IN (2024, 2025)": the years of the stretches, for the kept balances' rows.
    static QString YearsOf(const QList<MonthStretch>& stretches)
    {
        QStringList years;
        for (const MonthStretch& stretch : stretches)
            if (!years.contains(QString::number(stretch.year)))
                years << QString::number(stretch.year);
        return "B.YIL_KODU IN (" + years.join(", ") + ")";
    }

    /// The months' own movements of the accounts that the passes restate, as `BalancesStatement` gives them by month
    /// for the local amounts, taken from the kept balances, which hold each detail account's lines of a month: less
    /// the lines of the fiscal year's opening vouchers of its first month, which the passes of the months leave out.
    /// A month in which an account has a kept balance but no lines gives it a row of zeros, which no pass restates.
    /// The inflation-difference account is looked up once for each account, not for each of its months.
    QString KeptOwnMonthsStatement(const QList<MonthStretch>& stretches, Params& params) const
    {
        QStringList months;
        for (const MonthStretch& stretch : stretches)
            for (int month = stretch.first; month <= stretch.last; ++month)
                months << QString("(%1, %2)").arg(stretch.year).arg(month);
        const auto ofMonth = [](const QString& figure) {
            QStringList cases;
            for (int month = 1; month <= 12; ++month)
                cases << QString("WHEN %1 THEN B.%2%1").arg(QString::number(month), figure);
            return "CASE A.AY_KODU " + cases.join(' ') + " END";
        };
        params.append({"hesaplar", RestatedAccounts()});
        // The opening vouchers are few: the lines are found from their headers.
        const QString openings = QString(" AND H.FISTIP = 'A' AND H.AY_KODU = %1").arg(basay_) +
                                 OwnBranchCondition("H") + " AND " + MonthsCondition(stretches, "F") +
                                 OwnBranchCondition("F");
        // The kept balances are summed by account and year, and the sums taken apart by month: the same sums as each
        // month's figure summed over the rows, with the rows sorted and summed once in place of once for each month.
        QStringList sums;
        for (const QString figure : {"BOAY_TUT", "ALAY_TUT"})
            for (int month = 1; month <= 12; ++month)
                sums << QString("SUM(B.%1%2) AS %1%2").arg(figure).arg(month);
        return QString(R"(
            WITH AYLAR (YIL_KODU, AY_KODU) AS (VALUES %1),
            YILLAR AS MATERIALIZED (
                SELECT B.HESAP_KODU, B.YIL_KODU, %7
                FROM MUPLANSUBE B
                WHERE B.HESAP_KODU IN (:hesaplar) AND %8%4
                GROUP BY B.HESAP_KODU, B.YIL_KODU),
            KALAN AS MATERIALIZED (
                SELECT B.HESAP_KODU AS HES_KOD, A.YIL_KODU, A.AY_KODU, %2 AS BORC, %3 AS ALACAK
                FROM YILLAR B JOIN AYLAR A ON A.YIL_KODU = B.YIL_KODU),
            ACILIS AS MATERIALIZED (
                SELECT F.HES_KOD, F.YIL_KODU, F.AY_KODU,
                       SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE 0 END) AS BORC,
                       SUM(CASE WHEN F.BA = '2' THEN F.TUTAR ELSE 0 END) AS ALACAK
                FROM TAVMAS H JOIN TAVFIS F ON F.YIL_KODU = H.YIL_KODU AND F.AY_KODU = H.AY_KODU
                                           AND F.FISNO = H.MAS_FISNO
                WHERE 1 = 1%5
                GROUP BY F.HES_KOD, F.YIL_KODU, F.AY_KODU),
            FARK AS MATERIALIZED (
                SELECT D.HES_KOD, %6 AS ENF_FARK FROM (SELECT DISTINCT HES_KOD FROM KALAN) D)
            SELECT G.*, D.ENF_FARK FROM (
                SELECT K.HES_KOD, K.YIL_KODU, K.AY_KODU, K.BORC - COALESCE(O.BORC, 0) AS BORC,
                       K.ALACAK - COALESCE(O.ALACAK, 0) AS ALACAK
                FROM KALAN K
                LEFT JOIN ACILIS O ON O.HES_KOD = K.HES_KOD AND O.YIL_KODU = K.YIL_KODU AND O.AY_KODU = K.AY_KODU) G
            JOIN FARK D ON D.HES_KOD = G.HES_KOD
            ORDER BY G.YIL_KODU, G.AY_KODU, G.HES_KOD)")
            .arg(months.join(", "), ofMonth("BOAY_TUT"), ofMonth("ALAY_TUT"), OwnBranchCondition("B"), openings,
                 EnfFarkHesapKoduSql("D.HES_KOD"), sums.join(", "), YearsOf(stretches));
    }

    /// The accounts that the stock-account valuation values apart are left out.
    QString StockAccountsLeftOut(PassKind kind) const
    {
        const QString method = settings_.TavYedek8;
        if (kind == PassKind::CompanyCurrency && (method == "I" || method == "B"))
            return " AND M.HESAP_KODU NOT IN (SELECT HESAPKODU FROM STOKHESDEG)";
        if (kind == PassKind::Local && (method == "E" || method == "B"))
            return R"( AND M.HESAP_KODU NOT IN (SELECT HESAPKODU FROM STOKHESDEG)
                       AND M.HESAP_KODU NOT IN (SELECT S.ENF_FARK_HESKOD FROM MUPLAN S
                                                WHERE S.ENF_FARK_HESKOD IS NOT NULL
                                                  AND S.HESAP_KODU IN (SELECT HESAPKODU FROM STOKHESDEG)))";
        return {};
    }

    /// The account-code prefixes that the program parameter keeps from every adjustment, bound.
    static QString ExcludedPrefixes(Params& params)
    {
        if (!GetPrgParamBool("TAVELMOR", "ENFLASYON_HARICHESAPKOD"))
            return {};
        QString sql;
        int index = 0;
        for (const QString& prefix : GetCustomParamValue("TAVELMOR", "ENFLASYON_HARICHESAPKOD").split(u';')) {
            if (prefix.trimmed().isEmpty())
                continue;
            const QString name = QString("harici%1").arg(index++);
            sql += " AND M.HESAP_KODU NOT LIKE :" + name;
            params.append({name, prefix.trimmed() + "%"});
        }
        return sql;
    }

    /// A single pass restates by its month's index over that of the month before. Month by month a pass restates
    /// its month's movements from that month's index, and the opening balance from the month before the fiscal
    /// year's, up to the index of the period's last month.
    Decimal Coefficient(const PassMonth& pass) const
    {
        if (!pass.monthByMonth) {
            const Period before = pass.period.Previous();
            return EnflasyonKatsayisi(indexCurrency_, before.month, before.year, pass.period.year, pass.period.month);
        }
        const Period from = IndexMonth(pass);
        return EnflasyonKatsayisi(indexCurrency_, from.month, from.year, run_.year, run_.endMonth);
    }

    /// The month whose index a month-by-month pass restates from.
    static Period IndexMonth(const PassMonth& pass) { return pass.openingMonth ? pass.period.Previous() : pass.period; }

    /// " (3/2025)" in a month-by-month run: the month whose index the pass restates from.
    static QString Suffix(const PassMonth& pass)
    {
        if (!pass.monthByMonth)
            return {};
        const Period shown = IndexMonth(pass);
        return QString(" (%1/%2)").arg(shown.month).arg(shown.year);
    }

    /// The internal log's line at the start of each pass, when the company logs.
    void LogPass() const
    {
        const auto month = [](int m) { return QString::number(m).rightJustified(2, u'0'); };
        WriteInternalLog("Tavelmor", QStringList{Message(454).Text(), Message(455).Text(), month(run_.startMonth), "-",
                                                 month(run_.endMonth)}
                                         .join(u' '));
    }

    void Pass(PassKind kind, int offset)
    {
        LogPass();
        const bool monthByMonth = offset >= 0;
        const PassMonth pass = MonthOf(offset);
        const Decimal k = Coefficient(pass);
        if (k == 0)
            return;
        const QString suffix = Suffix(pass);

        // Month by month the passes share a voucher, unless the term lines of a pass took one of their own.
        if (!monthByMonth || offset == 0 || termVoucher_)
            vouchers_.StartVoucher(MainHeader(kind) + (kind == PassKind::Local ? suffix : QString()));
        std::map<std::pair<QString, QString>, Decimal> monetaryLines;
        const AmountColumn column = Column(kind);
        const QString text = kAdjustment + suffix;
        const QString counterText = kCounter + suffix;
        for (const DbRow& row : PassBalances(kind, pass)) {
            const QString account = row["HES_KOD"].AsString();
            Progress(account);
            const QString project = byProject_ ? row["PROJE_KODU"].AsString() : QString();
            if (monthByMonth && !dictionary_.contains(account + "||" + project))
                continue;
            const Decimal balance = row["BORC"].AsDecimal() - row["ALACAK"].AsDecimal();
            if (balance == 0)
                continue;
            const Decimal amount = balance * (k - 1);
            const QString difference = row["ENF_FARK"].AsString();
            std::vector<TavFis_rec> entry =
                Pair(kind, account, difference, amount, text,
                     kind == PassKind::Local ? difference + counterText : counterText, project, {});
            for (const TavFis_rec& line : entry)
                if (monetary_.contains(line.HES_KOD))
                    monetaryLines[{line.HES_KOD, line.PROJE_KODU}] += Signed(line.BA, line.FIRMADOVTUT);
            const int before = vouchers_.LineCount();
            vouchers_.AddEntry(std::move(entry));
            wroteMain_ = wroteMain_ || vouchers_.LineCount() != before;
        }

        if (kind == PassKind::CompanyCurrency && settings_.TavYedek9 != "N" && wroteMain_)
            ReverseMonetary(monetaryLines);
        wroteMain_ = false;
        // Month by month the movements of the opening month, term lines among them, are the next pass's.
        if (!(monthByMonth && pass.openingMonth))
            TermLines(kind, column, pass.period);
    }

    /// The adjustment of the monetary accounts cancels out, in a voucher of its own.
    void ReverseMonetary(const std::map<std::pair<QString, QString>, Decimal>& lines)
    {
        vouchers_.StartVoucher("PARASAL HESAPLAR ÇEVRİM FARKI");
        for (const auto& [where, sum] : lines) {
            if (sum == 0)
                continue;
            vouchers_.AddEntry(
                {Line(PassKind::CompanyCurrency, where.first, -sum, kAdjustment, where.second),
                 Line(PassKind::CompanyCurrency, Counter(SideOfSign(sum)), sum, kCounter, where.second)});
        }
    }

    /// The month's term lines, whose interest part is restated.
    DbRows TermRows(PassKind kind, AmountColumn column, Period month) const
    {
        Params params{{"yil", month.year}, {"ay", month.month}, {"mingun", settings_.TavMinGun}};
        const QString amount = column == AmountColumn::Local ? "F.TUTAR" : "F.FIRMADOVTUT";
        const QString project = byProject_ ? ", F.PROJE_KODU" : "";
        const QString ownMonth = run_.startMonth == month.month ? " AND NOT " + OpeningVoucher("F") : QString();
        return Select(QString(R"(
                SELECT F.HES_KOD, F.BA, %1 AS TUTAR, F.%7 AS GUN, F.ACIKLAMA%2, %3 AS ENF_FARK
                FROM TAVFIS F JOIN MUPLAN M ON M.HESAP_KODU = F.HES_KOD
                WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.%7 > :mingun%4%6%9
                  AND M.AGM = 'M' AND M.%8 = 'E' %5
                ORDER BY F.FISNO, F.SIRA)")
                          .arg(amount, project, EnfFarkHesapKoduSql("F.HES_KOD"), ownMonth, StockAccountsLeftOut(kind),
                               OwnBranchCondition("F"), spare::tavfis::VadeGunu, spare::muplan::Duzeltilecek,
                               CompanyAmountsOfTheBooks(kind, "F")),
                      params);
    }

    /// The interest part of the month's term lines.
    void TermLines(PassKind kind, AmountColumn column, Period month)
    {
        const QString rule = settings_.TavAylikYillik.trimmed().toUpper();
        const int daysOfYear = settings_.TavYilGunSay > 0 ? settings_.TavYilGunSay : 365;
        const int divisor = rule == "A" ? 30 : rule == "Y" ? daysOfYear : 0;
        if (divisor == 0)
            return;
        if (interest_ == 0) {
            // A rate currency without any rate would leave the term lines' interest out while the run says done: the
            // user, who has a rate to enter, hears so and the earlier run stays. A rate of nothing is one chosen, and
            // without term lines the rate takes no part.
            if (settings_.TavOranDovTip > 0 &&
                !Exists("SELECT 1 FROM DOVIZ WHERE SIRA = :doviz", {{"doviz", settings_.TavOranDovTip}}) &&
                !TermRows(kind, column, month).IsEmpty())
                RaiseWarning(Message(15105).Format(QString::number(settings_.TavOranDovTip)));
            return;
        }
        if (firstPass_) {
            interest_ = interest_ / 100;
            firstPass_ = false;
        }
        vouchers_.StartVoucher("VADELİ HESAPLAR ÇEVRİM FARKI(" + FormatPlain(ratePercent_) + ")");
        termVoucher_ = true;
        for (const DbRow& row : TermRows(kind, column, month)) {
            const QString account = row["HES_KOD"].AsString();
            Progress(account);
            const Decimal a = row["TUTAR"].AsDecimal();
            const Decimal part = a - a / (1 + interest_ * row["GUN"].AsInteger() / divisor);
            const Decimal signedPart = SideOf(row["BA"]) == Side::Debit ? -part : part;
            if (signedPart == 0)
                continue;
            const QString difference = row["ENF_FARK"].AsString();
            vouchers_.AddEntry(Pair(kind, account, difference, signedPart, kTermAdjustment,
                                    (kind == PassKind::Local ? difference : QString()) + kCounter,
                                    byProject_ ? row["PROJE_KODU"].AsString() : QString(), row["ACIKLAMA"].AsString()));
        }
    }

    QString MainHeader(PassKind kind) const
    {
        if (kind == PassKind::CompanyCurrency && settings_.TavYedek9 != "N")
            return "TÜM HESAPLAR ÇEVRİM FARKI";
        return "PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI";
    }

    static AmountColumn Column(PassKind kind)
    {
        return kind == PassKind::Local ? AmountColumn::Local : AmountColumn::CompanyCurrency;
    }

    /// The balances of the pass: of the months before the pass's month, of the month itself month by month, or the
    /// opening vouchers of the opening month.
    QString MainStatement(PassKind kind, const PassMonth& pass, Params& params) const
    {
        QList<MonthStretch> months;
        QString vouchers;
        const int y = run_.year;
        const int m = pass.period.month;
        // The first month of a period that does not begin the fiscal year takes the year's balance up to it.
        const bool firstOfLaterStart = pass.monthByMonth && pass.first && run_.startMonth != basay_;
        // A period of the opening month alone, whole or month by month, restates what the year opened with.
        if (pass.openingMonth) {
            months = {{pass.period.year, m, m}};
            vouchers = " AND " + OpeningVoucher("F");
        } else if (pass.monthByMonth) {
            months = firstOfLaterStart ? MonthsUpTo(pass.period.year, basay_, m)
                                       : QList<MonthStretch>{{pass.period.year, m, m}};
            if (!firstOfLaterStart)
                vouchers = " AND NOT " + OpeningOfFirstMonth("F");
        } else if (run_.startMonth > run_.endMonth) {
            // A period across the year end begins in the year before, also where the fiscal year begins in January:
            // the run's own year's months after its last month are none of the period's.
            months = {{y - 1, run_.startMonth, 12}};
            if (m > 1)
                months << MonthStretch{y, 1, m - 1};
        } else if (m == run_.startMonth) {
            // A period of one month restates the balance that the fiscal year holds at the end of the month before.
            // The month's own movements are its money already, and the months after it are none of the period's.
            const Period before = pass.period.Previous();
            months = MonthsUpTo(before.year, basay_, before.month);
        } else {
            months = {{y, run_.startMonth, m - 1}};
        }
        return BalancesStatement(kind, months, vouchers, false, params);
    }

    /// The balances of the accounts that a pass restates, in `months`, of the vouchers that `vouchers` keeps; by month
    /// too where `byMonth`, in the order of the months.
    QString BalancesStatement(PassKind kind, const QList<MonthStretch>& months, const QString& vouchers, bool byMonth,
                              Params& params) const
    {
        const QString amount = Column(kind) == AmountColumn::Local ? "F.TUTAR" : "F.FIRMADOVTUT";
        QString accounts =
            QString(" AND M.AGM = 'M' AND M.%1 = 'E'").arg(spare::muplan::Duzeltilecek) + StockAccountsLeftOut(kind);
        if (settings_.TavYedek9 == "N" || kind == PassKind::Local)
            accounts +=
                QString(" AND COALESCE(M.%1, '') <> 'E'").arg(spare::muplan::Parasal) + ExcludedPrefixes(params);
        const QString keys = QString(byProject_ ? ", F.PROJE_KODU" : "") + (byMonth ? ", F.YIL_KODU, F.AY_KODU" : "");
        const QString order =
            QString(byMonth ? "G.YIL_KODU, G.AY_KODU, " : "") + "G.HES_KOD" + (byProject_ ? ", G.PROJE_KODU" : "");
        // The lines are summed by account and side first; the chart's flags are asked of the sums.
        return QString(R"(
            WITH TOPLAM AS MATERIALIZED (
                SELECT F.HES_KOD%2, F.BA, SUM(%3) AS TUTAR FROM TAVFIS F
                WHERE %4%5%8%9 GROUP BY F.HES_KOD%2, F.BA)
            SELECT G.*, %1 AS ENF_FARK FROM (
                SELECT F.HES_KOD%2,
                       SUM(CASE WHEN F.BA = '1' THEN F.TUTAR ELSE 0 END) AS BORC,
                       SUM(CASE WHEN F.BA = '2' THEN F.TUTAR ELSE 0 END) AS ALACAK
                FROM TOPLAM F JOIN MUPLAN M ON M.HESAP_KODU = F.HES_KOD
                WHERE 1 = 1%6
                GROUP BY F.HES_KOD%2) G
            ORDER BY %7)")
            .arg(EnfFarkHesapKoduSql("G.HES_KOD"), keys, amount, MonthsCondition(months, "F"), vouchers, accounts,
                 order, OwnBranchCondition("F"), CompanyAmountsOfTheBooks(kind, "F"));
    }

    /// The company-currency passes leave out the IFRS ledger's lines, whose discounts are held in that column alone;
    /// their liras are none, so that the passes of the local amounts have nothing to leave out.
    static QString CompanyAmountsOfTheBooks(PassKind kind, const QString& alias)
    {
        return kind == PassKind::CompanyCurrency ? OutsideIfrsLedger(alias) : QString();
    }

    /// The restated line and its counter line on the adjustment account of its side.
    std::vector<TavFis_rec> Pair(PassKind kind, const QString& account, const QString& difference, Decimal amount,
                                 const QString& text, const QString& counterText, const QString& project,
                                 const QString& text2) const
    {
        const int decimals =
            kind == PassKind::Local ? vouchers_.Decimals().amount : vouchers_.Decimals().companyCurrency;
        if (amount.Round(decimals) == 0)
            return {};
        const QString target = kind == PassKind::Local ? difference : account;
        TavFis_rec line = Line(kind, target, amount, text, project);
        TavFis_rec counter = Line(kind, Counter(Opposite(SideOfSign(amount))), -amount, counterText, project);
        // The 502 rule is the restated line's: the counter line is the adjustment account of its side.
        if (kind == PassKind::Local)
            line.HES_KOD = vouchers_.AccountFor(line.HES_KOD, line.BA, account);
        for (TavFis_rec* each : {&line, &counter}) {
            if (kind == PassKind::Local)
                each->ACIKLAMA2 = account;
            each->HESAPISMI = text2;
        }
        std::vector<TavFis_rec> lines;
        lines.reserve(2);
        lines.push_back(std::move(line));
        lines.push_back(std::move(counter));
        return lines;
    }

    TavFis_rec Line(PassKind kind, const QString& account, Decimal amount, const QString& text,
                    const QString& project) const
    {
        TavFis_rec line = vouchers_.Line(account, Column(kind), amount, text);
        line.PROJE_KODU = project;
        return line;
    }

    /// The adjustment account of the side, read once for the run: the counter lines are half of what it writes.
    QString Counter(Side side) const
    {
        std::optional<QString>& account = counters_[side == Side::Debit ? 0 : 1];
        if (!account)
            account = AdjustmentCounterAccount(side);
        return *account;
    }

    void Progress(const QString& account) const
    {
        if (progress_)
            progress_(progressText_ + account);
    }

    const InflationAdjustment& run_;
    AdjustmentVouchers& vouchers_;
    const std::function<void(const QString&)>& progress_;
    const AccountingSettings settings_;
    const bool byProject_;
    int basay_ = 1;
    int indexCurrency_ = 0;
    /// The rate of ORANDOVTIP at the period's end, a percentage until the first term pass makes it a fraction.
    Decimal interest_;
    Decimal ratePercent_;
    bool firstPass_ = true;
    bool wroteMain_ = false;
    bool termVoucher_ = false;
    QSet<QString> monetary_;
    QSet<QString> dictionary_;
    /// Month by month: the balances of the passes of their months' own movements, and each month's rows among them.
    DbRows ownMonths_;
    std::map<Period, std::pair<int, int>> ownMonthRows_;
    bool ownMonthsRead_ = false;
    /// Month by month without projects: the movements are read from the kept balances, not from the year's lines.
    bool keptBalances_ = false;
    mutable std::optional<QStringList> restated_;
    mutable std::array<std::optional<QString>, 2> counters_;
    const QString progressText_ = Message(463).Text() + " ";
};

} // namespace

std::vector<VoucherKey> EnflasyonDuzeltmesiYap(const InflationAdjustment& run,
                                               const std::function<void(const QString&)>& progress)
{
    AdjustmentVouchers vouchers(adjustment::InflationAdjustment,
                                {.date = run.date,
                                 .period = Period{run.year, run.endMonth},
                                 .key = ValuationKey(run.year, run.endMonth, run.startMonth, Session().GetSubeKodu())});
    return RunAdjustment(
        vouchers,
        [&] {
            InflationRun(run, vouchers, progress).Run();
            if (run.exchange)
                AddExchangeDifferences(*run.exchange, vouchers, progress);
        },
        progress);
}

} // namespace tavelmor
