/*
 * Writes the sub-ledger: for each account a row of what it brings forward, its lines with running
 * balances, and totals. SubLedger reads the accounts whole and the lines as a stream, pairs them
 * by code and hands each account with its lines to SubLedgerWriter. The writer keeps sums for the
 * account and the month, which the report adds to as rows are written, so the order of resets and
 * rows decides what each total holds. Beside the sums it tracks which currencies were moved,
 * because amounts in several currencies must not be added up. All reading happens on one snapshot.
 */
#include "ledger/reports/sub_ledger.h"

#include "core/db/snapshot_reader.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/currency.h"
#include "ledger/reports/voucher_users.h"
#include "ledger/vouchers/source_documents.h"
#include "ledger/vouchers/voucher_type_names.h"
#include "reporting/result/report_writer.h"
#include "ui/links/form_link.h"

#include <QSet>

#include <span>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Bakiye{647};
constexpr Message GenelToplam{774};
constexpr Message AraToplam{860};
constexpr Message RaporHazirlaniyor{1027};
constexpr Message Kapanis{1358};
} // namespace msg

using Currency = SubLedgerOptions::Currency;
using Lines = std::span<const DbRow>;
using Names = QHash<QString, QString>;

constexpr int kLocalCurrency = 0;

/// The account's own row has the same columns as its lines, so both add to the same sums.
enum Col {
    // Columns count from 1 and follow the order of the lists in AccountColumns and LineColumns. A
    // column added or moved here has to be added or moved there too, or figures land under the
    // wrong title.
    Date = 1,
    Voucher,
    Number,
    Text,
    SecondText,
    ThirdText,
    Unit,
    DebitQuantity,
    CreditQuantity,
    Debit,
    Credit,
    DebitCurrency,
    CreditCurrency,
    QuantityBalance,
    Balance,
    CurrencyBalance,
    CurrencyType,
    CurrencyName,
    Reference,
    ReferenceName,
    Project,
    ProjectName,
    Type,
    User,
    DocumentType,
    DocumentNumber,
    DocumentDate,
    PaymentMethod,
    TransactionType,
};

/// A figure that has two sides.
struct Measure {
    Col debit;
    Col credit;
    Col balance;
};
constexpr Measure kQuantity{DebitQuantity, CreditQuantity, QuantityBalance};
constexpr Measure kAmount{Debit, Credit, Balance};
constexpr Measure kCurrency{DebitCurrency, CreditCurrency, CurrencyBalance};
// Loops over this array tell the currency apart by its debit column, since it alone is left out
// where currencies mix.
constexpr Measure kMeasures[] = {kQuantity, kAmount, kCurrency};

// Covers the columns from Date to CurrencyBalance. Those without use on an account's row are still
// listed, as they hold the places of the line columns and keep the sums below one another.
std::vector<ReportColumn> AccountColumns(const SubLedgerOptions& options)
{
    const bool currency = options.currency != Currency::None;
    // The currency columns as the lines' own, so that lira scaled to thousands leave the currency as it is.
    return {TextColumn(503).Linked(ActMuplan),
            TextColumn(),
            TextColumn(),
            TextColumn(706).HiddenUnless(options.textShown).Cut(options.textLength),
            TextColumn().When(false),
            TextColumn().When(false),
            TextColumn().When(options.quantities),
            QuantityColumn(761).Summed().When(options.quantities),
            QuantityColumn(762).Summed().When(options.quantities),
            AmountColumn(764).Summed(),
            AmountColumn(763).Summed(),
            NumberColumn(766, ndstDovTutar).Summed().When(currency),
            NumberColumn(767, ndstDovTutar).Summed().When(currency),
            QuantityColumn(1278).When(options.runningBalance && options.quantities),
            AmountColumn(765).When(options.runningBalance),
            NumberColumn(768, ndstDovTutar).When(options.runningBalance && currency)};
}

std::vector<ReportColumn> LineColumns(const SubLedgerOptions& options)
{
    const bool currency = options.currency != Currency::None;
    const bool company = options.currency == Currency::Company;
    // A column that the options switch off stays in the list, so the numbers in Col hold for any
    // choice of options.
    return {DateColumn(533),
            TextColumn(532),
            options.entryNumbers ? TextColumn(1346) : NumberColumn(542),
            TextColumn(541).HiddenUnless(options.textShown).Cut(options.textLength),
            TextColumn(536).When(options.secondDescription),
            TextColumn(1813).When(options.thirdDescription),
            TextColumn(728).When(options.quantities),
            QuantityColumn(524).Summed().When(options.quantities),
            QuantityColumn(525).Summed().When(options.quantities),
            AmountColumn(522).Summed(),
            AmountColumn(523).Summed(),
            NumberColumn(770, ndstDovTutar).Summed().When(currency),
            NumberColumn(771, ndstDovTutar).Summed().When(currency),
            QuantityColumn(1279).When(options.runningBalance && options.quantities),
            AmountColumn(772).When(options.runningBalance),
            NumberColumn(769, ndstDovTutar).When(options.runningBalance && currency),
            NumberColumn(company ? 717 : 580).When(currency),
            TextColumn(company ? 718 : 715).When(currency),
            TextColumn(1244).Linked(ActReferans).When(options.references),
            TextColumn(540).When(options.references),
            TextColumn(1222).Linked(ActProje).When(options.projects),
            TextColumn(1223).When(options.projects),
            TextColumn(1354).When(options.voucherType),
            TextColumn(1163).When(options.user),
            TextColumn(2468).When(options.sourceDocument),
            TextColumn(2103).When(options.sourceDocument),
            DateColumn(2369).When(options.sourceDocument),
            TextColumn(5115).When(options.sourceDocument),
            TextColumn(-790).When(options.transactionType)};
}

/// A type other than the four of entry is a closing voucher's here.
QString SubLedgerVoucherType(const QString& fistip)
{
    const QString name = VoucherTypeName(fistip);
    return name.isEmpty() ? msg::Kapanis.Text() : name;
}

/// Cheques and notes open by their own number here, also where they are posted in sum.
std::optional<TKovFormLink> PaperLink(const PostedLine& line)
{
    const QString& key = line.ENTEGREFKEY;
    // A line without an integration key is opened by its document number, like one whose key
    // begins with 07.
    if (key.isEmpty() || key.startsWith("07"))
        return GetKovLink(ActMsenDevir, {line.BELGE_NO});
    if (key.startsWith("08"))
        return GetKovLink(ActBsenDevir, {line.BELGE_NO});
    // The key 09X12345 gives 12345, as three characters are skipped and at most 15 taken. With KUR
    // FARKI in the description, the first 15 characters of the key are used as they are, here
    // 09X12345.
    if (key.startsWith("09"))
        return GetKovLink(ActMcekDevir,
                          {line.ACIKLAMA.contains("KUR FARKI") ? key.left(15) : key.mid(3, 15).trimmed()});
    if (key.startsWith("10"))
        return GetKovLink(ActBcekDevir, {line.BELGE_NO});
    // No paper: the callers then look for the source document instead.
    return std::nullopt;
}

// Shared by the click in the report and by SubLedgerDocumentLink, so both open the same document
// for a line.
constexpr DocumentLinkRules kSubLedgerLinks{.returnedBeforeKind = true, .quickPayments = false};

/// The keys are the line's integration key, document number, description and date.
void OpenDocument(const QStringList& keys)
{
    // The order is the one DocumentCell writes, and the date comes back from the ISO text made
    // there. A change to one needs the same change to the other.
    const PostedLine line{keys[0], keys[1], keys[2], QDate::fromString(keys[3], Qt::ISODate)};
    if (std::optional<TKovFormLink> link = PaperLink(line))
        link->LinkExecute();
    else
        ShowSourceDocument(line, kSubLedgerLinks);
}

ReportCell DocumentCell(const DbRow& line)
{
    // A line without a number gets an empty cell rather than none, so that the cells after it keep
    // their columns.
    const QString number = line["BELGE_NO"].AsString();
    if (number.isEmpty())
        return {};
    return ReportCell(number).Linked(OpenDocument, {line["ENTEGREFKEY"].AsString(), number, line["ACIKLAMA"].AsString(),
                                                    line["TARIH"].AsDate().toString(Qt::ISODate)});
}

/// Such a line only evens out the company's currency.
bool IsCurrencyOnlyReflection(const DbRow& line)
{
    return line["YANSITMA"].AsBool();
}

/// Over the lines that the account lists, so that what leaves them out (closing vouchers, transaction types) leaves
/// them out of the test too.
bool IsSettled(const std::vector<DbRow>& lines)
{
    // Debit 100 against credits of 60 and 40 leaves zero and is settled. An account without lines
    // is settled too, and what it brings forward is not looked at.
    Decimal difference;
    for (const DbRow& line : lines)
        difference += line["BA"].AsString() == "1" ? line["TUTAR"].AsDecimal() : -line["TUTAR"].AsDecimal();
    return difference.IsZero();
}

bool SameMonth(const DbRow& a, const DbRow& b)
{
    // The year counts as well, so January of one year and January of the next are two months.
    return a["AY_KODU"].AsInteger() == b["AY_KODU"].AsInteger() &&
           a["YIL_KODU"].AsInteger() == b["YIL_KODU"].AsInteger();
}

bool SameVoucher(const DbRow& a, const DbRow& b)
{
    // A voucher number is taken as unique only within its month.
    return SameMonth(a, b) && a["FISNO"].AsString() == b["FISNO"].AsString();
}

/// The currencies whose amounts a figure adds up. Amounts in two currencies make no sum, so a figure over more than one
/// is not shown; a line that moves no amount in a currency adds none.
class CurrencyMix {
public:
    void Add(int type, Decimal amount)
    {
        if (!amount.IsZero())
            types_.insert(type);
    }
    void Add(const CurrencyMix& other) { types_.unite(other.types_); }
    void Reset() { types_.clear(); }
    bool Mixed() const { return types_.size() > 1; }
    /// Whether it moves that currency alone, if any.
    bool OnlyIn(int type) const { return types_.isEmpty() || (types_.size() == 1 && types_.contains(type)); }

private:
    QSet<int> types_;
};

Names ReadNames(const QString& select)
{
    // Where a code comes twice, the later row's name stays.
    Names names;
    for (const DbRow& row : Select(select))
        names[row["KOD"].AsString()] = row["ISIM"].AsString();
    return names;
}

// Takes one WriteAccount for each account to be shown, in report order, and then one
// WriteGrandTotal. It keeps references to the options and the report, so both have to outlive it.
class SubLedgerWriter {
public:
    SubLedgerWriter(const SubLedgerOptions& options, ReportWriter& report) : options_(options), report_(report)
    {
        if (options.references)
            references_ = ReadNames("SELECT GRUP_KOD AS KOD, GRUP_ISIM AS ISIM FROM TAVAREF");
        if (options.projects)
            projects_ = ReadNames("SELECT PROJE_KODU AS KOD, PROJE_ACIKLAMA AS ISIM FROM PROJE");
        // Read for all accounts at once and grouped by code. The account row has only one sum over
        // its currencies, which cannot tell whether they mix.
        if (currency_)
            for (const DbRow& row :
                 ReadSubLedgerCurrenciesBroughtForward(options.selection, report.Layout.Numbers.places, company_))
                broughtForward_[row["HES_KOD"].AsString()].push_back(
                    {int(row["DOVIZTIP"].AsInteger()), row["BORC"].AsDecimal(), row["ALACAK"].AsDecimal()});
    }

    void WriteAccount(const DbRow& account, std::vector<DbRow> lines)
    {
        WriteHeader(account);
        // They go before the rows are formed, so they reach neither figures nor totals. An account
        // with no other lines still gets its header and totals.
        std::erase_if(lines, IsCurrencyOnlyReflection);
        for (auto first = lines.cbegin(); first != lines.cend();) {
            // The test for the first line has to come before the look at the line ahead of it,
            // which does not exist there. Totals of the last month are left to the call after the
            // loop.
            if (options_.monthTotals && first != lines.cbegin() && !SameMonth(first[-1], *first))
                WriteTotals();
            // The search starts behind the first line, so a row takes at least one and the loop
            // moves on. Without rowPerVoucher it stops at once. Only neighbours are gathered, so a
            // voucher's lines have to come together.
            const auto end = std::find_if_not(first + 1, lines.cend(), [&](const DbRow& line) {
                return options_.rowPerVoucher && SameVoucher(line, *first);
            });
            WriteLines(account, Lines(first, end));
            first = end;
        }
        WriteTotals();
    }

    void WriteGrandTotal()
    {
        // When no account was written, there is no total either.
        if (started_)
            report_.Heading(SumCells(report_.GrandTotal(), everyAccount_), look::Total);
    }

private:
    void WriteHeader(const DbRow& account)
    {
        // The first account gets no blank rows and no page break before it.
        if (std::exchange(started_, true)) {
            report_.Blank(2);
            if (options_.pagePerAccount)
                report_.PageBreak();
        }
        report_.SetColumns(accountColumns_);
        report_.Titles(titleLook_);

        ReportSums figures;
        // The side and the start of the column names go together: DEVIR_BORC also gives
        // DEVIR_BORC_MIKTAR and DEVIR_BORC_DOVIZTUT, or DEVIR_BORC_FIRMADOVTUT for the company's
        // currency.
        for (const auto& [side, name] : {std::pair{&Measure::debit, "DEVIR_BORC"}, {&Measure::credit, "DEVIR_ALACAK"}})
            AddFigures(figures, side, account[name], account[name + QString("_MIKTAR")],
                       account[name + ('_' + currencyAmount_)]);
        // Cleared before the account's row is written, because that row adds what is brought
        // forward to the account's sums and the running balance starts from there.
        account_.Reset();
        accountMix_.Reset();
        balances_.clear();
        // Has to come before the row, which asks accountMix_ whether its currency figures may be
        // shown. The balances start here in each currency apart.
        for (const CurrencyFigures& brought : broughtForward_.value(account["HESAP_KODU"].AsString())) {
            accountMix_.Add(brought.type, brought.debit);
            accountMix_.Add(brought.type, brought.credit);
            balances_[brought.type] += brought.debit - brought.credit;
        }
        WriteRow({account["HESAP_KODU"], At(Text, account[options_.otherAccountName ? "HS_YD_ADI" : "HS_ADI"])},
                 figures, accountMix_, std::nullopt);
        everyAccount_.Add(accountMix_);
        // Cleared after the account's row, so that the first subtotal holds the lines alone,
        // without what was brought forward.
        month_.Reset();
        monthMix_.Reset();

        report_.SetColumns(lineColumns_);
        report_.Titles(titleLook_);
    }

    /// One row, with the texts of the first line and the figures of all.
    void WriteLines(const DbRow& account, Lines lines)
    {
        // A voucher with debits of 100 and 40 and a credit of 30 becomes one row with 140 and 30;
        // the two sides are not offset.
        ReportSums figures;
        CurrencyMix mix;
        for (const DbRow& line : lines) {
            const bool debit = line["BA"].AsString() == "1";
            AddFigures(figures, debit ? &Measure::debit : &Measure::credit, line["TUTAR"], line["MIKTAR"],
                       line[currencyAmount_]);
            if (currency_) {
                const int type = int(line[currencyType_].AsInteger());
                // Rounded like the figures of the row, so that the balance by currency agrees with
                // the amounts shown.
                const Decimal amount = RoundedCurrency(line[currencyAmount_]);
                mix.Add(type, amount);
                balances_[type] += debit ? amount : -amount;
            }
        }
        // The row's currencies join before it is written, so a line that brings in a second
        // currency is already treated as part of a mixed account.
        accountMix_.Add(mix);
        monthMix_.Add(mix);
        everyAccount_.Add(mix);
        WriteRow(TextsOf(account, lines.front()), figures, mix, int(lines.front()[currencyType_].AsInteger()));
    }

    Decimal RoundedCurrency(const Variant& amount) const
    {
        return amount.AsDecimal().Round(report_.Layout.Numbers.places[company_ ? ndstFirmaDovTut : ndstDovTutar]);
    }

    // The side is a pointer to a member of Measure, so one call fills the debit or the credit
    // column of all three measures. Quantity and currency are rounded line by line before adding;
    // the amount is added as it was read.
    void AddFigures(ReportSums& figures, Col Measure::*side, const Variant& amount, const Variant& quantity,
                    const Variant& currency) const
    {
        const TNDSVal& places = report_.Layout.Numbers.places;
        figures.Add(kAmount.*side, amount.AsDecimal());
        figures.Add(kQuantity.*side, quantity.AsDecimal().Round(places[ndstMiktar]));
        figures.Add(kCurrency.*side, RoundedCurrency(currency));
    }

    /// `mix` holds the currencies of the row's own figures, `type` the currency that the row names. Where the
    /// account moves more than one, the running balance is that of the row's currency.
    void WriteRow(ReportRow cells, const ReportSums& figures, const CurrencyMix& mix, std::optional<int> type)
    {
        for (const auto& [debit, credit, balance] : kMeasures) {
            // If the account moved 100 in currency 1 and 50 in currency 2, a debit of 20 in
            // currency 2 shows 20 and a balance of 70, that of currency 2 alone. A row that itself
            // mixes currencies shows neither figures nor balance here.
            if (debit == kCurrency.debit && (mix.Mixed() || accountMix_.Mixed())) {
                // A cell left out stays empty, and adds to no sum.
                if (!mix.Mixed()) {
                    cells.push_back(At(debit, figures[debit]));
                    cells.push_back(At(credit, figures[credit]));
                }
                // A row that moves no currency amount passes OnlyIn and shows the balance of the
                // currency it names. The account's own row names none and gets no balance here.
                if (type && *type != kLocalCurrency && mix.OnlyIn(*type) && accountMix_.Mixed())
                    cells.push_back(At(balance, balances_.value(*type)));
                continue;
            }
            cells.push_back(At(debit, figures[debit]));
            cells.push_back(At(credit, figures[credit]));
            // The report adds the row to the account's sums only in Detail below, so its own
            // figures are added by hand. With 300 debit and 100 credit so far, a credit of 50
            // gives 150.
            cells.push_back(At(balance, account_[debit] - account_[credit] + figures[debit] - figures[credit]));
        }
        report_.Detail(cells);
    }

    /// The sums in their columns, those in currency only where they add up one currency.
    ReportRow SumCells(const ReportSums& sums, const CurrencyMix& mix) const
    {
        // Quantities and amounts are given in any case; only the currency pair depends on the mix.
        ReportRow cells;
        for (const Measure& measure : kMeasures)
            if (measure.debit != kCurrency.debit || !mix.Mixed())
                for (const Col column : {measure.debit, measure.credit})
                    cells.push_back(At(column, sums[column]));
        return cells;
    }

    ReportRow TextsOf(const DbRow& account, const DbRow& line)
    {
        const QString voucher = line["FISNO"].AsString();
        // The first cells fill the columns from Date to Unit in turn. At jumps to a column and
        // cells without it follow on, so each group added below opens with At and holds its cells
        // in column order.
        ReportRow cells{line[dateColumn_],
                        ReportCell(voucher).Linked(ActYevmiyeFis,
                                                   {line["YIL_KODU"].AsString(), line["AY_KODU"].AsString(), voucher}),
                        options_.entryNumbers ? ReportCell(line["RES_YEVM_NO"].AsString()) : ReportCell(line["SIRA"]),
                        line["ACIKLAMA"],
                        line["ACIKLAMA2"],
                        line["HESAPISMI"],
                        account["OLCU_BIRIM"],
                        At(TransactionType, line["ISLEMTIPI"])};
        const auto add = [&cells](std::initializer_list<ReportCell> more) { cells.insert(cells.end(), more); };
        if (options_.currency != Currency::None) {
            const Variant type = line[company_ ? "FIRMADOVTIP" : "DOVIZTIP"];
            add({At(CurrencyType, type), NameOfCurrency(int(type.AsInteger()))});
        }
        if (options_.references)
            add({At(Reference, line["REF_KOD"]), references_.value(line["REF_KOD"].AsString())});
        if (options_.projects)
            add({At(Project, line["PROJE_KODU"]), projects_.value(line["PROJE_KODU"].AsString())});
        if (options_.voucherType)
            add({At(Type, SubLedgerVoucherType(line["FISTIP"].AsString()))});
        if (options_.user)
            add({At(User, UserOf(line))});
        if (options_.sourceDocument)
            add({At(DocumentType, line["BELGE_TIPI"]), DocumentCell(line), line["EVRAKTARIHI"],
                 line[spare::tavfisek::OdemeTuru]});
        return cells;
    }

    QString NameOfCurrency(int type)
    {
        // A type without a name is kept as an empty text, so it is not asked for again on each
        // line.
        if (!currencies_.contains(type))
            currencies_[type] = DovizIsimGetir(type).value_or(QString());
        return currencies_[type];
    }

    QString UserOf(const DbRow& line)
    {
        // A line whose user is unknown or nameless gets an empty text; otherwise the user's number
        // follows the name after a slash.
        const TKullanP* user = users_.Find(line);
        if (!user || user->KULLANICI_ISIM.isEmpty())
            return {};
        return user->KULLANICI_ISIM + '/' + QString::number(user->KULLANICI_NO);
    }

    /// The lines since the last totals, the account so far, and its balance on the side where it stands.
    void WriteTotals()
    {
        ReportSums balance;
        for (const Measure& measure : kMeasures) {
            const Decimal difference = account_[measure.debit] - account_[measure.credit];
            // Debit 500 against credit 320 puts 180 on the debit side, and the reverse puts it on
            // the credit side. A difference of zero is a zero on the credit side.
            balance.Add(difference > 0 ? measure.debit : measure.credit, difference.Abs());
        }
        // The label goes into the last description column that the options ask for, next to the
        // figures.
        const Col label = options_.thirdDescription ? ThirdText : options_.secondDescription ? SecondText : Text;
        const auto total = [&](const ReportSums& sums, const CurrencyMix& mix, Message text) {
            ReportRow cells = SumCells(sums, mix);
            cells.push_back(At(label, text));
            report_.Heading(cells, look::Total);
        };
        // Without month totals this runs once for each account, and the subtotal then holds all
        // its lines, still without what was brought forward.
        total(month_, monthMix_, msg::AraToplam);
        total(account_, accountMix_, msg::GenelToplam);
        total(balance, accountMix_, msg::Bakiye);
        // Only the month starts again; the account's sums run on until the next header.
        month_.Reset();
        monthMix_.Reset();
    }

    // Members are set up in the order they stand here, and later ones read earlier ones: the
    // column lists need the options, the currency column names need company_, and the sums need
    // the report.
    const SubLedgerOptions& options_;
    ReportWriter& report_;
    const std::vector<ReportColumn> accountColumns_ = AccountColumns(options_);
    const std::vector<ReportColumn> lineColumns_ = LineColumns(options_);
    const Look titleLook_ = look::Title.With({.fontSize = options_.pagePerAccount ? 9 : 0});
    const QString dateColumn_ = options_.selection.DateColumn();
    const bool currency_ = options_.currency != Currency::None;
    const bool company_ = options_.currency == Currency::Company;
    const QString currencyAmount_ = company_ ? "FIRMADOVTUT" : "DOVIZTUT";
    const QString currencyType_ = company_ ? "FIRMADOVTIP" : "DOVIZTIP";
    // These sums belong to the report, which adds each detail row to them; the writer reads and
    // clears them.
    ReportSums& account_ = report_.AddSums();
    ReportSums& month_ = report_.AddSums();
    CurrencyMix accountMix_;
    CurrencyMix monthMix_;
    CurrencyMix everyAccount_;
    /// Of the account being written, in each of its currencies.
    QHash<int, Decimal> balances_;
    struct CurrencyFigures {
        int type;
        Decimal debit;
        Decimal credit;
    };
    QHash<QString, std::vector<CurrencyFigures>> broughtForward_;
    Names references_;
    Names projects_;
    QHash<int, QString> currencies_;
    VoucherUsers users_;
    bool started_ = false;
};

void SubLedger(const SubLedgerOptions& options, ReportWriter& report)
{
    report.SetStatus(msg::RaporHazirlaniyor);
    if (options.pagePerAccount) {
        // Fitting to the page would override the breaks, so a small font has to make the columns fit.
        report.Book.Page.PrintScaleFitToPage = false;
        report.Book.DefaultFontSize = 7;
        // Each page begins with its account's titles; repeating the first account's would print them twice.
        report.Book.Page.PrintTitleRows = 0;
    }
    const DbRows accounts = ReadSubLedgerAccounts(options.selection, report.Layout.Numbers.places);
    SubLedgerWriter writer(options, report);
    // Both come in the order of the codes, so each account takes the lines that follow, and only one account's lines
    // are held at a time.
    DbStream lines = ReadSubLedgerLines(options.selection, options.rowPerVoucher, options.sourceDocument);
    // One line is held in advance, as only the next line's code shows that an account has ended.
    // It tests false once the stream is used up.
    DbRow next = lines.Next();
    for (const DbRow& account : accounts) {
        const QString code = account["HESAP_KODU"].AsString();
        // Skips lines whose account is not in the list. This relies on both reads being sorted as
        // QString compares codes.
        while (next && next["HES_KOD"].AsString() < code)
            next = lines.Next();
        std::vector<DbRow> own;
        // The loop ends holding the first line of a later account, which the next round takes up.
        for (; next && next["HES_KOD"].AsString() == code; next = lines.Next())
            own.push_back(next);
        // The account's lines have been taken from the stream by now, so leaving it out does not
        // disturb the next one. As an account without lines counts as settled,
        // withoutSettledAccounts drops it even when idle accounts are wanted.
        if ((options.withIdleAccounts || !own.empty()) && !(options.withoutSettledAccounts && IsSettled(own)))
            writer.WriteAccount(account, std::move(own));
    }
    writer.WriteGrandTotal();
}

} // namespace

std::optional<TKovFormLink> SubLedgerDocumentLink(const PostedLine& line)
{
    // Cheques and notes are tried first, in the same order as in OpenDocument, so that a caller
    // gets the form that a click in the report would open.
    const std::optional<TKovFormLink> link = PaperLink(line);
    return link ? link : BelgeLinkiOlustur(line, kSubLedgerLinks);
}

void WriteSubLedger(const SubLedgerOptions& options, ReportWriter& report)
{
    // What an account brings forward and its lines are read apart: a voucher that another station moves meanwhile
    // would be in both, or in neither.
    ReadOnOneSnapshot([&] { SubLedger(options, report); });
}

} // namespace tavelmor
