#include "ledger/vat/vat_summary_sources.h"

#include "core/db/spare_columns.h"
#include "ledger/vat/posted_line_price.h"
#include "ledger/vat/vat_summary_parameters.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "reporting/parameters/report_fields.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KasaParametresiYok{2363};
constexpr Message DekontParametresiYok{2364};
constexpr Message DevamEdilsinMi{2169};
constexpr Message IcmalSahasiDekontlardaYok{14722};
} // namespace msg

/// The unit price of a line: in its currency where it was priced in one, else its vud price.
const QString kPrice = R"(CASE WHEN ((S.STHAR_NF = S.STHAR_BF) AND (((S.STHAR_DOVTIP = 0) AND (S.STHAR_DOVFIAT > 0))
    OR ((S.STHAR_DOVTIP = 0) AND (S.STHAR_MALFISK > 0) AND (S.STHAR_GCMIK = 0))
    OR ((S.STHAR_NF = S.STHAR_BF) AND (S.STHAR_SATISK = S.STHAR_BF) AND (S.STHAR_DOVFIAT = 0))))
    THEN ABS(S.STHAR_DOVFIAT))";
/// A line of an invoice without gross price, other than a price difference, is taxed on its signed vud price;
/// every other line on its price as the invoice posts it.
const QString kVudPrice = " ELSE " + PostedLinePrice("S") + " END";
const QString kInvoicePrice =
    kPrice + " WHEN (S.STHAR_HTUR <> 'E') AND (S.STHAR_NF <> S.STHAR_BF) AND (S.STHAR_BF = 0) THEN S.STHAR_NF" +
    kVudPrice;
const QString kReturnPrice = kPrice + kVudPrice;
/// An expense line without quantity counts once.
const QString kQuantity = "(CASE WHEN S.STHAR_GCMIK = 0 AND S.STHAR_HTUR = 'E' THEN 1 ELSE S.STHAR_GCMIK END)";
const QString kFreeGoodsPrice = "KDVICM_KONTROL(S.STHAR_NF, S.STHAR_BF, S.STHAR_DOVTIP, S.STHAR_DOVFIAT, "
                                "S.STHAR_MALFISK, S.STHAR_GCMIK, S.STHAR_SATISK)";

QString WithAlias(const QString& column, const QString& alias)
{
    QString bare = column.trimmed();
    bare.remove(0, bare.indexOf('.') + 1);
    return alias + '.' + bare;
}

/// A receipt's grouping column as its lines are compared by it: a line without a text stands with the lines of an
/// empty one, and a line without a value of another type with the other lines without one. An index of the receipts
/// finds a receipt's lines so by their series and number.
QString GroupValue(const QString& column, const QString& alias)
{
    return QString("COALESCE(CAST(%1 AS text), '')").arg(WithAlias(column, alias));
}

/// The name under which the statement's receipt line carries its grouping column `index` as GroupValue gives it.
QString GroupName(qsizetype index)
{
    return QString("KDVICMAL_GRUBU%1").arg(index + 1);
}

/// The parts of a receipt statement that tie a line to the other lines of its receipt.
struct ReceiptTies {
    QString same;    ///< J: the grouping columns equal
    QString other;   ///< the same between DIGER, another line, and the line of the statement
    QString groupBy; ///< GB
};

ReceiptTies TiesOf(const QStringList& grouping)
{
    // Each branch numbers its own receipts: a receipt is its grouping within its branch. Its lines without a value
    // of a grouping column belong to it as the others do: compared with = they would belong to none, so that its base
    // and VAT were lost. Its lines of VAT take an empty voucher number for none, and so do all its other lines.
    QStringList same{"ASIL.SUBE_KODU = DEKOTRA.SUBE_KODU"}, own, others{"DIGER.SUBE_KODU = DEKOTRA.SUBE_KODU"};
    for (qsizetype column = 0; column < grouping.size(); ++column) {
        const QString line = "DEKOTRA." + GroupName(column);
        same << GroupValue(grouping[column], "ASIL") + " = " + line;
        others << GroupValue(grouping[column], "DIGER") + " = " + line;
        own << GroupValue(grouping[column], "ASIL");
    }
    return {'(' + same.join(" AND ") + ')', '(' + others.join(" AND ") + ')', " GROUP BY " + own.join(", ")};
}

QString And(const QString& condition)
{
    return condition.isEmpty() ? QString() : " AND (" + condition + ')';
}

} // namespace

QString CashRestriction(bool askWhenMissing)
{
    const std::optional<VatSourceParameters> stored = ReadVatSourceParameters(kKasaKaynagi);
    if (!stored) {
        if (askWhenMissing)
            AskOrAbort(msg::KasaParametresiYok.Text() + ' ' + msg::DevamEdilsinMi.Text());
        return {};
    }
    return StoredCondition(stored->genel, VatSourceFields(kKasaKaynagi, "KASA"));
}

ReceiptRestrictions ReadReceiptRestrictions()
{
    const std::optional<VatSourceParameters> stored = ReadVatSourceParameters(kDekontKaynagi);
    if (!stored)
        AskOrAbort(msg::DekontParametresiYok.Text() + ' ' + msg::DevamEdilsinMi.Text());
    const VatSourceParameters values = stored.value_or(VatSourceParameters{});
    const QList<ReportField> own = VatSourceFields(kDekontKaynagi, "DEKOTRA");
    ReceiptRestrictions restrictions{StoredCondition(values.genel, own),
                                     StoredCondition(values.genel, VatSourceFields(kDekontKaynagi, "ASIL")),
                                     StoredCondition(values.genel, VatSourceFields(kDekontKaynagi, "DIGER")),
                                     StoredCondition(values.tutar, VatSourceFields(kDekontKaynagi, "ASIL")),
                                     {}};
    // Only the receipts' own columns make a receipt, whatever the stored text holds.
    for (const QString& column : ReceiptGrouping(values.grup)) {
        const int field = FieldCalled(own, column.section('.', 1));
        if (!column.startsWith("DEKOTRA.", Qt::CaseInsensitive) || field < 0)
            RaiseWarning(msg::IcmalSahasiDekontlardaYok.Format(column));
        restrictions.grouping << own[field].sql;
    }
    return restrictions;
}

namespace {

/// A document's project as the summary groups by it: a document of an empty code stands with those without one, last.
/// Both are named alike, and grouped apart they made two groups of one name, each of which took the documents of both.
QString ProjectOf(const QString& table)
{
    return QString("NULLIF(%1.PROJE_KODU, '')").arg(table);
}

} // namespace

QString SourceSql::Keys(const QString& table) const
{
    const QString project = options.Projects() ? ProjectOf(table) + " AS PROJE_KODU, " : QString();
    return project + (options.cumulative ? QString("%1 AS SUBE_KODU").arg(kCumulatedBranch) : table + ".SUBE_KODU");
}

QString SourceSql::KeyOrder(const QString& table) const
{
    const QString project = options.Projects() ? ProjectOf(table) + ", " : QString();
    return project + (options.cumulative ? QString() : table + ".SUBE_KODU, ");
}

QString SourceSql::ProjectRange(const QString& table) const
{
    return options.projects.IsEmpty() ? QString()
                                      : " AND " + Conditions().Range(table + ".PROJE_KODU", options.projects).Sql();
}

QString SourceSql::GroupRows() const
{
    const QString keys = options.Projects() ? "PROJE_KODU, SUBE_KODU, FTIRSIP" : "SUBE_KODU, FTIRSIP";
    // Where the zero rate is listed, a document without VAT makes its side's group as the passes list it, also
    // where it is the side's only document.
    const QString invoiceVat = options.zeroRates ? QString() : QString(" AND F.KDV <> 0");
    const QString cashVat =
        options.zeroRates ? QString() : QString(" AND COALESCE(K.%1, 0) > 0").arg(spare::kasa::KdvTutari);
    return QString(R"(SELECT %1 FROM (
            SELECT %2, F.FTIRSIP FROM FATUIRS F
            WHERE F.TARIH BETWEEN :bas AND :bit AND F.FTIRSIP IN ('1', '2')%8
              AND F.TIPI IN (1, 2, 3, 4, 5, 6)%3
            UNION ALL
            SELECT %4, CASE WHEN D.B_A = 'A' THEN '1' ELSE '2' END FROM DEKOTRA D
            WHERE D.TARIH BETWEEN :bas AND :bit%5
            UNION ALL
            SELECT %6, CASE WHEN K.IO = 'C' THEN '2' ELSE '1' END FROM KASA K
            WHERE K.TARIH BETWEEN :bas AND :bit%9 AND COALESCE(K.GECERLI, 'E') = 'E'%7
        ) KDVICMAL GROUP BY %1 ORDER BY %1)")
        .arg(keys, Keys("F"), ProjectRange("F"), Keys("D"), ProjectRange("D"), Keys("K"), ProjectRange("K"), invoiceVat,
             cashVat);
}

QString SourceSql::SubTotals(bool documents) const
{
    const QString art = "CASE WHEN F.TIPI IN (4, 5) THEN 2 ELSE 0 END";
    const QString head = "SELECT " + Keys("F") + ", F.FTIRSIP, " + art + " AS ART, ";
    const QString from = " FROM FATUIRS F WHERE F.TARIH BETWEEN :bas AND :bit AND F.FTIRSIP IN ('1', '2')"
                         " AND F.KDV <> 0 AND F.TIPI IN (1, 2, 3, 4, 5)" +
                         ProjectRange("F");
    if (documents) {
        return head + "F.FATIRS_NO, F.CARI_KODU, F.TARIH, F.TIPI, F.FAT_ALTM1 AS FATALTM1, F.FAT_ALTM2 AS FATALTM2," +
               " F.FAT_ALTM3 AS FATALTM3" + from + " ORDER BY " + KeyOrder("F") + "F.FTIRSIP, ART, F.FATIRS_NO," +
               " F.CARI_KODU";
    }
    return head + "SUM(CASE WHEN F.FAT_ALTM1 > 0 THEN F.FAT_ALTM1 ELSE 0 END) AS FATALTM1," +
           " SUM(CASE WHEN F.FAT_ALTM2 > 0 THEN F.FAT_ALTM2 ELSE 0 END) AS FATALTM2," +
           " SUM(CASE WHEN F.FAT_ALTM3 > 0 THEN F.FAT_ALTM3 ELSE 0 END) AS FATALTM3" + from + " GROUP BY " +
           KeyOrder("F") + "F.FTIRSIP, " + art;
}

QString SourceSql::Lines(bool returns, bool documents) const
{
    const QString price = returns ? kReturnPrice : kInvoicePrice;
    const QString base = returns ? '(' + price + ") * " + kQuantity
                                 : '(' + price + ") * " + kQuantity + " + " + kQuantity + " * S.REDMIK";
    const PARAM& sales = options.invoiceParameters.sales;
    const PARAM& purchase = options.invoiceParameters.purchase;
    // The free goods and the fund follow the parameters of the invoice's side.
    const auto bySide = [&](const std::function<QString(const PARAM&)>& part) {
        const QString ofSales = part(sales), ofPurchases = part(purchase);
        return ofSales == ofPurchases
                   ? ofSales
                   : QString("(CASE WHEN F.FTIRSIP = '1' THEN %1 ELSE %2 END)").arg(ofSales, ofPurchases);
    };
    const auto freeGoodsBase = [&](const PARAM& p) -> QString {
        if (!p.Is("MAL_FAZLASI_ISKONTOSU") || !p.Is("MAL_FAZLASI_KDVSI"))
            return "0";
        const QString kind = p["MALFAZKDVSIBRUTNET"].AsString();
        if (kind == "B")
            return "(CASE WHEN F.KDV_DAHILMI = 'E' THEN 0 ELSE S.STHAR_BF * S.STHAR_MALFISK END)";
        return kind == "N" ? kFreeGoodsPrice + " * S.STHAR_MALFISK" : "0";
    };
    const auto freeGoodsVat = [&](const PARAM& p) -> QString {
        if (!p.Is("MAL_FAZLASI_ISKONTOSU") || !p.Is("MAL_FAZLASI_KDVSI"))
            return "0";
        const QString kind = p["MALFAZKDVSIBRUTNET"].AsString();
        if (kind == "B") {
            return "(CASE WHEN F.KDV_DAHILMI = 'E' THEN S.STHAR_MALFISK * (S.STHAR_BF - S.STHAR_BF / (1 + S.STHAR_KDV "
                   "/ 100.0)) ELSE S.STHAR_BF * S.STHAR_MALFISK * (S.STHAR_KDV / 100.0) END)";
        }
        return kind == "N" ? "S.STHAR_NF * S.STHAR_MALFISK * (S.STHAR_KDV / 100.0)" : "0";
    };
    const auto fund = [&](const PARAM& p) -> QString {
        if (p["FAT_ALTM2_HESAPLANSI"].AsString() != "E")
            return "0";
        const QString kind = p["FON_BRUT_VUD"].AsString();
        if (kind == "B")
            return "(CASE WHEN F.FAT_ALTM2 > 0 THEN S.STHAR_BF * S.STHAR_GCMIK ELSE 0 END)";
        return kind == "N" ? "(CASE WHEN F.FAT_ALTM2 > 0 THEN (" + kReturnPrice + ") * S.STHAR_GCMIK ELSE 0 END)" : "0";
    };
    const QString vat = " * S.STHAR_KDV / 100";
    QString select = "SELECT " + Keys("F") + ", F.FTIRSIP, S.STHAR_KDV, SUM(" + base + ") AS TOPLAM1, SUM(" +
                     bySide(freeGoodsBase) + ") AS TOPLAM2, SUM(" + bySide(freeGoodsVat) + ") AS TOPLAM4, SUM(" +
                     bySide(fund) + ") AS TOPLAM3";
    QString groups = KeyOrder("F") + "F.FTIRSIP, ";
    if (documents) {
        select += ", SUM((" + base + ')' + vat + ") AS TOPLAM1KDV, SUM(" + bySide(fund) + vat + ") AS TOPLAM3KDV" +
                  ", F.FATIRS_NO, F.CARI_KODU, F.TARIH, F.TIPI, F.EXPORTTYPE";
        groups += "F.FATIRS_NO, F.CARI_KODU, F.TARIH, F.TIPI, S.STHAR_KDV, F.EXPORTTYPE";
        // Two branches' invoices of one number stay two documents when the branches are counted as one.
        if (options.cumulative)
            groups += ", F.SUBE_KODU";
    } else {
        groups += "S.STHAR_KDV";
    }
    if (options.withholding) {
        // Each line's withheld VAT counts without its sign.
        select += ", SUM(ABS(COALESCE(KD.STHAR_TEVKIFAT, 0))) AS TEVKIFATTOPLAM";
        if (!documents) {
            const QString numerator = QString("COALESCE(KD.%1, 0)").arg(spare::kalemdetay::TevkifatPay);
            const QString denominator = QString("COALESCE(KD.%1, 0)").arg(spare::kalemdetay::TevkifatPayda);
            select += ", " + numerator + " AS TEVPAY, " + denominator + " AS TEVPAYDA";
            groups += ", " + numerator + ", " + denominator;
        }
    }
    // A line belongs to its own branch's invoice, also when all branches are counted as one: branches number their
    // invoices each for itself. An invoice made from dispatch notes takes the lines of another branch's note, unless
    // that branch has an invoice of the number of its own. Each line names the branch of its invoice, so that the
    // server joins it by the whole key of the invoice.
    const QString lines =
        returns ? QString(" FROM (SELECT L.*, L.SUBE_KODU AS FATURA_SUBESI FROM STHAR L) S")
                : QString(" FROM (SELECT L.*, L.SUBE_KODU AS FATURA_SUBESI FROM STHAR L"
                          " UNION ALL SELECT L.*, X.SUBE_KODU FROM STHAR L JOIN FATUIRS X ON X.KAPATILMIS = 'X'"
                          " AND X.SUBE_KODU <> L.SUBE_KODU AND X.FTIRSIP = L.STHAR_FTIRSIP AND X.FATIRS_NO = L.FISNO"
                          " AND X.CARI_KODU = L.STHAR_ACIKLAMA WHERE NOT EXISTS (SELECT 1 FROM FATUIRS O"
                          " WHERE O.SUBE_KODU = L.SUBE_KODU AND O.FTIRSIP = X.FTIRSIP AND O.FATIRS_NO = X.FATIRS_NO"
                          " AND O.CARI_KODU = X.CARI_KODU)) S");
    QString from = lines + " JOIN FATUIRS F ON F.SUBE_KODU = S.FATURA_SUBESI AND F.FTIRSIP = S.STHAR_FTIRSIP"
                           " AND F.FATIRS_NO = S.FISNO AND F.CARI_KODU = S.STHAR_ACIKLAMA";
    // Without the option a line is counted whether or not it has details; with it too.
    if (options.withholding)
        from += " LEFT JOIN TBLKALEMDETAY KD ON KD.REFINCKEYNO = S.INCKEYNO AND KD.TABLOTIPI = '1'";
    QString where = " WHERE F.TARIH BETWEEN :bas AND :bit AND F.FTIRSIP IN ('1', '2')";
    if (!options.zeroRates)
        where += " AND F.KDV <> 0 AND S.STHAR_KDV > 0";
    where += returns ? " AND F.TIPI IN (4, 5)" : " AND F.TIPI IN (1, 2, 3, 6)";
    where += ProjectRange("F") +
             " AND ((F.FTIRSIP = '1' AND (S.STHAR_GCKOD = 'C' OR (S.STHAR_GCKOD = 'G' AND S.STHAR_HTUR = 'E')))"
             " OR (F.FTIRSIP <> '1' AND S.STHAR_GCKOD = 'G'))"
             " AND S.STHAR_BGTIP = 'F' AND COALESCE(S.STHAR_HTUR, ' ') <> 'N'";
    const QString order =
        documents ? KeyOrder("F") + "F.FTIRSIP, F.FATIRS_NO, F.CARI_KODU, F.TARIH, F.TIPI, S.STHAR_KDV" : groups;
    return select + from + where + " GROUP BY " + groups + " ORDER BY " + order;
}

QString SourceSql::Cash(bool documents, const QString& restriction) const
{
    const QString side = "CASE WHEN KASA.IO = 'C' THEN '2' ELSE '1' END";
    const QString vat = QString("KASA.") + spare::kasa::KdvTutari;
    const QString withoutRate = "COALESCE(KASA.KDV_ORAN, 0) = 0";
    // Not every current account has an extension row; a movement of one without counts all the same.
    const QString from =
        " FROM KASA JOIN CASABIT ON CASABIT.CARI_KOD = KASA.BFORMCARIKODU"
        " LEFT JOIN CASABITEK ON CASABITEK.CARI_KOD = CASABIT.CARI_KOD"
        " LEFT JOIN KASAEK ON KASAEK.KSMAS_KOD = KASA.KSMAS_KOD AND KASAEK.KASATARIH = KASA.TARIH"
        " AND KASAEK.KASASIRA = KASA.SIRA AND KASAEK.KASAIO = KASA.IO"
        // The expense lines give the rates only of a record without a rate of its own; beside one that has it they
        // would count it again for each line.
        " LEFT JOIN KASAGIDER ON KASAGIDER.KSMAS_KOD = KASA.KSMAS_KOD AND KASAGIDER.KASATARIH = KASA.TARIH"
        " AND KASAGIDER.KASASIRA = KASA.SIRA AND KASAGIDER.KASAIO = KASA.IO AND " +
        withoutRate +
        " WHERE KASA.TIP = 'F' AND KASA.BFORMCARIKODU IS NOT NULL AND KASA.IO IN ('G', 'C')"
        " AND KASA.CARI_TAV <> 'C' AND KASA.TARIH BETWEEN :bas AND :bit"
        // A row that a correction or a cancelled document made void stands beside its reversal, both void: neither
        // is VAT of the period.
        " AND COALESCE(KASA.GECERLI, 'E') = 'E'" +
        ProjectRange("KASA") + And(restriction) + (options.zeroRates ? QString() : " AND COALESCE(" + vat + ", 0) > 0");
    // A record counts by its expense lines where it has them, else by its own amounts: one that names neither a rate
    // nor expense lines still carries its VAT, which stands at the rate it gives, 0 %.
    const QString byExpenses = "KASAGIDER.KASASIRA IS NOT NULL";
    const QString base = "CASE WHEN " + byExpenses + " THEN KASAGIDER.TUTAR - COALESCE(KASAGIDER.KDVTUTAR, 0)" +
                         " ELSE KASA.TUTAR - COALESCE(" + vat + ", 0) END";
    const QString ownVat =
        "CASE WHEN " + byExpenses + " THEN COALESCE(KASAGIDER.KDVTUTAR, 0) ELSE COALESCE(" + vat + ", 0) END";
    const QString rate =
        "CASE WHEN " + withoutRate + " THEN COALESCE(KASAGIDER.KDV_ORAN, 0) ELSE COALESCE(KASA.KDV_ORAN, 0) END";
    if (documents) {
        return "SELECT " + Keys("KASA") + ", " + side + " AS FTIRSIP, KASA.FISNO AS FATIRS_NO," +
               " KASA.BFORMCARIKODU AS CARI_KODU, KASA.TARIH, " + base + " AS KDVMATRAH, " + ownVat + " AS KDV, " +
               rate + " AS KDVORAN, KASA.IO, KASA.ZAMAN, KASA.TIP" + from + " ORDER BY " + KeyOrder("KASA") +
               "FTIRSIP, KASA.KDV_ORAN, KASA.FISNO, KASA.IO, KASA.ZAMAN";
    }
    return "SELECT " + Keys("KASA") + ", " + side + " AS FTIRSIP, CASE WHEN " + withoutRate +
           " THEN KASAGIDER.KDV_ORAN ELSE KASA.KDV_ORAN END AS KDV_ORAN, SUM(" + base + ") AS TOPLAM1, SUM(" + ownVat +
           ") AS TOPLAM2" + from + " GROUP BY " + KeyOrder("KASA") + "KASA.IO, KASA.KDV_ORAN, KASAGIDER.KDV_ORAN" +
           " ORDER BY " + KeyOrder("KASA") + "FTIRSIP, KASA.KDV_ORAN, KASAGIDER.KDV_ORAN";
}

QString SourceSql::Receipts(bool documents, const ReceiptRestrictions& restrictions) const
{
    const ReceiptTies ties = TiesOf(restrictions.grouping);
    // A row takes the base and VAT of its own side's lines, in the summary as in its documents: a sale's lines are no
    // purchase, also where the customer's line carries the receipt's rate. A row of the other side, such as the
    // counterparty's line of a sale at 0 % where that rate is listed, shows none of them.
    const QString ownSide = " AND ASIL.B_A = DEKOTRA.B_A";
    const QString sameLineVat = QString("ASIL.") + spare::dekotra::AyniSatirKdv;
    // A receipt of lines at several rates gives a row for each rate, and its documents a row for each counterparty
    // too: a line counts at the row of its own rate and counterparty. A line that gives no rate, or a rate at which
    // the receipt has no row, or no counterparty, could stand at several rows: it counts at the first of them, the
    // lowest rate listed (the zero rate where that is listed and the receipt has a line at it) and the first
    // counterparty, so that it counts once.
    const QString rate = " COALESCE(ASIL.KDV_ORAN, 0)";
    const QString rowRate = " DEKOTRA.KDVICMAL_ORANI";
    const QString otherRate = " COALESCE(DIGER.KDV_ORAN, 0)";
    // The other rows of the receipt are its lines of the same side that the statement lists, as it lists this one.
    QString otherRow = "SELECT 1 FROM DEKOTRA DIGER WHERE " + ties.other + " AND DIGER.BFORMCARI_KODU IS NOT NULL" +
                       " AND DIGER.BFORMCARI_KODU IN (SELECT CARI_KOD FROM CASABIT) AND DIGER.B_A IN ('A', 'B')" +
                       " AND DIGER.B_A = DEKOTRA.B_A" + (options.zeroRates ? "" : " AND DIGER.KDV_ORAN <> 0") +
                       ProjectRange("DIGER") + And(restrictions.generalOfOther);
    QString before = otherRate + " <" + rowRate;
    QString fits;
    QString own = rate + " =" + rowRate;
    if (documents) {
        before += " OR (" + otherRate + " =" + rowRate + " AND DIGER.BFORMCARI_KODU < DEKOTRA.BFORMCARI_KODU)";
        fits = " AND COALESCE(ASIL.BFORMCARI_KODU, DEKOTRA.BFORMCARI_KODU) = DEKOTRA.BFORMCARI_KODU";
        otherRow += " AND COALESCE(ASIL.BFORMCARI_KODU, DIGER.BFORMCARI_KODU) = DIGER.BFORMCARI_KODU";
        own += " AND ASIL.BFORMCARI_KODU IS NOT NULL";
    }
    // Broken down or restricted by projects, a receipt gives a row for each of its projects too: a line counts at the
    // rows of its own project, and one that names none at the first of them, those without a project where the
    // receipt has such, so that a receipt of two projects is not counted whole in each.
    if (options.Projects()) {
        const QString rowProject = "DEKOTRA.KDVICMAL_PROJESI";
        const QString otherProject = "COALESCE(DIGER.PROJE_KODU, '')";
        before =
            otherProject + " < " + rowProject + " OR (" + otherProject + " = " + rowProject + " AND (" + before + "))";
        fits += " AND COALESCE(NULLIF(ASIL.PROJE_KODU, ''), " + rowProject + ") = " + rowProject;
        otherRow += " AND COALESCE(NULLIF(ASIL.PROJE_KODU, ''), " + otherProject + ") = " + otherProject;
        own += " AND COALESCE(ASIL.PROJE_KODU, '') = " + rowProject;
    }
    const QString anyRate = "(" + rate + " = 0 OR NOT EXISTS (" + otherRow + " AND" + otherRate + " =" + rate + "))";
    fits += " AND (" + rate + " =" + rowRate + " OR " + anyRate + ")";
    const QString otherFits = " AND (" + otherRate + " =" + rate + " OR " + anyRate + ")";
    const QString ownRow =
        fits + " AND (" + own + " OR NOT EXISTS (" + otherRow + otherFits + " AND (" + before + ")))";
    const QString base = "(SELECT SUM(ASIL.TUTAR) FROM DEKOTRA ASIL WHERE " + ties.same + ownRow + ownSide +
                         " AND ASIL.BFORMCARI_KODU IS NOT NULL AND ASIL.GENEL_KDV = 'G'" +
                         And(restrictions.generalOfBase) + ties.groupBy + ") AS KDVMATRAH";
    // The VAT that a line carries is left out with its line: the kept restriction limits it as it limits the base.
    const QString sameLine = "(SELECT SUM(" + sameLineVat + ") FROM DEKOTRA ASIL WHERE " + ties.same + ownRow +
                             ownSide + " AND ASIL.BFORMCARI_KODU IS NOT NULL" + And(restrictions.generalOfBase) +
                             ties.groupBy + ") AS AYNISATIRKDV";
    const QString ownLines = "(SELECT SUM(ASIL.TUTAR) FROM DEKOTRA ASIL WHERE " + ties.same + And(restrictions.ofVat) +
                             ownRow + ownSide + " AND ASIL.GENEL_KDV = 'K'" + ties.groupBy + ") AS FARKLISATIRKDV";
    const QString side = "CASE WHEN DEKOTRA.B_A = 'A' THEN '1' ELSE '2' END";
    // The statement's receipt lines carry their grouping columns as their receipt's other lines are compared with
    // them, and are grouped by them; and their rate, those without one at 0 %, as the rows of the receipt stand: a
    // line without a rate beside one at 0 % would make a row of its own, which counts the same lines again.
    QStringList grouped;
    QString lines =
        "SELECT D.*, COALESCE(D.KDV_ORAN, 0) AS KDVICMAL_ORANI, COALESCE(D.PROJE_KODU, '') AS KDVICMAL_PROJESI";
    for (qsizetype column = 0; column < restrictions.grouping.size(); ++column) {
        lines += ", " + GroupValue(restrictions.grouping[column], "D") + " AS " + GroupName(column);
        grouped << "DEKOTRA." + GroupName(column);
    }
    QString where = " FROM (" + lines +
                    " FROM DEKOTRA D) DEKOTRA JOIN CASABIT ON CASABIT.CARI_KOD = DEKOTRA.BFORMCARI_KODU"
                    " LEFT JOIN CASABITEK ON CASABITEK.CARI_KOD = CASABIT.CARI_KOD"
                    " LEFT JOIN DEKOTRAEK ON DEKOTRA.SUBE_KODU = DEKOTRAEK.SUBE_KODU"
                    " AND DEKOTRA.SERI_NO = DEKOTRAEK.DEKSERI_NO AND DEKOTRA.SIRA_NO = DEKOTRAEK.DEKSIRA_NO"
                    " AND DEKOTRA.DEKONT_NO = DEKOTRAEK.DEKDEKONT_NO"
                    " WHERE DEKOTRA.BFORMCARI_KODU IS NOT NULL AND DEKOTRA.TARIH BETWEEN :bas AND :bit" +
                    ProjectRange("DEKOTRA") + " AND DEKOTRA.B_A IN ('A', 'B')";
    if (!options.zeroRates)
        where += " AND DEKOTRA.KDV_ORAN <> 0";
    where += And(restrictions.general);
    if (!options.zeroRates) {
        where += " AND ((SELECT SUM(" + sameLineVat + ") FROM DEKOTRA ASIL WHERE " + ties.same +
                 " AND ASIL.BFORMCARI_KODU IS NOT NULL" + ties.groupBy +
                 ") > 0 OR (SELECT SUM(ASIL.TUTAR) FROM "
                 "DEKOTRA ASIL WHERE " +
                 ties.same + And(restrictions.ofVat) + ties.groupBy + ") > 0)";
    }
    // Over all branches the branch is no key of the result, but still one of the receipt.
    const QString grouping = grouped.join(", ") + (options.cumulative ? QString(", DEKOTRA.SUBE_KODU") : QString()) +
                             (options.Projects() ? QString(", DEKOTRA.KDVICMAL_PROJESI") : QString());
    if (documents) {
        // A receipt's lines hold one series, number and voucher number, or leave them empty.
        const bool voucherNumber = restrictions.grouping.contains("DEKOTRA.FISNO", Qt::CaseInsensitive);
        return "SELECT " + Keys("DEKOTRA") + ", " + side + " AS FTIRSIP, " +
               (voucherNumber ? "MIN(DEKOTRA.FISNO) AS FATIRS_NO, " : "") +
               "DEKOTRA.BFORMCARI_KODU AS CARI_KODU, DEKOTRA.TARIH, DEKOTRA.KDVICMAL_ORANI AS KDVORAN, " + base + ", " +
               sameLine + ", " + ownLines + ", MIN(DEKOTRA.SERI_NO) AS SERI_NO, MIN(DEKOTRA.DEKONT_NO) AS DEKONT_NO" +
               where + " GROUP BY " + KeyOrder("DEKOTRA") +
               "DEKOTRA.KDVICMAL_ORANI, DEKOTRA.B_A, DEKOTRA.BFORMCARI_KODU, DEKOTRA.TARIH, " + grouping +
               " ORDER BY " + KeyOrder("DEKOTRA") + "FTIRSIP, DEKOTRA.TARIH, SERI_NO, DEKONT_NO, KDVORAN";
    }
    const QString keys = options.Projects() ? "PROJE_KODU, SUBE_KODU, FTIRSIP" : "SUBE_KODU, FTIRSIP";
    return "SELECT " + keys + ", KDV_ORAN, SUM(KDVMATRAH) AS TOPLAM1," +
           " SUM(COALESCE(AYNISATIRKDV, 0)) + SUM(COALESCE(FARKLISATIRKDV, 0)) AS TOPLAM2 FROM (SELECT " +
           Keys("DEKOTRA") + ", " + side + " AS FTIRSIP, DEKOTRA.KDVICMAL_ORANI AS KDV_ORAN, " + base + ", " +
           sameLine + ", " + ownLines + where + " GROUP BY " + KeyOrder("DEKOTRA") +
           "DEKOTRA.B_A, DEKOTRA.KDVICMAL_ORANI, " + grouping + ") DETAY GROUP BY " + keys + ", KDV_ORAN ORDER BY " +
           keys + ", KDV_ORAN";
}

} // namespace tavelmor
