// The receipt source of the VAT lists: the lines of receipts (and of export expense receipts) that name a
// counterparty, debit lines for the deductible list and credit lines for the reduced-rate list. A line of the range is
// marked by its own choice and whether it names a counterparty; each group of listed lines (by the grouping columns
// of the parameters, else each line alone) shows its base, its VAT (on the same lines, else on the lines that the VAT
// restriction picks), and its withholding with what was paid of it up to the period. Besides the lines of the range,
// the deductible list holds earlier lines with withholding paid in the period, or since the withholding limit date
// with withholding still to pay.

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "ledger/vatlists/vat_list_grouped.h"

namespace tavelmor {

namespace {

/// The extension row of a receipt line, as the list's save writes it: a sale's by its rate and document number too,
/// which the save keeps as 0 and an empty text where the line has none.
#define RECEIPT_EXTENSION                                                                                              \
    "EK.SUBE_KODU = T.SUBE_KODU AND EK.DEKSERI_NO = T.SERI_NO AND EK.DEKDEKONT_NO = T.DEKONT_NO "                      \
    "AND EK.DEKSIRA_NO = T.SIRA_NO AND EK.B_A = :tip AND (:tip = 'B' OR (EK.KDV = COALESCE(T.KDV_ORAN, 0) "            \
    "AND COALESCE(EK.FISNO, '') = COALESCE(T.FISNO, '')))"

/// What a receipt line of the list's side gives its group's withholding, over `ASIL`: as its VAT, none where the
/// general restriction leaves the line out of the base.
const char* const kWithheld = "CASE WHEN ASIL.INDKDV = 'E' AND {side} AND {general} THEN ASIL.TEV_TUTAR END";

/// What a group's lines of the deductible list's side have paid of its withholding in the periods that `compare`
/// picks against the list's period.
QString GroupPaid(const char* compare)
{
    return QString("SUM(CASE WHEN :tip = 'B' AND ASIL.INDKDV = 'E' AND {side} THEN "
                   "(SELECT SUM(P.ODENENTEVKIFAT) FROM DEKOTRAEK GE JOIN TBLDEKOTRAEKTEVKIFAT P "
                   "ON P.REFINCKEYNO = GE.INCKEY_NO AND P.DONEM %1 :donem "
                   "WHERE GE.SUBE_KODU = ASIL.SUBE_KODU AND GE.DEKSERI_NO = ASIL.SERI_NO "
                   "AND GE.DEKDEKONT_NO = ASIL.DEKONT_NO AND GE.DEKSIRA_NO = ASIL.SIRA_NO AND GE.B_A = 'B') END)")
        .arg(compare);
}

void FillReceiptLine(VatListLine& line, const DbRow& row, const VatListRequest& request, const VatListOptions& options)
{
    TIndKDVRec& rec = line.rec;
    rec.FtFisNo = row["FTFIS_NO"].AsString();
    rec.KDVOran = row["KDV_ORAN"].AsDecimal();
    rec.TavFisNo = row["TAVFISNO"].AsString();
    rec.TavHesapKodu = AccountHead(row["TAVHESKOD"].AsString());
    line.seri = row["SERI_NO"].AsString();
    line.belgeNo = row["DEKONT_NO"].AsInteger();
    line.sira = row["SIRA_NO"].AsInteger();
    line.incKey = row["INCKEY_NO"].AsInteger();
    line.storedPeriod = row["DONEM"].AsString();
    if (rec.AlisTarihi >= kTevkifatSinirTarihi)
        SetWithholding(line, row["TOPTEVTUT"].AsDecimal(), row["TOPODENTEV"].AsDecimal(),
                       row["ODENENTEVKIFAT"].AsDecimal(), row["SONRAODENEN"].AsDecimal(), request, options);
}

const VatListGroupedSource kReceipts{
    .source = VatSource::Receipt,
    .table = "DEKOTRA",
    .counterparty = "BFORMCARI_KODU",
    .side = "B_A",
    .deductibleSide = "B",
    .reducedRateSide = "A",
    .lineKey = {"INCKEYNO"},
    // A receipt is its branch's: the head office's list does not add another branch's receipt of the same series
    // and number into its own.
    .apart = {"SUBE_KODU"},
    // The line's own choice (no choice counting as H) and its counterparty must agree; the B forms keep their own
    // marks and are not touched.
    .markings = {{"TBLDEKOTRA", "INDKDV",
                  QString(R"(CASE WHEN COALESCE(%1, 'H') = 'E' AND BFORMCARI_KODU IS NOT NULL THEN 'E'
                                  WHEN COALESCE(%1, 'H') = 'H' AND BFORMCARI_KODU IS NULL THEN 'H' END)")
                      .arg(spare::dekotra::BFormIsareti)},
                 {"TBLIHRMASRAFDEKONT", spare::ihrmasrafdekont::Listelendi,
                  QString(R"(CASE WHEN COALESCE(%1, 'H') = 'E' AND BFORMCARI_KODU IS NOT NULL THEN 1
                                  WHEN COALESCE(%1, 'H') = 'H' AND BFORMCARI_KODU IS NULL THEN 0 END)")
                      .arg(spare::ihrmasrafdekont::ListeSorulur)}},
    // Earlier lines come for the withholding that the deductible list deducts as it is paid; the sales list has
    // none to pay, and lists the sales of its range only.
    .listed = "T.TARIH BETWEEN :bas AND :bit OR :tip = 'B' AND (T.TARIH > :sinir AND T.TARIH < :bas "
              "OR EXISTS (SELECT 1 FROM DEKOTRAEK EK JOIN TBLDEKOTRAEKTEVKIFAT P ON P.REFINCKEYNO = EK.INCKEY_NO "
              "           AND P.DONEM = :donem WHERE " RECEIPT_EXTENSION "))",
    .sums = {{"KDVMATRAH", "SUM(CASE WHEN ASIL.INDKDV = 'E' AND {side} AND {general} THEN ASIL.TUTAR END)"},
             // The VAT carried on a line is that of its base: a line that the general restriction leaves out of
             // the base, as one of another rate, gives none.
             {"AYNISATIRKDV", QString("SUM(CASE WHEN ASIL.INDKDV = 'E' AND {side} AND {general} THEN ASIL.%1 END)")
                                  .arg(spare::dekotra::AyniSatirKdv)},
             {"TOPTEVTUT", QString("SUM(%1)").arg(kWithheld)},
             // A VAT line of the other side takes back what one of the list's side gave, as the journal's do.
             {"FARKLISATIRKDV",
              "SUM(CASE WHEN {vat} THEN CASE WHEN {oppositeVat} THEN -ASIL.TUTAR ELSE ASIL.TUTAR END END)"},
             {"STOPAJ", "SUM(CASE WHEN ASIL.GENEL_KDV = 'S' THEN ASIL.TUTAR END)"},
             // What the group's lines have paid of its withholding up to the period, in it and after it, whichever of
             // them the payments stand under: the list pays the group under the line that stands first in it, which
             // the user's order may change, and a group paid in full is no longer open.
             {"GRUPODENEN", GroupPaid("<=")},
             {"GRUPDONEM", GroupPaid("=")},
             {"GRUPSONRA", GroupPaid(">")}},
    .extension = "DEKOTRAEK EK ON " RECEIPT_EXTENSION,
    .columns = R"(T.FISNO FTFIS_NO,
                  COALESCE(EK.MALMIKTAR, CAST(CAST(ROUND(T.MIKTAR, :miktar) AS float8) AS varchar(40))) MALMIKTAR,
                  T.KDV_ORAN, T.SERI_NO, T.DEKONT_NO, T.SIRA_NO, EK.INCKEY_NO, COALESCE(S.GRUPODENEN, 0) TOPODENTEV,
                  COALESCE(S.GRUPSONRA, 0) SONRAODENEN, S.GRUPDONEM ODENENTEVKIFAT,
                  CASE WHEN S.GRUPDONEM IS NOT NULL THEN CAST(:donem AS varchar) END DONEM,
                  MF.FISNO TAVFISNO, MF.HES_KOD TAVHESKOD,
                  CASE WHEN COALESCE(S.AYNISATIRKDV, 0) > 0 THEN S.AYNISATIRKDV
                       ELSE COALESCE(S.FARKLISATIRKDV, 0) END KDV)",
    // The journal line that the line stands posted to (the deductible list's), an invoice's by its account, not a
    // reversing entry, of a posting that no reversal has cancelled, such as that of a receipt cancelled and entered
    // again under its number, and else of its latest posting.
    .joins = R"(LEFT JOIN LATERAL (
                    SELECT J.FISNO, J.HES_KOD FROM TAVFIS J
                    WHERE J.ENTEGREFKEY = T.ENTEGREFKEY
                      AND (COALESCE(T.SERI_NO, '') <> 'FT' OR COALESCE(T.C_M, '') <> 'M' OR J.HES_KOD = T.KOD)
                      AND COALESCE(TRIM(J.KAYITSEKLI), '') IN ('', 'D')
                    ORDER BY )" VAT_LIST_REVERSED_POSTING("J") R"(, COALESCE(J.ISLEMSIRANO, 0) DESC, J.YIL_KODU,
                             J.AY_KODU, J.FISNO, J.SIRA LIMIT 1) MF ON :tip = 'B')",
    .filter = R"(T.TARIH BETWEEN :bas AND :bit
                 OR :tip = 'B' AND (S.GRUPDONEM IS NOT NULL
                                    OR (ROUND(COALESCE(S.TOPTEVTUT, 0), :ondalik) > COALESCE(S.GRUPODENEN, 0)
                                        AND T.TARIH > :sinir AND T.TARIH < :bas)))",
    .withVat = "COALESCE(S.AYNISATIRKDV, 0) > 0 OR COALESCE(S.FARKLISATIRKDV, 0) > 0 OR COALESCE(S.STOPAJ, 0) > 0",
    .fill = FillReceiptLine,
};

} // namespace

namespace {

/// The lines of a listed receipt line's group, over `ASIL`, as the fetch sums them: the group's columns are the
/// source's own or the checked grouping columns of its parameters.
QString GroupLines(const VatListLine& line, Params& params)
{
    QStringList conditions;
    const QSet<QString> texts = GroupTextColumns(kReceipts);
    for (int column = 0; column < line.group.size(); ++column) {
        const auto& [name, value] = line.group[column];
        const QString parameter = QString(":grup%1").arg(column);
        const QString own = QString("ASIL.\"%1\"").arg(name.toLower());
        // A group's texts differ from its other lines' only in case, and a group without a text holds those of an
        // empty text, as the list groups them; a group without a value of another type holds the lines without one.
        if (value.IsNull() && !texts.contains(name.toUpper())) {
            conditions << own + " IS NULL";
            continue;
        }
        conditions << (texts.contains(name.toUpper())
                           ? CaseBlindGroupValue(own) + " = " + CaseBlindGroupValue(parameter)
                           : own + " = " + parameter);
        params.append({parameter.mid(1), value});
    }
    return conditions.join(" AND ");
}

} // namespace

Decimal ReceiptWithholding(const VatListLine& line)
{
    if (line.group.isEmpty())
        return line.rec.TevKdvTut;
    Params params{{"taraf", QString(kReceipts.deductibleSide)}};
    const QString group = GroupLines(line, params);
    return SelectValue(QString("SELECT COALESCE(SUM(%1), 0) FROM (SELECT * FROM %2 ASIL WHERE %3 FOR SHARE) ASIL")
                           .arg(QString(kWithheld)
                                    .replace("{side}", "ASIL.B_A = :taraf")
                                    .replace("{general}", GeneralRestrictionOfSums(kReceipts, itBorc)),
                                kReceipts.table, group),
                       params)
        .AsDecimal();
}

std::pair<QString, Params> ReceiptPaidRows(const VatListLine& line, qint64 key)
{
    Params params{{"inckey", key}};
    if (line.group.isEmpty())
        return {"REFINCKEYNO = :inckey", params};
    const QString group = GroupLines(line, params);
    return {QString("(REFINCKEYNO = :inckey OR REFINCKEYNO IN (SELECT GE.INCKEY_NO FROM DEKOTRAEK GE JOIN %1 ASIL "
                    "ON GE.SUBE_KODU = ASIL.SUBE_KODU AND GE.DEKSERI_NO = ASIL.SERI_NO "
                    "AND GE.DEKDEKONT_NO = ASIL.DEKONT_NO AND GE.DEKSIRA_NO = ASIL.SIRA_NO AND GE.B_A = 'B' "
                    "WHERE ASIL.INDKDV = 'E' AND ASIL.B_A = 'B' AND %2))")
                .arg(kReceipts.table, group),
            params};
}

QList<VatListLine> FetchReceiptLines(const VatListRequest& request, const VatListOptions& options)
{
    return FetchGroupedLines(kReceipts, request, options);
}

} // namespace tavelmor
