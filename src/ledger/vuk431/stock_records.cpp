#include "ledger/vuk431/stock_records.h"

#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "ledger/vuk431/e_record_restrictions.h"
#include "reporting/parameters/report_fields.h"

namespace tavelmor {
namespace {

// In January the opening is the card's earliest opening movement and its price the latest cost of the period;
// otherwise entries less exits before the period, at the latest cost before it. The opening movement of January
// lies in the period, and is no entry of it as well: the period would end with the opening twice. It still gives
// the period its latest cost. One that takes out opens below zero, as the sums of the other months count it, so
// that January ends where February opens. A January that starts after its first day opens with what moved in the
// year before it as well, beside the opening movement, where the movements between them would be neither its
// opening nor its period's; without a movement in the period it opens at the latest cost before it. Each card is
// listed once. A movement without a cost costs 0: the opening stands whenever a movement gives it.
// The latest cost is that of the latest movement among those that the card's sums read already, looked up by its key.
// Asked for as the first of the card's movements in the order of their keys, the server walked the movements of
// every card backwards from the newest and expected the card's soon, as where all cards move alike; a card that had
// stopped moving early in the year was then looked for through nearly all of them (69 s for 2.000 cards and
// 1.000.000 movements, a tenth of the cards moved in January only).
constexpr const char* kStockSql = R"(
SELECT STSABIT.STOK_KODU, STSABIT.STOK_ADI, STSABIT.GRUP_KODU, G.GRUP_ISIM, STSABIT.OLCU_BR1, STSABIT.OLCU_BR2,
       STSABIT.OLCU_BR3, STSABIT.KOD_1, STSABIT.KOD_2, STSABIT.KOD_3, STSABIT.KOD_4, STSABIT.KOD_5, E.TUR, E.MGRUP,
       STSABIT.YAPILANDIR, STSABIT.YAPKOD, CASE WHEN STSABIT.YAPILANDIR = 'E' THEN Y.GEN_ACIK END CLC_YAPACIK,
       CASE WHEN :january THEN COALESCE(O.STHAR_GCMIK, 0) + COALESCE(D.MIKTAR, 0) ELSE D.MIKTAR END DEVIR_MIK,
       (SELECT COALESCE(H.STHAR_IAF, 0) FROM STHAR H
         WHERE H.INCKEYNO = CASE WHEN NOT :january THEN D.SON
                                 WHEN P.SON IS NOT NULL THEN P.SON
                                 WHEN O.STHAR_TARIH >= date_trunc('year', CAST(:start AS date))
                                      AND O.STHAR_TARIH < :start THEN GREATEST(D.SON, O.INCKEYNO)
                                 ELSE D.SON END) DEVIR_FIAT,
       P.GIRIS, P.CIKIS,
       (SELECT COALESCE(H.STHAR_IAF, 0) FROM STHAR H WHERE H.INCKEYNO = P.SON) DONEM_FIAT
  FROM STSABIT
  JOIN STSABITEK E ON E.STOK_KODU = STSABIT.STOK_KODU
  LEFT JOIN STGRUP G ON G.GRUP_KOD = STSABIT.GRUP_KODU
  LEFT JOIN ESNYAPMAS Y ON Y.YAPKOD = STSABIT.YAPKOD
  LEFT JOIN LATERAL (SELECT H.INCKEYNO, H.STHAR_TARIH,
                            CASE WHEN H.STHAR_GCKOD = 'C' THEN -H.STHAR_GCMIK ELSE H.STHAR_GCMIK END STHAR_GCMIK
                       FROM STHAR H
                      WHERE H.STOK_KODU = STSABIT.STOK_KODU AND H.STHAR_HTUR = 'A'
                      ORDER BY H.STHAR_TARIH, H.INCKEYNO LIMIT 1) O
         ON :january
  LEFT JOIN LATERAL (SELECT SUM(CASE WHEN H.STHAR_GCKOD = 'G' AND H.INCKEYNO <> COALESCE(O.INCKEYNO, 0)
                                     THEN H.STHAR_GCMIK ELSE 0 END) GIRIS,
                            SUM(CASE WHEN H.STHAR_GCKOD = 'C' AND H.INCKEYNO <> COALESCE(O.INCKEYNO, 0)
                                     THEN H.STHAR_GCMIK ELSE 0 END) CIKIS, COUNT(*) HAREKET,
                            MAX(H.INCKEYNO) SON
                       FROM STHAR H WHERE H.STOK_KODU = STSABIT.STOK_KODU AND H.STHAR_TARIH BETWEEN :start AND :end) P
         ON P.HAREKET > 0
  LEFT JOIN LATERAL (SELECT SUM(CASE WHEN H.STHAR_GCKOD = 'C' THEN -H.STHAR_GCMIK ELSE H.STHAR_GCMIK END) MIKTAR,
                            MAX(H.INCKEYNO) SON
                       FROM STHAR H WHERE H.STOK_KODU = STSABIT.STOK_KODU AND H.STHAR_TARIH < :start
                        AND (NOT :january OR (H.INCKEYNO <> COALESCE(O.INCKEYNO, 0)
                                              AND H.STHAR_TARIH >= date_trunc('year', CAST(:start AS date))))) D
         ON TRUE
 WHERE STSABIT.STOK_KODU IS NOT NULL)";

// The cards that production moved in the period: out of the store into production, or into it from there. The
// restrictions of production name the movement's columns, so they stand inside.
constexpr const char* kProductionMoves = R"(
   AND EXISTS (SELECT 1 FROM STHAR WHERE STHAR.STOK_KODU = STSABIT.STOK_KODU AND STHAR.STHAR_GCKOD = :direction
                  AND STHAR.STHAR_HTUR = 'C' AND STHAR.STHAR_BGTIP = :document%1
                  AND STHAR.STHAR_TARIH BETWEEN :start AND :end%2))";

/// What sets the production kinds apart from the stock kind.
struct StockSource {
    TVUK431DetayKayitTipi kind;
    const char* direction;
    const char* document;
    /// Consumption for an order that is itself made (kind M) is not an input.
    bool withoutMadeOrders;
};

constexpr StockSource kStockSources[]{
    {vuk431detStok, "", "", false},
    {vuk431detUretimGirdi, "C", "V", true},
    {vuk431detUretimCikti, "G", "U", false},
};

const StockSource& StockSourceOf(TVUK431DetayKayitTipi kind)
{
    for (const StockSource& source : kStockSources) {
        if (source.kind == kind)
            return source;
    }
    return kStockSources[0];
}

TVUKEKayitStok Card(const DbRow& row)
{
    const QString kind = FirstCharacters(row["TUR"].AsString(), 1);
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
                         .MGrup = row["MGRUP"].AsString(),
                         .Yapilandir = row["YAPILANDIR"].AsString() == "E",
                         .YapilandirKod = row["YAPKOD"].AsString(),
                         .YapilandirAcik = row["CLC_YAPACIK"].AsString()};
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

void GatherStock(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool)
{
    const StockSource& source = StockSourceOf(kind);
    Params params{
        {"january", filter.StartDateTime.month() == 1}, {"start", filter.StartDateTime}, {"end", filter.EndDateTime}};
    QString sql = QString::fromLatin1(kStockSql);
    EKayitRestriction restriction;
    if (kind == vuk431detStok) {
        restriction = LoadRestriction(filter, kind, FieldsOf("STSABIT", {}, {}, "STSABIT"));
        sql += restriction.Conditions(KindOf(kind));
    } else {
        restriction = LoadRestriction(filter, kind, FieldsOf("STHAR", {}, {}, "STHAR"));
        sql += QString::fromLatin1(kProductionMoves)
                   .arg(source.withoutMadeOrders ? "\n                  AND COALESCE(STHAR.STHAR_SIP_TURU, '') <> 'M'"
                                                 : "",
                        restriction.Conditions(KindOf(kind)));
        params.append({"direction", QString::fromLatin1(source.direction)});
        params.append({"document", QString::fromLatin1(source.document)});
    }
    // The order of production would name a movement's columns, which the cards' list has not.
    const bool ordered = kind == vuk431detStok && !restriction.order.trimmed().isEmpty();
    sql += "\n ORDER BY " + (ordered ? restriction.order + ", " : QString()) + "STSABIT.STOK_KODU";
    for (const DbRow& row : SelectStream(sql, params))
        pool.stocks.push_back(Card(row));
}

} // namespace tavelmor
