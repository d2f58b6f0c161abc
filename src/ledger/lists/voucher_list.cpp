/*
 * Turns a selection of voucher lines into a report with totals below each voucher and a grand
 * total at the end. WriteVoucherList has ReadLines fetch the rows in one query and hands them to
 * VoucherList, unless there are none. VoucherList walks them in the query's order and takes a
 * changed key as the start of a new voucher, so grouping depends on the sort. The column numbers,
 * the declared columns and the written rows must agree. Voucher sums are kept here and reset
 * between vouchers, while the grand total comes from the report writer.
 */
#include "ledger/lists/voucher_list.h"

#include "core/db/list_condition.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/lists/list_criteria.h"
#include "ledger/vouchers/voucher_type_names.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/whole_characters.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Toplam{644};
constexpr Message Hazirlayan{724};
constexpr Message Onaylayan{725};
constexpr Message GenelToplam{774};
constexpr Message KontrolEden{824};
constexpr Message Hazirlaniyor{1027};
} // namespace msg

// Positions, counted from 1, in the list that DeclareColumns sets up. The unnumbered names follow
// on: HesapKodu is 5, Aciklama3 is 9, Borc is 11 and Alacak is 12. A column inserted or moved
// there shifts these too.
enum { FisNo = 1, Sira = 4, HesapKodu, Aciklama = 7, Aciklama2, Aciklama3, Miktar, Borc, Alacak, IslemTipi = 23 };

constexpr int kNameLength = 19;
constexpr int kPagedFontSize = 7;
constexpr int kPagedSignOffFontSize = 9;

// The inner join to TAVMAS drops lines without a voucher header; the left joins keep lines that
// lack a document, an account name, a currency or a branch. All five texts go into one `arg` call,
// which replaces the markers in a single pass, so a percent sign inside a condition is not taken
// for a marker.
DbRows ReadLines(const VoucherListOptions& options)
{
    // The time of recording neither ends the last day early nor tears a voucher apart.
    const QString day = DayOfSQL("F." + options.dateColumn);
    const BoundCondition filter = options.filter.Where("F");
    Conditions where;
    where.Add(filter.sql).Add(UserMarkCondition(options.userNumber));
    // A valid `from` alone decides between the two selections. With dates the rows are also sorted
    // by day first, otherwise by year, month and number.
    if (options.from.isValid())
        where.Range(day, options.from, options.to);
    else
        where.Equal("F.YIL_KODU", options.period.year)
            .Equal("F.AY_KODU", options.period.month)
            .Range("F.FISNO", options.numbers);
    if (!options.voucherType.isEmpty())
        where.Equal("M.FISTIP", options.voucherType);
    if (!options.transactionTypes.isEmpty())
        where.Add(ListOrValueCondition("F.ISLEMTIPI", options.transactionTypes));

    // The columns that the list shows, not the line's whole row: a month's lines are many, and each row is long.
    return Select(QString(R"(
        SELECT F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA, F.HES_KOD, F.BA, F.SUBE_KODU, F.TUTAR, F.MIKTAR, F.DOVIZTIP,
               F.DOVIZTUT, F.FIRMADOVTIP, F.FIRMADOVTUT, F.REF_KOD, F.PROJE_KODU, F.ACIKLAMA, F.ACIKLAMA2, F.HESAPISMI,
               F.ISLEMTIPI, F.KAYITTARIHI, F.KAYITYAPANKUL, %1 AS GUN, M.FISTIP, P.%2 AS HESAP_ADI, D.ISIM AS DOVIZ_ADI, FD.ISIM AS FIRMA_DOVIZ_ADI,
               E.BELGE_TIPI, E.BELGE_NO, E.TARIH AS EK_TARIH, E.%5 AS ODEMETURU, S.ISLETME_KODU AS ISLETME
        FROM TAVFIS F
        JOIN TAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
        LEFT JOIN TAVFISEK E
          ON (E.TAVYIL_KODU, E.TAVAY_KODU, E.TAVFISNO, E.TAVSIRA) = (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA)
        LEFT JOIN MUPLAN P ON P.HESAP_KODU = F.HES_KOD
        LEFT JOIN KUR D ON D.SIRA = F.DOVIZTIP
        LEFT JOIN KUR FD ON FD.SIRA = F.FIRMADOVTIP
        LEFT JOIN TBLSUBELER S ON S.SUBE_KODU = F.SUBE_KODU
        WHERE %3 ORDER BY %4 F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA)")
                      .arg(day, options.nameColumn, where.Sql(), options.from.isValid() ? "GUN," : "",
                           spare::tavfisek::OdemeTuru),
                  filter.params);
}

/// Empty for a line without a source document.
QString BelgeBilgisi(const DbRow& line)
{
    // Type and number are always in the list, even when blank, so emptiness is tested on the
    // joined text. A payment type alone does not count as a document and gives an empty result. A
    // date up to and including 1 January 1900 is left out.
    QStringList parts{line["BELGE_TIPI"].AsString(), line["BELGE_NO"].AsString()};
    if (line["EK_TARIH"].AsDate() > QDate(1900, 1, 1))
        parts << line["EK_TARIH"].AsString();
    return parts.join("").isEmpty() ? QString() : parts.join(' ') + ' ' + line["ODEMETURU"].AsString();
}

ReportColumn ListedColumn(const Caption& title, const ListedText& text)
{
    return TextColumn(title).HiddenUnless(text.shown).Cut(text.length);
}

// Serves one report and keeps references to the options and the writer, so both must outlive it.
class VoucherList {
public:
    VoucherList(const VoucherListOptions& options, ReportWriter& report) : options_(options), report_(report) {}

    void Write(const DbRows& lines)
    {
        DeclareColumns();
        report_.Titles();
        // Empty until the first line has been seen. An empty optional differs from any key, so the
        // first line opens a voucher, yet no totals are written before it.
        std::optional<VoucherKey> voucher;
        // For lines of vouchers 5, 5 and 6, `first` is true, false and true. The totals of 5 are
        // written when 6 turns up, before its first line adds to the sums.
        for (const DbRow& line : lines) {
            const VoucherKey key = VoucherKey::Of(line);
            const bool first = key != voucher;
            if (first && voucher) {
                FisSonuYaz();
                if (options_.pagePerVoucher) {
                    report_.PageBreak();
                    report_.Titles();
                }
            }
            voucher = key;
            SatirYaz(line, first);
        }
        // No further key follows the last voucher, so its totals are written here. This takes for
        // granted that there was at least one line.
        FisSonuYaz();
        WriteTotal(report_.GrandTotal(), msg::GenelToplam);
        if (options_.pagePerVoucher)
            SetUpPages();
    }

private:
    void DeclareColumns()
    {
        const VoucherListOptions& o = options_;
        const bool units = IsVersionAtLeast(9, 0, 41);
        // Optional columns are switched by a condition instead of being left out, so that the
        // positions in the enum hold for every choice of options. The first description has
        // another title when the second stands beside it.
        report_.SetColumns({TextColumn(532),
                            DateColumn(533),
                            TextColumn(714),
                            NumberColumn(542),
                            ListedColumn(503, o.accountCode).Linked(ActMuplan),
                            ListedColumn(706, o.accountName),
                            ListedColumn(o.description2 ? 535 : 541, o.description),
                            TextColumn(536).When(o.description2),
                            TextColumn(1813).When(o.description3),
                            QuantityColumn(609).When(o.quantity),
                            AmountColumn(522).Summed(),
                            AmountColumn(523).Summed(),
                            TextColumn(539).Linked(ActReferans).When(o.reference),
                            NumberColumn(580).Linked(ActDovizIsim).When(o.currency),
                            TextColumn(715).When(o.currency),
                            NumberColumn(716, ndstDovTutar).When(o.currency),
                            NumberColumn(717).When(o.companyCurrency),
                            TextColumn(718).When(o.companyCurrency),
                            NumberColumn(719, ndstFirmaDovTut).When(o.companyCurrency),
                            TextColumn(1249).Linked(ActProje).When(o.project),
                            TextColumn(517).When(o.recordDate),
                            TextColumn(-1550).When(o.recordUser),
                            TextColumn(-790).When(ListsTransactionTypes()),
                            TextColumn(1369).When(units && Session().MerkezMi),
                            TextColumn(1164).When(units && Session().HoldingMi())});
    }

    /// Each page has its own titles, in small type. Fitting stays on, or the credits would spill onto other pages.
    void SetUpPages()
    {
        // Write puts the titles after each page break itself; a repeated title row would print
        // them twice.
        report_.Book.Page.PrintTitleRows = 0;
        report_.Book.DefaultFontName = "Arial";
        report_.Book.DefaultFontSize = kPagedFontSize;
    }

    // Fills one line in up to three steps with separate columns: 1 to 3 for the voucher, 23 to 25
    // for the origin and 4 to 22 for the line itself.
    void SatirYaz(const DbRow& line, bool first)
    {
        const bool debit = line["BA"].AsString() == "1";
        const Decimal amount = line["TUTAR"].AsDecimal();
        // A currency amount is held as the report shows it, so that a workbook's own sum agrees with the figures.
        const auto withSign = [&](const char* column, TNDSType kind) {
            // Debit and credit share one currency column, so the sign tells the side. With two
            // places, a credit of 10.456 is held as -10.46.
            return line[column].AsDecimal().Round(report_.Layout.Numbers.places[kind]) * (debit ? 1 : -1);
        };
        if (first) {
            // Year, month and number together identify a voucher, as in the joins of ReadLines, so
            // the link needs all three.
            const QStringList key{line["YIL_KODU"].AsString(), line["AY_KODU"].AsString(), line["FISNO"].AsString()};
            report_.SetStatus(FormatTime(TimeOfDay()) + msg::Hazirlaniyor.Text() + key.last());
            report_.RaporBas({ReportCell(line["FISNO"]).Linked(ActYevmiyeFis, key), line["GUN"],
                              VoucherTypeName(line["FISTIP"].AsString())});
        }
        ReportRow origin{At(IslemTipi, line["ISLEMTIPI"])};
        // The branch and its unit follow the transaction type, in columns 24 and 25, and stand on
        // the voucher's first line only.
        if (first && Session().MerkezMi)
            origin.insert(origin.end(), {line["SUBE_KODU"].AsString(), line["ISLETME"].AsString()});

        const QString document = options_.documents ? BelgeBilgisi(line) : QString();
        if (document.isEmpty())
            report_.RaporBas(origin);
        // The values run on from Sira without positions, so their order is that of the declared
        // columns. HESAPISMI fills the third description column. The side that does not apply gets
        // a default Decimal.
        report_.Detail({At(Sira, line["SIRA"]), line["HES_KOD"], line["HESAP_ADI"], line["ACIKLAMA"], line["ACIKLAMA2"],
                        line["HESAPISMI"], line["MIKTAR"], debit ? amount : Decimal(), debit ? Decimal() : amount,
                        line["REF_KOD"], line["DOVIZTIP"], line["DOVIZ_ADI"], withSign("DOVIZTUT", ndstDovTutar),
                        line["FIRMADOVTIP"], line["FIRMA_DOVIZ_ADI"], withSign("FIRMADOVTUT", ndstFirmaDovTut),
                        line["PROJE_KODU"], line["KAYITTARIHI"].AsString(), line["KAYITYAPANKUL"]});
        // A voucher's own totals add up its amounts as stored; a report that rounds its sums rounds the grand total.
        voucherSums_.Add(debit ? Borc : Alacak, amount);
        // With a document the origin was held back until now, so that it goes with the document's
        // text below the line instead of with the line.
        if (!document.isEmpty()) {
            report_.RaporBas(origin);
            report_.Line({At(Aciklama, document)});
        }
    }

    /// The label stands just before the debit.
    void WriteTotal(const ReportSums& sums, Message label)
    {
        // Takes the rightmost of the optional columns before the debit that is switched on. With
        // the second and third descriptions but no quantity this is Aciklama3, column 9; with none
        // of them it is Aciklama.
        const int column = options_.quantity       ? Miktar
                           : options_.description3 ? Aciklama3
                           : options_.description2 ? Aciklama2
                                                   : Aciklama;
        report_.Total(sums, {At(column, label)});
    }

    void FisSonuYaz()
    {
        WriteTotal(voucherSums_, msg::Toplam);
        // Must follow the writing of the total and come before the early return, or the next
        // voucher would start with this one's amounts.
        voucherSums_.Reset();
        if (!options_.signOff)
            return;
        const Look size{.fontSize = options_.pagePerVoucher ? kPagedSignOffFontSize : 0};
        const SignOff& names = *options_.signOff;
        // The approver stands in the description column and may be as long as that column's cut:
        // 30 characters for a length of 30, but 19 when the length is 0.
        const int approverLength = options_.description.length > 0 ? options_.description.length : kNameLength;
        report_.Blank();
        // SignOff carries the three labels here and the names in the next call, in the order
        // preparer, checker, approver.
        WriteSignOffRow({msg::Hazirlayan.Text(), msg::KontrolEden.Text(), msg::Onaylayan.Text()},
                        Bolum(0, 0).With(size));
        WriteSignOffRow({FirstCharacters(names.preparer, kNameLength), FirstCharacters(names.checker, kNameLength),
                         FirstCharacters(names.approver, approverLength)},
                        size.With({.bold = options_.pagePerVoucher}));
    }

    // The row number is taken before Heading writes the other two texts, so that all three land on
    // the same row.
    void WriteSignOffRow(const SignOff& texts, const Look& look)
    {
        // The checker stands among the account codes, but is not cut with them.
        const int row = report_.CurrentRow();
        report_.Sheet().SetTextRC(row, HesapKodu, texts.checker);
        report_.Format(CellRange::Cell(row, HesapKodu), look);
        report_.Heading({At(FisNo, texts.preparer), At(Aciklama, texts.approver)}, look);
    }

    const VoucherListOptions& options_;
    ReportWriter& report_;
    // Debit and credit of the current voucher, filled by SatirYaz and emptied by FisSonuYaz.
    ReportSums voucherSums_;
};

} // namespace

void WriteVoucherList(const VoucherListOptions& options, ReportWriter& report)
{
    // The check keeps Write from producing titles and zero totals for a voucher that does not
    // exist.
    if (const DbRows lines = ReadLines(options); !lines.IsEmpty())
        VoucherList(options, report).Write(lines);
}

// Both the version and the session's setting must allow it. The report's column and the form's
// input ask this same function, so they cannot disagree.
bool ListsTransactionTypes()
{
    return IsVersionAtLeast(9, 0, 39) && Session().OtomatikIslemTipi;
}

} // namespace tavelmor
