#include "ledger/books/general_ledger.h"

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/database_checks.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/accounts/account_sums.h"
#include "ledger/posting/voucher_numbers.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message HesapAdi{706};
constexpr Message DevirAlacak{763};
constexpr Message DevirBorc{764};
constexpr Message Bakiye{772};
constexpr Message GenelToplam{792};
constexpr Message AyToplami{793};
constexpr Message FisToplami{794};
} // namespace msg

enum { Tarih = 1, FisNo, Sira, YevmiyeNo, Aciklama, Kod, Ad, Borc, Alacak, Miktar };

constexpr int kUsualNameLength = 35;
constexpr int kUsualDescriptionLength = 32;

int LocalMonth(QDate date)
{
    return date.month(LocalCalendar());
}

QString BranchCondition(const GeneralLedgerOptions& options)
{
    return options.allBranches ? QString() : Session().WhereXValue();
}

/// Whether what the first year brings forward begins in the year before, in a fiscal year that began then. A range
/// from within the start month is in the fiscal year that begins that month, whose opening voucher brings the year
/// before forward.
bool OpeningBeganYearBefore(const GeneralLedgerOptions& options, int startMonth)
{
    return startMonth != 1 && LocalMonth(options.first) < startMonth;
}

DbRows ReadAccounts(const GeneralLedgerOptions& options, int startMonth)
{
    const QString view =
        QString("MUPLANSUBE") + (options.adjusted ? "MIZAN" : "") + (options.allBranches ? "TOPLAM" : "OTR");
    const auto accounts = [&](const QString& years) {
        Conditions where;
        where.Equal("AGM", "A").Range("HESAP_KODU", options.accounts).Add(BranchCondition(options)).Add(years);
        return " FROM " + view + " WHERE " + where.Sql();
    };
    QString sql = "SELECT HESAP_KODU, HS_ADI, HS_YD_ADI, YIL_KODU" +
                  accounts(YilKoduKosulu("YIL_KODU", options.first, options.last));
    // An account that moved only in the months of the year before that its fiscal year holds has no balance of the
    // year, yet brings them forward into it: into the first year when its fiscal year began the year before, and into
    // each later year of the range, which brings forward what its fiscal year held up to New Year.
    const int first = options.first.year() - (OpeningBeganYearBefore(options, startMonth) ? 1 : 0);
    if (!options.movedOnly && startMonth != 1 && first < options.last.year()) {
        sql += " UNION SELECT HESAP_KODU, HS_ADI, HS_YD_ADI, YIL_KODU + 1" +
               accounts(QString("YIL_KODU BETWEEN %1 AND %2").arg(first).arg(options.last.year() - 1));
    }
    return Select(sql + " ORDER BY HESAP_KODU, YIL_KODU");
}

/// In the order of the main accounts and years that `ReadAccounts` gives, and within them as the book lists them. They
/// arrive as they are read, so that a year's lines need not fit in memory: run no other statement while reading them.
DbStream ReadLines(const GeneralLedgerOptions& options)
{
    const QString main = "split_part(F.HES_KOD, '-', 1)";
    const QString amount = options.adjusted ? "F.FIRMADOVTUT" : "F.TUTAR";
    Conditions where;
    where.Range("F.TARIH", options.first, options.last).Range(main, options.accounts).Add(amount + " <> 0");
    if (!options.allBranches)
        where.Equal("F.SUBE_KODU", Session().GetSubeKodu());
    const QString lines =
        QString(R"(SELECT %1 ANA, F.TARIH, F.FISNO, F.BA, F.YIL_KODU, F.AY_KODU, COALESCE(M.%2, 0) YEVNO, %3 TUTAR,
                          F.MIKTAR, F.HES_KOD, P.HS_ADI, F.SIRA, F.ACIKLAMA, F.REF_KOD, F.PROJE_KODU
                   FROM TAVFIS F JOIN MUPLAN P ON P.HESAP_KODU = F.HES_KOD
                   LEFT JOIN TAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
                   WHERE %4)")
            .arg(main, options.adjusted ? "IAS_RES_YEVM_NO" : "RES_YEVM_NO", amount, where.Sql());
    const QString voucher = "ANA, TARIH, FISNO, BA, YIL_KODU, AY_KODU, YEVNO";
    const QString sql = options.byVoucher
                            ? "SELECT " + voucher + ", SUM(TUTAR) TUTAR, SUM(MIKTAR) MIKTAR FROM (" + lines +
                                  ") L GROUP BY " + voucher + (options.withQuantity ? ", L.MIKTAR" : "") +
                                  " ORDER BY ANA, YIL_KODU, TARIH, FISNO, BA"
                            : lines + " ORDER BY ANA, F.YIL_KODU, F.TARIH, F.FISNO, F.BA, F.HES_KOD, F.SIRA";
    return SelectStream(sql);
}

std::pair<QString, int> BlockOf(const DbRow& line)
{
    return {line["ANA"].AsString(), int(line["YIL_KODU"].AsInteger())};
}

class GeneralLedger {
public:
    GeneralLedger(const GeneralLedgerOptions& options, ReportWriter& report) : options_(options), report_(report) {}

    void Write()
    {
        BeginBookPages(report_, PageLength(), {});
        linesPerPage_ = PageLength() - kPageEndLines;
        DeclareColumns();
        byFiscalYear_ = startMonth_ != 1 && DevirSirketiBul(options_.first).inThisCompany;
        const DbRows accounts = ReadAccounts(options_, startMonth_);
        // What is brought forward is read first, since no statement may run while the lines are read.
        for (const DbRow& account : accounts)
            Opening(account["HESAP_KODU"].AsString(), account["YIL_KODU"].AsInteger());
        DbStream lines = ReadLines(options_);
        DbRow next = lines.Next();
        for (const DbRow& account : accounts) {
            const QString code = account["HESAP_KODU"].AsString();
            const int year = account["YIL_KODU"].AsInteger();
            report_.SetStatus(code);
            while (next && BlockOf(next) < std::pair(code, year))
                next = lines.Next();
            const bool moved = next && BlockOf(next) == std::pair(code, year);
            if (!moved && !options_.movedOnly && Opening(code, year) != AccountTotals() &&
                !(byFiscalYear_ && block_ && block_->first == code))
                OpenBlock(account, byFiscalYear_ ? FiscalYearOf(options_.first) : year);
            for (; next && BlockOf(next) == std::pair(code, year); next = lines.Next()) {
                const int period = byFiscalYear_ ? FiscalYearOf(next["TARIH"].AsDate()) : year;
                // An account whose lines begin in a later fiscal year still shows what it brought into the first,
                // whose block would otherwise be skipped and that opening shown nowhere.
                const int first = FiscalYearOf(options_.first);
                if (byFiscalYear_ && period != first && !(block_ && block_->first == code) &&
                    Opening(code, year) != AccountTotals())
                    OpenBlock(account, first);
                if (block_ != std::pair(code, period))
                    OpenBlock(account, period);
                WriteLine(next);
            }
        }
        CloseBlock();
    }

private:
    int PageLength() const
    {
        const ReportLayout& layout = report_.Layout;
        if (!layout.Taslak)
            return layout.Perfore;
        return (layout.Perfore == 33 ? 31 : 62) - options_.draftPageSaving - layout.TopSkipRow;
    }

    void DeclareColumns()
    {
        const bool described = options_.description.shown || options_.mainName.shown;
        report_.SetColumns({DateColumn(533), TextColumn(791), NumberColumn(542).When(!options_.byVoucher),
                            NumberColumn(577), TextColumn(Description(Message{541}.Text())).HiddenUnless(described),
                            TextColumn(msg::HesapKodu).Linked(ActMuplan),
                            TextColumn(Name(Message{504}.Text())).HiddenUnless(options_.name.shown), AmountColumn(522),
                            AmountColumn(523), QuantityColumn(609).When(options_.withQuantity),
                            TextColumn(539).Linked(ActReferans).When(options_.withReference),
                            TextColumn(1222).Linked(ActProje).When(options_.withProject)});
    }

    int FiscalYearOf(QDate date) const { return date.year() - (LocalMonth(date) < startMonth_ ? 1 : 0); }

    /// The account's debit and credit in its fiscal year before the block's first day: the first date, or New Year's
    /// Day for a later year of the range. That year brings forward what its fiscal year held up to New Year, which with
    /// years that begin in January is nothing: what came before is the earlier year's, whose block has shown it.
    AccountTotals Opening(const QString& account, int year)
    {
        const bool laterYear = !byFiscalYear_ && year > options_.first.year();
        const bool beganYearBefore = OpeningBeganYearBefore(options_, startMonth_);
        const int fromYear = laterYear         ? (startMonth_ == 1 ? year : year - 1)
                             : beganYearBefore ? year - 1
                                               : options_.first.year();
        const QDate from(fromYear, startMonth_, 1);
        const QDate to = laterYear ? QDate(year - 1, 12, 31) : options_.first.addDays(-1);
        const std::pair range(from, to);
        if (!openings_.contains(range)) {
            openings_[range] = from > to ? AccountSums()
                                         : AccountSums({.from = from,
                                                        .to = to,
                                                        .branchCondition = BranchCondition(options_),
                                                        .companyCurrency = options_.adjusted});
        }
        const AccountTotals sums = openings_[range].OwnAndBelow(account);
        return {sums.debit, sums.credit};
    }

    void OpenBlock(const DbRow& account, int period)
    {
        CloseBlock();
        if (report_.CurrentRow() == 1) {
            Counted();
        } else if (options_.pagePerAccount) {
            report_.PageBreak();
            pageIsFull_ = false;
            countedLines_ = 1;
        }

        const QString code = account["HESAP_KODU"].AsString();
        const QString name = account[options_.otherName ? "HS_YD_ADI" : "HS_ADI"].AsString();
        block_ = {code, period};
        // A fiscal year that begins within the range brings nothing forward: what came before it is the year
        // before's, whose block has ended on it.
        const bool begunBefore = !byFiscalYear_ || period == FiscalYearOf(options_.first);
        total_ = begunBefore ? Opening(code, account["YIL_KODU"].AsInteger()) : AccountTotals();
        WriteRow([&] {
            report_.Heading({ReportCell(msg::HesapKodu).Linked(ActMuplan, {code}),
                             At(Aciklama, options_.mainName.Cut(msg::HesapAdi.Text(), 0)),
                             At(Borc, ReportCell(msg::DevirBorc).With(look::Right)),
                             ReportCell(msg::DevirAlacak).With(look::Right)},
                            look::Navy);
        });
        WriteRow([&] {
            report_.Heading({code, At(Aciklama, options_.mainName.Cut(name, 0)), At(Borc, total_.debit), total_.credit},
                            look::Maroon);
        });
        WriteRow([&] { report_.Titles(); });
    }

    void WriteLine(const DbRow& line)
    {
        const QDate date = line["TARIH"].AsDate();
        if (month_ != LocalMonth(date))
            CloseMonth();
        month_ = LocalMonth(date);
        const Decimal amount = line["TUTAR"].AsDecimal();
        const AccountTotals sides = line["BA"].AsString() == "1" ? AccountTotals{amount, 0} : AccountTotals{0, amount};
        monthTotal_ += sides;
        monthQuantity_ += line["MIKTAR"].AsDecimal();

        const QStringList voucher{line["YIL_KODU"].AsString(), line["AY_KODU"].AsString(), line["FISNO"].AsString()};
        const auto ofLine = [&](const char* column) { return options_.byVoucher ? Variant() : Variant(line[column]); };
        WriteRow([&] {
            report_.Line({date, ReportCell(line["FISNO"]).Linked(ActYevmiyeFis, voucher), ofLine("SIRA"),
                          ReportCell(line["YEVNO"]).Linked(ActYevmiyeFis, voucher),
                          Description(options_.byVoucher ? msg::FisToplami.Text() : line["ACIKLAMA"].AsString()),
                          ofLine("HES_KOD"), Name(ofLine("HS_ADI").AsString()), sides.debit, sides.credit,
                          line["MIKTAR"], ofLine("REF_KOD"), ofLine("PROJE_KODU")});
        });
    }

    void CloseMonth()
    {
        const AccountTotals month = std::exchange(monthTotal_, {});
        const Decimal quantity = std::exchange(monthQuantity_, {});
        total_ += month;
        if (month.debit + month.credit > 0)
            WriteTotal({At(Kod, msg::AyToplami), At(Borc, month.debit), month.credit, quantity});
    }

    void CloseBlock()
    {
        CloseMonth();
        const AccountTotals total = std::exchange(total_, {});
        if (total.debit + total.credit <= 0)
            return;
        WriteTotal({At(Kod, msg::GenelToplam), At(Borc, total.debit), total.credit});
        WriteTotal({At(Kod, msg::Bakiye), At(total.Difference() > 0 ? Borc : Alacak, total.Difference().Abs())});
    }

    void WriteTotal(const ReportRow& cells)
    {
        WriteRow([&] { report_.Heading(cells, look::Total); });
    }

    /// Writes a row of the book onto its page, which the row before may have filled: a full page is turned only when
    /// a row follows, so that no page holds nothing but titles.
    void WriteRow(const std::function<void()>& write)
    {
        if (std::exchange(pageIsFull_, false)) {
            report_.PageBreak();
            report_.Titles();
        }
        write();
        Counted();
    }

    /// The book counts its lines on from page to page, and a page is full after each `linesPerPage_` of them: the
    /// titles that begin the next page are not counted. A page that an account begins counts from its heading, while
    /// the first page counts one line before its first row.
    void Counted()
    {
        if (countedLines_++ % linesPerPage_ == 0)
            pageIsFull_ = true;
    }

    QString Name(const QString& text) const { return options_.name.Cut(text, kUsualNameLength); }
    QString Description(const QString& text) const { return options_.description.Cut(text, kUsualDescriptionLength); }

    const GeneralLedgerOptions& options_;
    ReportWriter& report_;
    const int startMonth_ = TavSettings().TavBasAy;
    /// Each account's ledger is cut where a fiscal year ends.
    bool byFiscalYear_ = false;
    std::map<std::pair<QDate, QDate>, AccountSums> openings_;
    /// The account and the year of the open block.
    std::optional<std::pair<QString, int>> block_;
    AccountTotals total_;
    AccountTotals monthTotal_;
    Decimal monthQuantity_;
    int month_ = 0;
    int linesPerPage_ = 1;
    int countedLines_ = 1;
    bool pageIsFull_ = false;
};

} // namespace

void WriteGeneralLedger(const GeneralLedgerOptions& options, ReportWriter& report)
{
    // What an account brings forward and its lines are read apart: a voucher that another station moves meanwhile
    // would be in both, or in neither.
    ReadOnOneSnapshot([&] { GeneralLedger(options, report).Write(); });
}

} // namespace tavelmor
