#include "ledger/vatlists/carried_forward_vat.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "ledger/vatlists/stock_card_columns.h"
#include "ledger/vatlists/vat_list.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message SonDonemDegisti{14363};
} // namespace msg

QString Central(const char* table)
{
    return GetDBTableName("KOVREL", table);
}

/// The condition of a restriction frame's stored state, made anew over the table's columns as `alias.COLUMN`.
QString Restriction(const QString& state, const QString& table, const QString& alias)
{
    if (!state.contains("<?xml"))
        return {};
    ViewFilter filter{.fields = FieldsOf(table, {}, {}, alias)};
    filter.SetFullData(state);
    return filter.SQLTxt();
}

QString And(const QString& condition)
{
    return condition.isEmpty() ? QString() : " AND (" + condition + ")";
}

QString Identifier(const QString& column)
{
    return "\"" + AsciiLower(column).replace('"', "\"\"") + "\"";
}

/// The session's business unit, and its branch unless branches are included; `alias.` before the columns.
QString UnitAndBranch(bool branchesIncluded, const QString& alias = {})
{
    return QString("%1ISLETME_KODU = :isletme").arg(alias) +
           (branchesIncluded ? QString() : QString(" AND %1SUBE_KODU = :sube").arg(alias));
}

Params SessionKeys(Params more = {})
{
    return more + Params{{"sirket", CarriedForwardCompany()},
                         {"isletme", Session().Isletme_Kodu},
                         {"sube", Session().GetSubeKodu()}};
}

/// The period condition "from (month, year) on", or "after" it.
QString FromPeriod(bool after = false)
{
    return QString("(YIL > :yil OR (YIL = :yil AND AY %1 :ay))").arg(after ? ">" : ">=");
}

/// Whether the months of the company and its predecessor hold one that the condition picks.
bool PeriodRowExists(const QString& condition, Params params)
{
    return Exists("SELECT 1 FROM " + Central("TBLYKDV_MAS") +
                      " WHERE SIRKET IN (:sirket, :eski) AND ISLETME_KODU = :isletme AND SUBE_KODU = :sube AND " +
                      condition,
                  SessionKeys(params + Params{{"eski", PredecessorCompany()}}));
}

// The run's sources: the sales, purchases and import expenses that the parameters' restrictions let through, read
// once into tables of the run's own, which the database's routines read.

/// A stock line's card `ST`, its extension `STEK` and its extra columns `STX`.
const StockCardAliases kStockCard{"ST", "STEK", "STX"};

/// The column of the card that names the goods, when the parameters name one of those offered.
std::optional<StockCardColumn> GoodsNameColumn(const CarriedForwardParameters& parameters)
{
    return OfferedColumn(GoodsNameColumns(), parameters.stokAdiSaha);
}

/// The user field of the card that holds the product a subcontractor worked, when the parameters name one.
std::optional<StockCardColumn> SubcontractField(const CarriedForwardParameters& parameters)
{
    if (parameters.fasonYer == 1 || parameters.fasonSaha.trimmed().isEmpty())
        return std::nullopt;
    return OfferedColumn(StockCardUserFields(), parameters.fasonSaha);
}

} // namespace

QStringList LineDescriptionColumns()
{
    QStringList columns;
    for (int n = 1; n <= 10; ++n)
        columns << QString("ACIKLAMA%1").arg(n);
    return columns;
}

QString SubcontractColumn(const CarriedForwardParameters& parameters)
{
    const QString column = parameters.fasonSaha.trimmed().toUpper();
    if (column.isEmpty())
        return {};
    if (parameters.fasonYer == 1) {
        if (QStringList{"EKALAN", "EKALAN1", "TAV_KODU"}.contains(column))
            return "STHAR." + Identifier(column);
        return LineDescriptionColumns().contains(column) ? "SSATIRAC." + Identifier(column) : QString();
    }
    const std::optional<StockCardColumn> field = SubcontractField(parameters);
    return field ? CastToVarcharSQL(StockCardExpression(*field, kStockCard)) : QString();
}

QString SubcontractJoin(const CarriedForwardParameters& parameters, const QString& company)
{
    if (const std::optional<StockCardColumn> field = SubcontractField(parameters))
        return ExtraColumnsJoin(*field, GetDBTableName(company, "TBLSTSABITSAHATABLOESLEME"), "STX", "STHAR");
    if (!SubcontractColumn(parameters).startsWith("SSATIRAC."))
        return {};
    return " LEFT JOIN " + GetDBTableName(company, "SSATIRAC") +
           " SSATIRAC ON SSATIRAC.FATNO = STHAR.FISNO AND SSATIRAC.CKOD = STHAR.STHAR_ACIKLAMA"
           " AND SSATIRAC.BGTIP = '2' AND SSATIRAC.SIRANO = STHAR.SIRA";
}

namespace {

/// The product that a subcontracting purchase line was worked for, from where the parameters keep it.
QString SubcontractedProduct(const CarriedForwardParameters& parameters)
{
    const QString column = parameters.fasonUyg ? SubcontractColumn(parameters) : QString();
    return column.isEmpty() ? "NULL" : column;
}

/// A stock line's quantity, with what of it went to exports.
constexpr const char* kQuantity = "(STHAR.STHAR_GCMIK + COALESCE(STHAR.EXPORTMIK, 0))";

/// The stock codes that a company taken over has changed since, joined as `AA` to the lines of `alias`: each old code
/// with the code it carries today, by its latest change.
QString Renamed(const QString& company, const QString& alias)
{
    return QString(R"(
            LEFT JOIN (SELECT DISTINCT ON (SONRAKI_STOK_KODU) SONRAKI_STOK_KODU, CURRENT_STOK_KODU
                       FROM (SELECT L.*, ROW_NUMBER() OVER (PARTITION BY SIRKET_KODU, CURRENT_STOK_KODU
                                                            ORDER BY DEGISIKLIK_TARIHI DESC) SIRA
                             FROM STOKKODUCHANGELOG L) L
                       WHERE SIRA = 1 AND SIRKET_KODU = %1 AND SONRAKI_STOK_KODU <> CURRENT_STOK_KODU
                       ORDER BY SONRAKI_STOK_KODU, DEGISIKLIK_TARIHI DESC) AA
                   ON AA.SONRAKI_STOK_KODU = %2.STOK_KODU)")
        .arg(SQLQuotedStr(company), alias);
}

/// Which invoice `header` of the table `invoices` a stock line is: branches number their invoices each for itself, so
/// the one of the line's branch; another branch's only where the line's has no invoice of the number and account, as
/// a line of a dispatch note that another branch's invoice was made from.
QString InvoiceOfLine(const QString& header, const QString& invoices)
{
    return QString(R"((%1.SUBE_KODU = STHAR.SUBE_KODU
                             OR NOT EXISTS (SELECT 1 FROM %2 O
                                            WHERE O.SUBE_KODU = STHAR.SUBE_KODU AND O.FTIRSIP = %1.FTIRSIP
                                              AND O.FATIRS_NO = %1.FATIRS_NO AND O.CARI_KODU = %1.CARI_KODU)))")
        .arg(header, invoices);
}

void BuildSources(const CarriedForwardRun& run, const CarriedForwardParameters& parameters)
{
    Execute(R"(DROP TABLE IF EXISTS pg_temp.ykdv_satis, pg_temp.ykdv_fatura, pg_temp.ykdv_dekotra;
        CREATE TEMP TABLE ykdv_satis (STOK_KODU varchar(35), STHAR_TARIH date, STHAR_GCMIK numeric, SATIS_TIP smallint,
                                      SATIS_ISLEM_TIPI integer, SUBE_KODU integer) ON COMMIT DROP;
        CREATE TEMP TABLE ykdv_fatura (
            FATURA_SIRKET varchar(50), INCKEYNO integer, DEVIR_KAYIT smallint, TARIH date, FISNO varchar(16),
            CARI_KOD varchar(15), CARI_ISIM varchar(100), VERGI_NUMARASI varchar(15), GIB_FATIRS_NO varchar(16),
            EBELGE smallint, STOK_KODU varchar(35), STOK_ADI varchar(255), OLCUBR varchar(10), MIKTAR numeric,
            FATURA_MIKTAR numeric, VUD_TUTAR numeric, KDV_TUTAR numeric, KDV_ORANI numeric, GGB_NO varchar(20),
            KDVDONEMI varchar(6), FATURA_TUTAR numeric, FATURA_KDV numeric, TIPI smallint, EXPORTREFNO varchar(20),
            SIRA integer, FASON_KODU varchar(35), FASON_TIP varchar(1), SUBE_KODU integer, SERBEST varchar(1),
            DEVIR_STHAR_INCKEYNO integer)
            ON COMMIT DROP;
        CREATE TEMP TABLE ykdv_dekotra (
            SERI_NO varchar(2), EXPORTREFNO varchar(20), EXEXPENSETYPE smallint, B_A varchar(1), KOD varchar(35),
            TUTAR numeric, KDV_TUTAR numeric, MASRAFDEKONTNO integer, DAGITIMDEKONTNO integer,
            MALBEDELHESABI varchar(1), DETAYINCKEYNO integer, BELGENO varchar(16), KALEMSIRA integer,
            DAGITIMKDVTUTAR numeric, SUBE_KODU integer) ON COMMIT DROP)");
    const QDate from(run.year, run.firstMonth, 1);
    const QDate to = LastDayOfMonth(run.year, run.lastMonth);

    // The company's own sales of the run's months. A return is neither a sale nor a purchase: goods sent back to their
    // supplier carry no VAT borne for a delivery, and those a customer brings back were never bought with VAT.
    Execute(QString(R"(INSERT INTO pg_temp.ykdv_satis
        SELECT STHAR.STOK_KODU, STHAR.STHAR_TARIH, %2, SATIS.TIPI, KD.%3, STHAR.SUBE_KODU
        FROM STHAR
        JOIN FATUIRS SATIS ON SATIS.FATIRS_NO = STHAR.FISNO AND SATIS.FTIRSIP = '1'
                          AND SATIS.CARI_KODU = STHAR.STHAR_ACIKLAMA AND %4
        LEFT JOIN KALEMDETAY KD ON KD.REFINCKEYNO = STHAR.INCKEYNO AND KD.TABLOTIPI = '1'
        WHERE STHAR.STHAR_FTIRSIP = '1' AND STHAR.STHAR_TARIH BETWEEN :bas AND :bit AND SATIS.ISLETME_KODU = :isletme
          AND SATIS.TIPI NOT IN (4, 5)%1)")
                .arg(And(Restriction(parameters.satisFatKisit, "FATUIRS", "SATIS")), kQuantity,
                     spare::kalemdetay::IslemTipi, InvoiceOfLine("SATIS", "FATUIRS")),
            SessionKeys({{"bas", from}, {"bit", to}}));

    // Purchases and import documents of the company and of those it took over, then the opening lines.
    const QStringList companies =
        SelectTexts("SELECT VTADI FROM KSP_YKDV_SIRKETBUL(CAST(:sirket AS varchar)) ORDER BY SIRA",
                    {{"sirket", CarriedForwardCompany()}});
    const QString purchases = Restriction(parameters.alisFatKisit, "FATUIRS", "ALIS");
    const QString receipts = Restriction(parameters.dekontKisit, "DEKOTRA", "DEKOTRA");
    const std::optional<StockCardColumn> goods = GoodsNameColumn(parameters);
    const QString name = goods ? CastToVarcharSQL(StockCardExpression(*goods, kStockCard)) : QString("ST.STOK_ADI");
    const QString subcontracted = SubcontractedProduct(parameters);
    QStringList lines;
    QStringList expenses;
    for (const QString& company : companies) {
        const auto in = [&](const char* table) { return GetDBTableName(company, table); };
        // A company taken over may have had its stock codes changed since: its lines carry the code they have today,
        // by the latest change of each code.
        const bool earlier = company != companies.first();
        const QString stockCode = earlier ? "COALESCE(AA.CURRENT_STOK_KODU, STHAR.STOK_KODU)" : "STHAR.STOK_KODU";
        const QString renamed = !earlier ? QString() : Renamed(company, "STHAR");
        // The card's extra columns, once, where the goods name or the subcontracted product is one of them.
        QString joins = parameters.fasonUyg ? SubcontractJoin(parameters, company) : QString();
        if (goods && !joins.contains(" STX "))
            joins += ExtraColumnsJoin(*goods, in("TBLSTSABITSAHATABLOESLEME"), "STX", "STHAR");
        // An invoice is read once, with its first e-document record, however many it keeps.
        lines << QString(R"(
            SELECT %1, STHAR.INCKEYNO, 0, STHAR.STHAR_TARIH, STHAR.FISNO, ALIS.CARI_KODU, C.CARI_ISIM,
                   C.VERGI_NUMARASI, COALESCE(E.GIB_FATIRS_NO, ALIS.GIB_FATIRS_NO),
                   CASE WHEN E.INCKEYNO IS NULL THEN 0 ELSE 1 END, %12, %2, ST.OLCU_BR1,
                   %15, %15, %15 * STHAR.STHAR_NF, %15 * STHAR.STHAR_NF * STHAR.STHAR_KDV / 100, STHAR.STHAR_KDV,
                   COALESCE(ALIS.EXGUMRUKNO, EK.GGB_NO), EK.KDVDONEMI, ALIS.GENELTOPLAM - ALIS.KDV, ALIS.KDV, ALIS.TIPI,
                   ALIS.EXPORTREFNO, STHAR.SIRA, %3, CASE WHEN STEK.TUR = 'F' THEN 'F' ELSE 'A' END, STHAR.SUBE_KODU,
                   CAST(NULL AS varchar), CAST(NULL AS integer)
            FROM %4 STHAR
            JOIN %5 ALIS ON ALIS.FATIRS_NO = STHAR.FISNO AND ALIS.FTIRSIP = STHAR.STHAR_FTIRSIP
                        AND ALIS.CARI_KODU = STHAR.STHAR_ACIKLAMA
                        AND (STHAR.STHAR_FTIRSIP = '2' OR (STHAR.STHAR_FTIRSIP = '4' AND ALIS.TIPI = 6))
                        AND %16
            LEFT JOIN %6 EK ON EK.FATIRS_NO = ALIS.FATIRS_NO AND EK.FTIRSIP = ALIS.FTIRSIP
                           AND EK.CARI_KODU = ALIS.CARI_KODU AND EK.SUBE_KODU = ALIS.SUBE_KODU
            LEFT JOIN LATERAL (SELECT E.INCKEYNO, E.GIB_FATIRS_NO FROM %7 E
                               WHERE E.FATIRS_NO = ALIS.FATIRS_NO AND E.FTIRSIP = ALIS.FTIRSIP
                                 AND E.CARI_KODU = ALIS.CARI_KODU AND E.SUBE_KODU = ALIS.SUBE_KODU
                               ORDER BY E.INCKEYNO LIMIT 1) E ON true
            LEFT JOIN %8 C ON C.CARI_KOD = ALIS.CARI_KODU
            LEFT JOIN %9 ST ON ST.STOK_KODU = STHAR.STOK_KODU
            LEFT JOIN %10 STEK ON STEK.STOK_KODU = STHAR.STOK_KODU%13%14
            WHERE STHAR.STHAR_FTIRSIP IN ('2', '4') AND ALIS.ISLETME_KODU = :isletme AND ALIS.TIPI NOT IN (4, 5)
              AND STHAR.STHAR_TARIH BETWEEN :baz AND :bit%11)")
                     .arg(SQLQuotedStr(company), name, subcontracted, in("STHAR"), in("FATUIRS"), in("FATUIRSEK"),
                          in("EFATURA"), in("CASABIT"), in("STSABIT"), in("TBLSTSABITEK"), And(purchases), stockCode,
                          joins, renamed, kQuantity, InvoiceOfLine("ALIS", in("FATUIRS")));
        expenses << QString(R"(
            SELECT DEKOTRA.SERI_NO, DEKOTRA.EXPORTREFNO, DEKOTRA.EXEXPENSETYPE, DEKOTRA.B_A, DEKOTRA.KOD,
                   DEKOTRA.TUTAR, DEKOTRA.TUTAR * DEKOTRA.KDV_ORAN / 100, 0, 0, 'H', 0, '', 0, 0, DEKOTRA.SUBE_KODU
            FROM %1 DEKOTRA
            WHERE NOT EXISTS (SELECT FROM %2 IM WHERE IM.SERI_NO = DEKOTRA.SERI_NO AND IM.DEKONT_NO = DEKOTRA.DEKONT_NO)%4
            UNION ALL
            SELECT IM.SERI_NO, IM.EXPORTREFNO, 0, 'B', '', 0, IM.%7, IM.DEKONT_NO, COALESCE(D.DEKONTNO, 0),
                   T.MALBEDELHESABI, COALESCE(D.INCKEYNO, 0), COALESCE(D.BELGENO, ''), COALESCE(D.KALEMSIRA, 0),
                   IM.KDV * COALESCE(D.DAGITIMTUTAR, 0) / 100, IM.SUBE_KODU
            FROM %2 IM
            LEFT JOIN %3 D ON D.REFINCKEYNO = IM.INCKEYNO
            LEFT JOIN %5 T ON T.KOD = IM.MASRAFKOD
            WHERE true%6)")
                        .arg(in("DEKOTRA"), in("IHRMASRAFDEKONT"), in("IHRMASRAFDAGITIMDETAY"), And(receipts),
                             in("IHRMASRAFTIP"),
                             receipts.isEmpty()
                                 ? QString()
                                 : QString(" AND EXISTS (SELECT FROM %1 DEKOTRA WHERE DEKOTRA.SERI_NO = IM.SERI_NO "
                                           "AND DEKOTRA.DEKONT_NO = IM.DEKONT_NO AND (%2))")
                                       .arg(in("DEKOTRA"), receipts),
                             spare::ihrmasrafdekont::Kdv);
    }
    if (companies.isEmpty())
        return;
    const QDate base = parameters.bazTarih.isValid() ? parameters.bazTarih : QDate(1900, 1, 1);
    // The opening lines, each with the names of its own company's cards where that is one of those read; a line taken
    // from a company taken over carries its goods' code of today, as that company's invoice lines do.
    const auto openings = [&](const QString& company, const QString& which) {
        const bool earlier = !company.isEmpty() && company != companies.first();
        const auto in = [&](const char* table) {
            return company.isEmpty() ? QString(table) : GetDBTableName(company, table);
        };
        const QString extra = goods ? ExtraColumnsJoin(*goods, in("TBLSTSABITSAHATABLOESLEME"), "STX", "D") : QString();
        // A line taken from an invoice of a company read is one of that invoice's lines: it is listed with the
        // invoice's own figures, its e-document number and its deduction period, as the invoice's lines read from the
        // base date on are. The invoice of a line typed freely is what its opening lines give of it.
        const QString ofInvoice = " OVER (PARTITION BY D.SERBEST, D.FISNO, D.CARI_KOD, D.SUBE_KODU)";
        const QString typedAmount = "SUM(D.FATURA_MIKTAR * D.VUD_FIYAT)" + ofInvoice;
        const QString typedVat = "SUM(D.FATURA_MIKTAR * D.VUD_FIYAT * D.KDV_ORANI / 100)" + ofInvoice;
        QString invoice;
        QString header = "NULL, 0";
        QString period = "NULL";
        QString amounts = typedAmount + ", " + typedVat;
        if (!company.isEmpty()) {
            // One invoice for the line, whatever records of it its e-documents keep.
            invoice = QString(R"(
        LEFT JOIN LATERAL (
            SELECT ALIS.GENELTOPLAM - ALIS.KDV TUTAR, ALIS.KDV, COALESCE(E.GIB_FATIRS_NO, ALIS.GIB_FATIRS_NO) GIB,
                   CASE WHEN E.INCKEYNO IS NULL THEN 0 ELSE 1 END EBELGE, EK.KDVDONEMI
            FROM %1 STHAR
            JOIN %2 ALIS ON ALIS.FATIRS_NO = STHAR.FISNO AND ALIS.FTIRSIP = STHAR.STHAR_FTIRSIP
                        AND ALIS.CARI_KODU = STHAR.STHAR_ACIKLAMA AND %5
            LEFT JOIN %3 EK ON EK.FATIRS_NO = ALIS.FATIRS_NO AND EK.FTIRSIP = ALIS.FTIRSIP
                           AND EK.CARI_KODU = ALIS.CARI_KODU AND EK.SUBE_KODU = ALIS.SUBE_KODU
            LEFT JOIN %4 E ON E.FATIRS_NO = ALIS.FATIRS_NO AND E.FTIRSIP = ALIS.FTIRSIP
                          AND E.CARI_KODU = ALIS.CARI_KODU AND E.SUBE_KODU = ALIS.SUBE_KODU
            WHERE D.SERBEST = 'H' AND STHAR.INCKEYNO = D.STHAR_INCKEYNO
            ORDER BY ALIS.SUBE_KODU <> STHAR.SUBE_KODU, ALIS.SUBE_KODU, E.INCKEYNO LIMIT 1) FAT ON true)")
                          .arg(in("STHAR"), in("FATUIRS"), in("FATUIRSEK"), in("EFATURA"),
                               InvoiceOfLine("ALIS", in("FATUIRS")));
            header = "FAT.GIB, COALESCE(FAT.EBELGE, 0)";
            period = "FAT.KDVDONEMI";
            amounts = QString("COALESCE(FAT.TUTAR, %1), COALESCE(FAT.KDV, %2)").arg(typedAmount, typedVat);
        }
        return QString(R"(
        SELECT COALESCE(NULLIF(UPPER(D.SIRKET), ''), CAST(:sirket AS varchar)), D.INCKEYNO, 1, D.TARIH, D.FISNO, D.CARI_KOD, C.CARI_ISIM, C.VERGI_NUMARASI, %9, %3,
               %1, ST.OLCU_BR1, D.KULLANILACAK_MIKTAR, D.FATURA_MIKTAR, D.FATURA_MIKTAR * D.VUD_FIYAT,
               D.FATURA_MIKTAR * D.VUD_FIYAT * D.KDV_ORANI / 100, D.KDV_ORANI, D.EXGUMRUKNO, %10,
               %11, 0, NULL,
               D.KALEM_SIRA_NO, CASE WHEN D.FASON_FATURA = 'E' THEN D.FASON_URUN_KODU END,
               CASE WHEN D.FASON_FATURA = 'E' THEN 'F' ELSE 'A' END, D.SUBE_KODU, D.SERBEST,
               CASE WHEN D.SERBEST = 'H' THEN D.STHAR_INCKEYNO END
        FROM YKDV_FATURA_DEVIR D
        LEFT JOIN %4 C ON C.CARI_KOD = D.CARI_KOD
        LEFT JOIN %5 ST ON ST.STOK_KODU = D.STOK_KODU
        LEFT JOIN %6 STEK ON STEK.STOK_KODU = D.STOK_KODU%2%7%12
        WHERE D.ISLETME_KODU = :isletme AND %8)")
            .arg(name, extra, earlier ? "COALESCE(AA.CURRENT_STOK_KODU, D.STOK_KODU)" : "D.STOK_KODU", in("CASABIT"),
                 in("STSABIT"), in("STSABITEK"), earlier ? Renamed(company, "D") : QString(), which, header)
            .arg(period, amounts, invoice);
    };
    QStringList read;
    for (const QString& company : companies) {
        lines << openings(company, "UPPER(D.SIRKET) = " + SQLQuotedStr(company));
        read << SQLQuotedStr(company);
    }
    lines << openings({}, "UPPER(COALESCE(D.SIRKET, '')) NOT IN (" + read.join(", ") + ")");
    Execute("INSERT INTO pg_temp.ykdv_fatura " + lines.join(" UNION ALL "), SessionKeys({{"baz", base}, {"bit", to}}));
    // An opening line may be taken from an invoice that is read from the base date on: what it leaves of the line is
    // the purchase, which the invoice's own line must not bring once more, wherever the run reads both. The line stays
    // one of its import file's, whose expenses are shared by all of the file's lines.
    Execute(R"(UPDATE pg_temp.ykdv_fatura SET MIKTAR = 0
               WHERE DEVIR_KAYIT = 0
                 AND EXISTS (SELECT 1 FROM pg_temp.ykdv_fatura O
                             JOIN YKDV_FATURA_DEVIR D ON D.INCKEYNO = O.INCKEYNO AND D.SERBEST = 'H'
                             WHERE O.DEVIR_KAYIT = 1 AND D.STHAR_INCKEYNO = ykdv_fatura.INCKEYNO
                               AND O.FATURA_SIRKET = ykdv_fatura.FATURA_SIRKET
                               AND (:subeler OR O.SUBE_KODU = ykdv_fatura.SUBE_KODU)))",
            {{"subeler", run.branchesIncluded}});
    Execute("INSERT INTO pg_temp.ykdv_dekotra " + expenses.join(" UNION ALL "));

    // A purchase line for a product that a subcontractor worked stands for the product.
    Execute("DELETE FROM " + Central("TBLYKDV_FASON_DETAY") + " WHERE YKDV_SIRKET = :sirket AND " +
                UnitAndBranch(run.branchesIncluded),
            SessionKeys());
    if (parameters.fasonUyg) {
        Execute(R"(UPDATE pg_temp.ykdv_fatura SET FASON_KODU = NULL
                   WHERE FASON_KODU IS NOT NULL AND NOT EXISTS (SELECT FROM STOKURM WHERE MAMUL_KODU = FASON_KODU))");
        Execute("INSERT INTO " + Central("TBLYKDV_FASON_DETAY") + R"( (ISLETME_KODU, SUBE_KODU, YKDV_SIRKET,
                       STHAR_SIRKET, STHAR_INCKEYNO, FASON_TIP, FASON_URUN_KODU)
                   SELECT :isletme, :sube, :sirket, FATURA_SIRKET, INCKEYNO, FASON_TIP, FASON_KODU
                   FROM pg_temp.ykdv_fatura WHERE FASON_KODU IS NOT NULL AND DEVIR_KAYIT = 0)",
                SessionKeys());
        Execute(R"(UPDATE pg_temp.ykdv_fatura F SET STOK_KODU = F.FASON_KODU, OLCUBR = ST.OLCU_BR1
                   FROM STSABIT ST WHERE ST.STOK_KODU = F.FASON_KODU AND F.FASON_KODU IS NOT NULL)");
    }
}

/// What the month's products sold took of the import files of their raw materials: each file's expense VAT shared over
/// its invoice lines by their amounts, and what the file's distributions give a line of its own. A file is shared
/// once a month, and a distribution line counted once. A distribution names a line by its invoice's number and line
/// number alone: another file's invoice of that number takes nothing of it.
void ShareImportExpenses(const CarriedForwardRun& run, int month)
{
    const auto branch = [&](const QString& alias) {
        return run.branchesIncluded ? QString() : QString(" AND %1SUBE_KODU = :sube").arg(alias);
    };
    Execute(QString(R"(
        WITH hm AS (SELECT DISTINCT HAM_KODU FROM %1
                    WHERE SIRKET = :sirket AND AY = :ay AND YIL = :yil AND ISLETME_KODU = :isletme%2),
        dosya AS (SELECT DISTINCT F.EXPORTREFNO FROM pg_temp.ykdv_fatura F JOIN hm ON hm.HAM_KODU = F.STOK_KODU
                  WHERE F.TIPI = 6 AND COALESCE(F.EXPORTREFNO, '') <> ''%3),
        gider AS (SELECT D.* FROM pg_temp.ykdv_dekotra D JOIN dosya ON dosya.EXPORTREFNO = D.EXPORTREFNO
                  WHERE D.SERI_NO = 'IT' AND COALESCE(D.EXEXPENSETYPE, 0) <> 1 AND D.B_A = 'B'
                    AND COALESCE(D.MALBEDELHESABI, 'H') = 'H'%4),
        toplam AS (SELECT EXPORTREFNO, SUM(CASE WHEN KOD LIKE :kdvhesabi THEN TUTAR ELSE KDV_TUTAR END) T FROM gider
                   WHERE MASRAFDEKONTNO = 0 OR DAGITIMDEKONTNO = 0 GROUP BY EXPORTREFNO),
        dagitim AS (SELECT EXPORTREFNO, BELGENO, KALEMSIRA, SUM(DAGITIMKDVTUTAR) D
                    FROM (SELECT DISTINCT ON (DETAYINCKEYNO) * FROM gider
                          WHERE MASRAFDEKONTNO > 0 AND DAGITIMDEKONTNO > 0 ORDER BY DETAYINCKEYNO) G
                    GROUP BY EXPORTREFNO, BELGENO, KALEMSIRA),
        satir AS (SELECT F.FATURA_SIRKET, F.INCKEYNO, F.FISNO, F.SIRA, F.VUD_TUTAR, F.EXPORTREFNO,
                         SUM(F.VUD_TUTAR) OVER (PARTITION BY F.EXPORTREFNO) N
                  FROM pg_temp.ykdv_fatura F JOIN dosya ON dosya.EXPORTREFNO = F.EXPORTREFNO
                  WHERE F.DEVIR_KAYIT = 0%3)
        INSERT INTO %5 (ISLETME_KODU, SUBE_KODU, YKDV_SIRKET, STHAR_SIRKET, AY, YIL, STHAR_INCKEYNO, KDV_TUTAR)
        SELECT :isletme, :sube, :sirket, S.FATURA_SIRKET, :ay, :yil, S.INCKEYNO,
               CASE WHEN S.N > 0 THEN S.VUD_TUTAR * COALESCE(T.T, 0) / S.N + COALESCE(G.D, 0) ELSE 0 END
        FROM satir S LEFT JOIN toplam T ON T.EXPORTREFNO = S.EXPORTREFNO
        LEFT JOIN dagitim G ON G.EXPORTREFNO = S.EXPORTREFNO AND G.BELGENO = S.FISNO AND G.KALEMSIRA = S.SIRA)")
                .arg(Central("YKDV_RECETE_HM"), branch({}), branch("F."), branch("D."), Central("TBLYKDV_ITH_DETAY")),
            // An expense booked to a VAT account is VAT whole.
            SessionKeys({{"ay", month}, {"yil", run.year}, {"kdvhesabi", "%191-%"}}));
}

void ComputeMonth(const CarriedForwardRun& run, const CarriedForwardParameters& parameters, int month)
{
    const Params keys = SessionKeys({{"ay", month}, {"yil", run.year}});
    Execute("INSERT INTO " + Central("TBLYKDV_MAS") + R"( (SIRKET, AY, YIL, CALISMABASLANGICI, SUBE_KODU, ISLETME_KODU)
            VALUES (:sirket, :ay, :yil, :an, :sube, :isletme))",
            keys + Params{{"an", QDateTime::currentDateTime()}});
    const QDate from(run.year, month, 1);
    // The products sold in the month; with trade goods, also the goods that are neither products nor components.
    const QStringList products = SelectTexts(
        QString(R"(SELECT DISTINCT S.STOK_KODU FROM pg_temp.ykdv_satis S JOIN ESNSTMAS E ON E.STOKKODU = S.STOK_KODU
                   WHERE S.STHAR_TARIH BETWEEN :bas AND :bit%1
                     AND (E.MAMULMU = 'E' OR (:ticari AND E.MAMULMU = 'H' AND E.BILESENMI = 'H'))
                   ORDER BY 1)")
            .arg(run.branchesIncluded ? "" : " AND S.SUBE_KODU = :sube"),
        keys + Params{{"bas", from}, {"bit", from.addMonths(1).addDays(-1)}, {"ticari", parameters.ticariMal}});
    const QString branches = run.branchesIncluded ? "E" : "H";
    for (const QString& product : products)
        Execute("CALL KSP_YKDV_RECETE_KULLANIM(:ay, :yil, CAST(:urun AS varchar), CAST(:subeler AS varchar))",
                keys + Params{{"urun", product}, {"subeler", branches}});
    ShareImportExpenses(run, month);
    Execute("CALL KSP_YKDV_RECETE_FATURA(:ay, :yil, CAST(:sirket AS varchar), CAST(:subeler AS varchar))",
            keys + Params{{"subeler", branches}});
}

} // namespace

CarriedForwardParameters ReadCarriedForwardParameters()
{
    CarriedForwardParameters parameters;
    const DbRow row =
        SelectRow("SELECT * FROM YKDV_PARAM WHERE SUBE_KODU = :sube", {{"sube", Session().GetSubeKodu()}});
    if (!row)
        return parameters;
    parameters.found = true;
    parameters.bazTarih = row["DEVIR_BAZ_TARIHI"].AsDate();
    parameters.ticariMal = row["TICARI_MAL"].AsString() == "E";
    parameters.fasonUyg = row["FASON_UYGULAMASI"].AsString() == "E";
    parameters.fasonYer = row["FASON_BILGI_YERI"].AsInteger();
    parameters.fasonSaha = row["FASON_BILGI_SAHASI"].AsString();
    parameters.stokAdiSaha = row["STOK_ADI_SAHASI"].AsString();
    parameters.malCinsiUyari = row["MALCINSIUYARI"].AsString();
    parameters.alisFatKisit = row["ALIS_FATURA_KISIT"].AsString();
    parameters.satisFatKisit = row["SATIS_FATURA_KISIT"].AsString();
    parameters.dekontKisit = row["DEKONT_KISIT"].AsString();
    return parameters;
}

QString CarriedForwardCompany()
{
    return Session().GetSirket();
}

void LockCarriedForwardMonths()
{
    LockUntilTransactionEnds(QString("ykdv.%1.%2").arg(CarriedForwardCompany()).arg(Session().Isletme_Kodu));
}

QString PredecessorCompany()
{
    return SelectValue("SELECT DEVSIRKET FROM " + Central("SIRKETLER30") + " WHERE SIRKET = :sirket",
                       {{"sirket", CarriedForwardCompany()}})
        .AsString();
}

QString CarriedForwardPeriod::Text() const
{
    return IsValid() ? QString("%1/%2").arg(month, 2, 10, QChar('0')).arg(year) : QString();
}

CarriedForwardPeriod LastComputedPeriod(bool withPredecessor)
{
    const DbRow row = SelectRow("SELECT AY, YIL FROM " + Central("TBLYKDV_MAS") +
                                    R"( WHERE SIRKET IN (:sirket, :eski) AND ISLETME_KODU = :isletme
                                       AND SUBE_KODU = :sube ORDER BY INCKEYNO DESC LIMIT 1)",
                                SessionKeys({{"eski", withPredecessor ? PredecessorCompany() : QString()}}));
    if (!row || row["AY"].IsEmpty() || row["YIL"].IsEmpty())
        return {};
    return {row["AY"].AsInteger(), row["YIL"].AsInteger()};
}

CarriedForwardCheck CheckCarriedForwardRun(const CarriedForwardRun& run, const QString& lastMonthCaption)
{
    const CarriedForwardParameters parameters = ReadCarriedForwardParameters();
    if (parameters.found && (!parameters.bazTarih.isValid() || parameters.bazTarih == QDate(1900, 1, 1)))
        return {CarriedForwardCheck::BaseDateMissing, {}};
    // A branch without parameters reads every purchase it has. Where opening lines that the run reads with them
    // already stand for the goods bought before a base date, their purchases would be counted twice, so the date is
    // asked for then. Those of another branch are read only with the branches included.
    if (!parameters.found &&
        Exists("SELECT 1 FROM YKDV_FATURA_DEVIR WHERE " + UnitAndBranch(run.branchesIncluded), SessionKeys()))
        return {CarriedForwardCheck::BaseDateMissing, {}};
    if (!LastComputedPeriod().IsValid())
        return {};
    // A run goes on from the month computed last, or starts before the first one.
    if (PeriodRowExists("(YIL < :yil OR (YIL = :yil AND AY < :ay))", {{"yil", run.year}, {"ay", run.firstMonth}})) {
        const int month = run.firstMonth == 1 ? 12 : run.firstMonth - 1;
        const int year = run.firstMonth == 1 ? run.year - 1 : run.year;
        if (!PeriodRowExists("YIL = :yil AND AY = :ay", {{"yil", year}, {"ay", month}}))
            return {CarriedForwardCheck::Gap, QString("%1/%2").arg(month).arg(year)};
    }
    // A month after the run's last one is lost by the run, whether it found anything or not.
    const Params after = SessionKeys({{"yil", run.year}, {"ay", run.lastMonth}});
    const QString later = " AND " + FromPeriod(true) + " AND " + UnitAndBranch(run.branchesIncluded);
    if (Exists("SELECT 1 FROM " + Central("TBLYKDV_KULLANIM") + " WHERE YKDV_SIRKET = :sirket" + later, after) ||
        Exists("SELECT 1 FROM " + Central("TBLYKDV_RECETE") + " WHERE SIRKET = :sirket" + later, after) ||
        Exists("SELECT 1 FROM " + Central("TBLYKDV_MAS") + " WHERE SIRKET = :sirket AND " + FromPeriod(true) + " AND " +
                   UnitAndBranch(false),
               after))
        return {CarriedForwardCheck::LaterComputed, lastMonthCaption};
    return {};
}

void DeleteComputedPeriods(int month, int year, bool branchesIncluded, bool withSubcontracting)
{
    const Params keys = SessionKeys({{"ay", month}, {"yil", year}});
    const QString results = " AND " + FromPeriod() + " AND " + UnitAndBranch(branchesIncluded);
    Execute("DELETE FROM " + Central("TBLYKDV_KULLANIM") + " WHERE YKDV_SIRKET = :sirket" + results, keys);
    Execute("DELETE FROM " + Central("TBLYKDV_RECETE") + " WHERE SIRKET = :sirket" + results, keys);
    Execute("DELETE FROM " + Central("TBLYKDV_ITH_DETAY") + " WHERE YKDV_SIRKET = :sirket" + results, keys);
    if (withSubcontracting)
        Execute("DELETE FROM " + Central("TBLYKDV_FASON_DETAY") + " WHERE YKDV_SIRKET = :sirket AND " +
                    UnitAndBranch(branchesIncluded),
                keys);
    Execute("DELETE FROM " + Central("TBLYKDV_MAS") + " WHERE SIRKET = :sirket AND " + FromPeriod() + " AND " +
                UnitAndBranch(false),
            keys);
}

void ComputeCarriedForwardVat(const CarriedForwardRun& run, const std::function<void(const QString&)>& progress,
                              const std::function<void()>& beforeCommit)
{
    const auto show = [&progress](const QString& text) {
        if (progress)
            progress(text);
    };
    const CarriedForwardParameters parameters = ReadCarriedForwardParameters();
    Transaction transaction;
    // Runs of one business unit share its sources and results; they wait for each other.
    show(kBaskaHesaplamaBekleniyor.Text());
    LockCarriedForwardMonths();
    if (const CarriedForwardPeriod last = LastComputedPeriod(); run.checkedLast && last != *run.checkedLast)
        RaiseWarning(msg::SonDonemDegisti.Format(last.IsValid() ? last.Text() : QString("-")));
    DeleteComputedPeriods(run.firstMonth, run.year, run.branchesIncluded, false);
    BuildSources(run, parameters);
    for (int month = run.firstMonth; month <= run.lastMonth; ++month) {
        show(QString("%1/%2 hesaplanıyor...").arg(month, 2, 10, QChar('0')).arg(run.year));
        ComputeMonth(run, parameters, month);
    }
    if (beforeCommit)
        beforeCommit();
    transaction.Commit();
}

} // namespace tavelmor
