/*
 * Prints vouchers as blocks, one for each run of neighbouring lines that share a voucher and a
 * day. WriteClassicVoucherList reads the listed lines in LineOrder's order, cuts them into blocks
 * and hands each to ListWriter, which writes the header, the account rows and the totals. The sums
 * of parent accounts come from a second, wider query, matched to the blocks by BlockKey.
 * ListWriter keeps the chart of accounts and the block before for the whole report, so one writer
 * must receive the blocks in the order in which they are printed.
 */
#include "ledger/reports/classic_voucher_list.h"

#include "core/db/list_condition.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/currency.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/reports/voucher_users.h"
#include "ledger/vouchers/voucher_type_names.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/whole_characters.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KayitTarihi{517};
constexpr Message FisNo{532};
constexpr Message Tarih{533};
constexpr Message Toplam{644};
constexpr Message Tipi{714};
constexpr Message Hazirlayan{724};
constexpr Message Onaylayan{725};
constexpr Message KontrolEden{824};
constexpr Message TanimsizTip{941};
constexpr Message RaporHazirlaniyor{1027};
constexpr Message ResmiDefterNo{1238};
constexpr Message SubeKodu{1369};
constexpr Message KaydiYapan{-1550};
constexpr Message IsletmeKodu{-4323};
} // namespace msg

using Options = ClassicVoucherListOptions;
using Range = Options::Range;
using Block = std::vector<DbRow>;

constexpr char kGap[] = "     ";
constexpr int kSignatureLength = 19;

// Positions in the report, counted from 1, and bound to the order of the list in Columns: a column
// added or moved there must be added or moved here. Cells placed with At go to these positions,
// and a cell without it follows the one before it.
enum Col {
    Code = 1,
    Name,
    Description,
    Quantity,
    Debit,
    Credit,
    CurrencyType,
    CurrencyName,
    CurrencyAmount,
    CompanyCurrencyType,
    CompanyCurrencyName,
    CompanyCurrencyAmount,
    Reference,
    ReferenceName,
    Project,
    ProjectName,
    SecondDescription,
    ThirdDescription,
    EntryDate,
    EntryUser,
    TransactionType,
};

// Columns that were not chosen stay in the list with their condition, so that the positions in Col
// do not shift with the options.
std::vector<ReportColumn> Columns(const Options& options)
{
    const auto text = [](int title, const Options::TextColumnOption& option) {
        return TextColumn(title).HiddenUnless(option.shown).Cut(option.length);
    };
    return {text(503, options.code),
            text(706, options.name),
            text(541, options.description),
            QuantityColumn(609).When(options.quantity),
            AmountColumn(522),
            AmountColumn(523),
            NumberColumn(580).When(options.currency),
            TextColumn(715).When(options.currency),
            NumberColumn(716, ndstDovTutar).When(options.currency),
            NumberColumn(717).When(options.companyCurrency),
            TextColumn(718).When(options.companyCurrency),
            NumberColumn(719, ndstFirmaDovTut).When(options.companyCurrency),
            TextColumn(539).Linked(ActReferans).When(options.reference),
            TextColumn(1825).When(options.referenceName),
            TextColumn(1249).Linked(ActProje).When(options.project),
            TextColumn(1824).When(options.projectName),
            TextColumn(536).When(options.secondDescription),
            TextColumn(1813).When(options.thirdDescription),
            TextColumn(msg::KayitTarihi).When(options.entryDate),
            TextColumn(msg::KaydiYapan).When(options.entryUser),
            TextColumn(-790).When(options.transactionType)};
}

// The expression serves as filter, as sort key and as GUN in both queries, which keeps their days
// comparable. The cast drops the time of entry: lines entered at 09:10 and 16:45 belong to one
// day, and a range includes its last day to the end. A range of numbers takes the plain line date.
QString DayOf(Range range)
{
    return range == Range::DocumentDate ? "F.EVRAKTARIHI"
           : range == Range::EntryDate  ? "CAST(F.KAYITTARIHI AS date)"
                                        : "F.TARIH";
}

/// Those of a listed line; a parent account's sums leave out the criteria that pick lines, not vouchers.
Conditions LineConditions(const Options& options, bool listed)
{
    Conditions where;
    // A range of numbers needs the year and month beside it, because a number identifies a voucher
    // only within them. A range of dates may span months and ignores both.
    if (options.range == Range::Number)
        where.Equal("F.YIL_KODU", options.year).Equal("F.AY_KODU", options.month).Range("F.FISNO", options.numbers);
    else
        where.Range(DayOf(options.range), options.from, options.to);
    where.Like("F.REF_KOD", options.referenceMask);
    // Text of blanks alone adds no condition. Other text is searched for anywhere in the
    // description, with its blanks kept: "rent " looks for '%rent %' and does not find "rental".
    for (const auto& [column, text] :
         {std::pair{"M.MASACIK1", options.description1}, {"M.MASACIK2", options.description2}}) {
        if (!text.trimmed().isEmpty())
            where.Like(column, '%' + text + '%');
    }
    if (!options.voucherType.isEmpty())
        where.Equal("M.FISTIP", options.voucherType);
    // A voucher carries its user as a mark in MASACIK1 or MASACIK3, with either prefix: number 12
    // is matched by KULL:12 and USER:12 in one of the two. The whole mark is compared, so 1 does
    // not find 12.
    if (Session().user_sor && !options.userNumber.isEmpty()) {
        const QList<Variant> marks{QString("KULL:" + options.userNumber), QString("USER:" + options.userNumber)};
        where.Add(Conditions().In("M.MASACIK1", marks).Sql() + " OR " + Conditions().In("M.MASACIK3", marks).Sql());
    }
    if (options.transferNumber > 0)
        where.Equal(QString("M.") + spare::tavmas::AktarimNo, options.transferNumber);
    // Left out for the parent accounts, whose sums therefore can exceed the listed lines below
    // them.
    if (listed && !options.transactionTypes.isEmpty())
        where.Add(ListOrValueCondition("F.ISLEMTIPI", options.transactionTypes));
    return where;
}

// Blocks are cut where neighbouring lines differ, so voucher and day must lead the order. For a
// range of dates the day comes first of all, and a voucher with two days appears under each.
// Without entry order, side and account follow, which brings together the lines that share a
// parent. SIRA comes last and settles ties.
QString LineOrder(const Options& options)
{
    QStringList order{"F.YIL_KODU", "F.AY_KODU", "F.FISNO"};
    if (options.range != Range::Number)
        order.prepend("GUN");
    if (!options.entryOrder)
        order << "GUN"
              << "F.BA"
              << "F.HES_KOD";
    // A description is read as Turkish: the server's own order of the characters puts Ç, İ, Ö, Ş and Ü after Z.
    if (options.byDescription)
        order << TurkishOrderSQL("F.ACIKLAMA");
    return order.join(", ") + ", F.SIRA";
}

DbRows ReadLines(const Options& options)
{
    // Only this filter brings bound parameters; the values of LineConditions are already part of
    // its text.
    const BoundCondition filter = options.lines.Where("F");
    // One call of arg() fills all the places in a single pass. Chained calls would search the
    // inserted conditions again, and a description such as "%1" in a Like would be taken for a
    // place. The inner join drops lines without a voucher header, while the left joins keep those
    // without a reference, a project or a branch row.
    return Select(
        QString(R"(SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, F.HES_KOD, F.TARIH, %1 AS GUN, F.BA, F.ACIKLAMA, F.TUTAR,
                          F.MIKTAR, F.REF_KOD, F.PROJE_KODU, F.DOVIZTIP, F.DOVIZTUT, F.FIRMADOVTIP, F.FIRMADOVTUT,
                          F.ACIKLAMA2, F.HESAPISMI, F.ISLEMTIPI, F.KAYITTARIHI, F.KAYITYAPANKUL, F.BELGE_TIPI,
                          F.BELGE_NO, F.BELGE_TARIHI, F.%4, M.FISTIP, M.MASACIK1, M.MASACIK2, M.MASACIK3,
                          M.RES_YEVM_NO, M.SUBE_KODU, M.KAYITTARIHI AS USTKAYITTARIHI,
                          M.KAYITYAPANKUL AS USTKAYITYAPANKUL, R.GRUP_ISIM, P.PROJE_ACIKLAMA, S.ISLETME_KODU
                   FROM TAVFISEKR F
                   JOIN TAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
                   LEFT JOIN TAVAREF R ON R.GRUP_KOD = F.REF_KOD
                   LEFT JOIN PROJE P ON P.PROJE_KODU = F.PROJE_KODU
                   LEFT JOIN TBLSUBELER S ON S.SUBE_KODU = F.SUBE_KODU
                   WHERE %2 ORDER BY %3)")
            .arg(DayOf(options.range), LineConditions(options, true).Add(filter.sql).Sql(), LineOrder(options),
                 spare::tavfisek::OdemeTuru),
        filter.params);
}

// Year, month and number together identify a voucher. The same three values are the arguments of
// the link to it, so their order matters there too.
QStringList VoucherOf(const DbRow& line)
{
    return {line["YIL_KODU"].AsString(), line["AY_KODU"].AsString(), line["FISNO"].AsString()};
}

/// A voucher's lines of one day.
QString BlockKey(const DbRow& line)
{
    // Voucher 15 of March 2024 gives a key like 2024|3|15|2024-03-05. The rows of both queries
    // pass through here, so each must select these four columns under the same names.
    return VoucherOf(line).join('|') + '|' + line["GUN"].AsDate().toString(Qt::ISODate);
}

/// What the parent accounts sum: every line of the listed vouchers' days, whatever its branch or transaction type,
/// within the bounds of references and projects; by voucher and day.
QHash<QString, Block> ReadParentLines(const Options& options)
{
    // A copy, since the caller's options must keep their branches for the listed lines.
    JournalFilter bounds = options.lines;
    bounds.allBranches = true;
    bounds.branches.clear();
    const BoundCondition filter = bounds.Where("F");
    QHash<QString, Block> blocks;
    // No order is asked for, because the hash gathers the lines of a block wherever they occur.
    // The day expression and the criteria for vouchers are those of ReadLines; if they differed,
    // keys would not meet and parent rows would show zero.
    for (const DbRow& line :
         Select(QString(R"(SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, %1 AS GUN, F.BA, F.HES_KOD, F.TUTAR, F.MIKTAR,
                                  F.FIRMADOVTUT
                           FROM TAVFIS F
                           JOIN TAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
                           WHERE %2)")
                    .arg(DayOf(options.range), LineConditions(options, false).Add(filter.sql).Sql()),
                filter.params))
        blocks[BlockKey(line)].push_back(line);
    return blocks;
}

bool SameDay(const DbRow& a, const DbRow& b)
{
    return a["GUN"].AsDate() == b["GUN"].AsDate();
}

bool IsDebit(const DbRow& line)
{
    // Every other value counts as credit.
    return line["BA"].AsString() == "1";
}

/// Quantities and currency amounts have one column for both sides: a credit counts against the debits. A negative
/// credit (a return booked on the credit side) therefore counts as a debit, as its amount does, so that a balanced
/// voucher's company-currency total stays at zero.
Decimal Signed(const DbRow& line, Decimal figure)
{
    // A debit of 100 gives 100, a credit of 100 gives -100 and a credit of -40 gives 40.
    return IsDebit(line) ? figure : -figure;
}

/// "120" and "120-01" for 120-01-001.
QStringList ParentsOf(const QString& code)
{
    // The account itself is not among them, and a code without a dash has none. They run from the
    // shortest to the longest, so that a main account is printed above its groups.
    QStringList parents;
    for (qsizetype end = code.indexOf('-'); end >= 0; end = code.indexOf('-', end + 1))
        parents << code.left(end);
    return parents;
}

// As booked, without regard to the side. Signed turns them only when a row is written or a total
// is added, so sums of these must be kept apart by side.
struct Figures {
    Decimal amount;
    Decimal quantity;
    Decimal companyCurrency;
};

// Serves one report. It holds references to the options and the report writer, which must outlive
// it.
class ListWriter {
public:
    ListWriter(const Options& options, ReportWriter& report) : options_(options), report_(report)
    {
        // The whole chart is read once, so that names and levels need no query for each row. An
        // account missing from it gets an empty name and level.
        for (const DbRow& row : Select("SELECT HESAP_KODU, AGM, HS_ADI, HS_YD_ADI FROM MUPLAN"))
            chart_[row["HESAP_KODU"].AsString()] = {row["AGM"].AsString(),
                                                    row[options.otherAccountName ? "HS_YD_ADI" : "HS_ADI"].AsString()};
        report.SetColumns(Columns(options));
    }

    /// The lines of one voucher and day, and all of that voucher's lines of the day that its parent accounts sum.
    void WriteBlock(const Block& lines, const Block& parentLines)
    {
        report_.SetStatus(FormatTime(TimeOfDay()) + msg::RaporHazirlaniyor.Text() + lines.front()["FISNO"].AsString());
        BeginBlock(lines.front());
        const QHash<QString, Figures> parents = ParentSums(parentLines);
        // Built from the listed lines alone, never from the parent rows, which would count the
        // same amounts again.
        ReportSums totals;
        const DbRow* previous = nullptr;
        for (const DbRow& line : lines) {
            // Parent rows are summed by side, so a change of side must print them again even under
            // the same account. With debits on 120-01-001 and 120-01-002 and then a credit on
            // 120-01-003, the parents stand above the first and the third line.
            const bool sameSide = previous && IsDebit(*previous) == IsDebit(line);
            WriteParents(line, sameSide ? (*previous)["HES_KOD"].AsString() : QString(), parents);
            const Figures figures = FiguresOf(line);
            if (options_.details)
                WriteLine(line, figures);
            if (options_.sourceDocuments)
                WriteDocument(line);
            // Added even when the details are not printed, so the totals do not depend on that
            // option.
            totals.Add(Quantity, Signed(line, figures.quantity));
            totals.Add(IsDebit(line) ? Debit : Credit, figures.amount);
            totals.Add(CompanyCurrencyAmount, Signed(line, figures.companyCurrency));
            previous = &line;
        }
        WriteTotals(totals);
    }

private:
    struct Account {
        QString level;
        QString name;
    };

    void BeginBlock(const DbRow& line)
    {
        // The block is remembered before any return below; otherwise the next one would be
        // compared with a block further back.
        const std::optional<DbRow> before = std::exchange(previousBlock_, line);
        if (before && (options_.pagePerDate || options_.pagePerVoucher)) {
            // A page for each date takes precedence over a page for each voucher. Take a voucher
            // with lines on the 1st and the 2nd: by date, the 2nd starts a page with a new header;
            // by voucher, its lines continue without one. Two vouchers of one day share a page by
            // date, each under its own header.
            if (options_.pagePerDate ? !SameDay(*before, line) : VoucherOf(*before) != VoucherOf(line))
                report_.PageBreak();
            else if (!options_.pagePerDate)
                return; // The voucher goes on under the header of its page.
        }
        WriteHeader(line);
    }

    void WriteHeader(const DbRow& line)
    {
        const auto label = [](const auto& text) { return ReportCell(text).With(look::Navy); };
        const bool withBranches = IsVersionAtLeast(9, 0, 41);
        // The optional text stands in the quantity column if that was chosen, otherwise in the
        // debit column, which has no condition.
        const int fourth = options_.quantity ? Quantity : Debit;

        // The voucher number shares the column of the accounts' names, but not their length: cut, it would read 00000.
        ReportRow first{label(msg::FisNo), ReportCell(line["FISNO"]).Whole().Linked(ActYevmiyeFis, VoucherOf(line)),
                        label(TypeText(line))};
        if (withBranches && Session().HoldingMi())
            first.push_back(At(fourth, label(QString(msg::IsletmeKodu.Text() + line["ISLETME_KODU"].AsString()))));
        // Placed at EntryDate; the user's cell follows it and so falls into EntryUser.
        first.push_back(At(EntryDate, label(QString(msg::KayitTarihi.Text() + ':' + Moment(line["USTKAYITTARIHI"])))));
        first.push_back(label(QString(msg::KaydiYapan.Text() + ':' + line["USTKAYITYAPANKUL"].AsString())));
        report_.Heading(first, look::Plain);

        QString text = line["MASACIK2"].AsString();
        if (options_.officialNumber)
            text.prepend(msg::ResmiDefterNo.Text() + ": " + line["RES_YEVM_NO"].AsString() + kGap);
        ReportRow second{label(msg::Tarih), line["TARIH"], label(text)};
        if (withBranches && Session().MerkezMi)
            second.push_back(At(fourth, label(QString(msg::SubeKodu.Text() + " : " + line["SUBE_KODU"].AsString()))));
        report_.Heading(second, look::Plain);
        // Written after both header rows, so the column titles repeat with each header.
        report_.Titles();
    }

    QString TypeText(const DbRow& line)
    {
        const QString type = VoucherTypeName(line["FISTIP"].AsString());
        QString text = msg::Tipi.Text() + " : " + (type.isEmpty() ? msg::TanimsizTip.Text() : type);
        if (!options_.headerDescription)
            return text;
        // If neither a marker nor a name is found, the trimming below removes this gap again.
        text += kGap + VoucherUsers::Marker(line);
        const TKullanP* user = users_.Find(line);
        // The user may not be found, which leaves the name empty. Otherwise a program parameter
        // decides between the full name and the user name.
        const QString name = !user ? QString() : fullNames_ ? user->ISIM_SOYAD : user->KULLANICI_ISIM;
        return name.isEmpty() ? text.trimmed() : text + '/' + name;
    }

    static QString Moment(const Variant& value) { return value.IsNull() ? "" : FormatDateTime(value.AsDateTime()); }

    Figures FiguresOf(const DbRow& line) const
    {
        // Rounded line by line, before any adding, so that sums agree with the printed lines. With
        // two decimals, three lines of 0.004 print as 0.00 and add up to 0.00; rounding only the
        // sum would show 0.01.
        return {line["TUTAR"].AsDecimal(), line["MIKTAR"].AsDecimal(),
                line["FIRMADOVTUT"].AsDecimal().Round(places_[ndstFirmaDovTut])};
    }

    /// By side and parent account.
    QHash<QString, Figures> ParentSums(const Block& lines) const
    {
        QHash<QString, Figures> sums;
        for (const DbRow& line : lines) {
            const Figures figures = FiguresOf(line);
            // A line counts towards each of its parents: a debit of 100 on 120-01-001 adds 100 to
            // both 120 and 120-01.
            for (const QString& parent : ParentsOf(line["HES_KOD"].AsString())) {
                // The key is the side followed by the code, "1120-01" for the debits of 120-01.
                // WriteParents builds the same key.
                Figures& sum = sums[line["BA"].AsString() + parent];
                sum.amount += figures.amount;
                sum.quantity += figures.quantity;
                sum.companyCurrency += figures.companyCurrency;
            }
        }
        return sums;
    }

    /// Those that the account before does not share.
    void WriteParents(const DbRow& line, const QString& accountBefore, const QHash<QString, Figures>& sums)
    {
        for (const QString& parent : ParentsOf(line["HES_KOD"].AsString())) {
            const bool isMain = !parent.contains('-');
            const bool wanted = isMain ? options_.mainAccounts : options_.groupAccounts;
            const QString level = chart_.value(parent).level;
            // The code's form and the level in the chart must both be wanted. A parent that the
            // chart does not know has no level and is not printed.
            const bool counts = (options_.mainAccounts && level == "A") || (options_.groupAccounts && level == "G");
            // The dash keeps 120 from matching 1200-01. An empty account before matches nothing,
            // so all wanted parents are printed.
            if (!wanted || !counts || accountBefore.startsWith(parent + '-'))
                continue;
            ReportRow cells = AccountCells(line, parent, sums[line["BA"].AsString() + parent]);
            // Transaction currencies can differ from line to line below a parent, so no sum is
            // made and the type and amount are zero.
            cells.insert(cells.end(), {At(CurrencyType, 0), At(CurrencyAmount, Decimal())});
            report_.Line(cells, look::Maroon);
        }
    }

    /// What the rows of lines and of parent accounts have in common. The credit side is indented.
    ReportRow AccountCells(const DbRow& line, const QString& code, const Figures& figures)
    {
        const bool debit = IsDebit(line);
        const QString indent = debit ? "" : "  ";
        return {ReportCell(QString(indent + code)).Linked(ActMuplan, {code}),
                QString(indent + chart_.value(code).name),
                At(Quantity, Signed(line, figures.quantity)),
                debit ? figures.amount : Decimal(),
                debit ? Decimal() : figures.amount,
                At(CompanyCurrencyType, line["FIRMADOVTIP"]),
                options_.companyCurrency ? NameOfCurrency(line["FIRMADOVTIP"]) : QString(),
                Signed(line, figures.companyCurrency)};
    }

    void WriteLine(const DbRow& line, const Figures& figures)
    {
        ReportRow cells = AccountCells(line, line["HES_KOD"].AsString(), figures);
        // From Reference on, nine cells follow one another up to TransactionType, so leaving one
        // out would shift the rest; HESAPISMI lands in the third description. Names and moments
        // are worked out only if their columns were chosen.
        cells.insert(cells.end(), {At(Description, line["ACIKLAMA"]), At(CurrencyType, line["DOVIZTIP"]),
                                   options_.currency ? NameOfCurrency(line["DOVIZTIP"]) : QString(),
                                   Signed(line, line["DOVIZTUT"].AsDecimal().Round(places_[ndstDovTutar])),
                                   At(Reference, line["REF_KOD"]), line["GRUP_ISIM"], line["PROJE_KODU"],
                                   line["PROJE_ACIKLAMA"], line["ACIKLAMA2"], line["HESAPISMI"],
                                   options_.entryDate ? Moment(line["KAYITTARIHI"]) : QString(), line["KAYITYAPANKUL"],
                                   line["ISLEMTIPI"]});
        report_.Line(cells);
    }

    void WriteDocument(const DbRow& line)
    {
        QStringList parts{line["BELGE_TIPI"].AsString(), line["BELGE_NO"].AsString()};
        // Dates up to the first day of 1900 count as none. An invalid date compares lower still
        // and is left out as well.
        if (const QDate date = line["BELGE_TARIHI"].AsDate(); date > QDate(1900, 1, 1))
            parts << FormatDate(date);
        // Joined without a blank on purpose: two empty parts joined with one would give " ", which
        // is not empty. The last field alone does not produce a row.
        if (!parts.join("").isEmpty())
            report_.Line(
                {At(Description, QString(parts.join(' ') + ' ' + line[spare::tavfisek::OdemeTuru].AsString()))});
    }

    void WriteTotals(const ReportSums& totals)
    {
        // The company-currency total is shown with the decimals of currency amounts, not with its column's.
        report_.Heading({At(Description, msg::Toplam), totals[Quantity], totals[Debit], totals[Credit],
                         At(CompanyCurrencyAmount, ReportCell(totals[CompanyCurrencyAmount]).As(ndstDovTutar))},
                        look::Total);
        report_.Blank();
        if (!options_.signatures)
            return;
        // The preparer and the checker stand in the columns of codes and names, whose lengths are not theirs; the
        // approver shares the descriptions' length.
        const auto& [prepared, checked, approved] = *options_.signatures;
        const auto name = [](const QString& text) {
            return ReportCell(FirstCharacters(text, kSignatureLength)).Whole();
        };
        report_.Heading({ReportCell(msg::Hazirlayan).Whole(), ReportCell(msg::KontrolEden).Whole(), msg::Onaylayan},
                        look::Navy);
        report_.Heading({name(prepared), name(checked), approved}, look::Plain);
        report_.Blank();
    }

    QString NameOfCurrency(const Variant& type)
    {
        const int number = int(type.AsInteger());
        // A failed lookup is stored as an empty name too, so a type is asked for once at most.
        // Type 0 means no currency and is never looked up.
        if (number != 0 && !currencies_.contains(number))
            currencies_[number] = DovizIsimGetir(number).value_or(QString());
        return currencies_.value(number);
    }

    const Options& options_;
    ReportWriter& report_;
    // Initialised from report_, so it must stay declared after it.
    const TNDSVal& places_ = report_.Layout.Numbers.places;
    const bool fullNames_ = GetPrgParamBool("TAVELMOR", "KLASIK_YEVMIYE_ADSOYAD_BASILSIN");
    QHash<QString, Account> chart_;
    QHash<int, QString> currencies_;
    VoucherUsers users_;
    // A copy and not a pointer, because the block it comes from is gone by the time the next one
    // is written.
    std::optional<DbRow> previousBlock_;
};

} // namespace

void WriteClassicVoucherList(const ClassicVoucherListOptions& options, ReportWriter& report)
{
    // No title rows are repeated by the printing, since each voucher header writes the column
    // titles itself.
    report.Book.Page.PrintTitleRows = 0;
    report.Book.Page.PrintScaleFitToPage = options.fitToPage;
    if (!options.fitToPage)
        report.Book.DefaultFontSize = 7;

    ListWriter writer(options, report);
    const DbRows lines = ReadLines(options);
    // The second query is spared when no parent rows are wanted.
    const QHash<QString, Block> parentLines =
        options.mainAccounts || options.groupAccounts ? ReadParentLines(options) : QHash<QString, Block>();
    const auto write = [&](const Block& block) {
        // A block without parent lines gets an empty list here.
        writer.WriteBlock(block, parentLines.value(BlockKey(block.front())));
    };
    Block block;
    for (const DbRow& line : lines) {
        // Voucher 5 on the 1st, voucher 5 on the 2nd and voucher 6 on the 2nd give three blocks.
        // The exchange leaves the collected block empty before the line that opens the next one is
        // added.
        if (!block.empty() && (VoucherOf(line) != VoucherOf(block.front()) || !SameDay(line, block.front())))
            write(std::exchange(block, {}));
        block.push_back(line);
    }
    // No change of voucher follows the last block, so it is written here. Without any lines
    // nothing is written.
    if (!block.empty())
        write(block);
}

} // namespace tavelmor
