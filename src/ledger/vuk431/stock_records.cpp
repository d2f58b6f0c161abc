#include "ledger/vuk431/stock_records.h"

#include "core/db/sql.h"
#include "ledger/vuk431/e_record_restrictions.h"
#include "reporting/parameters/report_fields.h"

namespace tavelmor {
namespace {

// In January the opening is the card's earliest opening movement and its price the latest cost of the period;
// otherwise entries less exits before the period, at the latest cost before it. Each card is listed once.
constexpr const char* kStockSql = R"(
SELECT STSABIT.STOK_KODU, STSABIT.STOK_ADI, STSABIT.GRUP_KODU, G.GRUP_ISIM, STSABIT.OLCU_BR1, STSABIT.OLCU_BR2,
       STSABIT.OLCU_BR3, STSABIT.KOD_1, STSABIT.KOD_2, STSABIT.KOD_3, STSABIT.KOD_4, STSABIT.KOD_5, E.TUR, E.MGRUP,
       CASE WHEN :january
            THEN (SELECT H.STHAR_GCMIK FROM STHAR H WHERE H.STOK_KODU = STSABIT.STOK_KODU AND H.STHAR_HTUR = 'A'
                   ORDER BY H.STHAR_TARIH, H.INCKEYNO LIMIT 1)
            ELSE (SELECT SUM(CASE WHEN H.STHAR_GCKOD = 'C' THEN -H.STHAR_GCMIK ELSE H.STHAR_GCMIK END) FROM STHAR H
                   WHERE H.STOK_KODU = STSABIT.STOK_KODU AND H.STHAR_TARIH < :start) END DEVIR_MIK,
       (SELECT H.STHAR_IAF FROM STHAR H
         WHERE H.STOK_KODU = STSABIT.STOK_KODU
           AND CASE WHEN :january THEN H.STHAR_TARIH BETWEEN :start AND :end ELSE H.STHAR_TARIH < :start END
         ORDER BY H.INCKEYNO DESC LIMIT 1) DEVIR_FIAT,
       P.GIRIS, P.CIKIS,
       (SELECT H.STHAR_IAF FROM STHAR H WHERE H.STOK_KODU = STSABIT.STOK_KODU AND H.STHAR_TARIH BETWEEN :start AND :end
         ORDER BY H.INCKEYNO DESC LIMIT 1) DONEM_FIAT
  FROM STSABIT
  JOIN STSABITEK E ON E.STOK_KODU = STSABIT.STOK_KODU
  LEFT JOIN STGRUP G ON G.GRUP_KOD = STSABIT.GRUP_KODU
  LEFT JOIN LATERAL (SELECT SUM(CASE WHEN H.STHAR_GCKOD = 'G' THEN H.STHAR_GCMIK ELSE 0 END) GIRIS,
                            SUM(CASE WHEN H.STHAR_GCKOD = 'C' THEN H.STHAR_GCMIK ELSE 0 END) CIKIS, COUNT(*) HAREKET
                       FROM STHAR H WHERE H.STOK_KODU = STSABIT.STOK_KODU AND H.STHAR_TARIH BETWEEN :start AND :end) P
         ON P.HAREKET > 0
 WHERE STSABIT.STOK_KODU IS NOT NULL)";

TVUKEKayitStok Card(const DbRow& row)
{
    const QString kind = row["TUR"].AsString().left(1);
    TVUKEKayitStok stock{.StokKodu = row["STOK_KODU"].AsString(),
                         .StokAd = row["STOK_ADI"].AsString(),
                         .GrupKod = row["GRUP_KODU"].AsString(),
                         .GrupAd = row["GRUP_ISIM"].AsString(),
                         .OlcuBrm1 = row["OLCU_BR1"].AsString(),
                         .OlcuBrm2 = row["OLCU_BR2"].AsString(),
                         .OlcuBrm3 = row["OLCU_BR3"].AsString(),
                         .Kod1 = row["KOD_1"].AsString(),
                         .Kod2 = row["KOD_2"].AsString(),
                         .Kod3 = row["KOD_3"].AsString(),
                         .Kod4 = row["KOD_4"].AsString(),
                         .Kod5 = row["KOD_5"].AsString(),
                         .Tur = kind.isEmpty() ? "I" : kind,
                         .MGrup = row["MGRUP"].AsString()};
    TStokDonemData& period = stock.DonemData;
    // Without a movement that gives the opening price, there is no opening.
    if (!row["DEVIR_FIAT"].IsNull()) {
        period.DevirMik = row["DEVIR_MIK"].AsDouble();
        period.DevirFiat = row["DEVIR_FIAT"].AsDouble();
    }
    if (!row["GIRIS"].IsNull()) {
        period.DonemGirisMik = row["GIRIS"].AsDouble();
        period.DonemCikisMik = row["CIKIS"].AsDouble();
        period.DonemFiat = row["DONEM_FIAT"].AsDouble();
        period.DonemSonuMaliyet = period.DonemFiat;
        period.DonemSonuTutar = period.DonemSonuMik() * period.DonemSonuMaliyet;
        period.DonemGirisTutar = period.DonemFiat * period.DonemGirisMik;
        period.DonemCikisTutar = period.DonemFiat * period.DonemCikisMik;
    }
    return stock;
}

} // namespace

void GatherStock(const TVUK431FilterData& filter, EKayitPool& pool)
{
    const EKayitRestriction restriction = LoadRestriction(vuk431detStok, FieldsOf("STSABIT", {}, {}, "STSABIT"));
    const QString sql = QString::fromLatin1(kStockSql) + restriction.Conditions(KindOf(vuk431detStok)) +
                        "\n ORDER BY " +
                        (restriction.order.trimmed().isEmpty() ? QString() : restriction.order + ", ") +
                        "STSABIT.STOK_KODU";
    for (const DbRow& row : SelectStream(sql, {{"january", filter.StartDateTime.month() == 1},
                                                {"start", filter.StartDateTime},
                                                {"end", filter.EndDateTime}}))
        pool.stocks.push_back(Card(row));
}

} // namespace tavelmor
