// The invoice source of the VAT lists: purchase invoices with their withholding for the deductible list, sales
// invoice lines below the full rate summed by invoice and rate for the reduced-rate list. One statement for each,
// however many invoices and lines there are.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "ledger/vatlists/stock_card_columns.h"
#include "ledger/vatlists/vat_list.h"
#include "ledger/vatlists/vat_list_grouped.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"

#include <QHash>
#include <QSet>

namespace tavelmor {

namespace {

/// What marks an invoice whose extension row holds no number.
const QString kNoNumber = "XXXXXXXXXXXXXX";
/// The longest goods names and quantity texts gathered for an invoice.
constexpr int kLongestText = 4000;
/// The full rate, from which sales are no longer reduced-rate.
constexpr int kFullRate = 20;

struct Restriction {
    QString condition;
    QString order;
};

/// The condition and order made anew from the frame's choices over the invoice header's real columns.
Restriction RestrictionOf(const QString& state)
{
    if (!state.contains("<?xml"))
        return {};
    ViewFilter filter{.fields = FieldsOf("FATUIRS", {}, {}, "FATUIRS")};
    filter.SetFullData(state);
    return {filter.SQLTxt(), filter.OrderTxt()};
}

/// The column of the card that names the goods; STOK_ADI for any that is not offered.
StockCardColumn NameColumn(const QString& stored)
{
    const StockCardColumn card{"STOK_ADI"};
    // The card's own name needs no look at which columns it offers.
    if (stored.trimmed().isEmpty() || AsciiUpper(stored.trimmed()) == card.column)
        return card;
    return OfferedColumn(GoodsNameColumns(), stored).value_or(card);
}

/// The goods name of a card `card` with its extension `extension`, as text, and the join that it needs of the card's
/// extra columns.
struct GoodsNameSql {
    QString name;
    QString join;
    /// The card's own name, by which goods are told apart by their codes.
    bool byCode = false;

    GoodsNameSql(const StockCardColumn& column, const QString& card, const QString& extension)
        : name(CastToVarcharSQL(StockCardExpression(column, {card, extension, card + "X"}))),
          join(ExtraColumnsJoin(column, "TBLSTSABITSAHATABLOESLEME", card + "X", card)),
          byCode(column.column == "STOK_ADI" && column.table == StockCardTable::Card)
    {
    }
};

/// The unit of a line by its selector: the card's first three, or the extra unit of its extension.
const char* kUnit = R"((CASE SH.OLCUBR WHEN 0 THEN COALESCE(ST.OLCU_BR1, '') WHEN 1 THEN COALESCE(ST.OLCU_BR1, '')
                       WHEN 2 THEN COALESCE(ST.OLCU_BR2, '') WHEN 3 THEN COALESCE(ST.OLCU_BR3, '')
                       WHEN 4 THEN COALESCE(IBR.OLCUBIRIMI, '') WHEN 5 THEN COALESCE(IBR.OLCUBIRIMI, '') END))";

/// The series and number of a line's document: those entered, else the e-document's or the invoice's own.
void SetSeries(TIndKDVRec& rec, const DbRow& row)
{
    const QString entered = row["FTFIS_NO"].AsString();
    if (!entered.isEmpty() && entered != kNoNumber) {
        rec.FtSeri = row["FTSERI_NO"].AsString();
        rec.FtFisNo = entered;
        return;
    }
    const QString gib = row["GIB_FATIRS_NO"].AsString();
    const QString number = gib.isEmpty() ? row["FATIRS_NO"].AsString() : gib;
    if (row["BFORM"].AsString() == "E") {
        rec.FtSeri = number.left(1);
        rec.FtFisNo = number.mid(1);
    } else {
        rec.FtFisNo = number;
    }
}

/// What both invoice forms take alike of a row.
VatListLine LineOf(const DbRow& row, TIndTip kind)
{
    VatListLine line;
    TIndKDVRec& rec = line.rec;
    rec.IndTip = kind;
    rec.AlisTarihi = row["ALISTARIHI"].AsDate();
    SetSeries(rec, row);
    SetListEntries(rec, row);
    line.fatirsNo = row["FATIRS_NO"].AsString();
    line.ftirsip = row["FTIRSIP"].AsString();
    line.cariKod = row["CARI_KODU"].AsString();
    line.isletme = row["ISLETME_KODU"].AsInteger();
    line.sube = row["SUBE_KODU"].AsInteger();
    line.incKey = row["INCKEY_NO"].AsInteger();
    return line;
}

const QString kListColumns = QString(R"(
    COALESCE(FATUIRSEK.%1, FATUIRS.TARIH) ALISTARIHI, FATUIRSEK.FTSERI_NO, FATUIRSEK.FTFIS_NO,
    COALESCE(FATUIRSEK.CARIUNVAN, CASABIT.CARI_ISIM) CARIUNVAN,
    COALESCE(FATUIRSEK.CARIKIMLIKVERGI_NO, CASABITEK.TCKIMLIKNO, CASABIT.VERGI_NUMARASI) CARIKIMLIKVERGI_NO,
    FATUIRSEK.GGB_NO, FATUIRSEK.KDVDONEMI, FATUIRSEK.ARACIKIMLIKVERGI_NO, FATUIRS.FATIRS_NO, FATUIRS.FTIRSIP,
    FATUIRS.CARI_KODU, FATUIRS.ISLETME_KODU, FATUIRS.SUBE_KODU, FATUIRS.GIB_FATIRS_NO, FATUIRS.BFORM,
    FATUIRSEK.IADEISLEMTURU, FATUIRSEK.ZEMINSISTEMNO, FATUIRSEK.TAPUKAYITYEVNUM, FATUIRSEK.SEKTORNUM,
    FATUIRSEK.ALTSEKTORNUM, FATUIRSEK.KONUTTESLIMIYAPILAN, FATUIRSEK.INCKEY_NO,
    COALESCE(FATUIRSEK.VERGI_DAIRESI, CASABIT.VERGI_DAIRESI) VERGI_DAIRESI)")
                                 .arg(spare::indkdv::AlisTarihi);

const char* kParties = R"(
    LEFT JOIN CASABIT ON CASABIT.CARI_KOD = FATUIRS.CARI_KODU
    LEFT JOIN TBLCASABITEK CASABITEK ON CASABITEK.CARI_KOD = CASABIT.CARI_KOD)";

/// Purchase invoices of the range, those with paid withholding recorded for the period, and those since the
/// withholding limit date whose withholding is not yet paid in full.
struct PurchaseSet {
    QString from;
    QString where;
    Params params;
};

PurchaseSet Purchases(const VatListRequest& request, const VatListOptions& options, const Restriction& restriction)
{
    PurchaseSet set;
    set.from = R"(FATUIRS
        LEFT JOIN FATUIRSEK ON FATUIRSEK.FATIRS_NO = FATUIRS.FATIRS_NO AND FATUIRSEK.CARI_KODU = FATUIRS.CARI_KODU
                               AND FATUIRSEK.FTIRSIP = FATUIRS.FTIRSIP
        LEFT JOIN (SELECT REFINCKEYNO, SUM(ODENENTEVKIFAT) TOPODENTEV FROM TBLFATUIRSEKTEVKIFAT
                   WHERE DONEM <= :donem GROUP BY REFINCKEYNO) TEV ON TEV.REFINCKEYNO = FATUIRSEK.INCKEY_NO
        LEFT JOIN TBLFATUIRSEKTEVKIFAT TEV2 ON TEV2.REFINCKEYNO = FATUIRSEK.INCKEY_NO AND TEV2.DONEM = :donem)";
    set.where = R"(FATUIRS.FTIRSIP = '2'
        AND (FATUIRS.TARIH BETWEEN :bas AND :bit OR TEV2.DONEM = :donem
             OR (-ROUND(FATUIRS.FAT_ALTM2, :ondalik) > COALESCE(TEV.TOPODENTEV, 0)
                 AND FATUIRS.TARIH > :sinir AND FATUIRS.TARIH < :bas)))";
    if (options.sadeceKdvliMatrah)
        set.where += " AND FATUIRS.KDV > 0";
    if (!restriction.condition.isEmpty())
        set.where += " AND (" + restriction.condition + ")";
    set.params = {{"donem", VatListPeriod(request.year, request.month)},
                  {"bas", request.from},
                  {"bit", request.to},
                  {"ondalik", request.amountDecimals},
                  {"sinir", kTevkifatSinirTarihi}};
    return set;
}

/// A goods name and its quantities of one invoice, gathered as the lines come.
struct Goods {
    QString name;
    QStringList keys;
    QHash<QString, std::pair<Decimal, QString>> quantities;
};

/// What the server sends of each goods line of an invoice, between these separators, in the order of its goods and
/// units: the stock code, the card's name, the line's own text, the unit and the quantity.
constexpr QChar kLineSeparator{0x1e};
constexpr QChar kFieldSeparator{0x1f};

/// The goods lines of each purchase, with its VAT base, in one pass over the lines: FISNO, STHAR_FTIRSIP,
/// STHAR_ACIKLAMA, BASE and GOODS, the lines as `kLineSeparator` and `kFieldSeparator` divide them; `goods` names the
/// goods of a card `ST`.
QString PurchaseLines(const PurchaseSet& set, const GoodsNameSql& goods, const VatListOptions& options)
{
    const QString& name = goods.name;
    const bool positive = GetPrgParamBool("TAVELMOR", "INDKDVKKOLIMIKTAR");
    // The base counts the lines that the scoped view shows; the goods every line of the invoice with a stock card.
    return QString(R"(SELECT SH.FISNO, SH.STHAR_FTIRSIP, SH.STHAR_ACIKLAMA,
           SUM((CASE WHEN SH.STHAR_GCMIK <> 0 THEN SH.STHAR_GCMIK ELSE 1 END) * SH.STHAR_NF)
               FILTER (WHERE SH.SUBE_KODU = ANY (CAST((SELECT session_branches()) AS integer[])) AND COALESCE(SH.%9, 0) <> -1%1) BASE,
           string_agg(concat_ws(chr(31), SH.STOK_KODU, COALESCE(%2, ''), COALESCE(SH.EKALAN, ''), COALESCE(%3, ''),
                                (CASE SH.STHAR_GCMIK WHEN 0 THEN 1 ELSE SH.STHAR_GCMIK END) *
                                (CASE WHEN SH.CEVRIM > 0 THEN SH.CEVRIM ELSE 1 END)),
                      chr(30) ORDER BY %4, %3)
               FILTER (WHERE ST.STOK_KODU IS NOT NULL AND (SH.%9 %5 0 OR SH.%9 IS NULL)) GOODS
    FROM (SELECT DISTINCT FATUIRS.FATIRS_NO, FATUIRS.FTIRSIP, FATUIRS.CARI_KODU FROM %6 WHERE %7) K
    JOIN TBLSTHAR SH ON SH.STHAR_FTIRSIP = K.FTIRSIP AND SH.FISNO = K.FATIRS_NO AND SH.STHAR_ACIKLAMA = K.CARI_KODU
    LEFT JOIN TBLSTSABIT ST ON ST.STOK_KODU = SH.STOK_KODU
    LEFT JOIN TBLSTSABITEK STEK ON STEK.STOK_KODU = ST.STOK_KODU
    LEFT JOIN TBLSTBIRIM IBR ON IBR.INCKEYNO = STEK.%10%8
    GROUP BY 1, 2, 3)")
        .arg(options.sadeceKdvliMatrah ? " AND SH.STHAR_KDV > 0" : "", name, kUnit,
             goods.byCode ? "SH.STOK_KODU" : name, positive ? ">=" : "<=", set.from, set.where, goods.join,
             spare::sthar::Koli, spare::stsabitek::EkBirim);
}

/// The name of a line: its own text where it has one, else the card's; `servicesOnly` keeps the texts of services
/// alone, as the sales invoices' extra-field parameter says unless it is "H".
QString LineName(const QString& code, const QString& cardName, const QString& text, bool servicesOnly)
{
    return (!servicesOnly || code.startsWith("HIZ")) && !text.isEmpty() ? text : cardName;
}

/// The goods name and quantities of one purchase from its lines as `PurchaseLines` sends them; `byCode` tells goods
/// apart by their stock codes, else by their names.
Goods GoodsOf(const QString& lines, const VatListSourceParameters& parameters, bool byCode, bool servicesOnly)
{
    Goods of;
    QSet<QString> named;
    for (const QStringView line : QStringView(lines).split(kLineSeparator, Qt::SkipEmptyParts)) {
        const QList<QStringView> fields = line.split(kFieldSeparator);
        if (fields.size() != 5)
            continue;
        const QString code = fields[0].toString();
        const QString cardName = fields[1].toString();
        const QString name = LineName(code, cardName, fields[2].toString(), servicesOnly);
        if (const QString seen = code + kFieldSeparator + name; !named.contains(seen)) {
            named.insert(seen);
            if (of.name.isEmpty() && of.keys.isEmpty()) {
                of.name = name;
            } else if (of.name.size() + 1 + name.size() <= kLongestText) {
                of.name += ',' + name;
                if (parameters.nameLimit > 0 && of.name.size() > parameters.nameLimit &&
                    !parameters.malCinsStr.isEmpty())
                    of.name = parameters.malCinsStr;
            }
        }
        const QString unit = fields[3].toString();
        const QString key = (byCode ? code : cardName) + kFieldSeparator + unit;
        if (!of.quantities.contains(key))
            of.keys << key;
        of.quantities[key].first += Decimal::Parse(fields[4]).value_or(Decimal());
        of.quantities[key].second = unit;
    }
    // Under the long-name text all quantities of a unit are summed.
    if (!parameters.malCinsStr.isEmpty() && of.name == parameters.malCinsStr) {
        QStringList keys;
        QHash<QString, std::pair<Decimal, QString>> byUnit;
        for (const QString& key : of.keys) {
            const auto& [quantity, unit] = of.quantities[key];
            if (!byUnit.contains(unit))
                keys << unit;
            byUnit[unit].first += quantity;
            byUnit[unit].second = unit;
        }
        of.keys = keys;
        of.quantities = byUnit;
    }
    of.name = of.name.left(kLongestText);
    return of;
}

QString QuantityText(const Goods& goods, int decimals)
{
    QStringList pieces;
    for (const QString& key : goods.keys) {
        const auto& [quantity, unit] = goods.quantities[key];
        pieces << FormatFloatMask(decimals, true, true, quantity) + ' ' + unit;
    }
    return pieces.join(", ").left(kLongestText);
}

QList<VatListLine> DeductibleInvoices(const VatListRequest& request, const VatListOptions& options,
                                      const VatListSourceParameters& parameters)
{
    const Restriction restriction = RestrictionOf(parameters.genel);
    const PurchaseSet set = Purchases(request, options, restriction);
    const QString base = QString(R"(COALESCE(LINES.BASE, 0)
        - (CASE WHEN COALESCE(FATUIRS.EXPORTREFNO, '') = '' THEN 0
                ELSE (SELECT COALESCE(SUM(TRA.TUTAR), 0) FROM DEKOTRA TRA
                      WHERE TRA.EXPORTREFNO = FATUIRS.EXPORTREFNO AND TRA.SERI_NO = 'IT' AND TRA.B_A = 'B'
                        AND TRA.KOD NOT LIKE '191%' AND TRA.KOD NOT LIKE '192%'
                        AND COALESCE(TRA.EXEXPENSETYPE, 0) NOT IN (0, 1)) END)
        - COALESCE(FATUIRSEK.%1, 0))")
                             .arg(spare::fatuirsek::KdvMatrahEkDeger);
    const QString order = restriction.order.isEmpty() ? QString() : restriction.order + ", ";
    const GoodsNameSql goodsName(NameColumn(parameters.stokAdiSahasi), "ST", "STEK");
    const bool byCode = goodsName.byCode;
    // The server expects a few invoices and lines where a year has tens of thousands: it is to pair them by hashing,
    // not each with each (the journal line of an invoice is still looked up by its key). The fetch is a transaction
    // of its own.
    Execute("SET LOCAL enable_nestloop = off");
    const DbRows rows = Select(
        QString("SELECT %1, FATUIRSEK.MALCINS, FATUIRSEK.MALMIKTAR, LINES.GOODS, %2 KDVMATRAH, "
                "FATUIRS.KDV + COALESCE(FATUIRSEK.%8, 0) KDV, ROUND(FATUIRS.FAT_ALTM2, :ondalik) TEVKIFATTUT, "
                "COALESCE(TEV.TOPODENTEV, 0) TOPODENTEV, TEV2.ODENENTEVKIFAT, TEV2.DONEM, "
                "MF.FISNO TAVFISNO, MF.HES_KOD TAVHESKOD, "
                // The sales invoices' extra field of the branch, read with the rest.
                "(SELECT EK_ALAN FROM TBLSFATUPRM WHERE SUBE_KODU = session_branch()) EK_ALAN FROM %3 %4 "
                "LEFT JOIN (%7) LINES ON LINES.FISNO = FATUIRS.FATIRS_NO AND LINES.STHAR_FTIRSIP = FATUIRS.FTIRSIP "
                "AND LINES.STHAR_ACIKLAMA = FATUIRS.CARI_KODU "
                // The first debit line that the invoice was posted to, not its VAT.
                "LEFT JOIN LATERAL (SELECT FISNO, HES_KOD FROM TAVFIS "
                "  WHERE ENTEGREFKEY = '012' || FATUIRS.FATIRS_NO || FATUIRS.CARI_KODU AND BA = '1' "
                "    AND HES_KOD NOT LIKE '191%' AND HES_KOD NOT LIKE '192%' "
                "  ORDER BY YIL_KODU, AY_KODU, FISNO, SIRA LIMIT 1) MF ON true "
                "WHERE %5 ORDER BY %6FATUIRS.TARIH, FATUIRS.FATIRS_NO, FATUIRS.CARI_KODU")
            .arg(kListColumns, base, set.from, kParties, set.where, order, PurchaseLines(set, goodsName, options),
                 spare::fatuirsek::KdvEkDeger),
        set.params);

    QList<VatListLine> lines;
    for (const DbRow& row : rows) {
        VatListLine line = LineOf(row, itBorc);
        TIndKDVRec& rec = line.rec;
        if (const QString lines = row["GOODS"].AsString(); !lines.isEmpty()) {
            const Goods goods = GoodsOf(lines, parameters, byCode, row["EK_ALAN"].AsString() != "H");
            if (rec.MalCins.isEmpty())
                rec.MalCins = goods.name;
            if (rec.MalMiktar.isEmpty())
                rec.MalMiktar = QuantityText(goods, request.quantityDecimals);
        }
        rec.TavFisNo = row["TAVFISNO"].AsString();
        rec.TavHesapKodu = AccountHead(row["TAVHESKOD"].AsString());
        line.storedPeriod = row["DONEM"].AsString();
        if (rec.AlisTarihi >= kTevkifatSinirTarihi)
            SetWithholding(line, -row["TEVKIFATTUT"].AsDecimal(), row["TOPODENTEV"].AsDecimal(),
                           row["ODENENTEVKIFAT"].AsDecimal(), request, options);
        lines << std::move(line);
    }
    return lines;
}

QList<VatListLine> ReducedRateSales(const VatListRequest& request, const VatListOptions& options,
                                    const VatListSourceParameters& parameters)
{
    const Restriction restriction = RestrictionOf(parameters.genel);
    QString where = "FATUIRS.FTIRSIP = '1' AND FATUIRS.TARIH BETWEEN :bas AND :bit";
    where +=
        parameters.exportRegistered ? " AND (FATUIRS.EXPORTTYPE = 5 OR FATUIRS.TIPI <> 6)" : " AND FATUIRS.TIPI <> 6";
    if (!restriction.condition.isEmpty())
        where += " AND (" + restriction.condition + ")";
    // The lines of an invoice at one rate are one row; the user's order, then the invoice's and the rate's.
    const QString order =
        (restriction.order.isEmpty() ? QString() : restriction.order + ", ") + "FATUIRS.FATIRS_NO, L.STHAR_KDV";
    const GoodsNameSql goodsName(NameColumn(parameters.stokAdiSahasi), "STS", "STSABITEK");
    const QString unit = QString(kUnit).replace("SH.", "ST.").replace("ST.OLCU_BR", "STS.OLCU_BR");
    const DbRows rows = Select(
        QString("SELECT %1, L.STHAR_KDV, FATUIRSEK.MALCINS STORED_MALCINS, FATUIRSEK.MALMIKTAR STORED_MALMIKTAR, "
                "L.MALCINS, L.MALMIKTAR, L.KDVMATRAH, L.KDV FROM FATUIRS "
                // The invoice's lines at each rate below the full one.
                "JOIN LATERAL (SELECT ST.STHAR_KDV, string_agg(DISTINCT %2, ',') MALCINS, "
                "  string_agg(translate(to_char(ST.STHAR_GCMIK, 'FM999,999,999,990.00'), ',.', '.,') || ' ' || %3, "
                "             ', ' ORDER BY ST.INCKEYNO) MALMIKTAR, "
                "  ROUND(SUM(ST.STHAR_GCMIK * ST.STHAR_NF), 2) KDVMATRAH, "
                "  SUM(ROUND(ST.STHAR_GCMIK * ST.STHAR_NF * ST.STHAR_KDV / 100, 2)) KDV "
                "  FROM STHAR ST LEFT JOIN TBLSTSABIT STS ON STS.STOK_KODU = ST.STOK_KODU "
                "  LEFT JOIN TBLSTSABITEK STSABITEK ON STSABITEK.STOK_KODU = STS.STOK_KODU "
                "  LEFT JOIN TBLSTBIRIM IBR ON IBR.INCKEYNO = STSABITEK.%9%8 "
                "  WHERE ST.FISNO = FATUIRS.FATIRS_NO AND ST.STHAR_FTIRSIP = FATUIRS.FTIRSIP "
                "    AND ST.STHAR_KDV < :tam %4 GROUP BY ST.STHAR_KDV) L ON true %5 "
                "LEFT JOIN FATUIRSEK ON FATUIRSEK.FATIRS_NO = FATUIRS.FATIRS_NO "
                "AND FATUIRSEK.CARI_KODU = FATUIRS.CARI_KODU AND FATUIRSEK.FTIRSIP = FATUIRS.FTIRSIP "
                "AND FATUIRSEK.KDV = L.STHAR_KDV "
                "WHERE %6 ORDER BY %7")
            .arg(QString(kListColumns), goodsName.name, unit, options.sadeceKdvliMatrah ? "AND ST.STHAR_KDV > 0" : "",
                 kParties, where, order, goodsName.join, spare::stsabitek::EkBirim),
        {{"bas", request.from}, {"bit", request.to}, {"tam", kFullRate}});
    QList<VatListLine> lines;
    for (const DbRow& row : rows) {
        VatListLine line = LineOf(row, itAlacak);
        if (const QString stored = row["STORED_MALCINS"].AsString(); !stored.isEmpty())
            line.rec.MalCins = stored;
        if (const QString stored = row["STORED_MALMIKTAR"].AsString(); !stored.isEmpty())
            line.rec.MalMiktar = stored;
        line.rec.KDVOran = row["STHAR_KDV"].AsDecimal();
        lines << std::move(line);
    }
    return lines;
}

} // namespace

QList<VatListLine> FetchInvoiceLines(const VatListRequest& request, const VatListOptions& options)
{
    std::optional<VatListSourceParameters> parameters = ReadVatListSourceParameters(VatSource::Invoice, request.kind);
    if (!parameters) {
        if (!request.goOnWithoutParameters || !request.goOnWithoutParameters())
            Abort();
        parameters.emplace();
    }
    return request.kind == itBorc ? DeductibleInvoices(request, options, *parameters)
                                  : ReducedRateSales(request, options, *parameters);
}

} // namespace tavelmor
