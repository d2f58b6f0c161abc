#include "ledger/books/journal_numbering.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/database_checks.h"
#include "core/lib/date_helpers.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/books/journal_results.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "ledger/posting/e_ledger_lock.h"
#include "platform/dates.h"
#include "platform/message_box.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message YenidenBasilsinMi{786};
constexpr Message SonrakiAyNumaralanmis{14491};
constexpr Message AyinKalaniNumaralanmis{14492};
constexpr Message OncekiGunlerNumaralanmis{14497};
constexpr Message OncekiAyNumaralanmamis{14660};
constexpr Message OncekiAyHazirlanmamis{15060};
constexpr Message OncekiAyDuzeltilmisBasilmamis{15038};
constexpr Message SonrakiAylarDuzeltilmisNumaralanmis{15039};
constexpr Message AyinKalaniDuzeltilmisNumaralanmis{15040};
constexpr Message OncekiGunlerDuzeltilmisNumaralanmis{15041};
constexpr Message OncekiAyDuzeltilmisNumarasizFis{15042};
constexpr Message DahaOncekiAyDuzeltilmisNumarasizFis{15043};
constexpr Message OncekiAyNumarasizFis{14852};
constexpr Message DahaOncekiAyNumarasizFis{14853};
constexpr Message OnaylanmisAyResmiBasilmaz{15066};
} // namespace msg

/// The notice of the book printed: the e-ledger's preparation numbers the statutory book alone, so the adjusted book's
/// months are owed their own printing.
const Message& ForBook(bool adjusted, const Message& statutory, const Message& adjustedBook)
{
    return adjusted ? adjustedBook : statutory;
}

/// Whether the entries are those of the book printed with adjusted values.
bool AdjustedBook(const JournalEntries& entries)
{
    return entries.column == "IAS_RES_YEVM_NO";
}

QString BranchCondition(const JournalExtent& extent)
{
    return extent.allBranches ? QString() : Session().WhereXValue();
}

JournalPosition EndOfMonth(const JournalExtent& extent, const DbRow& results, int month)
{
    if (!results)
        return {};
    return {results[ResultColumn(extent.adjusted, "YEVMIYE", month)].AsInteger(),
            {results[ResultColumn(extent.adjusted, "KUMULEB", month)].AsDecimal(),
             results[ResultColumn(extent.adjusted, "KUMULEA", month)].AsDecimal()}};
}

/// A month of the fiscal year before the extent's, and where its book ended as TAVARES holds it.
struct EarlierMonth {
    int year = 0;
    int month = 0;
    JournalPosition end;
};

/// The fiscal year's months before the extent's, the latest first.
std::vector<EarlierMonth> EarlierMonthsOfYear(const JournalExtent& extent)
{
    const int firstMonth = TavSettings().TavBasAy;
    std::vector<EarlierMonth> months;
    int year = extent.year;
    int month = extent.month;
    DbRow results;
    int resultsYear = 0;
    while (month != firstMonth) {
        if (--month == 0) {
            month = 12;
            --year;
        }
        if (resultsYear != year) {
            results = ReadResults(year);
            resultsYear = year;
        }
        months.push_back({year, month, EndOfMonth(extent, results, month)});
    }
    return months;
}

bool HasEntries(const JournalExtent& extent, const DbRow& results)
{
    for (int month = 1; month <= 12; ++month) {
        if (EndOfMonth(extent, results, month).entry > 0)
            return true;
    }
    return false;
}

JournalPosition EndOfPreviousMonth(const JournalExtent& extent, const DbRow& results)
{
    if (extent.month == TavSettings().TavBasAy)
        return {};
    if (extent.month > 1)
        return EndOfMonth(extent, results, extent.month - 1);
    // January goes on from December of the year before; this year's December is of the next fiscal year.
    const DbRow yearBefore = ReadResults(extent.year - 1);
    return yearBefore ? EndOfMonth(extent, yearBefore, 12) : JournalPosition{};
}

std::optional<std::pair<int, int>> MonthKeptElsewhere(const JournalExtent& extent, QDate sumsFrom);
QDate SumsFrom(const JournalExtent& extent);

/// Whether the month before holds the figures of books kept elsewhere, which the year's totals take in.
bool MonthBeforeKeptElsewhere(const JournalExtent& extent)
{
    const std::optional<std::pair<int, int>> keptElsewhere = MonthKeptElsewhere(extent, SumsFrom(extent));
    if (!keptElsewhere)
        return false;
    const std::vector<EarlierMonth> earlier = EarlierMonthsOfYear(extent);
    return !earlier.empty() && *keptElsewhere == std::pair{earlier.front().year, earlier.front().month};
}

/// Whether the run would print the month again from a day that an official run printed before.
bool PrintsAgain(const JournalExtent& extent, const DbRow& results)
{
    if (!results || (EndOfPreviousMonth(extent, results).entry == 0 && !HasEntries(extent, results)))
        return false;
    const QDate printedUpTo = results[ResultColumn(extent.adjusted, "YEVCEKTAR", extent.month)].AsDate();
    return printedUpTo.isValid() && extent.first <= printedUpTo;
}

/// Counts the month's entries that lie before the run's first.
void CountEarlierEntries(const JournalExtent& extent, JournalStart& start)
{
    const bool fromLowest = extent.vouchers.first == WholeVoucherRange(extent.allBranches).first;
    const QDate monthStart = LocalizationConvert::GetFirstDayDateOfMonth(extent.first);
    if (fromLowest && extent.first == monthStart)
        return;
    const QString sql = QString(R"(SELECT F.TARIH, F.FISNO, SUM(CASE F.BA WHEN '1' THEN F.%1 ELSE 0 END) B1,
                                          SUM(CASE F.BA WHEN '2' THEN F.%1 ELSE 0 END) B2
                                   %2 AND F.TARIH BETWEEN :ilk AND :son
                                   GROUP BY F.TARIH, F.FISNO ORDER BY F.TARIH, F.FISNO)")
                            .arg(extent.AmountColumn(), extent.PrintedLines());
    for (const DbRow& entry :
         Select(sql, {{"ilk", monthStart}, {"son", fromLowest ? extent.first.addDays(-1) : extent.first}})) {
        if (!fromLowest && entry["FISNO"].AsString() == extent.vouchers.first) {
            start.FisNoKontrol = true;
            start.firstDate = entry["TARIH"].AsDate();
            return;
        }
        ++start.carried.entry;
        ++start.counted;
        start.carried.totals += {entry["B1"].AsDecimal(), entry["B2"].AsDecimal()};
    }
}

QString SumsOfLines(const JournalExtent& extent, QDate first, QDate last)
{
    return QString("SELECT SUM(%1) FILTER (WHERE BA = '1') B, SUM(%1) FILTER (WHERE BA = '2') A FROM TAVFIS WHERE %2")
        .arg(extent.AmountColumn(), Conditions().Range("TARIH", first, last).Add(BranchCondition(extent)).Sql());
}

AccountTotals SumOfLines(const JournalExtent& extent, QDate first, QDate last)
{
    const DbRow sums = SelectRow(SumsOfLines(extent, first, last));
    return {sums["B"].AsDecimal(), sums["A"].AsDecimal()};
}

void StoreMonthEnd(int year, int month, bool adjusted, const JournalPosition& end, QDate lastEntryDate)
{
    const auto column = [&](const char* figure) { return ResultColumn(adjusted, figure, month); };
    Execute(
        QString("UPDATE TAVARES SET %1 = :borc, %2 = :alacak, %3 = :madde, %4 = :tarih WHERE %5")
            .arg(column("KUMULEB"), column("KUMULEA"), column("YEVMIYE"), column("YEVCEKTAR"), ResultsOfYear(year)),
        {{"borc", end.totals.debit}, {"alacak", end.totals.credit}, {"madde", end.entry}, {"tarih", lastEntryDate}});
}

} // namespace

QString JournalExtent::AmountColumn() const
{
    return adjusted ? "FIRMADOVTUT" : "TUTAR";
}

QString JournalExtent::PrintedLines(const QString& join) const
{
    Conditions where;
    if (!allBranches)
        where.Equal("F.SUBE_KODU", Session().GetSubeKodu());
    if (!withZeros)
        where.Add("F." + AmountColumn() + " <> 0");
    // Printed with the zeros, the vouchers of no statutory book would take entry numbers that no e-ledger holds.
    if (!adjusted)
        where.Add(StatutoryVouchers("M"));
    return "FROM TAVFIS F JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO) " +
           join + " WHERE " + where.Sql();
}

QString StatutoryVouchers(const QString& header)
{
    QString condition = QString("%1.%2 IS DISTINCT FROM 'U'").arg(header, spare::tavmas::Defter);
    if (QString("IB").contains(Session().DovizliTavelmorVar))
        condition += QString(" AND %1.%2 IS DISTINCT FROM 'X'").arg(header, spare::tavmas::Defter);
    return condition;
}

CodeRange WholeVoucherRange(bool allBranches)
{
    const QString branch = allBranches ? QString() : QString::number(Session().GetSubeKodu()).rightJustified(5, u'0');
    return {branch.leftJustified(15, u'0'), branch.leftJustified(15, u'9')};
}

std::optional<JournalStart> CarryIn(const JournalExtent& extent, const MonthHold& hold,
                                    const std::function<void(const std::function<void()>& held)>& prepare)
{
    DbRow results = ReadResults(extent.year);
    if (!results) {
        AddResults(extent.year);
        // Another station may have given the year its row, and the months before their figures, while this one
        // waited to add it.
        results = ReadResults(extent.year);
    }
    bool asked = false;
    bool preparing = bool(prepare);
    // The month's end as the run's own preparation left it, which is no other station's printing: also where it failed
    // after numbering the month, as where the cheques fail once the rest is written.
    DbRow prepared;
    const auto printedByOthers = [&] {
        const auto end = [&](const DbRow& row) {
            return std::pair(row[ResultColumn(extent.adjusted, "YEVMIYE", extent.month)].AsInteger(),
                             row[ResultColumn(extent.adjusted, "YEVCEKTAR", extent.month)].AsDate());
        };
        return PrintsAgain(extent, results) && !(prepared && end(prepared) == end(results));
    };
    for (;;) {
        if (!asked && printedByOthers()) {
            if (!Ask(msg::YenidenBasilsinMi))
                return std::nullopt;
            asked = true;
        }
        // After the question, which asks of the month as it stood before the run, and before anything is read that
        // the preparation numbers: the results are read again as it left them, once it waited for the month before.
        if (std::exchange(preparing, false)) {
            // Another station that printed or prepared the month after the question, and that the preparation waited
            // for, is asked of as where the book waits for it; the preparation's numbers then stand over that
            // station's, which it numbered alike.
            bool meanwhile = false;
            prepare([&] { meanwhile = !asked && PrintsAgain(extent, ReadResults(extent.year)); });
            results = ReadResults(extent.year);
            prepared = results;
            if (meanwhile) {
                if (!Ask(msg::YenidenBasilsinMi))
                    return std::nullopt;
                asked = true;
            }
        }
        if (!hold.take)
            break;
        hold.take();
        // What was read before may be a numbering of the month before, or of this one, that another station had not
        // ended.
        results = ReadResults(extent.year);
        if (asked || !printedByOthers())
            break;
        // Another station printed the month while this one waited: it is not stamped again without the user's word,
        // and nobody waits for the month while the user thinks.
        hold.release();
    }
    // A year without a numbered month carries nothing in from the month before, but a run that starts amid the month
    // still goes on from the month's entries before it: numbered first, a later part of the month would otherwise
    // take the numbers that its earlier days take when they are numbered. Totals that the month before holds without
    // an entry number, as typed for books whose old program numbered none, are carried in where the year's totals that
    // the book ends on hold them: not where the ledger holds lines up to that month, whose sums the book ends on.
    JournalStart start{.firstDate = extent.first};
    const JournalPosition monthBefore = EndOfPreviousMonth(extent, results);
    const bool typedTotals = !monthBefore.totals.debit.IsZero() || !monthBefore.totals.credit.IsZero();
    if (monthBefore.entry > 0 || HasEntries(extent, results) || (typedTotals && MonthBeforeKeptElsewhere(extent)))
        start.carried = monthBefore;
    CountEarlierEntries(extent, start);
    return start;
}

namespace {

std::optional<Caption> EarlierMonthsNotNumbered(const JournalExtent& extent, const Message& text)
{
    const QDate monthStart = LocalizationConvert::GetFirstDayDateOfMonth(extent.first);
    const QDate yearStart = MaliBaslangicTarihi(TavSettings().TavBasAy, {}, monthStart);
    if (extent.month == TavSettings().TavBasAy || monthStart <= yearStart)
        return std::nullopt;
    const JournalPosition monthBefore = EndOfPreviousMonth(extent, ReadResults(extent.year));
    if (monthBefore.entry > 0)
        return std::nullopt;
    const Caption notice = text.Format(MonthName(extent.month == 1 ? 12 : extent.month - 1));
    const QString sql = QString("SELECT 1 %1 AND F.TARIH BETWEEN :ilk AND :son LIMIT 1").arg(extent.PrintedLines());
    if (!SelectValue(sql, {{"ilk", yearStart}, {"son", monthStart.addDays(-1)}}).IsNull())
        return notice;
    // Months before without an entry to print hand on nothing, and are owed nothing, unless an earlier one holds where
    // its book ended, as one typed for books kept elsewhere: the month before, printed, hands that on, as one with an
    // entry to print would.
    if (!monthBefore.totals.debit.IsZero() || !monthBefore.totals.credit.IsZero())
        return std::nullopt;
    const std::vector<EarlierMonth> earlier = EarlierMonthsOfYear(extent);
    const bool endHeldBefore = std::any_of(earlier.begin() + 1, earlier.end(), [](const EarlierMonth& month) {
        return month.end.entry > 0 || !month.end.totals.debit.IsZero() || !month.end.totals.credit.IsZero();
    });
    return endHeldBefore ? std::optional(notice) : std::nullopt;
}

} // namespace

std::optional<Caption> EarlierMonthsNotNumbered(const JournalExtent& extent)
{
    return EarlierMonthsNotNumbered(
        extent, ForBook(extent.adjusted, msg::OncekiAyNumaralanmamis, msg::OncekiAyDuzeltilmisBasilmamis));
}

std::optional<Caption> EarlierMonthsNotPrepared(JournalExtent extent)
{
    extent.adjusted = false;
    return EarlierMonthsNotNumbered(extent, msg::OncekiAyHazirlanmamis);
}

std::optional<Caption> VouchersLeftOutBefore(const JournalExtent& extent)
{
    if (EndOfPreviousMonth(extent, ReadResults(extent.year)).entry == 0)
        return std::nullopt;
    // Lines of a positive amount, which the e-ledger preparation numbers as the book does, in any month of the fiscal
    // year before this one: each month after such a voucher went on from an end that left it out. The earliest of them
    // is the month to number again first.
    const QDate monthStart = LocalizationConvert::GetFirstDayDateOfMonth(extent.first);
    const QDate yearStart = MaliBaslangicTarihi(TavSettings().TavBasAy, {}, monthStart);
    const QString unnumbered =
        QString("%1 AND F.TARIH BETWEEN :ilk AND :son AND F.%2 > 0 AND COALESCE(M.%3, 0) = 0")
            .arg(extent.PrintedLines(), extent.AmountColumn(), extent.adjusted ? "IAS_RES_YEVM_NO" : "RES_YEVM_NO");
    const Variant earliest =
        SelectValue("SELECT MIN(F.TARIH) " + unnumbered, {{"ilk", yearStart}, {"son", monthStart.addDays(-1)}});
    if (earliest.IsNull())
        return std::nullopt;
    const QDate from = LocalizationConvert::GetFirstDayDateOfMonth(earliest.AsDate());
    const int missing = SelectValue("SELECT COUNT(DISTINCT F.FISNO) " + unnumbered,
                                    {{"ilk", from}, {"son", LocalizationConvert::GetLastDayDateOfMonth(from)}})
                            .AsInteger();
    const QString month = MonthName(LocalizationConvert::GetLocalMonthFromDateTime(from).toInt());
    const bool monthBefore = from == LocalizationConvert::GetFirstDayDateOfMonth(monthStart.addDays(-1));
    const Message& text =
        monthBefore ? ForBook(extent.adjusted, msg::OncekiAyNumarasizFis, msg::OncekiAyDuzeltilmisNumarasizFis)
                    : ForBook(extent.adjusted, msg::DahaOncekiAyNumarasizFis, msg::DahaOncekiAyDuzeltilmisNumarasizFis);
    return text.Format(month, missing, month);
}

std::optional<RangeEnd> SkipsOrRepeatsEntries(const JournalExtent& extent, const JournalStart& start)
{
    // The month's entries are ranked as the carry-in counts them; those from the first day on are each either counted
    // or printed, never both and never neither. One left out after the range's last voucher asks for a later last;
    // any other, one left out before the first or one counted and printed again, for another first.
    const QString sql = QString(R"(WITH E AS (SELECT F.TARIH, F.FISNO, ROW_NUMBER() OVER (ORDER BY F.TARIH, F.FISNO) N
                                              %1 AND F.TARIH BETWEEN :ayBasi AND :son GROUP BY F.TARIH, F.FISNO)
                                   SELECT MIN(CASE WHEN FISNO > :sonFis THEN 1 ELSE 0 END) FROM E
                                   WHERE TARIH >= :ilk AND (N <= :sayilan) = (FISNO BETWEEN :ilkFis AND :sonFis))")
                            .arg(extent.PrintedLines());
    const Variant end = SelectValue(sql, {{"ayBasi", LocalizationConvert::GetFirstDayDateOfMonth(extent.first)},
                                          {"son", extent.last},
                                          {"ilk", start.firstDate},
                                          {"sayilan", start.counted},
                                          {"ilkFis", extent.vouchers.first},
                                          {"sonFis", extent.vouchers.last}});
    if (end.IsNull())
        return std::nullopt;
    return end.AsInteger() == 1 ? RangeEnd::Last : RangeEnd::First;
}

bool CountedAmidPrinted(const JournalExtent& extent, const JournalStart& start, const QString& order)
{
    // The carry-in counts the month's first entries by date and voucher; in the book's order they must come first
    // too. The voucher's type is one for all its lines.
    if (start.counted == 0 || order.isEmpty())
        return false;
    const QString sql = QString(R"(WITH E AS (SELECT ROW_NUMBER() OVER (ORDER BY F.TARIH, F.FISNO) D,
                                                     ROW_NUMBER() OVER (ORDER BY %2, F.TARIH, F.FISNO) B
                                              %1 AND F.TARIH BETWEEN :ayBasi AND :son
                                              GROUP BY F.TARIH, F.FISNO, M.FISTIP)
                                   SELECT 1 FROM E WHERE D <= :sayilan AND B > :sayilan LIMIT 1)")
                            .arg(extent.PrintedLines(), order);
    return !SelectValue(sql, {{"ayBasi", LocalizationConvert::GetFirstDayDateOfMonth(extent.first)},
                              {"son", extent.last},
                              {"sayilan", start.counted}})
                .IsNull();
}

AccountTotals DayTotals(const JournalExtent& extent, QDate day)
{
    return SumOfLines(extent, day, day);
}

namespace {

/// The latest month of the fiscal year before the extent's whose figures, typed in for books that were kept elsewhere
/// until then, stand for more than the ledger holds: none of its lines with an amount in the book's column lie on or
/// before that month's last day, as the adjusted book taken over after the statutory one has none but those since. Its
/// year and month; nothing where the books live here from the fiscal year's start, no such month was typed, or the
/// latest typed has no totals.
std::optional<std::pair<int, int>> MonthKeptElsewhere(const JournalExtent& extent, QDate sumsFrom)
{
    std::optional<QDate> firstLine;
    for (const auto& [year, month, end] : EarlierMonthsOfYear(extent)) {
        // A month typed with its entry number alone is one kept elsewhere too: the month after carried its totals in.
        if (end.entry == 0 && end.totals.debit.IsZero() && end.totals.credit.IsZero())
            continue;
        if (!firstLine) {
            const Conditions lines = Conditions()
                                         .Range("TARIH", sumsFrom, extent.last)
                                         .Add(BranchCondition(extent))
                                         .Add(extent.AmountColumn() + " <> 0");
            const QString sql = "SELECT MIN(TARIH) FROM TAVFIS WHERE " + lines.Sql();
            firstLine = SelectValue(sql).AsDate();
        }
        const QDate monthEnd = LocalizationConvert::GetLastDayDateOfMonth(
            LocalizationConvert::EnCodeToLocalDate(QString::number(year), QString::number(month), "1"));
        if (!firstLine->isValid() || *firstLine > monthEnd) {
            if (end.totals.debit.IsZero() && end.totals.credit.IsZero())
                return std::nullopt;
            return std::pair{year, month};
        }
    }
    return std::nullopt;
}

/// The first day whose lines the year's totals sum: none where the company holds no earlier years.
QDate SumsFrom(const JournalExtent& extent)
{
    const bool holdsEarlierYears = DevirSirketiBul(extent.last).inThisCompany;
    return holdsEarlierYears ? MaliBaslangicTarihi(TavSettings().TavBasAy, {}, extent.last) : QDate();
}

} // namespace

QString YearToDateSums(const JournalExtent& extent)
{
    const QDate sumsFrom = SumsFrom(extent);
    const QString sums = SumsOfLines(extent, sumsFrom, extent.last);
    // Books taken over amid the fiscal year carry in the figures of the months kept elsewhere, which the ledger does
    // not hold: the year's totals are those figures and the lines since, so that the book ends on what it carried in
    // and printed, and the month after carries that in.
    const std::optional<std::pair<int, int>> keptElsewhere = MonthKeptElsewhere(extent, sumsFrom);
    if (!keptElsewhere)
        return sums;
    const auto [year, month] = *keptElsewhere;
    const auto figure = [&](const char* column) {
        return QString("COALESCE((SELECT %1 FROM TAVARES WHERE %2 ORDER BY SUBE_KODU LIMIT 1), 0)")
            .arg(ResultColumn(extent.adjusted, column, month), ResultsOfYear(year));
    };
    return QString("SELECT COALESCE(S.B, 0) + %2 B, COALESCE(S.A, 0) + %3 A FROM (%1) S")
        .arg(sums, figure("KUMULEB"), figure("KUMULEA"));
}

AccountTotals YearToDateTotals(const JournalExtent& extent)
{
    const DbRow sums = SelectRow(YearToDateSums(extent));
    return {sums["B"].AsDecimal(), sums["A"].AsDecimal()};
}

QString YearToDateMonthTotals(const JournalExtent& extent)
{
    return QString("(%1, %2) = (SELECT COALESCE(S.B, 0), COALESCE(S.A, 0) FROM (%3) S)")
        .arg(ResultColumn(extent.adjusted, "KUMULEB", extent.month),
             ResultColumn(extent.adjusted, "KUMULEA", extent.month), YearToDateSums(extent));
}

namespace {

/// The order of a month's entries, which the order of the dates and vouchers always ends.
QString EntryRanking(const QString& order)
{
    return order + (order.isEmpty() ? "" : ", ") + "F.TARIH, F.FISNO";
}

/// The order's own terms as one value that orders alike, which lines of two sources share.
QString OrderKey(const QString& order)
{
    return order.isEmpty() ? QString("0") : "ROW(" + order + ")";
}

} // namespace

NumberedEntries NumberJournalEntries(const JournalEntries& entries)
{
    const QString order = EntryRanking(entries.order);
    const QString otherOrder = entries.otherOrder.isEmpty() ? entries.order : entries.otherOrder;
    // The entries of the earlier lines are ranked with those numbered, but not numbered: they keep their numbers. So
    // are those of the later lines, where the order may put one of them first.
    QString keyed = QString("SELECT F.FISNO, F.TARIH, %1 K, 1 KISIM %2 GROUP BY %3")
                        .arg(OrderKey(entries.order), entries.lines, order);
    const auto rankAlso = [&](const QString& lines, int part) {
        keyed += QString(" UNION ALL SELECT F.FISNO, F.TARIH, %1 K, %2 KISIM %3 GROUP BY %4")
                     .arg(OrderKey(otherOrder))
                     .arg(part)
                     .arg(lines, EntryRanking(otherOrder));
    };
    if (!entries.earlier.isEmpty())
        rankAlso(entries.earlier, 0);
    if (!entries.later.isEmpty() && entries.laterRanked)
        rankAlso(entries.later, 2);
    // A voucher whose lines go on after the numbered days keeps its later entry's number, where that was numbered
    // first: a voucher of two dates keeps the later entry's number, whichever part of the month comes first.
    const QString later = entries.later.isEmpty() ? QString("SELECT FISNO FROM RANKED WHERE FALSE")
                          : entries.laterRanked   ? QString("SELECT DISTINCT FISNO FROM RANKED WHERE KISIM = 2")
                                                  : QString("SELECT DISTINCT F.FISNO %1").arg(entries.later);
    // The lines are grouped into entries before they are ranked, and each voucher's header is found by its key, from
    // the numbered vouchers, so that the plan stays a short walk of the key whatever the server knows of the tables.
    // The update is a part of the statement, which runs it whether or not its rows are read. A voucher that has its
    // number already is not written again.
    // A voucher of the days numbered that has no entry any more keeps no number: two vouchers would show the same.
    const QString leftOut = entries.scope.isEmpty() ? QString()
                                                    : QString(R"(, LEFT_OUT AS (
                                       UPDATE TAVMAS SET %1 = 0
                                       WHERE (TAVMAS.YIL_KODU, TAVMAS.AY_KODU) = (:numaraYil, :numaraAy)
                                         AND COALESCE(TAVMAS.%1, 0) <> 0
                                         AND TAVMAS.MAS_FISNO IN (SELECT F.FISNO %2)
                                         AND TAVMAS.MAS_FISNO NOT IN (SELECT FISNO FROM RANKED)
                                         AND TAVMAS.MAS_FISNO NOT IN (SELECT FISNO FROM LATER)
                                       RETURNING 1))")
                                                          .arg(entries.column, entries.scope);
    const QString sql = QString(R"(WITH KEYED AS MATERIALIZED (%1),
                                   RANKED AS MATERIALIZED (
                                       SELECT FISNO, TARIH, KISIM,
                                              :onceki + ROW_NUMBER() OVER (ORDER BY K, TARIH, FISNO) MADDE
                                       FROM KEYED),
                                   ENTRIES AS MATERIALIZED (SELECT FISNO, TARIH, MADDE FROM RANKED WHERE KISIM = 1),
                                   LATER AS MATERIALIZED (%2),
                                   VOUCHERS AS MATERIALIZED (
                                       SELECT V.FISNO, V.MADDE, L.FISNO IS NOT NULL GOES_ON
                                       FROM (SELECT FISNO, MAX(MADDE) MADDE FROM ENTRIES GROUP BY FISNO) V
                                       LEFT JOIN LATER L ON L.FISNO = V.FISNO),
                                   NUMBERED AS (
                                       UPDATE TAVMAS SET %3 = E.MADDE
                                       FROM VOUCHERS E
                                       WHERE (TAVMAS.YIL_KODU, TAVMAS.AY_KODU, TAVMAS.MAS_FISNO) =
                                             (:numaraYil, :numaraAy, E.FISNO)
                                         AND TAVMAS.%3 IS DISTINCT FROM E.MADDE
                                         AND NOT (E.GOES_ON AND COALESCE(TAVMAS.%3, 0) > E.MADDE)
                                       RETURNING 1)%4
                                   SELECT GREATEST(MAX(MADDE) FILTER (WHERE KISIM = 1),
                                                   :onceki + COUNT(*) FILTER (WHERE KISIM < 2)) MADDE,
                                          MAX(TARIH) FILTER (WHERE KISIM = 1) TARIH
                                   FROM RANKED)")
                            .arg(keyed, later, entries.column, leftOut);
    // A month's lines and vouchers that were just written are not yet in the statistics, which then take them for a
    // handful and pair each voucher with every entry: 80.000 lines took minutes. By their keys each is one pass.
    Execute("SET LOCAL enable_nestloop = off");
    const DbRow last = SelectRow(
        sql,
        entries.params + Params{{"onceki", entries.before}, {"numaraYil", entries.year}, {"numaraAy", entries.month}});
    return {last["MADDE"].AsInteger(), last["TARIH"].AsDate()};
}

int StoredMonthEnd(int year, int month, bool adjusted)
{
    const DbRow results = ReadResults(year);
    return results ? results[ResultColumn(adjusted, "YEVMIYE", month)].AsInteger() : 0;
}

bool StoresMonthEnd(int year, int month, bool adjusted, QDate last)
{
    // A part of the month numbered again, which stops before the day that the month was numbered up to, leaves the
    // end that the whole month stored: the month after goes on from it, and a print of the rest is a print again.
    const DbRow results = ReadResults(year);
    const QDate numberedUpTo = results ? results[ResultColumn(adjusted, "YEVCEKTAR", month)].AsDate() : QDate();
    return !numberedUpTo.isValid() || last >= numberedUpTo;
}

std::optional<Caption> RestOfMonthToNumberAgain(const JournalEntries& month, bool adjusted, QDate partLast, int partEnd)
{
    const DbRow results = ReadResults(month.year);
    const QDate numberedUpTo = results ? results[ResultColumn(adjusted, "YEVCEKTAR", month.month)].AsDate() : QDate();
    if (!numberedUpTo.isValid() || partLast >= numberedUpTo)
        return std::nullopt;
    // The rest's entries keep the numbers of the month's last numbering; a voucher added to them since has none, nor
    // has one of days not numbered yet, where a later part of the month was numbered first. The rest goes on from the
    // number of its first numbered voucher less the entries of the rest up to that voucher's last one, which gave it
    // its number: where the numbering ranks the whole month, less those of the month before it that are not the
    // part's. A voucher that also has lines up to the part's end took its number there or before.
    const QString order = EntryRanking(month.order);
    const QString sql =
        QString(R"(WITH RANKED AS MATERIALIZED (
                                       SELECT F.FISNO, F.TARIH, MAX(M.%1) NUMARA, ROW_NUMBER() OVER (ORDER BY %3) N
                                       %2 AND (F.YIL_KODU, F.AY_KODU) = (:numaraYil, :numaraAy) %4
                                       GROUP BY %3),
                                   REST AS MATERIALIZED (
                                       SELECT FISNO, NUMARA, N - (SELECT COUNT(*) FROM RANKED WHERE TARIH <= :bolumSonu) N
                                       FROM RANKED WHERE TARIH > :bolumSonu AND TARIH <= :numaraTarihi),
                                   NUMBERED AS (
                                       SELECT R.FISNO, MAX(R.NUMARA) NUMARA, MAX(R.N) N FROM REST R
                                       WHERE R.NUMARA > 0
                                         AND NOT EXISTS (SELECT 1 %2 AND (F.YIL_KODU, F.AY_KODU, F.FISNO) =
                                                                         (:numaraYil, :numaraAy, R.FISNO)
                                                           AND F.TARIH <= :bolumSonu)
                                       GROUP BY R.FISNO)
                                   SELECT COALESCE((SELECT NUMARA - N FROM NUMBERED ORDER BY N LIMIT 1),
                                                   :ayinSonu - (SELECT COUNT(*) FROM REST)))")
            .arg(month.column, month.lines, order,
                 month.laterRanked ? QString() : "AND F.TARIH > :bolumSonu AND F.TARIH <= :numaraTarihi");
    const Params params{{"ayinSonu", results[ResultColumn(adjusted, "YEVMIYE", month.month)].AsInteger()},
                        {"numaraYil", month.year},
                        {"numaraAy", month.month},
                        {"bolumSonu", partLast},
                        {"numaraTarihi", numberedUpTo}};
    const int goesOnFrom = SelectValue(sql, month.params + params).AsInteger();
    if (goesOnFrom == partEnd)
        return std::nullopt;
    return ForBook(adjusted, msg::AyinKalaniNumaralanmis, msg::AyinKalaniDuzeltilmisNumaralanmis)
        .Format(LocalizationConvert::DateToLocalStr(partLast.addDays(1)),
                LocalizationConvert::DateToLocalStr(numberedUpTo), goesOnFrom, partEnd);
}

std::optional<Caption> EarlierDaysToNumberAgain(const JournalEntries& month, QDate partFirst)
{
    const QDate monthStart = LocalizationConvert::GetFirstDayDateOfMonth(partFirst);
    if (partFirst <= monthStart)
        return std::nullopt;
    // The earlier days end with the number of their last numbered voucher and the entries after it that have none
    // yet, of vouchers added since or of days not numbered yet. Where the numbering ranks the whole month, an entry's
    // place among its days is its place in the month. A voucher that also has lines from the part on took its number
    // there or after.
    const QString order = EntryRanking(month.order);
    const QString sql =
        QString(R"(WITH RANKED AS MATERIALIZED (
                                       SELECT F.FISNO, F.TARIH, MAX(M.%1) NUMARA, ROW_NUMBER() OVER (ORDER BY %3) N
                                       %2 AND (F.YIL_KODU, F.AY_KODU) = (:numaraYil, :numaraAy)
                                         AND F.TARIH >= :ayinIlki %4
                                       GROUP BY %3),
                                   EARLIER AS MATERIALIZED (SELECT FISNO, NUMARA, N FROM RANKED WHERE TARIH < :bolumBasi),
                                   NUMBERED AS (
                                       SELECT E.FISNO, MAX(E.NUMARA) NUMARA, MAX(E.N) N FROM EARLIER E
                                       WHERE E.NUMARA > 0
                                         AND NOT EXISTS (SELECT 1 %2 AND (F.YIL_KODU, F.AY_KODU, F.FISNO) =
                                                                         (:numaraYil, :numaraAy, E.FISNO)
                                                           AND F.TARIH >= :bolumBasi)
                                       GROUP BY E.FISNO)
                                   SELECT (SELECT NUMARA - N FROM NUMBERED ORDER BY N DESC LIMIT 1) +
                                          (SELECT COUNT(*) FROM EARLIER) SON,
                                          (SELECT COUNT(*) FROM EARLIER) ONCEKI)")
            .arg(month.column, month.lines, order, month.laterRanked ? QString() : QString("AND F.TARIH < :bolumBasi"));
    const DbRow earlier = SelectRow(sql, month.params + Params{{"numaraYil", month.year},
                                                               {"numaraAy", month.month},
                                                               {"ayinIlki", monthStart},
                                                               {"bolumBasi", partFirst}});
    if (earlier["SON"].IsNull())
        return std::nullopt;
    const int earlierEnd = earlier["SON"].AsInteger();
    const int partGoesOnFrom = month.before + earlier["ONCEKI"].AsInteger();
    if (earlierEnd == partGoesOnFrom)
        return std::nullopt;
    return ForBook(AdjustedBook(month), msg::OncekiGunlerNumaralanmis, msg::OncekiGunlerDuzeltilmisNumaralanmis)
        .Format(LocalizationConvert::DateToLocalStr(monthStart),
                LocalizationConvert::DateToLocalStr(partFirst.addDays(-1)), earlierEnd, partGoesOnFrom);
}

std::optional<Caption> NextMonthsToNumberAgain(int year, int month, bool adjusted, int storedEnd, int newEnd)
{
    if (newEnd == storedEnd)
        return std::nullopt;
    // The month after as its numbering finds the month before: none after the fiscal year's last month, and after
    // December of a year that starts later, January of the next year's row.
    const int firstMonth = TavSettings().TavBasAy;
    int nextYear = year;
    int nextMonth = month + 1;
    if (month == 12) {
        if (firstMonth == 1)
            return std::nullopt;
        nextYear = year + 1;
        nextMonth = 1;
    } else if (nextMonth == firstMonth) {
        return std::nullopt;
    }
    if (StoredMonthEnd(nextYear, nextMonth, adjusted) == 0)
        return std::nullopt;
    return ForBook(adjusted, msg::SonrakiAyNumaralanmis, msg::SonrakiAylarDuzeltilmisNumaralanmis)
        .Format(MonthName(nextMonth), storedEnd, newEnd);
}

void CorrectMonthEnd(int year, int month, bool adjusted, const JournalPosition& end, QDate lastEntryDate)
{
    Transaction transaction;
    // Before the year's row, as a numbering takes them.
    LockUntilTransactionEnds(JournalNumberingLocks(year, month, adjusted).first());
    // Read once the month is held, so that a month produced while the correction waited is seen.
    if (!adjusted)
        RequireMonthOpen(QDate(year, month, 1));
    if (!ReadResults(year))
        AddResults(year);
    StoreMonthEnd(year, month, adjusted, end, lastEntryDate);
    transaction.Commit();
}

void RequireBookMonthOpen(const JournalExtent& extent)
{
    if (extent.adjusted)
        return;
    const QDate month(extent.year, extent.month, 1);
    RequireMonthOpen(month);
    // The entry numbers of a month whose e-ledger the authority approved are the authority's, whether or not the
    // taxpayer locks the months produced: stamped again, in an order of the book's own or after a voucher changed,
    // they would no longer be those of the approved ledger. The preparation refuses such a month as well.
    if (ApprovedPeriod(extent.year, extent.month, extent.allBranches))
        RaiseWarning(msg::OnaylanmisAyResmiBasilmaz.Format(MonthName(extent.month), extent.year));
    // Where branches keep their own books, a head office's book of every branch stamps their vouchers too.
    if (!Session().SubeliTavelmor || !extent.allBranches)
        return;
    const QString sql = "SELECT DISTINCT F.SUBE_KODU " + extent.PrintedLines() +
                        " AND F.TARIH BETWEEN :ilk AND :son AND F.FISNO BETWEEN :ilkFis AND :sonFis";
    for (const DbRow& branch : Select(sql, {{"ilk", extent.first},
                                            {"son", extent.last},
                                            {"ilkFis", extent.vouchers.first},
                                            {"sonFis", extent.vouchers.last}}))
        RequireMonthOpen(month, branch["SUBE_KODU"].AsInteger());
}

int StampJournal(const JournalExtent& extent, const JournalEntries& entries, const JournalPosition& end,
                 QDate lastEntryDate)
{
    Transaction transaction;
    if (!entries.lines.isEmpty())
        NumberJournalEntries(entries);
    const bool stores = StoresMonthEnd(extent.year, extent.month, extent.adjusted, extent.last);
    if (stores)
        StoreMonthEnd(extent.year, extent.month, extent.adjusted, end, lastEntryDate);
    transaction.Commit();
    return stores ? end.entry : StoredMonthEnd(extent.year, extent.month, extent.adjusted);
}

} // namespace tavelmor
