#include "declarations/pages/annex_recycling.h"

#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "declarations/pages/annex_calculation.h"

#include <functional>

namespace tavelmor::pages {

namespace {

/// The item lines and the packaging lines of the period's contribution documents that `documents` admits, collected
/// (1) or not (0), each with its product group, legal basis, quantity and contribution.
QString ContributionLines(const QString& documents, int collected)
{
    const QString joins = " INNER JOIN GEKAPBELGELER BELGE ON KALEM.BELGEID = BELGE.INCKEYNO";
    // A document is its invoice's, found by number and account, which a sale and a purchase, or two branches'
    // invoices, may share: it counts once however many of them the period holds, not once for each.
    const QString period = QString(R"( WHERE EXISTS (SELECT 1 FROM FATUIRS FAT
                                                      WHERE FAT.FATIRS_NO = BELGE.BELGENO
                                                        AND FAT.CARI_KODU = BELGE.CARI_KODU
                                                        AND %1 AND FAT.TARIH BETWEEN :bas AND :bit))")
                               .arg(documents);
    return QString(R"(SELECT STOK.KOD AS KOD, KALEM.DAYANAK AS DAYANAK, KALEM.MIKTAR AS MIKTAR,
                             KALEM.GEKAPTUTAR AS TUTAR
                      FROM GEKAPKALEMLER KALEM %1
                      INNER JOIN GEKAPSTOK STOK ON STOK.STOK_KODU = KALEM.STOK_KODU
                      %2 AND KALEM.DURUM = %3
                      UNION ALL
                      SELECT STOK.KOD, AMBALAJ.DAYANAK, AMBALAJ.MIKTAR, AMBALAJ.AMBALAJTUTAR
                      FROM GEKAPAMBALAJ AMBALAJ
                      INNER JOIN GEKAPKALEMLER KALEM ON AMBALAJ.KALEMID = KALEM.INCKEYNO %1
                      INNER JOIN GEKAPSTOK STOK ON STOK.STOK_KODU = AMBALAJ.STOK_KODU
                      %2 AND AMBALAJ.DURUM = %3)")
        .arg(joins, period)
        .arg(collected);
}

/// The invoices among the commercial documents: an order or a dispatch note may bear its invoice's number and
/// account, and would date the sale's contribution in its own period besides the invoice's.
constexpr auto kInvoices = "FAT.FTIRSIP IN ('1', '2')";

/// A unit amount in "KR" is in kuruş.
Decimal UnitFactor(const QString& priceUnit)
{
    return priceUnit == "KR" ? Decimal::MulDiv(1, 1, 100) : Decimal(1);
}

QString UnitText(const DbRow& row)
{
    if (row["DEGER"].IsNull())
        return QString();
    return UnitContributionText(row["DEGER"].AsDecimal(), row["BR"].AsString(), row["OLCU"].AsString());
}

QString Whole(Decimal value)
{
    return FloatToNumberStr(0, false, value);
}

/// Puts a row for each group in place of the grid's rows; none leaves them.
bool ReplaceRows(const DbRows& groups, AnnexCells& cells, const std::function<void(const DbRow&, int)>& write)
{
    if (groups.IsEmpty())
        return false;
    cells.SetRowCount(1);
    cells.SetRowCount(groups.Count() + 1);
    int r = 0;
    for (const DbRow& group : groups)
        write(group, ++r);
    return true;
}

/// The collected contribution of each product group: one row a group, with its product's unit amount and deposit.
bool FetchCollected(const QString& documents, const Params& params, AnnexCells& cells)
{
    const DbRows groups = Select(QString(R"(SELECT T.KOD, SUM(T.TUTAR) AS TUTAR, MAX(URUN.TUTAR) AS DEGER,
                                                   MAX(URUN.FIYATBIRIM) AS BR, MAX(URUN.OLCUBIRIM) AS OLCU,
                                                   MAX(STOK.DEPOZITO) AS DEPOSIT
                                            FROM (%1) T
                                            LEFT JOIN TBLGEKAPURUNLER URUN ON URUN.KOD = T.KOD
                                            LEFT JOIN (SELECT KOD, MAX(DEPOZITO) AS DEPOZITO FROM TBLGEKAPSTOK
                                                       GROUP BY KOD) STOK ON STOK.KOD = T.KOD
                                            GROUP BY T.KOD ORDER BY T.KOD)")
                                     .arg(ContributionLines(documents, 1)),
                                 params);
    return ReplaceRows(groups, cells, [&](const DbRow& group, int r) {
        const Decimal total = group["TUTAR"].AsDecimal();
        const Decimal unit = group["DEGER"].AsDecimal() * UnitFactor(group["BR"].AsString());
        cells.SetCell(1, r, group["KOD"].AsString());
        cells.SetCell(2, r, group["DEPOSIT"].IsNull() ? QString() : QString::number(group["DEPOSIT"].AsInteger()));
        cells.SetCell(3, r, UnitText(group));
        // The quantity that the contribution stands for, rounded up; a group without a unit amount has none.
        if (!unit.IsZero()) {
            const Decimal quantity = total / unit;
            const Decimal whole = quantity.Truncate();
            cells.SetCell(4, r, Whole(quantity > whole ? whole + 1 : whole));
        }
        cells.SetCell(5, r, AnnexAmount(total));
    });
}

} // namespace

bool FetchDomesticGekap(QDate start, QDate end, AnnexCells& cells)
{
    return FetchCollected(QString("BELGE.TIP IN (1, 2) AND ") + kInvoices, {{"bas", start}, {"bit", end}}, cells);
}

bool FetchImportedGekap(QDate start, QDate end, AnnexCells& cells)
{
    return FetchCollected("BELGE.TIP = 0 AND FAT.TIPI = 6 AND FAT.FTIRSIP = '2'", {{"bas", start}, {"bit", end}},
                          cells);
}

bool FetchNotCollectedGekap(QDate start, QDate end, AnnexCells& cells)
{
    const DbRows groups = Select(QString(R"(SELECT T.KOD, T.DAYANAK, SUM(T.MIKTAR) AS MIKTAR, URUN.TUTAR AS DEGER,
                                                   URUN.FIYATBIRIM AS BR, URUN.OLCUBIRIM AS OLCU
                                            FROM (%1) T
                                            INNER JOIN TBLGEKAPURUNLER URUN ON URUN.KOD = T.KOD
                                            GROUP BY T.KOD, T.DAYANAK, URUN.TUTAR, URUN.FIYATBIRIM, URUN.OLCUBIRIM
                                            ORDER BY T.KOD, T.DAYANAK)")
                                     .arg(ContributionLines(kInvoices, 0)),
                                 {{"bas", start}, {"bit", end}});
    return ReplaceRows(groups, cells, [&](const DbRow& group, int r) {
        const Decimal quantity = group["MIKTAR"].AsDecimal().Round(0);
        cells.SetCell(1, r, group["DAYANAK"].AsString());
        cells.SetCell(2, r, group["KOD"].AsString());
        cells.SetCell(3, r, UnitText(group));
        cells.SetCell(4, r, Whole(quantity));
        cells.SetCell(5, r, AnnexAmount(group["DEGER"].AsDecimal() * quantity * UnitFactor(group["BR"].AsString())));
    });
}

QString UnitContributionText(Decimal amount, const QString& priceUnit, const QString& measure)
{
    return AnnexAmount(amount) + " " + priceUnit + "/" + measure;
}

bool IsUnderDepositScheme(const QString& product)
{
    const DbRow row = SelectRow("SELECT DEPOZITO FROM TBLGEKAPURUNLER WHERE KOD = :kod", {{"kod", product}});
    return row && row["DEPOZITO"].AsInteger() == 1;
}

} // namespace tavelmor::pages
