#include "ledger/books/journal_book.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/exception_engine.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "ledger/books/journal_results.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/reports/code_texts.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message FisNo{778};
constexpr Message GunToplami{779};
constexpr Message NakliYekun{780};
constexpr Message AralikMaddeAtliyor{14398};
constexpr Message SayilanMaddeArada{15065};
constexpr Message ResmiBasimSaklanamadi{14496};
} // namespace msg

enum { Kod = 1, Ad, Aciklama, Borc, Alacak };

constexpr int kProgram = 140;
constexpr int kDraftPageLength = 58;
constexpr int kUsualNameLength = 35;
constexpr int kUsualDescriptionLength = 33;

using Lines = std::span<const DbRow>;

/// Calls `write` for each stretch of lines that agree in `key`.
void ForEachRun(Lines lines, const auto& key, const auto& write)
{
    while (!lines.empty()) {
        const auto value = key(lines.front());
        const size_t count =
            std::ranges::find_if(lines, [&](const DbRow& line) { return key(line) != value; }) - lines.begin();
        write(lines.first(count));
        lines = lines.subspan(count);
    }
}

/// A line's value in a column as its runs compare it, an empty one as none; it is not made a text, which for a date
/// cost more than the rest of the comparing of a month's lines.
struct RunKey {
    Variant value;
    bool operator==(const RunKey& other) const
    {
        return value.IsEmpty() || other.value.IsEmpty() ? value.IsEmpty() && other.value.IsEmpty()
                                                        : value == other.value;
    }
};

auto By(const char* column)
{
    return [column](const DbRow& line) { return RunKey{line[column]}; };
}

Decimal Sum(Lines lines, const char* column)
{
    Decimal sum;
    for (const DbRow& line : lines)
        sum += line[column].AsDecimal();
    return sum;
}

bool IsCredit(const DbRow& line)
{
    return line["BA"].AsString() == "2";
}

/// The latest date of the lines, which the month is printed up to, whatever their order: closing vouchers printed last
/// may be dated before other entries.
QDate LatestDate(Lines lines)
{
    QDate latest;
    for (const DbRow& line : lines)
        latest = std::max(latest, line["TARIH"].AsDate());
    return latest;
}

QString Indent(const DbRow& line)
{
    return IsCredit(line) ? "   " : "";
}

/// Empty for a line without a source document.
QString DocumentText(const DbRow& line)
{
    const QDate date = line["EK_TARIH"].AsDate();
    const bool dated = date > QDate(1900, 1, 1);
    if (!dated && line["BELGE_NO"].IsEmpty() && line["BELGE_TIPI"].IsEmpty())
        return {};
    return line["BELGE_TIPI"].AsString() + " " + line["BELGE_NO"].AsString() +
           (dated ? " " + LocalizationConvert::DateToLocalStr(date) : "") + " " + line["ODEMETURU"].AsString();
}

QString EntryOrder(bool startMoved)
{
    if (!startMoved && GetPrgParamBool("TAVELMOR", "MAHTIPSIRALA"))
        return "F.TARIH, M.FISTIP, F.FISNO";
    if (!startMoved && GetPrgParamBool("TAVELMOR", "FISNOSIRALA"))
        return "F.FISNO, F.TARIH";
    if (GetPrgParamBool("EDEFTER", "ACILIS_KAPANIS_SIRALI"))
        return "CASE M.FISTIP WHEN 'A' THEN 1 WHEN 'K' THEN 3 ELSE 2 END, F.TARIH, M.FISTIP, F.FISNO";
    return "F.TARIH, F.FISNO";
}

/// The lines that the run prints, as "FROM ... WHERE ...", with their parameters.
std::pair<QString, Params> PrintedLinesOf(const JournalExtent& extent, const JournalStart& start,
                                          const QString& join = {})
{
    return {extent.PrintedLines(join) + " AND F.TARIH BETWEEN :ilk AND :son AND F.FISNO BETWEEN :ilkFis AND :sonFis",
            {{"ilk", start.firstDate},
             {"son", extent.last},
             {"ilkFis", extent.vouchers.first},
             {"sonFis", extent.vouchers.last}}};
}

/// With each line the year's totals up to the run's last date, YTD_B and YTD_A, which the book prints after them and an
/// official run stores: read by the one statement, they are the sums of the lines as it read them, whatever another
/// station writes meanwhile. They are summed apart from the lines, which the server then reads as it would alone.
std::vector<DbRow> ReadLines(const JournalExtent& extent, const JournalStart& start)
{
    const QString documents = R"(LEFT JOIN TAVFISEK E ON (E.TAVYIL_KODU, E.TAVAY_KODU, E.TAVFISNO, E.TAVSIRA) =
                                                         (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA))";
    const auto [from, params] = PrintedLinesOf(extent, start, documents);
    const QString sql = QString(R"(WITH T AS MATERIALIZED (%5)
                   SELECT F.FISNO, F.HES_KOD, F.TARIH, F.BA, F.ACIKLAMA, F.%1 TUTAR, F.MIKTAR, F.REF_KOD, F.PROJE_KODU,
                          E.BELGE_NO, E.TARIH EK_TARIH, E.BELGE_TIPI, E.%4 ODEMETURU,
                          (SELECT B FROM T) YTD_B, (SELECT A FROM T) YTD_A
                   %2 ORDER BY %3, F.BA, F.HES_KOD, F.SIRA)")
                            .arg(extent.AmountColumn(), from, EntryOrder(start.FisNoKontrol),
                                 spare::tavfisek::OdemeTuru, YearToDateSums(extent));
    std::vector<DbRow> lines;
    for (const DbRow& line : Select(sql, params))
        lines.push_back(line);
    return lines;
}

/// The entries as the book prints them: the same lines in the same order, numbered after those carried in.
JournalEntries EntriesOf(const JournalExtent& extent, const JournalStart& start)
{
    const auto [from, params] = PrintedLinesOf(extent, start);
    // A voucher that goes on after the run's last day keeps the number of its later entry, printed before.
    const bool monthGoesOn = extent.last < LocalizationConvert::GetLastDayDateOfMonth(extent.first);
    // The vouchers of the days numbered whatever their amounts, but for one with an entry on a day before them, printed
    // there under its number.
    JournalExtent anyAmount = extent;
    anyAmount.withZeros = true;
    const QString scope = PrintedLinesOf(anyAmount, start).first + " AND F.FISNO NOT IN (SELECT F.FISNO " +
                          extent.PrintedLines() + " AND (F.YIL_KODU, F.AY_KODU) = (:numaraYil, :numaraAy)" +
                          " AND F.TARIH < :ilk)";
    return {.year = extent.year,
            .month = extent.month,
            .lines = from,
            .params = params,
            .order = EntryOrder(start.FisNoKontrol),
            .before = start.carried.entry,
            .later = monthGoesOn ? extent.PrintedLines() +
                                       " AND (F.YIL_KODU, F.AY_KODU) = (:numaraYil, :numaraAy) AND F.TARIH > :son"
                                 : QString(),
            .scope = scope,
            .column = extent.adjusted ? "IAS_RES_YEVM_NO" : "RES_YEVM_NO"};
}

class JournalBook {
public:
    JournalBook(const JournalBookOptions& options, ReportWriter& report, const MonthPreparation& prepare)
        : options_(options), report_(report), prepare_(prepare), toldBefore_(options.toldBefore)
    {
    }

    void Write()
    {
        const ReportLayout& layout = report_.Layout;
        BeginBookPages(report_, layout.Taslak ? kDraftPageLength - layout.TopSkipRow : layout.Perfore,
                       [this] { TurnPage(); });
        // An official run holds the month from its reading to its stamp, so that the numbers it stores are those it
        // printed, and goes on from the end of the month before as another station's numbering of it leaves it;
        // after the question of `CarryIn`, which nobody should answer while the month waits, and after the month's
        // preparation, which holds the month in a transaction of its own that has ended by then: the book reads what
        // it numbered.
        const JournalExtent& extent = options_.extent;
        // Before the question whether to print the month again and before its preparation; and again once the month
        // is held, so that a month produced while the book waited for it is seen.
        if (options_.official)
            RequireBookMonthOpen(extent);
        std::optional<Transaction> held;
        MonthHold hold;
        if (options_.official)
            hold = {.take =
                        [&] {
                            held.emplace();
                            HoldVouchersOfPeriod({extent.year, extent.month},
                                                 JournalNumberingLocks(extent.year, extent.month, extent.adjusted));
                            RequireBookMonthOpen(extent);
                        },
                    .release = [&] { held.reset(); }};
        std::function<void(const std::function<void()>&)> prepare;
        if (prepare_)
            prepare = [this](const std::function<void()>& held) { prepare_(toldBefore_, held); };
        const std::optional<JournalStart> start = CarryIn(extent, hold, prepare);
        if (!start)
            return;
        if (options_.official) {
            if (const std::optional<RangeEnd> end = SkipsOrRepeatsEntries(options_.extent, *start))
                throw EJournalRangeRefused(msg::AralikMaddeAtliyor, *end);
            if (CountedAmidPrinted(options_.extent, *start, EntryOrder(start->FisNoKontrol)))
                throw EJournalRangeRefused(msg::SayilanMaddeArada, RangeEnd::FirstDay);
        }
        position_ = start->carried;
        page_ = position_.totals;
        beginsAmidDay_ = start->FisNoKontrol;
        for (const DbRow& account : Select("SELECT HESAP_KODU, AGM, HS_ADI, HS_YD_ADI, OLCU_BIRIM FROM MUPLAN"))
            chart_.insert(account["HESAP_KODU"].AsString(), account);
        const std::vector<DbRow> lines = ReadLines(options_.extent, *start);
        // The months after, which may go on from the end that the stamp moves, and the rest of the month after a part
        // printed again, which may no longer go on from the part's end, are read while the month is held, and told of
        // once it is not.
        const int storedEnd = options_.official ? StoredMonthEnd(extent.year, extent.month, extent.adjusted) : 0;
        std::optional<Caption> unnumberedBefore = options_.official ? EarlierMonthsNotNumbered(extent) : std::nullopt;
        // The preparation that numbered the statutory book's month for it has told it in its own words.
        if (unnumberedBefore && !extent.adjusted && !toldBefore_.isEmpty()) {
            const std::optional<Caption> prepared = EarlierMonthsNotPrepared(extent);
            if (prepared && toldBefore_.contains(prepared->Text()))
                unnumberedBefore.reset();
        }
        const std::optional<Caption> leftOutBefore =
            options_.official && !unnumberedBefore ? VouchersLeftOutBefore(extent) : std::nullopt;
        // A stamp that the server refuses is told in the book's words: its own, which may quote any value of the
        // rows, stay in the details, unless a rule of the database wrote them for the user.
        const auto stamp = [&](const JournalEntries& entries, const JournalPosition& end, QDate lastEntryDate) {
            std::vector<Caption> notices;
            try {
                const int newEnd = StampJournal(extent, entries, end, lastEntryDate);
                if (unnumberedBefore)
                    notices.push_back(*unnumberedBefore);
                if (leftOutBefore)
                    notices.push_back(*leftOutBefore);
                const JournalEntries month{.year = extent.year,
                                           .month = extent.month,
                                           .lines = extent.PrintedLines(),
                                           .order = EntryOrder(start->FisNoKontrol),
                                           .before = start->carried.entry - start->counted,
                                           .column = extent.adjusted ? "IAS_RES_YEVM_NO" : "RES_YEVM_NO"};
                if (std::optional<Caption> next =
                        NextMonthsToNumberAgain(extent.year, extent.month, extent.adjusted, storedEnd, newEnd))
                    notices.push_back(*next);
                else if (std::optional<Caption> rest =
                             RestOfMonthToNumberAgain(month, extent.adjusted, extent.last, end.entry))
                    notices.push_back(*rest);
                // The days before a book that starts with a day's first voucher; one that starts amid a day counts the
                // day's vouchers before it.
                if (!start->FisNoKontrol && extent.vouchers.first == WholeVoucherRange(extent.allBranches).first) {
                    if (std::optional<Caption> earlier = EarlierDaysToNumberAgain(month, start->firstDate))
                        notices.push_back(*earlier);
                }
                held->Commit();
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& error) {
                RaiseFailure(msg::ResmiBasimSaklanamadi, error);
            }
            for (const Caption& notice : notices) {
                if (!toldBefore_.contains(notice.Text()))
                    Warn(notice);
            }
        };

        DeclareColumns();
        BeginPage();
        if (!options_.detailAccountsOnly)
            report_.Blank();
        if (lines.empty()) {
            // A month without entries still hands its entry number and totals on, or the next month would number
            // from 1 again.
            if (options_.official)
                stamp({}, {position_.entry, YearToDateTotals(options_.extent)}, QDate());
            return;
        }
        ForEachRun(lines, By("TARIH"), [this](Lines day) { WriteDay(day); });

        // The last line needs no page after it.
        report_.CarryOver(0, {});
        position_.totals = {lines.front()["YTD_B"].AsDecimal(), lines.front()["YTD_A"].AsDecimal()};
        WriteTotals(position_.totals);
        if (options_.official)
            stamp(EntriesOf(options_.extent, *start), position_, LatestDate(lines));
    }

private:
    void DeclareColumns()
    {
        report_.SetColumns({TextColumn(534), TextColumn(Name(Message{504}.Text())).HiddenUnless(options_.name.shown),
                            TextColumn(Description(Message{541}.Text())).HiddenUnless(options_.description.shown),
                            AmountColumn(522), AmountColumn(523), TextColumn(728).When(options_.withQuantity),
                            QuantityColumn(609).When(options_.withQuantity),
                            TextColumn(539).Linked(ActReferans).When(options_.withReference),
                            TextColumn(1222).Linked(ActProje).When(options_.withProject)});
    }

    void BeginPage()
    {
        report_.Titles(Highlight(look::Navy));
        WriteTotals(position_.totals, msg::NakliYekun);
    }

    /// The page's totals and what it carries forward end it; the next page starts with the titles alone. The book
    /// counts its lines on from page to page, so the two closing lines take the room of two lines of the next page.
    void TurnPage()
    {
        WriteTotals(std::exchange(page_, {}), "Sayfa Toplamı");
        WriteTotals(position_.totals, msg::NakliYekun);
        report_.PageBreak(2);
        report_.Titles(Highlight(look::Navy));
    }

    void WriteDay(Lines lines)
    {
        ForEachRun(lines, By("FISNO"), [this](Lines entry) { WriteEntry(entry); });
        if (std::exchange(beginsAmidDay_, false))
            day_ = DayTotals(options_.extent, lines.front()["TARIH"].AsDate());
        WriteTotals(std::exchange(day_, {}), msg::GunToplami);
    }

    void WriteEntry(Lines lines)
    {
        const QString voucher = lines.front()["FISNO"].AsString();
        const QString date = LocalizationConvert::DateToLocalStr(lines.front()["TARIH"].AsDate());
        report_.SetStatus(voucher);
        ++position_.entry;
        // The date and the voucher number identify the entry: a length typed for names and descriptions would print a
        // part of them, as another voucher's number.
        report_.Heading({QString::number(position_.entry), options_.name.Whole("-------- " + date + " --------"),
                         options_.description.Whole(msg::FisNo.Text() + " : " + voucher)},
                        Highlight(look::Maroon));
        if (!options_.detailAccountsOnly)
            report_.Blank();
        ForEachRun(lines, By("BA"), [this](Lines side) { WriteSide(side); });
        WriteTotals(std::exchange(entry_, {}));
    }

    void WriteSide(Lines lines)
    {
        AccountSums sums;
        for (const DbRow& line : lines)
            sums.Add(line["HES_KOD"].AsString(), {line["TUTAR"].AsDecimal()});
        QStringList headed;
        ForEachRun(lines, By("HES_KOD"), [&](Lines ofAccount) {
            const DbRow& first = ofAccount.front();
            const QStringList above = AccountsAbove(first["HES_KOD"].AsString());
            for (const QString& account : above) {
                if (!headed.contains(account))
                    WriteSummary(account, sums.Below(account).debit, first);
            }
            headed = above;
            const size_t step = options_.cumulated ? ofAccount.size() : 1;
            for (size_t i = 0; i < ofAccount.size(); i += step)
                WriteDetail(ofAccount.subspan(i, step));
        });
    }

    /// The main account, the second-level group and the last group, as far as they exist and are asked for.
    QStringList AccountsAbove(const QString& account) const
    {
        QStringList above;
        const int levels = HesapKoduSeviyeSayisi(account);
        const auto add = [&](int level, const QString& kind) {
            const DbRow found = chart_.value(HesapKoduUstSeviye(account, level));
            if (found && found["AGM"].AsString() == kind)
                above << found["HESAP_KODU"].AsString();
        };
        if (options_.detailAccountsOnly || levels < 2)
            return above;
        add(1, "A");
        if (options_.withGroups && !options_.mainAccountsOnly) {
            if (levels >= 4)
                add(2, "G");
            add(levels - 1, "G");
        }
        return above;
    }

    void WriteSummary(const QString& account, Decimal sum, const DbRow& line)
    {
        report_.Line({CodeCell(account, line), NameCell(account, line), At(IsCredit(line) ? Alacak : Borc, Amount(sum)),
                      At(Alacak + 1, AccountField(account, "OLCU_BIRIM"))},
                     Highlight(look::Bold));
    }

    /// One row for these lines of one account.
    void WriteDetail(Lines lines)
    {
        const DbRow& line = lines.front();
        const Decimal amount = Sum(lines, "TUTAR");
        const AccountTotals sides = IsCredit(line) ? AccountTotals{0, amount} : AccountTotals{amount, 0};
        // Before the row, which may be the last of its page.
        for (AccountTotals* sum : {&entry_, &day_, &page_, &position_.totals})
            *sum += {sides.debit.Round(decimals_), sides.credit.Round(decimals_)};
        if (options_.mainAccountsOnly)
            return;

        const QString account = line["HES_KOD"].AsString();
        const QString document = options_.documents == SourceDocuments::None ? QString() : DocumentText(line);
        const bool replaces = !document.isEmpty() && options_.documents == SourceDocuments::InPlaceOfDescription;
        const int extra = int(Indent(line).size());
        ReportRow row{CodeCell(account, line),
                      NameCell(account, line),
                      Description(replaces ? document : line["ACIKLAMA"].AsString(), extra),
                      Amount(sides.debit),
                      Amount(sides.credit),
                      AccountField(account, "OLCU_BIRIM"),
                      Sum(lines, "MIKTAR")};
        if (!options_.cumulated)
            row.insert(row.end(), {line["REF_KOD"], line["PROJE_KODU"]});
        report_.Line(row);
        if (!document.isEmpty() && !replaces)
            report_.Line({At(Aciklama, Description(document, extra))});
    }

    void WriteTotals(const AccountTotals& totals, const Caption& label = {})
    {
        report_.Heading({At(Aciklama, Description(label.Text())), Amount(totals.debit), Amount(totals.credit)},
                        Highlight(look::Navy));
    }

    QString AccountField(const QString& account, const char* column) const
    {
        const DbRow row = chart_.value(account);
        return row ? row[column].AsString() : QString();
    }

    static ReportCell CodeCell(const QString& account, const DbRow& line)
    {
        return ReportCell(QString(Indent(line) + account)).Linked(ActMuplan, {account});
    }

    QString NameCell(const QString& account, const DbRow& line) const
    {
        return Name(Indent(line) + AccountField(account, options_.otherName ? "HS_YD_ADI" : "HS_ADI"));
    }

    QString Name(const QString& text) const { return options_.name.Cut(text, kUsualNameLength); }
    QString Description(const QString& text, int extra = 0) const
    {
        return options_.description.Cut(text, kUsualDescriptionLength, extra);
    }
    Look Highlight(const Look& look) const { return plain_ ? look::Plain : look; }
    /// With whole amounts asked for in the accounting parameters the book prints them as text; a zero stays a number.
    ReportCell Amount(Decimal amount) const
    {
        if (!wholeAmounts_ || amount.IsZero())
            return amount;
        return ReportCell(FormatBcdTutar(amount)).With(look::Right);
    }

    const JournalBookOptions& options_;
    ReportWriter& report_;
    const MonthPreparation& prepare_;
    QStringList toldBefore_;
    const bool plain_ = report_.Layout.Yazici && GetPrgParamBool("TAVELMOR", "NORMALDOKUM");
    const int decimals_ = TavOndalikAyari(kProgram, DecimalsOf::Amount);
    const bool wholeAmounts_ = !TavSettings().TavKurusVar;
    QHash<QString, DbRow> chart_;
    JournalPosition position_;
    AccountTotals entry_;
    AccountTotals day_;
    AccountTotals page_;
    bool beginsAmidDay_ = false;
};

} // namespace

EJournalRangeRefused::EJournalRangeRefused(const Caption& message, RangeEnd end) : EKovrelWarning(message), end(end) {}

void WriteJournalBook(const JournalBookOptions& options, ReportWriter& report, const MonthPreparation& prepare)
{
    JournalBook(options, report, prepare).Write();
}

} // namespace tavelmor
