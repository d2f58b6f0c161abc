/*
 * Fills annex grids from the period's records in the database, a row for each withholding invoice
 * or producer receipt. For invoices, the branch's parameters first give a default ratio, then one
 * query reads the invoices and a second their detail lines, which are summed in memory by invoice.
 * The last loop joins the two and works out base, VAT and withholding. When the parameters do not
 * name the withholding or no invoice is found, the invoice fetch returns false before touching the
 * grid. The receipts fetch reports nothing and replaces the rows in any case.
 */
#include "declarations/pages/annex_withholding_invoices.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/conversions.h"
#include "core/lib/number_settings.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "declarations/framework/seller_names.h"
#include "declarations/pages/annex_calculation.h"
#include "platform/formats.h"

#include <QHash>

namespace tavelmor::pages {

namespace {

/// A withholding ratio: numerator and denominator.
struct Ratio {
    Decimal pay;
    Decimal payda;
    // Both parts must be non-zero, since the VAT is worked out by dividing by the numerator.
    bool IsSet() const { return pay != Decimal() && payda != Decimal(); }
};

/// What an invoice's lines say of its withholding.
struct LineSums {
    Decimal withheld;
    // The VAT worked back from each line's withholding and ratio, not read from the line.
    Decimal vat;
    Decimal untaxedBase;
    // The ratio of the last line that withholds, in the order of the lines' keys. It is the one
    // shown, even when the lines' ratios differ.
    Ratio lastRatio;
    /// How many of its lines have a detail.
    int detailed = 0;
};

/// The parameters' second sub-total must be the withholding; its default ratio then.
std::optional<Ratio> DefaultRatio(bool purchase)
{
    const DbRow row = SelectRow(QString("SELECT FAT_ALTM2_TANIM, TEVKIFATORANIPAY, TEVKIFATORANIPAYDA FROM %1 "
                                        "WHERE SUBE_KODU = session_branch()")
                                    .arg(purchase ? "AFATUPRM" : "SFATUPRM"));
    // The label is compared exactly, with the dotted capital I. No parameter row for the session's
    // branch, or another label, ends the fetch.
    if (!row || row["FAT_ALTM2_TANIM"].AsString() != QString::fromUtf8("TEVK\u0130FAT"))
        return std::nullopt;
    // The ratio may still be 0/0 here; the invoice loop has its own fallback for that.
    return Ratio{row["TEVKIFATORANIPAY"].AsDecimal(), row["TEVKIFATORANIPAYDA"].AsDecimal()};
}

// A line h is the invoice f's where it is of f's branch, or of a branch that has no invoice of f's number of its own,
// as a dispatch note's line may be: branches number their invoices each for itself, and a head office sees the lines
// of them all.
constexpr const char* kOwnLine = R"((h.SUBE_KODU = f.SUBE_KODU
                                     OR NOT EXISTS (SELECT 1 FROM FATUIRS o
                                                     WHERE o.SUBE_KODU = h.SUBE_KODU AND o.FTIRSIP = f.FTIRSIP
                                                       AND o.FATIRS_NO = f.FATIRS_NO AND o.CARI_KODU = f.CARI_KODU)))";

QString Amount(Decimal value, int places)
{
    return FloatToNumberStr(places, false, value);
}

} // namespace

bool FetchWithholdingInvoices(bool purchase, QDate start, QDate end, AnnexCells& cells)
{
    const std::optional<Ratio> defaults = DefaultRatio(purchase);
    if (!defaults)
        return false;
    // Both queries bind these values and repeat the same invoice conditions. A change to one must
    // be made in the other, or invoices and line sums no longer match.
    const Params period{{"tip", QString(purchase ? "2" : "1")}, {"bas", start}, {"bit", end}};
    // An invoice's code ratio is its branch's, else the one common to all branches. A return carries the withholding of
    // the invoice it returns, and is no operation with a withholding of its own.
    const DbRows invoices = Select(QString(R"(
        SELECT f.CARI_KODU, f.CARI_ISIM, c.VERGI_NUMARASI, e.TCKIMLIKNO, f.FAT_ALTM2, f.FATIRS_NO, f.GIB_FATIRS_NO,
               f.FTIRSIP, c.ULKE_KODU, f.BRUTTUTAR,
               COALESCE(f.MFAZ_ISKT, 0) + COALESCE(f.SAT_ISKT, 0) + COALESCE(f.GEN_ISK1T, 0) + COALESCE(f.GEN_ISK2T, 0)
                 + COALESCE(f.GEN_ISK3T, 0) AS ISKONTO,
               f.TARIH, f.KOD2, f.KDV,
               (SELECT MAX(h.STHAR_KDV) FROM STHAR h WHERE h.STHAR_FTIRSIP = f.FTIRSIP AND h.FISNO = f.FATIRS_NO
                                                      AND h.STHAR_ACIKLAMA = f.CARI_KODU AND %2) AS KDV_ORAN,
               (SELECT COUNT(*) FROM STHAR h WHERE h.STHAR_FTIRSIP = f.FTIRSIP AND h.FISNO = f.FATIRS_NO
                                               AND h.STHAR_ACIKLAMA = f.CARI_KODU AND %2) AS SATIRLAR,
               COALESCE(k.PAY, g.PAY) AS PAY, COALESCE(k.PAYDA, g.PAYDA) AS PAYDA,
               COALESCE(k.%1, g.%1) AS EDEVTEVKODU
        FROM FATUIRS f
        LEFT JOIN CASABIT c ON c.CARI_KOD = f.CARI_KODU
        LEFT JOIN TBLCASABITEK e ON e.CARI_KOD = f.CARI_KODU
        LEFT JOIN TEVKIFATKOD k ON k.OZELKOD = f.KOD2 AND k.SUBE_KODU = f.SUBE_KODU
        LEFT JOIN TEVKIFATKOD g ON g.OZELKOD = f.KOD2 AND g.SUBE_KODU = -1
        WHERE f.SUBE_KODU = session_branch() AND f.FTIRSIP = :tip AND f.TARIH BETWEEN :bas AND :bit AND f.FAT_ALTM2 < 0
          AND f.TIPI NOT IN (4, 5)
        ORDER BY f.TARIH, f.FATIRS_NO)")
                                       .arg(spare::tevkifatkod::IslemTuru, QString::fromLatin1(kOwnLine)),
                                   period);
    if (invoices.IsEmpty())
        return false;
    // The lines of all those invoices in one statement, by invoice.
    QHash<QString, LineSums> lines;
    for (const DbRow& line : Select(
             QString(R"(
             SELECT h.FISNO, h.STHAR_ACIKLAMA, d.STHAR_TEVKIFAT, d.%1, d.%2, h.STHAR_NF * h.STHAR_GCMIK AS MATRAH
             FROM KALEMDETAY d JOIN STHAR h ON h.INCKEYNO = d.REFINCKEYNO AND d.TABLOTIPI = '1'
             JOIN FATUIRS f ON f.FATIRS_NO = h.FISNO AND f.FTIRSIP = h.STHAR_FTIRSIP AND f.CARI_KODU = h.STHAR_ACIKLAMA
             WHERE f.SUBE_KODU = session_branch() AND f.FTIRSIP = :tip AND f.TARIH BETWEEN :bas AND :bit
               AND f.FAT_ALTM2 < 0 AND f.TIPI NOT IN (4, 5) AND %3
             ORDER BY h.INCKEYNO)")
                 .arg(spare::kalemdetay::TevkifatPay, spare::kalemdetay::TevkifatPayda, QString::fromLatin1(kOwnLine)),
             period)) {
        // The number alone is not enough, as two accounts may use the same one. The lookup in the
        // invoice loop joins the same two fields with the same tab.
        LineSums& sums = lines[line["FISNO"].AsString() + u'\t' + line["STHAR_ACIKLAMA"].AsString()];
        // Counted before the test for zero, so that lines without withholding count too; the
        // whole-invoice test below depends on it.
        ++sums.detailed;
        const Decimal withheld = line["STHAR_TEVKIFAT"].AsDecimal().Abs();
        if (withheld == Decimal()) {
            sums.untaxedBase += Decimal(qint64(TamKisim(line["MATRAH"].AsDecimal())));
            continue;
        }
        const Ratio ratio{Decimal(qint64(TamKisim(line[spare::kalemdetay::TevkifatPay].AsDecimal()))),
                          Decimal(qint64(TamKisim(line[spare::kalemdetay::TevkifatPayda].AsDecimal())))};
        // Kept even when its numerator is 0; IsSet() decides later whether it can be shown.
        sums.lastRatio = ratio;
        // The ratio is the withheld share of the VAT: 180 withheld at 9/10 gives 10 * 180 / 9 =
        // 200. A numerator of 0 would divide by zero, so such a line adds its withholding but no
        // VAT.
        if (ratio.pay > Decimal())
            sums.vat += ratio.payda * withheld / ratio.pay;
        sums.withheld += withheld;
    }
    const bool vatFromWithholding = GetPrgParamBool("TAVELMOR", "KDVBEYAN_TEVKIFATUZERINDENKDV");
    const bool ownNumber = GetPrgParamBool("BEYANNAME", "KOVRELFATURANO");
    const int places = GetNDSVal()[ndstTutar];
    // Cutting the grid to its heading row first drops the earlier rows. The purchase layout leaves
    // columns 1, 6 and 9 unwritten, and they would otherwise keep old text.
    cells.SetRowCount(1);
    cells.SetRowCount(invoices.Count() + 1);
    int r = 0;
    for (const DbRow& invoice : invoices) {
        ++r;
        // Each invoice starts from the parameters' ratio: one found for an invoice before does not carry over.
        Ratio ratio = *defaults;
        // The ratio of the invoice's code goes before the default when the code was found with a
        // numerator, the branch's own entry before the common one.
        if (!invoice["KOD2"].AsString().isEmpty() && !invoice["PAY"].IsNull())
            ratio = Ratio{invoice["PAY"].AsDecimal(), invoice["PAYDA"].AsDecimal()};
        Decimal withheld = invoice["FAT_ALTM2"].AsDecimal();
        // With neither a code's ratio nor a default, 9/10 is assumed. A ratio with just one part
        // at 0 is left as it is and gives no VAT.
        if (withheld < Decimal() && ratio.pay == Decimal() && ratio.payda == Decimal())
            ratio = Ratio{9, 10};
        // The foot's withholding is stored negative, hence Abs(): -180 at 9/10 gives a VAT of 200.
        Decimal vat = withheld < Decimal() && ratio.IsSet() ? withheld.Abs() * ratio.payda / ratio.pay : Decimal();
        // An invoice without detail lines gets sums of zero, and so keeps the figures from its
        // foot.
        const LineSums sums = lines.value(invoice["FATIRS_NO"].AsString() + u'\t' + invoice["CARI_KODU"].AsString());
        // The lines replace the foot's figures only when they give both amounts, so VAT and
        // withholding come from the same source.
        if (sums.withheld > Decimal() && sums.vat > Decimal()) {
            vat = sums.vat;
            withheld = sums.withheld;
        }
        // Where every line's detail says it carries none, the withholding at the foot is of the whole invoice, as where
        // the lines have no detail at all: taking them all out would leave a base of nothing, or below it.
        const bool footAlone = sums.withheld == Decimal() && sums.detailed >= invoice["SATIRLAR"].AsInteger();
        // With a gross of 1000, no discount, and detail lines of 600 with withholding and 400
        // without, the base is 600. If every line has a detail and none withholds, it stays 1000.
        const Decimal base = invoice["BRUTTUTAR"].AsDecimal() - invoice["ISKONTO"].AsDecimal() -
                             (footAlone ? Decimal() : sums.untaxedBase);
        // This comes after the calculation above and overrides it: unless the parameter is set,
        // the VAT is the invoice's own total, whatever the lines gave.
        if (!vatFromWithholding)
            vat = invoice["KDV"].AsDecimal();
        const QString name = invoice["CARI_ISIM"].AsString();
        const QString tckn = invoice["TCKIMLIKNO"].AsString();
        const QString vkn = invoice["VERGI_NUMARASI"].AsString();
        const QString ratioText = sums.lastRatio.IsSet()
                                      ? FormatPlain(sums.lastRatio.pay) + "/" + FormatPlain(sums.lastRatio.payda)
                                      : FormatPlain(ratio.pay) + "/" + FormatPlain(ratio.payda);
        // The two annexes number their columns differently. The purchase one shows neither VAT nor
        // ratio and has its amounts at two decimals; the sales one takes the decimals from the
        // settings.
        if (purchase) {
            // When the name cannot be split, columns 2 and 3 stay unwritten, while the identity
            // numbers still go in.
            if (const std::optional<SellerNames> names = SplitSellerName(name, tckn, vkn)) {
                cells.SetCell(2, r, names->soyadi);
                cells.SetCell(3, r, names->adi);
            }
            cells.SetCell(4, r, tckn);
            cells.SetCell(5, r, vkn);
            cells.SetCell(7, r, Amount(base, 2));
            cells.SetCell(8, r, FormatPlain(invoice["KDV_ORAN"].AsDecimal()));
            cells.SetCell(10, r, Amount(withheld.Abs(), 2));
            const QString country = invoice["ULKE_KODU"].AsString();
            // An invoice whose account has no country leaves the cell empty instead of counting as
            // foreign.
            cells.SetCell(11, r, country.isEmpty() ? QString() : country == "TR" ? "102" : "101");
        } else {
            cells.SetCell(1, r, tckn);
            cells.SetCell(2, r, vkn);
            cells.SetCell(3, r, FirstCharacters(name, 100));
            cells.SetCell(4, r, FormatDate(invoice["TARIH"].AsDate()));
            const QString gib = invoice["GIB_FATIRS_NO"].AsString();
            // The GIB number is preferred; the invoice's own number stands in when there is none
            // or when the parameter asks for it.
            cells.SetCell(5, r, ownNumber || gib.isEmpty() ? invoice["FATIRS_NO"].AsString() : gib);
            cells.SetCell(6, r, invoice["EDEVTEVKODU"].AsString());
            cells.SetCell(7, r, Amount(base, places));
            cells.SetCell(8, r, QString::number(TamKisim(invoice["KDV_ORAN"].AsDecimal())));
            cells.SetCell(9, r, Amount(vat, places));
            cells.SetCell(10, r, ratioText);
            // Abs() serves both sources: the foot's amount is negative, the lines' sum already
            // positive.
            cells.SetCell(11, r, Amount(withheld.Abs(), places));
        }
    }
    return true;
}

void FetchProducerReceipts(QDate start, QDate end, AnnexCells& cells)
{
    const DbRows receipts =
        Select(R"(SELECT CARI_SOYAD, CARI_ISIM, CARI_ADRES, TCNO, CARI_VERGI_NO, ODEME_TURU, BRUTTUTAR,
                                             STOPAJ, TARIH, FATIRS_NO
                                      FROM MUSTAHSI WHERE TARIH BETWEEN :bas AND :bit ORDER BY TARIH, FATIRS_NO)",
               {{"bas", start}, {"bit", end}});
    cells.SetRowCount(1);
    // Row 0 holds the headings, so three receipts need four rows. Without a receipt one empty row
    // remains below the headings.
    cells.SetRowCount(std::max(receipts.Count(), 1) + 1);
    int r = 0;
    for (const DbRow& receipt : receipts) {
        ++r;
        int c = 0;
        // The order of the names is the order of columns 1 to 6, so moving one shifts its column.
        // The tax number comes before the identity number here, unlike in the invoice annexes.
        for (const char* field : {"CARI_SOYAD", "CARI_ISIM", "CARI_ADRES", "CARI_VERGI_NO", "TCNO", "ODEME_TURU"})
            cells.SetCell(++c, r, receipt[field].AsString());
        cells.SetCell(7, r, AnnexAmount(receipt["BRUTTUTAR"].AsDecimal()));
        // Column 8 is the same for each receipt and is not read from the record.
        cells.SetCell(8, r, "2");
        cells.SetCell(9, r, FormatDate(receipt["TARIH"].AsDate()));
        cells.SetCell(10, r, receipt["FATIRS_NO"].AsString());
        cells.SetCell(11, r, AnnexAmount(receipt["STOPAJ"].AsDecimal()));
    }
}

} // namespace tavelmor::pages
