// The journal source of the VAT lists: journal lines that no other module posted, debit lines for the deductible list
// and credit lines for the reduced-rate list. Lines of the range are marked by whether they name a counterparty; each
// group of listed lines (by the grouping columns of the parameters, else each line alone) shows the sum of its marked
// lines of the list's side as the base and the sum of its lines that pass the VAT restriction as the VAT, those of the
// other side taken off, unless a base or VAT typed for the line was kept with it.

#include "ledger/vatlists/vat_list_grouped.h"

namespace tavelmor {

namespace {

void FillJournalLine(VatListLine& line, const DbRow& row, const VatListRequest&, const VatListOptions&)
{
    TIndKDVRec& rec = line.rec;
    rec.FtFisNo = row["FTFIS_NO"].AsString();
    rec.TavFisNo = row["FISNO"].AsString();
    // A base or VAT typed and saved for the line stands in place of what its lines give.
    if (!row["EK_KDVMATRAH"].IsNull()) {
        rec.KDVMatrah = row["EK_KDVMATRAH"].AsDecimal();
        line.typedBase = true;
    }
    if (!row["EK_KDV"].IsNull()) {
        rec.KDV = row["EK_KDV"].AsDecimal();
        line.typedVat = true;
    }
    SetDeductedTotals(line);
    line.yil = row["YIL_KODU"].AsInteger();
    line.ay = row["AY_KODU"].AsInteger();
    line.sira = row["SIRA"].AsInteger();
}

const VatListGroupedSource kJournal{
    .source = VatSource::Voucher,
    .table = "TAVFIS",
    .counterparty = "BFORMCARIKODU",
    .side = "BA",
    .deductibleSide = "1",
    .reducedRateSide = "2",
    .lineKey = {"YIL_KODU", "AY_KODU", "FISNO", "SIRA"},
    // The VAT mark has a column of its own: the B forms keep their own mark of a line.
    .markings = {{"TBLTAVFIS", "INDKDV", "CASE WHEN COALESCE(BFORMCARIKODU, '') <> '' THEN 'E' ELSE 'H' END"}},
    .listed = "T.ENTEGREFKEY IS NULL AND T.TARIH BETWEEN :bas AND :bit",
    .sums = {{"KDVMATRAH", "SUM(CASE WHEN ASIL.INDKDV = 'E' AND {side} AND {general} THEN ASIL.TUTAR END)"},
             // A VAT line of the other side takes back what one of the list's side gave, as it does in the books: a
             // VAT line reversed within its voucher counts for nothing.
             {"KDV", "SUM(CASE WHEN {vat} THEN CASE WHEN {oppositeVat} THEN -ASIL.TUTAR ELSE ASIL.TUTAR END END)"}},
    .extension = R"(TAVFISEK EK ON EK.TAVFISNO = T.FISNO AND EK.TAVYIL_KODU = T.YIL_KODU AND EK.TAVAY_KODU = T.AY_KODU
                    AND EK.TAVSIRA = T.SIRA AND COALESCE(EK.ISLEM_TIPI, 0) = 0)",
    .columns = R"(COALESCE(EK.FTFIS_NO, T.BFORMBELGENO, '') FTFIS_NO,
                  COALESCE(EK.MALMIKTAR, CAST(CAST(ROUND(T.MIKTAR, :miktar) AS float8) AS varchar(40))) MALMIKTAR,
                  EK.KDVMATRAH EK_KDVMATRAH, EK.KDV EK_KDV, T.YIL_KODU, T.AY_KODU, T.FISNO, T.SIRA)",
    .withVat = "S.KDV > 0",
    .fill = FillJournalLine,
};

} // namespace

QList<VatListLine> FetchJournalLines(const VatListRequest& request, const VatListOptions& options)
{
    return FetchGroupedLines(kJournal, request, options);
}

} // namespace tavelmor
