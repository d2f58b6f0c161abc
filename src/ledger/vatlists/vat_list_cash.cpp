// The cash source of the VAT lists: the cash movements that documents made, payments for the deductible list and
// receipts for the reduced-rate list, but not those made void. A movement of the range is marked by its own choice and
// whether it names a counterparty; each group of listed movements (by the grouping columns of the parameters, else
// each movement alone) shows its marked movements of the list's direction less their VAT as the base, and their VAT.

#include "core/db/spare_columns.h"
#include "ledger/vatlists/vat_list_grouped.h"

namespace tavelmor {

namespace {

void FillCashLine(VatListLine& line, const DbRow& row, const VatListRequest&, const VatListOptions&)
{
    TIndKDVRec& rec = line.rec;
    rec.FtFisNo = row["FTFIS_NO"].AsString();
    rec.KDVOran = row["KDV_ORAN"].AsDecimal();
    rec.TavFisNo = row["TAVFISNO"].AsString();
    rec.TavHesapKodu = AccountHead(row["TAVHESKOD"].AsString());
    SetDeductedTotals(line);
    line.kasa = row["KSMAS_KOD"].AsString();
    line.kasaTarih = row["TARIH"].AsDate();
    line.sira = row["SIRA"].AsInteger();
}

const VatListGroupedSource kCash{
    .source = VatSource::Cash,
    .table = "KASA",
    .counterparty = "BFORMCARIKODU",
    .side = "IO",
    .deductibleSide = "C",
    .reducedRateSide = "G",
    .lineKey = {"KSMAS_KOD", "TARIH", "IO", "SIRA"},
    // A movement is its branch's: the head office's list does not add another branch's movements of the same
    // grouping values, as a cash document of the same number, into its own.
    .apart = {"SUBE_KODU"},
    // The movement's own choice (its B forms' mark, no choice counting as H) and its counterparty must agree; a
    // movement of which they do not stays undecided and is not listed.
    .markings = {{"TBLKASA", "INDKDV",
                  QString(R"(CASE WHEN COALESCE(%1, 'H') = 'E' AND BFORMCARIKODU IS NOT NULL THEN 'E'
                                  WHEN COALESCE(%1, 'H') = 'H' AND BFORMCARIKODU IS NULL THEN 'H' END)")
                      .arg(spare::kasa::BFormIsareti)}},
    // A movement that a correction or a cancelled document made void, and the reversal of it, count for nothing.
    .listed = "T.TIP = 'F' AND COALESCE(T.CARI_TAV, '') <> 'C' AND COALESCE(T.GECERLI, 'E') = 'E' "
              "AND T.TARIH BETWEEN :bas AND :bit",
    .sums = {{"KDVMATRAH", QString("SUM(CASE WHEN ASIL.INDKDV = 'E' AND {side} AND COALESCE(ASIL.GECERLI, 'E') = 'E' "
                                   "THEN ASIL.TUTAR - COALESCE(ASIL.%1, 0) END)")
                               .arg(spare::kasa::KdvTutari)},
             // The VAT is that of the movements whose amounts make the base: a receipt from the same counterparty,
             // or a movement not marked for the list, adds nothing to the VAT of its payments.
             {"KDV", QString("SUM(CASE WHEN ASIL.INDKDV = 'E' AND {side} AND COALESCE(ASIL.GECERLI, 'E') = 'E' "
                             "THEN COALESCE(ASIL.%1, 0) END)")
                         .arg(spare::kasa::KdvTutari)}},
    .extension = R"(KASAEK EK ON EK.KSMAS_KOD = T.KSMAS_KOD AND EK.KASATARIH = T.TARIH AND EK.KASASIRA = T.SIRA
                    AND EK.KASAIO = T.IO)",
    .columns = R"(T.FISNO FTFIS_NO, COALESCE(EK.MALMIKTAR, '0') MALMIKTAR, T.KDV_ORAN, T.KSMAS_KOD, T.IO, T.SIRA,
                  MF.FISNO TAVFISNO, MF.HES_KOD TAVHESKOD)",
    // The journal line that the cash module posted for the movement, by the movement's integration key: the cash
    // module, its type and direction, its date, its time and its user in at least two places. Not a reversing entry,
    // and of the latest posting where reversals corrected earlier ones.
    .joins = R"(LEFT JOIN LATERAL (
                    SELECT FISNO, HES_KOD FROM TAVFIS
                    WHERE ENTEGREFKEY = left('06' || COALESCE(T.TIP, '') || T.IO || to_char(T.TARIH, 'YYMMDD')
                                             || COALESCE(T.ZAMAN, '')
                                             || (SELECT lpad(U, greatest(2, length(U)), ' ')
                                                 FROM (SELECT CAST((CASE WHEN T.KULL_ID < 0 THEN :kullanici
                                                                    ELSE COALESCE(T.KULL_ID, 0) END) AS varchar) U) N),
                                             50)
                      AND COALESCE(TRIM(KAYITSEKLI), '') IN ('', 'D')
                    ORDER BY COALESCE(ISLEMSIRANO, 0) DESC, YIL_KODU, AY_KODU, FISNO, SIRA LIMIT 1) MF ON true)",
    .withVat = QString("COALESCE(T.%1, 0) > 0").arg(spare::kasa::KdvTutari),
    .fill = FillCashLine,
};

} // namespace

QList<VatListLine> FetchCashLines(const VatListRequest& request, const VatListOptions& options)
{
    return FetchGroupedLines(kCash, request, options);
}

} // namespace tavelmor
