#include "ledger/bforms/bform_gathering.h"

#include "core/db/bounded_lock.h"
#include "core/db/column_condition.h"
#include "core/db/connection.h"
#include "core/db/snapshot_reader.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/parameter_cache.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/posting/ledger_options.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QBuffer>
#include <QIODevice>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <ranges>
#include <vector>

namespace tavelmor {

namespace {

constexpr Message kIthalatMasrafAlaniYok{13780};
constexpr Message kSigaraKdvKosuluOkunamadi{13781};

bool Option(const char* name)
{
    return GetPrgParamBool("TAVELMOR", name);
}

bool AtHolding()
{
    return Session().HoldingMi();
}

/// Which of a source's documents are read: a document is sundry when its counterparty is not named.
enum class DocumentPart { All, Named, Sundry };

/// What every source reads the same way: its business unit, through the branch of the document.
struct SourceFrame {
    const BFormOptions& options;
    /// Only what is not an e-document: the markers, the reported totals and the lists.
    bool documentForm;
    /// Every document, with KEPT and KEPT_TUTAR telling whether and with which amount the documents of the markers
    /// and reported totals take it, where e-documents are left out of those.
    bool withKept = false;
    DocumentPart part = DocumentPart::All;
    /// Only the documents of this side ('1' the sales, '2' the purchases), else of both.
    QString side;

    /// The condition that keeps the documents of the frame's side, of a source whose side `expression` gives.
    QString SideFilter(const QString& expression) const
    {
        return side.isEmpty() ? QString() : QString(" AND %1 = '%2'").arg(expression, side);
    }
    /// Whether a source whose documents all stand on `documentSide` has any of the frame's side.
    bool TakesSide(const QString& documentSide) const { return side.isEmpty() || side == documentSide; }

    /// The condition that keeps the part's documents, of a source whose documents are sundry when `sundry` holds.
    QString PartFilter(const QString& sundry) const
    {
        switch (part) {
        case DocumentPart::Named: return QString(" AND NOT (%1)").arg(sundry);
        case DocumentPart::Sundry: return QString(" AND (%1)").arg(sundry);
        default: return {};
        }
    }
    /// Whether a source without sundry documents has any of the part.
    bool TakesNamed() const { return part != DocumentPart::Sundry; }

    QString Unit(const QString& alias) const { return AtHolding() ? QString("0") : alias + ".ISLETME_KODU"; }
    QString UnitFilter(const QString& alias) const
    {
        return AtHolding() ? QString() : " AND " + alias + ".ISLETME_KODU = :unit";
    }
    /// Of a source whose documents `alias` carry the branch: the unit of a document, the join that finds its branch,
    /// and the condition that keeps the unit's documents. The unit's branches are looked up once, so that the server
    /// can find the documents by their branch's index, rather than pairing each document with its branch.
    QString BranchUnit() const { return AtHolding() ? QString("0") : QString("CAST(:unit AS smallint)"); }
    QString BranchJoin(const QString& alias) const
    {
        return AtHolding() ? QString(" JOIN TBLSUBELER s ON s.SUBE_KODU = %1.SUBE_KODU").arg(alias) : QString();
    }
    QString BranchFilter(const QString& alias) const
    {
        return AtHolding() ? QString()
                           : QString(" AND %1.SUBE_KODU = ANY (ARRAY(SELECT s.SUBE_KODU FROM TBLSUBELER s "
                                     "WHERE s.ISLETME_KODU = :unit))")
                                 .arg(alias);
    }
    bool KeptOnly() const { return documentForm && options.excludeEDocuments && !withKept; }
    /// KEPT and KEPT_TUTAR of a document that is kept whole when `condition` holds.
    QString Kept(const QString& condition) const
    {
        return withKept ? ", " + condition + ", CAST(NULL AS numeric)" : QString();
    }
    /// ... of a document of lines, of which only the lines marked E count.
    QString KeptLines(const QString& column, const QString& amount) const
    {
        return withKept ? QString(", bool_or(%1 = 'E'), SUM(CASE WHEN %1 = 'E' THEN %2 END)").arg(column, amount)
                        : QString();
    }
    /// The marks of a line for the forms: E an ordinary document, K an e-document.
    QString Marked(const QString& column) const { return KeptOnly() ? column + " = 'E'" : column + " IN ('E', 'K')"; }
};

/// The withholding kept on an invoice's sub-total, made positive, by the side's invoice parameters; empty where the
/// side keeps none.
QString WithholdingAmount(TKovModulPrm side)
{
    const DbRow parameters = OpenCachedQuery(side);
    QString sub;
    switch (parameters["STOPAJUYGULAMASI"].AsInteger()) {
    case 0:
        if (parameters["FAT_ALTM1_VARMI"].AsString() == "E" && parameters["FAT_ALTM1_TANIM"].AsString() == "STOPAJ")
            sub = "f.FAT_ALTM1";
        break;
    case 1: sub = "f.FAT_ALTM1"; break;
    case 2: sub = "f.FAT_ALTM2"; break;
    case 3: sub = "f.FAT_ALTM3"; break;
    default: break;
    }
    return sub.isEmpty() ? sub : QString("(CASE WHEN %1 < 0 THEN -%1 ELSE 0 END)").arg(sub);
}

/// Whether the side's second sub-total is withheld VAT, which then belongs to the amount.
bool WithholdsVat(TKovModulPrm side)
{
    const DbRow parameters = OpenCachedQuery(side);
    return parameters["FAT_ALTM2_VARMI"].AsString() == "E" && parameters["FAT_ALTM2_TANIM"].AsString() == "TEVKİFAT";
}

/// Whether the side's third sub-total holds the deductions of a wholesale-market invoice, which the forms then read.
bool ReadsWholesaleMarket(TKovModulPrm side)
{
    return OpenCachedQuery(side)["FAT_ALTM3_VARMI"].AsString() == "E";
}

bool WholesaleMarketInvoices()
{
    return ReadsWholesaleMarket(PRM_SFATURA) || ReadsWholesaleMarket(PRM_AFATURA);
}

/// The VAT of an invoice for the forms: none where the invoice meets the condition of TAVELMOR/SIGARAKDV, whose VAT
/// then stays inside the amount. The setting's text is read as a condition over the invoice's columns and written anew,
/// so that it can compare the columns with values and do nothing else.
QString InvoiceVat()
{
    const QString text = GetCustomParamValue("TAVELMOR", "SIGARAKDV").trimmed();
    if (!GetPrgParamBool("TAVELMOR", "SIGARAKDV") || text.isEmpty())
        return "f.KDV";
    const QStringList columns = SelectTexts(R"(SELECT upper(column_name) FROM information_schema.columns
                                               WHERE table_schema = current_schema() AND table_name = 'tblfatuirs')");
    const std::optional<QString> condition = RebuiltColumnCondition(text, columns, "f");
    if (!condition)
        RaiseWarning(kSigaraKdvKosuluOkunamadi.Format(text));
    return QString("(CASE WHEN %1 THEN 0 ELSE f.KDV END)").arg(*condition);
}

/// The parts of an invoice's amount that its side's parameters decide: VAT, special communication tax, withholding.
/// A part that the company does not have is left out of the amounts, rather than reckoned as zero for every invoice.
struct InvoiceTaxes {
    QString vat;
    QString communicationTax;
    QString withheld;

    explicit InvoiceTaxes(TKovModulPrm side)
        : vat(InvoiceVat()),
          communicationTax(GetPrgParamBool("FATURA", "OZELILETISIMVERGISI") ? QString("f.") + spare::fatuirs::OzelVergi
                                                                            : QString()),
          withheld(WithholdingAmount(side))
    {
    }
    /// The total less the taxes and rounding.
    QString Plain() const
    {
        return QString("(f.GENELTOPLAM - %1 - COALESCE(f.YUVARLAMA, 0)%2%3 - COALESCE(f.OTVTEVTUTAR, 0))")
            .arg(vat, Term(" - ", communicationTax), Term(" + ", withheld));
    }
    /// The same, the sub-total `subTotal` taken back in.
    QString Net(const QString& subTotal) const
    {
        return QString("(f.GENELTOPLAM - (%1%2%3 + COALESCE(f.YUVARLAMA, 0)%4 + COALESCE(f.OTVTEVTUTAR, 0)))")
            .arg(vat, Term(" + ", communicationTax), Term(" - ", withheld), Term(" - ABS(", subTotal, ")"));
    }

private:
    static QString Term(const char* sign, const QString& part, const char* close = "")
    {
        return part.isEmpty() ? QString() : sign + part + close;
    }
};

/// Of the two sides' forms of an amount, one for both where they are the same.
QString BySide(const QString& sales, const QString& purchases)
{
    if (sales == purchases)
        return sales;
    return QString("(CASE WHEN f.FTIRSIP = '1' THEN %1 ELSE %2 END)").arg(sales, purchases);
}

/// The voucher-line column whose last fifteen characters name the invoice that an import cost belongs to
/// (TAVELMOR/BFORMITHALATMASRAF); empty when every cost of the file is shared.
QString ImportCostInvoiceColumn()
{
    const QString column = GetCustomParamValue("TAVELMOR", "BFORMITHALATMASRAF").trimmed().toUpper();
    if (!GetPrgParamBool("TAVELMOR", "BFORMITHALATMASRAF") || column.isEmpty())
        return {};
    // The setting names a column; it is never put into the statement as text of its own.
    const QStringList columns = SelectTexts(R"(SELECT upper(column_name) FROM information_schema.columns
                                               WHERE table_schema = current_schema() AND table_name = 'tbldekotra')");
    if (!columns.contains(column))
        RaiseWarning(kIthalatMasrafAlaniYok.Format(column));
    return "t." + column;
}

/// What an invoice's amount loses: the lines that the restriction leaves out, and its share of the import costs
/// booked on the vouchers of its import file.
QString InvoiceDeductions(const BFormOptions& options)
{
    QString deductions;
    if (!options.invoiceLineCondition.isEmpty())
        deductions += QString(R"( - (SELECT COALESCE(CASE WHEN SUM(ABS(r.STHAR_GCMIK)) = 0 THEN SUM(r.STHAR_NF)
                                                   ELSE SUM(r.STHAR_NF * r.STHAR_GCMIK) END, 0)
                                FROM STOKHAREKETOTR r
                                WHERE r.SUBE_KODU = f.SUBE_KODU AND r.STHAR_FTIRSIP = f.FTIRSIP
                                  AND r.FISNO = f.FATIRS_NO AND r.STHAR_ACIKLAMA = f.CARI_KODU AND (%1)))")
                          .arg(options.invoiceLineCondition);
    const QString column = ImportCostInvoiceColumn();
    // A file whose invoices total nothing shares nothing.
    deductions +=
        QString(R"( - (CASE WHEN COALESCE(f.EXPORTREFNO, '') = '' THEN 0 ELSE
            (SELECT COALESCE(SUM(t.TUTAR) * f.GENELTOPLAM / NULLIF(KSF_GETEXPORTREF_GENELTOPLAM(f.EXPORTREFNO), 0), 0)
             FROM TBLDEKOTRA t
             WHERE t.EXPORTREFNO = f.EXPORTREFNO AND t.SERI_NO = 'IT' AND t.B_A = 'B' AND t.KOD NOT LIKE '191%'
               AND t.KOD NOT LIKE '192%' AND COALESCE(t.EXEXPENSETYPE, 0) NOT IN (0, 1)%1) END))")
            .arg(column.isEmpty() ? QString()
                                  : QString(" AND SUBSTR(%1, LENGTH(%1) - 14, 15) = f.FATIRS_NO").arg(column));
    return deductions;
}

/// The amount of an invoice for the forms: its total without VAT, rounding, special taxes and withholding.
QString InvoiceAmount(const BFormOptions& options)
{
    const auto half = [&](TKovModulPrm side) {
        const InvoiceTaxes taxes(side);
        if (!WithholdsVat(side))
            return taxes.Plain();
        return QString("(CASE WHEN f.TIPI <> 6 THEN %1 ELSE %2 END)").arg(taxes.Net("f.FAT_ALTM2"), taxes.Plain());
    };
    return BySide(half(PRM_SFATURA), half(PRM_AFATURA)) + InvoiceDeductions(options);
}

/// Of a wholesale-market invoice (HALFAT 1 a commission invoice, 2 another), the amount on its own side
/// (`ownSide`) or on the opposite one; none where the side's parameters do not read such invoices.
QString WholesaleMarketAmount(const BFormOptions& options, bool ownSide)
{
    const auto half = [&](TKovModulPrm side) {
        if (!ReadsWholesaleMarket(side))
            return QString("CAST(NULL AS numeric)");
        const InvoiceTaxes taxes(side);
        const QString amount =
            ownSide ? QString(R"(CASE WHEN f.HALFAT = 1 THEN (SELECT h.HKSKOMISYONTUTAR FROM TBLHALMASRAFEK h
                                     WHERE h.SUBE_KODU = f.SUBE_KODU AND h.FKOD = f.FTIRSIP AND h.FATIRSNO = f.FATIRS_NO)
                                 ELSE %1 END)")
                          .arg(taxes.Net({}))
                    : QString("CASE WHEN f.HALFAT = 1 THEN %1 END").arg(taxes.Net("f.FAT_ALTM3"));
        return QString("(CASE WHEN f.TIPI <> 6 THEN %1 END)").arg(amount);
    };
    return BySide(half(PRM_SFATURA), half(PRM_AFATURA)) + InvoiceDeductions(options);
}

QString InvoicePeriod(const BFormOptions& options)
{
    const QString dated = IsVersionAtLeast(9, 0, 24) && Option("BFORMFIILITARIH")
                              ? QString("f.") + spare::fatuirs::FiiliTarih
                              : QString("f.TARIH");
    const QString inPeriod = " BETWEEN :from AND :to";
    ExportDate rule = options.exportDate;
    if (rule == ExportDate::Default)
        rule = Option("IHRACATFATURA") ? ExportDate::Invoice : ExportDate::Customs;
    switch (rule) {
    case ExportDate::Invoice: return dated + inPeriod;
    case ExportDate::Actual:
        // An export counts by the day its customs declaration closed, or without one by its customs date or its own.
        return QString(R"(((f.TIPI <> 6 AND %1%2) OR (f.TIPI = 6 AND COALESCE(
                   (SELECT g.GB_INTAC_TARIHI FROM TBLIHRGUMRUKBEYANNAME g WHERE g.DOSYANO = SUBSTR(f.EXPORTREFNO, 1, 15)
                    ORDER BY g.SUBE_KODU <> f.SUBE_KODU, g.SUBE_KODU LIMIT 1), %3)%2)))")
            .arg(dated, inPeriod, Option("IHRACATFATURA") ? dated : QString("f.EXGUMTARIH"));
    default: return QString("((f.TIPI <> 6 AND %1%2) OR (f.TIPI = 6 AND f.EXGUMTARIH%2))").arg(dated, inPeriod);
    }
}

/// A source gives a row per document: UNIT, FTIRSIP (1 sale, 2 purchase), MODUL, BELGENO, CARI_KOD, TUTAR,
/// BELGETARIH and SUNDRY, a document whose counterparty is not named.
struct DocumentSource {
    bool (*offered)(BFormEngineKind kind);
    QString (*select)(const SourceFrame& frame);
};

bool CommercialEngine(BFormEngineKind kind)
{
    return kind != BFormEngineKind::JournalLines;
}

/// Invoices of one kind: `side` the side of their documents, `amount` their amount, `kind` which invoices.
QString InvoiceBranch(const SourceFrame& frame, const QString& side, const QString& amount, const QString& kind)
{
    const BFormOptions& options = frame.options;
    const QString sides = Option("BFORM_ITHALAT_KAYITLARI_DEKONTTAN_GETIRILSIN")
                              ? "(f.FTIRSIP = '1' OR (f.FTIRSIP = '2' AND COALESCE(f.EXPORTREFNO, '') = ''))"
                              : "f.FTIRSIP IN ('1', '2')";
    // An invoice all of whose lines are left out is no document of the forms. Its lines are found as its deductions
    // find them, by branch and direction too: another invoice of its number and party keeps none of them in.
    const QString restricted = options.invoiceLineCondition.isEmpty()
                                   ? QString()
                                   : QString(R"( AND EXISTS (SELECT 1 FROM STOKHAREKETOTR r
                                     WHERE r.SUBE_KODU = f.SUBE_KODU AND r.STHAR_FTIRSIP = f.FTIRSIP
                                       AND r.FISNO = f.FATIRS_NO AND r.STHAR_ACIKLAMA = f.CARI_KODU AND NOT (%1)))")
                                         .arg(options.invoiceLineCondition);
    // The amount is worked out once, in the sub-select, which its OFFSET keeps apart: the condition on it would
    // otherwise be merged into the sub-select's and work out every invoice's amount a second time.
    return QString(R"(SELECT * FROM (
                      SELECT %1 UNIT, %9 FTIRSIP, 'FATURA' MODUL, f.FATIRS_NO BELGENO, f.CARI_KODU CARI_KOD,
                             %2 TUTAR, f.TARIH BELGETARIH, f.CARI_KODU = '000000000000000' SUNDRY%8
                      FROM TBLFATUIRS f%11
                      WHERE %3 AND %4 AND %10%5%6
                        AND COALESCE(f.UPDATE_KODU, '') <> 'Y'%7 OFFSET 0) i WHERE i.TUTAR >= 0)")
        .arg(frame.BranchUnit(), amount, sides, InvoicePeriod(options), frame.KeptOnly() ? " AND f.BFORM = 'E'" : "",
             frame.BranchFilter("f") + frame.PartFilter("f.CARI_KODU = '000000000000000'") + frame.SideFilter(side),
             restricted, frame.Kept("f.BFORM = 'E'"), side, kind, frame.BranchJoin("f"));
}

QString Invoices(const SourceFrame& frame)
{
    QString branches = InvoiceBranch(frame, "f.FTIRSIP", InvoiceAmount(frame.options),
                                     "(COALESCE(f.HALFAT, 0) NOT IN (1, 2) OR f.CARI_KODU = '000000000000000')");
    // A wholesale-market invoice is a document on its own side, and one on the other for the goods sold on
    // commission; sundry ones only on their own.
    if (WholesaleMarketInvoices()) {
        const QString market = "f.HALFAT IN (1, 2) AND f.CARI_KODU <> '000000000000000'";
        branches += "\n    UNION ALL\n" +
                    InvoiceBranch(frame, "f.FTIRSIP", WholesaleMarketAmount(frame.options, true), market) +
                    "\n    UNION ALL\n" +
                    InvoiceBranch(frame, "CASE WHEN f.FTIRSIP = '1' THEN '2' ELSE '1' END",
                                  WholesaleMarketAmount(frame.options, false), market);
    }
    return branches;
}

QString ProducerReceipts(const SourceFrame& frame)
{
    if (!frame.TakesNamed() || !frame.TakesSide("2"))
        return {};
    return QString(R"(SELECT %1, '2', 'MÜSTAHSİL', m.FATIRS_NO, m.CARI_KODU, m.BRUTTUTAR%2, m.TARIH, false%5
                      FROM TBLMUSTAHSI m%6
                      WHERE m.TARIH BETWEEN :from AND :to%3%4)")
        .arg(frame.BranchUnit(), Option("BFORM_MERA_HARIC") ? "" : " + COALESCE(m.MERA, 0)",
             frame.KeptOnly() ? " AND m.BFORM = 'E'" : "", frame.BranchFilter("m"), frame.Kept("m.BFORM = 'E'"),
             frame.BranchJoin("m"));
}

/// The voucher series read by series in place of the lines' marks (TAVELMOR/BFORMUDEKONTSERI), besides FT; none
/// when the lines are read by their marks.
std::optional<QString> VoucherSeries()
{
    if (!Option("BFORMUDEKONTSERI"))
        return std::nullopt;
    return GetCustomParamValue("TAVELMOR", "BFORMUDEKONTSERI");
}

QString Vouchers(const SourceFrame& frame)
{
    const bool byFisNo = frame.options.voucherByFisNo;
    const QString label = QString("'DEK.NO:' || d.DEKONT_NO || ' SERİ NO:' || d.SERI_NO%1")
                              .arg(byFisNo ? " || ' FİŞNO:' || COALESCE(d.FISNO, '')" : "");
    const QString side = "CASE WHEN d.SERI_NO IN ('FT', 'SM') THEN '2' WHEN d.B_A = 'A' THEN '1' ELSE '2' END";
    // Vouchers of the series FT and SM are purchases and always count; others only while their header is unchanged.
    const QString header = R"(LEFT JOIN TBLDEKOMAS h ON h.SUBE_KODU = d.SUBE_KODU AND h.SERI_NO = d.SERI_NO
                                            AND h.DEKONT_NO = d.DEKONT_NO AND h.DEGISTI = 0)";
    const QString unchanged = "(d.SERI_NO IN ('FT', 'SM') OR h.DEGISTI = 0)";
    // A voucher is one document of its branch, which numbers its vouchers itself: another branch's of the same
    // number, series and day is another.
    const QString mark = QString("d.") + spare::dekotra::BFormIsareti;
    const QString ownVat = QString("d.") + spare::dekotra::AyniSatirKdv;
    const std::optional<QString> series = VoucherSeries();
    if (!series) {
        // A line whose counterparty is left empty names none, as one without.
        const QString party = "NULLIF(d.BFORMCARI_KODU, '')";
        return QString(R"(SELECT %1, %7, 'DEKONT', %2, COALESCE(%10, 'MUHTELIF'), SUM(d.TUTAR), d.TARIH,
                             %10 IS NULL%6
                      FROM TBLDEKOTRA d%11
                      %8
                      WHERE %3 AND %9 AND d.TARIH BETWEEN :from AND :to%4
                      GROUP BY 1, d.SUBE_KODU, d.DEKONT_NO, d.TARIH%5, %10, d.B_A, d.SERI_NO)")
            .arg(frame.BranchUnit(), label, frame.Marked(mark),
                 frame.BranchFilter("d") + frame.PartFilter(party + " IS NULL") + frame.SideFilter(side),
                 byFisNo ? ", d.FISNO" : "", frame.KeptLines(mark, "d.TUTAR"), side, header, unchanged, party,
                 frame.BranchJoin("d"));
    }
    if (!frame.TakesNamed())
        return {};
    // By series, a voucher's current-account lines are its documents: the credit lines without VAT of their own,
    // less the VAT lines of the voucher (which has to have some), and the lines that carry their VAT.
    const QString vatLines = QString(R"(JOIN (SELECT v.SUBE_KODU, v.SERI_NO, v.DEKONT_NO,
                                  SUM(CASE WHEN v.KOD LIKE '191%' OR v.KOD LIKE '192%' THEN v.TUTAR
                                           WHEN v.GENEL_KDV IN ('S', 'F') THEN -v.TUTAR END) TUTAR
                           FROM TBLDEKOTRA v
                           LEFT JOIN TBLDEKOMAS vh ON vh.SUBE_KODU = v.SUBE_KODU AND vh.SERI_NO = v.SERI_NO
                                                  AND vh.DEKONT_NO = v.DEKONT_NO AND vh.DEGISTI = 0
                           WHERE v.C_M <> 'C' AND (v.SERI_NO IN ('FT', 'SM') OR vh.DEGISTI = 0)
                             AND COALESCE(v.%1, 0) = 0
                             AND (v.KOD LIKE '191%' OR v.KOD LIKE '192%' OR v.GENEL_KDV IN ('S', 'F'))
                           GROUP BY v.SUBE_KODU, v.SERI_NO, v.DEKONT_NO) x
                          ON x.SUBE_KODU = d.SUBE_KODU AND x.SERI_NO = d.SERI_NO AND x.DEKONT_NO = d.DEKONT_NO)")
                                 .arg(spare::dekotra::AyniSatirKdv);
    const auto lines = [&](const QString& amount, const QString& joins, const QString& condition) {
        return QString(R"(SELECT %1, %2, 'DEKONT', %3, d.KOD, SUM(%4), d.TARIH, false%5
                      FROM TBLDEKOTRA d%13
                      %6 %7
                      WHERE d.SERI_NO IN ('FT', %8) AND d.C_M = 'C' AND %9 AND %10
                        AND d.TARIH BETWEEN :from AND :to%11
                      GROUP BY 1, d.SUBE_KODU, d.DEKONT_NO, d.TARIH%12, d.KOD, d.B_A, d.SERI_NO)")
            .arg(frame.BranchUnit(), side, label, amount, frame.Kept("true"), header, joins, SQLQuotedStr(*series),
                 condition, unchanged, frame.BranchFilter("d") + frame.SideFilter(side), byFisNo ? ", d.FISNO" : "",
                 frame.BranchJoin("d"));
    };
    return lines("d.TUTAR - x.TUTAR", vatLines, "d.B_A = 'A' AND COALESCE(" + ownVat + ", 0) = 0") +
           "\n    UNION ALL\n" + lines("d.TUTAR", {}, "COALESCE(" + ownVat + ", 0) <> 0");
}

QString CashDocuments(const SourceFrame& frame)
{
    const QString side = "CASE WHEN k.IO = 'G' THEN '1' ELSE '2' END";
    // A cash line whose counterparty is left empty names none, as one without.
    const QString sundry = "COALESCE(k.BFORMCARIKODU, '') = ''";
    // Cash in is a sale. A named document is one that a document made; sundry cash lines count whole when manual.
    // A row that a correction or a cancelled document made void stands beside its reversal, both void: neither is a
    // document of the period.
    return QString(R"(SELECT %1, %6, 'KASA', k.FISNO,
                             CASE WHEN %7 THEN 'MUHTELIF' ELSE k.BFORMCARIKODU END,
                             CASE WHEN %7 AND k.TIP = 'M' THEN k.TUTAR ELSE k.TUTAR - COALESCE(k.%5, 0) END,
                             k.TARIH, %7%4
                      FROM TBLKASA k%8
                      WHERE %2 AND k.TARIH BETWEEN :from AND :to AND COALESCE(k.GECERLI, 'E') = 'E'%3
                        AND ((NOT %7 AND k.TIP = 'F' AND COALESCE(k.CARI_TAV, '') <> 'C')
                             OR (%7 AND k.TIP IN ('M', 'F'))))")
        .arg(frame.BranchUnit(), frame.Marked(QString("k.") + spare::kasa::BFormIsareti),
             frame.BranchFilter("k") + frame.PartFilter(sundry) + frame.SideFilter(side),
             frame.Kept(QString("k.%1 = 'E'").arg(spare::kasa::BFormIsareti)), spare::kasa::KdvTutari, side, sundry,
             frame.BranchJoin("k"));
}

QString Policies(const SourceFrame& frame)
{
    if (Option("POLICE_BABS_HARIC") || !frame.TakesNamed() || !frame.TakesSide("2"))
        return {};
    // Only a policy booked on a voucher is a document; one without has the voucher number 0, or none.
    return QString(R"(SELECT %1, '2', 'DEKONT', 'DEK.NO:' || p.DEKONO || ' SERI NO:' || COALESCE(p.DEKOSERI, '') ||
                             ' FISNO:' || p.POLICENO || '-' || p.YENILEMENO,
                             p.CARIKODU, p.TUTAR, p.TANZIMTARIHI, false%3
                      FROM TBLPOLICEMAS p
                      WHERE COALESCE(p.DEKONO, 0) <> 0 AND p.TANZIMTARIHI BETWEEN :from AND :to%2)")
        .arg(frame.Unit("p"), frame.UnitFilter("p"), frame.Kept("true"));
}

QString JournalLines(const SourceFrame& frame)
{
    if (!frame.TakesNamed())
        return {};
    // The lines of every branch of the unit, as the other sources' documents, under the unit: another unit files its
    // own forms. A document is a number of the forms on one side and account.
    const QString side = "CASE WHEN t.BA = '1' THEN '2' ELSE '1' END";
    return QString(R"(SELECT %1, %4, 'TAVELMOR', t.BFORMBELGENO,
                             t.BFORMCARIKODU, SUM(t.TUTAR), MIN(t.TARIH), false%3
                      FROM TBLTAVFIS t%7
                      WHERE t.BFORMCARIKODU IS NOT NULL AND t.TARIH BETWEEN :from AND :to AND %2%5%6
                      GROUP BY t.BFORMBELGENO, t.BA, t.BFORMCARIKODU)")
        .arg(AtHolding() ? "0" : "CAST(:unit AS integer)", frame.Marked(QString("t.") + spare::tavfis::BFormIsareti),
             frame.KeptLines(QString("t.") + spare::tavfis::BFormIsareti, "t.TUTAR"), side, frame.SideFilter(side),
             frame.BranchFilter("t"), frame.BranchJoin("t"));
}

const DocumentSource kSources[] = {
    {CommercialEngine, Invoices}, {CommercialEngine, ProducerReceipts},
    {CommercialEngine, Vouchers}, {CommercialEngine, CashDocuments},
    {CommercialEngine, Policies}, {[](BFormEngineKind kind) { return !CommercialEngine(kind); }, JournalLines},
};

/// The form's side of a document of `alias`: S a sale, A a purchase.
QString Letter(const QString& alias)
{
    return QString("CASE WHEN %1FTIRSIP = '1' THEN 'S' ELSE 'A' END").arg(alias);
}

/// The documents of the run's sources, of `part` of them and of `side` (of both where empty), as the table `name`:
/// UNIT, FTIRSIP, MODUL, BELGENO, CARI_KOD, TUTAR, BELGETARIH, SUNDRY and, `withKept`, KEPT and KEPT_TUTAR; empty
/// where no source has any.
QString DocumentsTable(const BFormOptions& options, BFormEngineKind kind, bool documentForm, bool withKept,
                       DocumentPart part, const QString& name, const QString& side = {})
{
    const SourceFrame frame{options, documentForm, withKept, part, side};
    QStringList branches;
    for (const DocumentSource& source : kSources) {
        if (source.offered(kind))
            if (const QString select = source.select(frame); !select.isEmpty())
                branches << select;
    }
    if (branches.isEmpty())
        return {};
    return QString("%3 (UNIT, FTIRSIP, MODUL, BELGENO, CARI_KOD, TUTAR, BELGETARIH, SUNDRY%2) AS (%1)")
        .arg(branches.join("\n    UNION ALL\n"), withKept ? ", KEPT, KEPT_TUTAR" : "", name);
}

/// All the documents of the run's sources, as `DOCS`.
QString DocumentsCte(const BFormOptions& options, BFormEngineKind kind, bool documentForm, bool withKept)
{
    return "WITH " + DocumentsTable(options, kind, documentForm, withKept, DocumentPart::All, "DOCS");
}

/// The tax number that the forms give the counterparty of a row `d` with FTIRSIP through `CounterpartyJoins`: a
/// foreign one has the placeholder of its side.
const char* kTaxNumber = R"(CASE WHEN COALESCE(c.ULKE_KODU, '') IN ('', 'TR') THEN COALESCE(c.VERGI_NUMARASI, '')
                WHEN d.FTIRSIP = '1' THEN '2222222222' ELSE '1111111111' END)";
const char* kIdentityNumber = "COALESCE(e.TCKIMLIKNO, '')";

/// The account `c` of the row `d` (a left join on `leftCondition` too, else an inner one), its extension `e` and its
/// country `u`.
QString CounterpartyJoins(const QString& leftCondition = {})
{
    return QString(R"(%1 TBLCASABIT c ON c.CARI_KOD = d.CARI_KOD%2
    LEFT JOIN TBLCASABITEK e ON e.CARI_KOD = c.CARI_KOD
    LEFT JOIN ULKESABIT u ON u.ULKEKODU = c.ULKE_KODU)")
        .arg(leftCondition.isEmpty() ? "JOIN" : "LEFT JOIN", leftCondition);
}

/// The documents with their counterparties, as `PARTIES`; LETTER is the form's side.
QString PartiesCte(const BFormOptions& options, BFormEngineKind kind, bool documentForm, bool withKept = false)
{
    // A foreign counterparty has no tax office.
    return QString(R"(%1,
PARTIES AS (
    SELECT d.UNIT, d.FTIRSIP, %2 LETTER, d.MODUL, d.BELGENO, d.CARI_KOD, d.TUTAR, d.BELGETARIH, d.SUNDRY,
           c.CARI_ISIM, c.ULKE_KODU, u.BEYANULKEKODU, %3 VKN, %4 TCKN,
           CASE WHEN COALESCE(c.ULKE_KODU, '') IN ('', 'TR') THEN c.VERGI_DAIRESI END VERGI_DAIRESI,
           COALESCE(c.ULKE_KODU, '') NOT IN ('', 'TR') FOREIGN_PARTY%5
    FROM DOCS d
    %6
    WHERE d.SUNDRY OR c.CARI_KOD IS NOT NULL))")
        .arg(DocumentsCte(options, kind, documentForm, withKept), Letter("d."), kTaxNumber, kIdentityNumber,
             withKept ? ", d.KEPT, CASE WHEN d.KEPT THEN COALESCE(d.KEPT_TUTAR, d.TUTAR) END KEPT_TUTAR" : "",
             CounterpartyJoins(" AND NOT d.SUNDRY"));
}

/// A gathering that groups its documents twice derives them once, into a table of its transaction, for its three
/// steps; the markers and the reported totals read the documents kept by them where e-documents are left out of those.
void DeriveParties(const BFormOptions& options, BFormEngineKind kind, const Params& params)
{
    Execute(R"(DROP TABLE IF EXISTS pg_temp.bform_parties;
        CREATE TEMP TABLE bform_parties (
            UNIT integer, FTIRSIP text COLLATE "C", LETTER text COLLATE "C", MODUL text, BELGENO text COLLATE "C",
            CARI_KOD text COLLATE "C", TUTAR numeric, BELGETARIH date, SUNDRY boolean, CARI_ISIM text,
            ULKE_KODU text COLLATE "C", BEYANULKEKODU text COLLATE "C", VKN text COLLATE "C", TCKN text COLLATE "C",
            VERGI_DAIRESI text, FOREIGN_PARTY boolean, KEPT boolean, KEPT_TUTAR numeric) ON COMMIT DROP)");
    Execute(PartiesCte(options, kind, false, true) + "\nINSERT INTO pg_temp.bform_parties SELECT * FROM PARTIES",
            params);
}

/// The documents of the run, as `PARTIES`.
QString PartiesOfRun(const BFormOptions& options, bool documentForm)
{
    if (!documentForm || !options.excludeEDocuments)
        return "WITH PARTIES AS (SELECT * FROM pg_temp.bform_parties)";
    return R"(WITH PARTIES AS (
        SELECT UNIT, FTIRSIP, LETTER, MODUL, BELGENO, CARI_KOD, KEPT_TUTAR TUTAR, BELGETARIH, SUNDRY, CARI_ISIM,
               ULKE_KODU, BEYANULKEKODU, VKN, TCKN, VERGI_DAIRESI, FOREIGN_PARTY
        FROM pg_temp.bform_parties WHERE KEPT))";
}

/// How documents become counterparties: the key of a group, and which account's title and code it carries.
struct Grouping {
    QString key;
    /// The merged rows keep the amount already cut.
    bool mergedAmount = false;
};

Grouping GroupingOf(BFormEngineKind kind, bool markers)
{
    const bool beyondTurkey = Option("ULKETRDISI");
    if (kind == BFormEngineKind::MergedByTaxNumber) {
        // Accounts of one tax or identity number are one counterparty; foreign ones only under one title, and in
        // the markers a foreign seller stays alone. Accounts without either number are never one: in the markers
        // neither, else two of them that reach the limit together would be no row, for neither reaches it, and no
        // marker, for together they do.
        const QString unnumbered = "CASE WHEN VKN = '' AND TCKN = '' THEN CARI_KOD END";
        if (!markers)
            return {"UNIT, LETTER, VKN, TCKN, CASE WHEN VKN IN ('1111111111', '2222222222') THEN CARI_ISIM END, " +
                        unnumbered,
                    true};
        return {QString("UNIT, LETTER, VKN, TCKN, CASE WHEN VKN = '1111111111' THEN CARI_KOD "
                        "WHEN VKN = '2222222222' THEN %1 END, %2")
                    .arg(beyondTurkey ? "CARI_ISIM" : "CARI_KOD", unnumbered),
                true};
    }
    // Each account is a counterparty of its own, beyond Turkey too: its reported totals are its own documents'.
    return {"UNIT, LETTER, VKN, TCKN, CASE WHEN FOREIGN_PARTY THEN CARI_ISIM END, BEYANULKEKODU, CARI_KOD"};
}

/// The counterparties of named documents, grouped: UNIT, LETTER, UNVAN, BEYANULKEKODU, VKN, TCKN, CARI_KOD, SAYI,
/// TUTAR and, with `reported`, RSAYI and RTUTAR, the count and sum of the documents that the markers and the reported
/// totals read (`reported` the condition of those over PARTIES, `amount` the amount they read).
QString Counterparties(const Grouping& grouping, const QString& reported = {}, const QString& amount = {})
{
    const QString outer = reported.isEmpty() ? QString() : ", g.RSAYI, g.RTUTAR";
    const QString inner =
        reported.isEmpty()
            ? QString()
            : QString(", COUNT(*) FILTER (WHERE %1) RSAYI, SUM(%2) FILTER (WHERE %1) RTUTAR").arg(reported, amount);
    // A group carries the title, country and code of its last account, which are the account's own.
    return QString(R"(SELECT g.UNIT, g.LETTER, c.CARI_ISIM UNVAN, u.BEYANULKEKODU, g.VKN, g.TCKN, g.CARI_KOD, g.SAYI,
                             g.TUTAR%2
                      FROM (SELECT UNIT, LETTER, VKN, TCKN, MAX(CARI_KOD) CARI_KOD, COUNT(*) SAYI, SUM(TUTAR) TUTAR%3
                            FROM PARTIES WHERE NOT SUNDRY
                            GROUP BY %1) g
                      LEFT JOIN TBLCASABIT c ON c.CARI_KOD = g.CARI_KOD
                      LEFT JOIN ULKESABIT u ON u.ULKEKODU = c.ULKE_KODU)")
        .arg(grouping.key, outer, inner);
}

/// The columns that a gathering writes.
const QStringList kInsertColumns{"ISLETME_KODU",
                                 "ALISSATIS",
                                 "SIRANO",
                                 "UNVAN",
                                 "ULKEKODU",
                                 "VERGINUMARASI",
                                 "BELGESAYISI",
                                 "TUTAR",
                                 "KAYITYAPANKUL",
                                 "KAYITTARIHI",
                                 "TCKIMLIKNO",
                                 "CARI_KOD",
                                 spare::bformu::ToplananTutar,
                                 spare::bformu::BildirilenSayi,
                                 spare::bformu::BildirilenTutar};
const QString kInsert = "INSERT INTO TBLBFORMU (" + kInsertColumns.join(", ") + ")";

/// The unit's rows that a gathering replaces, of TBLBFORMU as `alias`: the gathered ones, or all of them.
QString ReplacedRows(const BFormOptions& options, const QString& alias)
{
    return QString("%1%2").arg(options.deleteAllRecords ? "true" : alias + "CARI_KOD IS NOT NULL",
                               AtHolding() ? QString() : QString(" AND %1ISLETME_KODU = :unit").arg(alias));
}

/// The rows that a gathering keeps, typed in the window: per side ALISSATIS, their highest number LAST and their
/// lowest FIRST. `survivors` holds where the rows that it replaces may still be seen.
QString KeptNumbersSelect(const QString& survivors = {})
{
    return QString("SELECT b.ALISSATIS, MAX(CASE WHEN b.SIRANO > 0 THEN b.SIRANO END) LAST, "
                   "MIN(CASE WHEN b.SIRANO < 0 THEN b.SIRANO END) FIRST FROM TBLBFORMU b WHERE %1%2 "
                   "GROUP BY b.ALISSATIS")
        .arg(AtHolding() ? QString("true") : QString("b.ISLETME_KODU = :unit"),
             survivors.isEmpty() ? QString() : " AND " + survivors);
}

/// The new numbers follow those of the rows kept, as K.FIRST and K.LAST (0 without any): read here, or from the
/// statement's table `kept` of them.
QString KeptNumbers(const QString& kept)
{
    return QString("LEFT JOIN %1 k ON k.ALISSATIS = g.LETTER")
        .arg(kept.isEmpty() ? "(" + KeptNumbersSelect() + ")" : kept);
}

/// The window in which the rows of a statement are numbered by `order`: per side, where the statement has both. A
/// statement gathers one business unit's documents (at holding level all units' as unit 0), so the unit needs no
/// window of its own; nor does the side of a statement of one side, whose titles then lead the sort, which the server
/// sorts faster than behind columns that are the same in every row.
QString NumberingWindow(const QString& order, bool oneSide)
{
    return QString("(%1ORDER BY %2)").arg(oneSide ? QString() : QString("PARTITION BY g.LETTER "), order);
}

/// The gathered rows of the groups `source` (Counterparties' columns) that reach the limit, numbered 1, 2, 3 ... in
/// the Turkish order of their titles per side within the business unit (all of them as one at holding level), with
/// `totals` as their reported count and amount; `kept` as for `KeptNumbers`; `oneSide` where `source` holds the groups
/// of one side.
QString AboveLimitRows(const Grouping& grouping, const QString& source, const QString& totals, const QString& kept = {},
                       bool oneSide = false)
{
    return QString(
               R"(SELECT g.UNIT, g.LETTER, COALESCE(k.LAST, 0) + row_number() OVER %5,
       g.UNVAN, COALESCE(NULLIF(g.BEYANULKEKODU, ''), ' '), NULLIF(g.VKN, ''), g.SAYI, bform_whole_amount(g.TUTAR),
       :user, :now, NULLIF(g.TCKN, ''), g.CARI_KOD, %1, %2
FROM (%3) g %4
WHERE g.TUTAR >= :limit)")
        .arg(grouping.mergedAmount ? "bform_whole_amount(g.TUTAR)" : "g.TUTAR", totals, source, KeptNumbers(kept),
             NumberingWindow("g.UNVAN COLLATE turkish, g.CARI_KOD", oneSide));
}

/// The markers: a row per group of `source` below the limit and per sundry document of `sundry` (UNIT, LETTER,
/// CARI_KOD, BELGENO, TUTAR), numbered -1, -2, -3 ... per side for the whole run; a marker's title is its number, and
/// it keeps its amount as gathered beside the one cut, merged or not. `kept` and `oneSide` as for `AboveLimitRows`.
QString MarkerRows(const QString& source, const QString& sundry, const QString& kept = {}, bool oneSide = false)
{
    return QString(
               R"(SELECT n.UNIT, n.LETTER, n.SIRANO, %4, '-1', '-1', -1, bform_whole_amount(n.TUTAR), :user, :now, '-1',
       n.CARI_KOD, n.TUTAR, CAST(NULL AS integer), CAST(NULL AS numeric)
FROM (SELECT g.*, COALESCE(k.FIRST, 0) - row_number() OVER %5 SIRANO
      FROM (SELECT UNIT, LETTER, CARI_KOD, UNVAN ORDERING, TUTAR FROM (%1) c WHERE c.TUTAR < :limit
            %2) g %3) n)")
        .arg(source, sundry.isEmpty() ? QString() : "UNION ALL " + sundry, KeptNumbers(kept),
             CastToVarcharSQL("n.SIRANO"), NumberingWindow("g.ORDERING COLLATE turkish, g.CARI_KOD", oneSide));
}

/// Each sundry document of `documents` (PARTIES or DOCS) that meets `reported` is a marker of its own, of `amount`;
/// the journal lines know none.
QString SundryMarkers(BFormEngineKind kind, const QString& documents = "PARTIES", const QString& reported = "true",
                      const QString& amount = "TUTAR")
{
    if (kind == BFormEngineKind::JournalLines)
        return {};
    return QString("SELECT UNIT, %1, CARI_KOD, BELGENO, %2 FROM %3 WHERE SUNDRY AND %4")
        .arg(Letter(""), amount, documents, reported);
}

/// Whether the rows, markers and reported totals can come from one grouping of the documents: each group is one
/// account's, so a document's account has one group of its side, which is either a gathered row or a marker (or,
/// where e-documents are left out of the markers, both: its gathered row then reports nothing, as a document whose
/// account has a marker counts toward no row).
bool OneGrouping(BFormEngineKind kind)
{
    if (kind == BFormEngineKind::MergedByTaxNumber || Option("BFORMCARIKODKIRILIMYAPMA"))
        return false;
    return kind != BFormEngineKind::Documents || !Option("ULKETRDISI");
}

/// The rows above the limit, the markers and the reported totals of one statement that derives the documents and
/// sums them once per account and side, before the accounts name them: a group is one account's, whose title,
/// numbers and country are its own. As the tables of its WITH and the rows, of `kInsertColumns`.
struct RowsStatement {
    QString tables;
    QString rows;

    QString Insert() const { return QString("%1\n%2\n%3").arg(tables, kInsert, rows); }
    /// The rows as texts, as the server writes each value, for a copy of them to take exactly the same values.
    QString Select() const
    {
        QStringList texts;
        for (const QString& column : kInsertColumns)
            texts << QString("CAST(r.%1 AS text)").arg(column);
        return QString("%1\nSELECT %2 FROM (%3) r (%4)").arg(tables, texts.join(", "), rows, kInsertColumns.join(", "));
    }
};

/// The documents of `side` alone where one is given ('1' the sales, '2' the purchases); each side's rows are numbered
/// on their own, so the two sides' statements write what one of both writes. The rows kept are those that
/// survive the gathering's deletion, which a reader beside the run does not see.
RowsStatement RowsWithTotals(const BFormOptions& options, BFormEngineKind kind, const QString& side = {})
{
    const Grouping grouping = GroupingOf(kind, false);
    // Where e-documents are left out, the markers and the reported totals read only the documents kept by them.
    const QString reported = options.excludeEDocuments ? "KEPT" : "true";
    const QString amount = options.excludeEDocuments ? "COALESCE(KEPT_TUTAR, TUTAR)" : "TUTAR";
    // The journal lines report every gathered row's documents, marked or not.
    const QString counts =
        QString("g.RSAYI > 0%1").arg(kind == BFormEngineKind::JournalLines ? "" : " AND g.RTUTAR >= :limit");
    const QString totals =
        QString("CASE WHEN %1 THEN g.RSAYI END, CASE WHEN %1 THEN bform_whole_amount(g.RTUTAR) END").arg(counts);
    // The numbers of the rows kept are read once, before the statement writes rows of its own.
    const QString groups = QString(R"(KEPT_NUMBERS AS MATERIALIZED (%7),
SUMS AS (
    SELECT UNIT, FTIRSIP, CARI_KOD, COUNT(*) SAYI, SUM(TUTAR) TUTAR, COUNT(*) FILTER (WHERE %1) RSAYI,
           SUM(%2) FILTER (WHERE %1) RTUTAR
    FROM DOCS WHERE NOT SUNDRY GROUP BY UNIT, FTIRSIP, CARI_KOD),
GROUPS AS MATERIALIZED (
    SELECT d.UNIT, %3 LETTER, c.CARI_ISIM UNVAN, u.BEYANULKEKODU, %4 VKN, %5 TCKN, d.CARI_KOD, d.SAYI, d.TUTAR,
           d.RSAYI, d.RTUTAR
    FROM SUMS d
    %6))")
                               .arg(reported, amount, Letter("d."), kTaxNumber, kIdentityNumber, CounterpartyJoins(),
                                    KeptNumbersSelect("NOT (" + ReplacedRows(options, "b.") + ")"));
    // The named documents and the sundry ones are read apart, each once: the server then sums the named ones as it
    // reads them, where one table of both would be kept whole for its two readings.
    QString tables = "WITH " + DocumentsTable(options, kind, false, true, DocumentPart::Named, "DOCS", side);
    const QString sundry = DocumentsTable(options, kind, false, true, DocumentPart::Sundry, "SUNDRY_DOCS", side);
    if (!sundry.isEmpty())
        tables += ",\n" + sundry;
    return {tables + ",\n" + groups,
            QString("%1\nUNION ALL\n%2")
                .arg(AboveLimitRows(grouping, "SELECT * FROM GROUPS", totals, "KEPT_NUMBERS", !side.isEmpty()),
                     MarkerRows("SELECT UNIT, LETTER, CARI_KOD, UNVAN, RTUTAR TUTAR FROM GROUPS WHERE RSAYI > 0",
                                sundry.isEmpty() ? QString() : SundryMarkers(kind, "SUNDRY_DOCS", reported, amount),
                                "KEPT_NUMBERS", !side.isEmpty()))};
}

/// The server expects a few documents where there are thousands: it is to pair them by hashing, not one by one,
/// and in the one statement to sum them by hashing too, not by sorting them first.
QString PlannerSettings(bool oneGrouping)
{
    return QString("SET LOCAL enable_nestloop = off%1").arg(oneGrouping ? "; SET LOCAL enable_sort = off" : "");
}

/// Some 600 rows: what a reader hands the run's copy at a time.
constexpr qsizetype kFeedChunk = 64 * 1024;

/// The rows of the two sides' readers, as the run's one copy takes them: a side's rows as they come, the purchases'
/// before the sales', in the order that the run once wrote them in itself. The copy waits for rows that are still to
/// come, and ends short where a reader failed or the run was stopped.
class SidesFeed : public QIODevice {
public:
    SidesFeed(std::vector<SnapshotReader*> readers, ConnectionPtr caller)
        : readers_(std::move(readers)),
          caller_(std::move(caller)),
          cancels_(caller_->Cancels()),
          sides_(readers_.size())
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    /// On a reader's thread: its read has begun on the run's snapshot.
    void Begin(size_t side)
    {
        const std::scoped_lock lock(lock_);
        sides_[side].begun = true;
        changed_.notify_all();
    }
    /// On a reader's thread: rows for the copy.
    void Append(size_t side, QByteArray lines, bool last)
    {
        const std::scoped_lock lock(lock_);
        Side& rows = sides_[side];
        if (!lines.isEmpty())
            rows.chunks.push_back(std::move(lines));
        rows.closed = last;
        changed_.notify_all();
    }

    /// Waits until each reader has begun its read or ended without one, turned away by the server, or the run is
    /// stopped; whether every reader has begun.
    bool WaitBegun()
    {
        std::unique_lock lock(lock_);
        for (;;) {
            bool waiting = false;
            for (size_t side = 0; side < sides_.size(); ++side) {
                if (sides_[side].begun)
                    continue;
                if (readers_[side]->Ended())
                    return false;
                waiting = true;
            }
            // The run's stop is raised by the wait for the readers that follows.
            if (!waiting || Stopped())
                return !waiting;
            changed_.wait_for(lock, kWaitStep);
        }
    }

    /// The rows that a side's reader read, once it has ended.
    QByteArray RowsOf(size_t side)
    {
        const std::scoped_lock lock(lock_);
        QByteArray rows;
        for (const QByteArray& chunk : sides_[side].chunks)
            rows += chunk;
        return rows;
    }

    bool Stopped() const { return caller_->Cancels() != cancels_; }
    bool isSequential() const override { return true; }
    bool atEnd() const override
    {
        const std::scoped_lock lock(lock_);
        return next_ == sides_.size();
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        std::unique_lock lock(lock_);
        while (next_ < sides_.size()) {
            Side& rows = sides_[next_];
            if (rows.taken < rows.chunks.size()) {
                QByteArray& chunk = rows.chunks[rows.taken];
                const qint64 part = std::min(size, qint64(chunk.size()) - rows.offset);
                std::memcpy(data, chunk.constData() + rows.offset, size_t(part));
                rows.offset += part;
                if (rows.offset == chunk.size()) {
                    ++rows.taken;
                    rows.offset = 0;
                }
                return part;
            }
            if (rows.closed) {
                ++next_;
                continue;
            }
            // A reader that ended without its last rows failed: the copy ends short, and the run raises its failure.
            if (Stopped() || std::ranges::any_of(std::views::iota(next_, sides_.size()), [this](size_t side) {
                    return !sides_[side].closed && readers_[side]->Ended();
                }))
                return 0;
            changed_.wait_for(lock, kWaitStep);
        }
        return 0;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    /// How long a wait looks away from the run's stop and its readers' end.
    static constexpr std::chrono::milliseconds kWaitStep{5};

    struct Side {
        bool begun = false;
        bool closed = false;
        /// Kept whole until the run ends, for a side whose rows are copied in after another's own statement.
        std::vector<QByteArray> chunks;
        size_t taken = 0;
        qint64 offset = 0;
    };

    const std::vector<SnapshotReader*> readers_;
    const ConnectionPtr caller_;
    const qint64 cancels_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Side> sides_;
    size_t next_ = 0;
};

/// Each side's rows are read by a reader of its own on the run's snapshot, and the run copies both sides' rows in by
/// one copy as they come, so that its connection only writes while the readers work the rows out. A reader that the
/// server turns away leaves its side to the run's own statement, after which the other side's rows are copied in. A
/// stop of the run stops the readers with it, and a reader's failure is the run's.
void InsertRowsBySide(const BFormOptions& options, BFormEngineKind kind, const Params& params,
                      const std::vector<SnapshotReader*>& readers)
{
    const QString snapshot = ExportSnapshot();
    // In the order that the rows are written, the purchases first.
    const std::array<RowsStatement, 2> statements{RowsWithTotals(options, kind, "2"),
                                                  RowsWithTotals(options, kind, "1")};
    SidesFeed feed(readers, ThreadConnection());
    // The readers write into what is here, and are done with before it goes, also on a failure.
    const auto stop = qScopeGuard([&] { SnapshotReader::StopEach(readers); });
    for (size_t side = 0; side < readers.size(); ++side) {
        readers[side]->Start(
            snapshot,
            [&, side] {
                feed.Begin(side);
                Execute(PlannerSettings(true));
                // The rows' texts, as the server wrote each value, go on as they stand.
                ThreadConnection()->SelectLines(
                    statements[side].Select(), params, kFeedChunk,
                    [&, side](QByteArray lines) { feed.Append(side, std::move(lines), false); });
                feed.Append(side, {}, true);
            },
            [] {});
    }
    if (feed.WaitBegun()) {
        try {
            ThreadConnection()->CopyIn("TBLBFORMU", kInsertColumns, feed);
        } catch (...) {
            // A reader's failure, where one ended, is what cut the copy short.
            if (!feed.Stopped() &&
                std::ranges::any_of(readers, [](const SnapshotReader* reader) { return reader->Ended(); }))
                SnapshotReader::WaitEach(readers);
            throw;
        }
        SnapshotReader::WaitEach(readers);
        return;
    }
    SnapshotReader::WaitEach(readers);
    for (size_t side = 0; side < readers.size(); ++side) {
        if (readers[side]->TurnedAway()) {
            Execute(statements[side].Insert(), params);
            continue;
        }
        QByteArray copied = feed.RowsOf(side);
        if (copied.isEmpty())
            continue;
        QBuffer rows(&copied);
        rows.open(QIODevice::ReadOnly);
        ThreadConnection()->CopyIn("TBLBFORMU", kInsertColumns, rows);
    }
}

void InsertAboveLimit(const BFormOptions& options, BFormEngineKind kind, const Params& params)
{
    const Grouping grouping = GroupingOf(kind, false);
    Execute(
        QString("%1\n%2\n%3")
            .arg(PartiesOfRun(options, false), kInsert,
                 AboveLimitRows(grouping, Counterparties(grouping), "CAST(NULL AS integer), CAST(NULL AS numeric)")),
        params);
}

void InsertMarkers(const BFormOptions& options, BFormEngineKind kind, const Params& params)
{
    const Grouping grouping = GroupingOf(kind, true);
    QString groups = Counterparties(grouping);
    // With the accounts merged, the foreign ones of one title are one counterparty, which the marker walk keeps apart
    // account by account: where together they reach the limit, none of them is a counterparty below it.
    if (kind == BFormEngineKind::MergedByTaxNumber)
        groups = QString(R"(SELECT * FROM (%1) f
                      WHERE NOT (f.VKN IN ('1111111111', '2222222222') AND
                                 (SELECT SUM(p.TUTAR) FROM PARTIES p
                                  WHERE NOT p.SUNDRY AND p.UNIT = f.UNIT AND p.LETTER = f.LETTER AND p.VKN = f.VKN
                                    AND p.TCKN = f.TCKN AND p.CARI_ISIM = f.UNVAN) >= :limit))")
                     .arg(groups);
    Execute(QString("%1\n%2\n%3").arg(PartiesOfRun(options, true), kInsert, MarkerRows(groups, SundryMarkers(kind))),
            params);
}

/// Which documents count toward the reported totals of a gathered row (P the document, of the side `letter`).
QString ReportedDocuments(BFormEngineKind kind, const QString& letter)
{
    const QString unit = AtHolding() ? QString() : QString(" AND b.ISLETME_KODU = :unit");
    const auto row = [&](const QString& match, const char* kindOfRow) {
        return QString("EXISTS (SELECT 1 FROM TBLBFORMU b WHERE b.ALISSATIS = %1 AND b.BELGESAYISI %2 -1%3 AND %4)")
            .arg(letter, kindOfRow, unit, match);
    };
    const QString gathered = row("b.CARI_KOD = p.CARI_KOD", "<>");
    const QString marked = row("b.CARI_KOD = p.CARI_KOD", "=");
    switch (kind) {
    case BFormEngineKind::JournalLines: return gathered;
    case BFormEngineKind::MergedByTaxNumber:
        // A foreign counterparty's number is its side's, which every foreign one shares: its title tells its row.
        return QString("NOT %1 AND (p.VKN NOT IN ('', '1111111111', '2222222222') AND %2 OR p.TCKN <> '' AND %3 OR %4)")
            .arg(marked, row("b.VERGINUMARASI = p.VKN", "<>"), row("b.TCKIMLIKNO = p.TCKN", "<>"),
                 row("b.UNVAN = p.CARI_ISIM AND b.VERGINUMARASI IN ('1111111111', '2222222222')", "<>"));
    default: return "NOT " + marked + " AND " + gathered;
    }
}

/// Which documents the lists show below the limit (P the document, of the side `letter`): the sundry ones, and those of
/// the counterparties with a marker. A counterparty of several accounts, merged by its numbers or, a foreign one's, by
/// its title, has its marker under the code of one of them: the documents of its other accounts are found by what
/// merged them, unless a gathered row's reported totals count them, so that no document stands in both lists. An
/// account with neither a row nor a marker, as one whose row the user deleted, is no counterparty below the limit.
QString BelowLimitDocuments(BFormEngineKind kind, const QString& letter)
{
    const QString markerCodes =
        QString("SELECT b.CARI_KOD FROM BFORMU b WHERE b.ALISSATIS = %1 AND b.BELGESAYISI = -1").arg(letter);
    // The journal lines make a counterparty of each account.
    if (kind == BFormEngineKind::JournalLines)
        return QString("p.CARI_KOD IN (%1)").arg(markerCodes);
    // The marker walk keeps the other foreign and the unnumbered accounts apart, each under its own code. The markers'
    // accounts are read once for the list, not once for each of its documents.
    const QString markers = QString(R"(FROM BFORMU b JOIN TBLCASABIT c ON c.CARI_KOD = b.CARI_KOD
                     LEFT JOIN TBLCASABITEK e ON e.CARI_KOD = c.CARI_KOD
                     WHERE b.ALISSATIS = %1 AND b.BELGESAYISI = -1 AND COALESCE(c.ULKE_KODU, '') %2 ('', 'TR'))");
    QString markedGroup = QString(R"((NOT p.FOREIGN_PARTY AND (p.VKN <> '' OR p.TCKN <> '') AND (p.VKN, p.TCKN) IN
                 (SELECT COALESCE(c.VERGI_NUMARASI, ''), COALESCE(e.TCKIMLIKNO, '') %1)))")
                              .arg(markers.arg(letter, "IN"));
    // Merged beyond Turkey, the foreign buyers of one title are one marker.
    if (kind == BFormEngineKind::MergedByTaxNumber && Option("ULKETRDISI"))
        markedGroup = QString(R"((%1 OR (p.FOREIGN_PARTY AND p.VKN = '2222222222' AND (p.TCKN, p.CARI_ISIM) IN
                 (SELECT COALESCE(e.TCKIMLIKNO, ''), c.CARI_ISIM %2))))")
                          .arg(markedGroup, markers.arg(letter, "NOT IN"));
    return QString("(p.SUNDRY OR p.CARI_KOD IN (%1) OR (%2 AND NOT (%3)))")
        .arg(markerCodes, markedGroup, ReportedDocuments(kind, letter));
}

void UpdateReportedTotals(const BFormOptions& options, BFormEngineKind kind, const Params& params)
{
    // With accounts merged by tax number, one tally holds all accounts of a number, and the foreign accounts of one
    // title, which are one row bearing the title. An engine whose rows are the accounts' own, whatever the setting of
    // TAVELMOR/BFORMCARIKODKIRILIMYAPMA, tallies each account: a tally of the number would be given whole to each of
    // its rows. A tally gives its count and amount to the gathered rows alone: a row typed in the window keeps what the
    // user typed.
    const bool merged = kind == BFormEngineKind::MergedByTaxNumber;
    // The rows were written in this transaction, so the server knows nothing of their number yet and would pair
    // every row with every tally (the run has it pair them by their keys, one pass over each).
    const QString account =
        merged ? "CASE WHEN p.VKN IN ('1111111111', '2222222222') THEN p.CARI_ISIM END" : "p.CARI_KOD";
    const QString ofRow =
        merged ? "b.CARI_KOD IS NOT NULL AND (t.ACCOUNT IS NULL OR b.UNVAN = t.ACCOUNT)" : "b.CARI_KOD = t.ACCOUNT";
    Execute(QString(R"(%1
UPDATE TBLBFORMU b SET %5 = t.SAYI, %6 = bform_whole_amount(t.TUTAR)
FROM (SELECT p.UNIT, p.LETTER, p.VKN, p.TCKN, %2 ACCOUNT, COUNT(*) SAYI, SUM(p.TUTAR) TUTAR
      FROM PARTIES p
      WHERE NOT p.SUNDRY AND (p.LETTER = 'A' AND %3 OR p.LETTER = 'S' AND %4)
      GROUP BY 1, 2, 3, 4, 5) t
WHERE b.ISLETME_KODU = t.UNIT AND b.ALISSATIS = t.LETTER AND COALESCE(b.VERGINUMARASI, '') = t.VKN
  AND COALESCE(b.TCKIMLIKNO, '') = t.TCKN AND %7)")
                .arg(PartiesOfRun(options, true), account, ReportedDocuments(kind, "'A'"),
                     ReportedDocuments(kind, "'S'"), spare::bformu::BildirilenSayi, spare::bformu::BildirilenTutar,
                     ofRow),
            params);
}

/// Whether the gathering reads each side beside the run, on a reader of its own.
bool SidesBeside(BFormEngineKind kind)
{
    // Within a caller's transaction a reader could neither share its snapshot nor see what it wrote.
    return OneGrouping(kind) && !InTransaction() && ThreadConnection()->DBType() == dtPostgreSQL;
}

} // namespace

BFormEngineKind ChooseBFormEngine()
{
    if (!IsVersionAtLeast(4, 0, 10))
        return BFormEngineKind::Documents;
    if (BFormTavfisAktif())
        return BFormEngineKind::JournalLines;
    if (Option("BFORMCARIKODKIRILIMYAPMA"))
        return BFormEngineKind::MergedByTaxNumber;
    return BFormEngineKind::Documents;
}

Params BFormQueryParams(const BFormOptions& options)
{
    return {{"unit", Session().Isletme_Kodu}, {"from", options.from}, {"to", options.to}};
}

int BFormGatheringConnections(BFormEngineKind kind)
{
    return SidesBeside(kind) ? 3 : 1;
}

void PlanBFormGathering(BFormEngineKind kind)
{
    if (!SidesBeside(kind))
        return;
    BFormOptions options;
    options.from = options.to = Today();
    Params params = BFormQueryParams(options);
    params << Param("limit", Decimal()) << Param("user", QString()) << Param("now", Now());
    // A connection new to these tables reads them, their views and functions into the caches of its server process
    // as it first plans the statement, which took as long again as planning it once more.
    Select("EXPLAIN " + RowsWithTotals(options, kind, "2").Select(), params);
    // And the limit, which the run reads first.
    SelectRow("SELECT BFORMULIMIT FROM BFORMMAS");
}

namespace {

/// The lock of a gathering of the session's unit, which one at holding level takes for every unit.
QString GatheringLock(const QString& unit)
{
    return "bform gathering " + unit;
}

} // namespace

Decimal BFormLimit()
{
    const DbRow parameters = SelectRow("SELECT BFORMULIMIT FROM BFORMMAS");
    if (!parameters)
        throw EBFormParametersMissing(kBFormParametreYok);
    return parameters["BFORMULIMIT"].AsDecimal();
}

void LockBFormRowsOfUnit()
{
    LockUntilTransactionEnds(GatheringLock(QString::number(Session().Isletme_Kodu)));
}

namespace {

/// Takes the locks in their order, and calls `whileHeld` first where another transaction holds one of them.
void LockTellingWhileHeld(const QStringList& locks, const std::function<void()>& whileHeld)
{
    if (whileHeld && !std::ranges::all_of(locks, [](const QString& lock) {
            return LockUntilTransactionEndsWithin(lock, std::chrono::milliseconds(0));
        }))
        whileHeld();
    LockUntilTransactionEnds(locks);
}

} // namespace

bool LockBFormRowsOfUnitIfFree()
{
    return LockUntilTransactionEndsWithin(GatheringLock(QString::number(Session().Isletme_Kodu)),
                                          std::chrono::milliseconds(0));
}

void GatherBForms(const BFormOptions& options, BFormEngineKind kind)
{
    const bool oneGrouping = OneGrouping(kind);
    // Made first, so that their connections open while the run locks the unit and deletes its rows.
    std::optional<SnapshotReader> purchases;
    std::optional<SnapshotReader> sales;
    if (SidesBeside(kind)) {
        purchases.emplace();
        sales.emplace();
    }
    Transaction transaction;
    // Two gatherings of one unit would interleave their deletes and inserts; one at holding level replaces the rows
    // of every unit.
    QStringList locks{GatheringLock(QString::number(AtHolding() ? 0 : Session().Isletme_Kodu))};
    if (AtHolding()) {
        for (const QString& unit : SelectTexts("SELECT ISLETME_KODU FROM TBLISLETMELER WHERE ISLETME_KODU <> 0 "
                                               "ORDER BY ISLETME_KODU"))
            locks << GatheringLock(unit);
    }
    LockTellingWhileHeld(locks, options.whileHeld);
    Params params = BFormQueryParams(options);
    params << Param("limit", BFormLimit()) << Param("user", Session().GetKullaniciAdi()) << Param("now", Now());
    Execute("DELETE FROM TBLBFORMU WHERE " + ReplacedRows(options, {}), params);
    Execute(PlannerSettings(oneGrouping));
    if (sales) {
        InsertRowsBySide(options, kind, params, {&*purchases, &*sales});
    } else if (oneGrouping) {
        Execute(RowsWithTotals(options, kind).Insert(), params);
    } else {
        DeriveParties(options, kind, params);
        InsertAboveLimit(options, kind, params);
        InsertMarkers(options, kind, params);
        UpdateReportedTotals(options, kind, params);
    }
    // The files are written for the period that the rows stand for. It is kept with them, under the unit's lock, so
    // that another station's gathering cannot come between the rows and their period, nor a failed run keep either.
    Execute("UPDATE BFORMMAS SET TOPLAMA_BASTARIH = :from, TOPLAMA_BITTARIH = :to",
            {{"from", options.from}, {"to", options.to}});
    transaction.Commit();
}

void DeleteAllBForms(const std::function<void()>& whileHeld)
{
    Transaction transaction;
    // Deleting beside a gathering under way would leave its rows without the period that they stand for.
    LockTellingWhileHeld({GatheringLock(QString::number(Session().Isletme_Kodu))}, whileHeld);
    Execute("DELETE FROM BFORMU WHERE ISLETME_KODU = :isletme", {{"isletme", Session().Isletme_Kodu}});
    // No row stands for a gathered period any more: rows typed next are filed for the window's.
    Execute("UPDATE BFORMMAS SET TOPLAMA_BASTARIH = NULL, TOPLAMA_BITTARIH = NULL");
    transaction.Commit();
}

QString BFormDocumentsQuery(const BFormOptions& options, BFormEngineKind kind, TBFormType type, bool belowLimit)
{
    const QString letter = "'" + SideOf(type).letter + "'";
    const QString chosen =
        belowLimit ? BelowLimitDocuments(kind, letter) : "NOT p.SUNDRY AND " + ReportedDocuments(kind, letter);
    // A sundry document names no counterparty: each of its counterparty's columns says so.
    const auto party = [](const char* column) {
        return QString("CASE WHEN p.SUNDRY THEN 'MUHTELIF' ELSE p.%1 END").arg(column);
    };
    return QString(R"(%1
SELECT p.FTIRSIP, p.MODUL, p.BELGENO, %4 CARI_ISIM, %5 ULKE_KODU, %6 BEYANULKEKODU, %7 VERGI_NUMARASI, p.TUTAR,
       %8 TCKIMLIKNO, p.CARI_KOD, %9 VERGI_DAIRESI, p.BELGETARIH, p.UNIT ISLETME_KODU
FROM PARTIES p
WHERE p.LETTER = %2 AND %3
ORDER BY p.VKN, p.TCKN, p.CARI_KOD, p.BELGETARIH, p.BELGENO)")
        .arg(PartiesCte(options, kind, true), letter, chosen, party("CARI_ISIM"), party("ULKE_KODU"),
             party("BEYANULKEKODU"), party("VKN"), party("TCKN"), party("VERGI_DAIRESI"));
}

} // namespace tavelmor
