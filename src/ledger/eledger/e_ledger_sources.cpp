#include "ledger/eledger/e_ledger_sources.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/invoice_parameters.h"
#include "core/session/session.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

/// The month's lines that the run covers, over F.
constexpr auto kMonthLines = R"(F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.TARIH BETWEEN :ilk AND :son AND F.TUTAR > 0
                                AND (CAST(:subeler AS boolean) OR F.SUBE_KODU = :sube))";

constexpr auto kLineOrder = "F.TARIH, F.FISNO, F.BA, F.HES_KOD, F.SIRA";

/// The run's copy of the month's lines, each with the source that serves it (KAYNAK), in the order of the sources.
constexpr auto kLines = "pg_temp.EDEFTERSATIR";

/// A line's voucher, whose header every line that the run reads has.
constexpr auto kVoucher = "JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)";

/// Each table of documents that the statements name as {NAME} is read as the run reads it: the documents of every
/// branch whose lines the run reads, beside those that the session's own view shows. A branch's session reads every
/// branch's lines of a book kept as one, while its views show its own branch's documents alone: another branch's line
/// would find none of its own, and take the session's branch's under the same number.
QString WithDocuments(QString statement, const QString& lines = kLines)
{
    static const QRegularExpression named(R"(\{([A-Z]+)\})");
    return statement.replace(
        named, QString("(SELECT * FROM TBL\\1 WHERE SUBE_KODU = ANY (ARRAY(SELECT DISTINCT SUBE_KODU FROM %1) || "
                       "CAST((SELECT session_branches()) AS integer[])))")
                   .arg(lines));
}

QString Prefix(const QStringList& prefixes)
{
    return "SUBSTRING(F.ENTEGREFKEY, 1, 2) IN ('" + prefixes.join("', '") + "')";
}

/// Of the invoices and e-invoices that a line's key meets, those nearest to the line come first: of its own branch,
/// then with an e-invoice of the invoice's branch.
constexpr auto kNearestInvoice =
    "FATUIRS.SUBE_KODU <> F.SUBE_KODU, EFATURA.SUBE_KODU IS DISTINCT FROM FATUIRS.SUBE_KODU";

// An invoice's key: its kind at 3, its number at 4 (15 characters) and its current account at 19, padded with blanks.
// The run's table holds them apart, so that the planner can count the lines that meet an invoice.
constexpr auto kInvoiceKey =
    R"(CASE WHEN SUBSTRING(F.ENTEGREFKEY, 1, 2) = '01' THEN SUBSTRING(F.ENTEGREFKEY, 3, 1) END FATURA_TIPI,
                                CASE WHEN SUBSTRING(F.ENTEGREFKEY, 1, 2) = '01' THEN RTRIM(SUBSTRING(F.ENTEGREFKEY, 4, 15)) END FATURA_NO,
                                CASE WHEN SUBSTRING(F.ENTEGREFKEY, 1, 2) = '01' THEN TRIM(SUBSTRING(F.ENTEGREFKEY, 19, 15)) END FATURA_CARI)";
/// The invoices of the month's invoice lines, each once for each branch that has lines of it, with the e-invoices that
/// match it by its own number or by the authority's: the check of ambiguous invoices looks an invoice up once rather
/// than once for each of its lines. Branches number their invoices each for itself, so that one key may name an
/// invoice of each: a line's invoice is the one of its own branch, and another branch's only where its own has none of
/// the key; so is an invoice's e-invoice the one of the invoice's branch, where it has one.
QString MonthInvoices(const QString& lines = kLines)
{
    return QString(R"((
    SELECT * FROM (
        SELECT K.FATURA_TIPI, K.FATURA_NO, K.FATURA_CARI, K.SUBE_KODU SATIR_SUBE, FATUIRS.FTIRSIP, FATUIRS.FATIRS_NO,
               FATUIRS.CARI_KODU, FATUIRS.KAPATILMIS, FATUIRS.GIB_FATIRS_NO, FATUIRS.%3, FATUIRS.TARIH, FATUIRS.TIPI,
               EFATURA.GIB_FATIRS_NO EFATURA_NO,
               RANK() OVER (PARTITION BY K.FATURA_TIPI, K.FATURA_NO, K.FATURA_CARI, K.SUBE_KODU
                            ORDER BY %4) YAKINLIK
        FROM (SELECT DISTINCT FATURA_TIPI, FATURA_NO, FATURA_CARI, SUBE_KODU FROM %1 WHERE KAYNAK = %2) K
        JOIN {FATUIRS} FATUIRS ON (FATUIRS.FTIRSIP = K.FATURA_TIPI AND FATUIRS.FATIRS_NO = K.FATURA_NO
                         AND FATUIRS.CARI_KODU = K.FATURA_CARI)
        LEFT JOIN {EFATURA} EFATURA ON (EFATURA.CARI_KODU = FATUIRS.CARI_KODU AND EFATURA.FTIRSIP = FATUIRS.FTIRSIP
                              AND (EFATURA.FATIRS_NO = FATUIRS.GIB_FATIRS_NO OR EFATURA.FATIRS_NO = FATUIRS.FATIRS_NO))) I
    WHERE YAKINLIK = 1))")
        .arg(lines)
        .arg(prepEntFatura)
        .arg(spare::fatuirs::FiiliTarih, QString(kNearestInvoice).replace("F.SUBE_KODU", "K.SUBE_KODU"));
}

constexpr auto kSameInvoiceKey =
    R"((FATUIRS.FATURA_TIPI, FATUIRS.FATURA_NO, FATUIRS.FATURA_CARI, FATUIRS.SATIR_SUBE) =
                                    (F.FATURA_TIPI, F.FATURA_NO, F.FATURA_CARI, F.SUBE_KODU))";
// The lines meet the invoices themselves, which the planner then reads whole into a hash: of the month's invoices as a
// set, the count that it guesses is too small for that, and it looks each invoice up for each line.
constexpr auto kInvoiceOfLine =
    R"( {FATUIRS} FATUIRS ON (FATUIRS.FTIRSIP = F.FATURA_TIPI AND FATUIRS.FATIRS_NO = F.FATURA_NO
                                          AND FATUIRS.CARI_KODU = F.FATURA_CARI) )";
constexpr auto kEInvoiceOfInvoice =
    R"( {EFATURA} EFATURA ON (EFATURA.CARI_KODU = FATUIRS.CARI_KODU AND EFATURA.FTIRSIP = FATUIRS.FTIRSIP
                                              AND (EFATURA.FATIRS_NO = FATUIRS.GIB_FATIRS_NO
                                                   OR EFATURA.FATIRS_NO = FATUIRS.FATIRS_NO)) )";
/// The cash receipts of invoices, KS, each with the ledger account of its register or of its card contract's bank.
constexpr auto kInvoiceCash =
    R"((SELECT DISTINCT KASA.FISNO KASA_FISNO, KASA.TARIH KASA_TARIH, COALESCE(B.KOVTAVKODU, KM.TAV_KOD) TAVKOD,
                      KASA.ENTEGREFKEY, KASA.SUBE_KODU, COALESCE(KASA.KRTSOZMASINCKEYNO, 0) KRTSOZMASINCKEYNO, S.SOZKOD
               FROM {KASA} KASA
               LEFT JOIN TBLKRTSOZMAS S ON S.INCKEYNO = KASA.KRTSOZMASINCKEYNO
               LEFT JOIN TBLBNKHESSABIT B ON B.KOVHESKODU = S.BANKAKOVHESKODU
               LEFT JOIN TBLKASAMAS KM ON KM.KSMAS_KOD = KASA.KSMAS_KOD AND KM.SUBE_KODU = KASA.SUBE_KODU
               WHERE COALESCE(KASA.GECERLI, 'E') = 'E' AND KASA.ENTEGREFKEY LIKE '01%') KS)";
/// A card payment is the line's only when its description holds the contract's code between blanks.
constexpr auto kInvoiceCashOfLine = R"((KS.TAVKOD = F.HES_KOD AND KS.ENTEGREFKEY = F.ENTEGREFKEY
            AND (KS.KRTSOZMASINCKEYNO = 0 OR POSITION(' ' || KS.SOZKOD || ' ' IN F.ACIKLAMA) > 0)))";
const QString kInvoiceJoin = QString("LEFT JOIN") + kInvoiceOfLine + "LEFT JOIN" + kEInvoiceOfInvoice +
                             "\n    LEFT JOIN " + kInvoiceCash + " ON " + kInvoiceCashOfLine;

/// Warehouse documents are posted with the invoices' key, but are no documents of the e-ledger.
constexpr auto kWarehouse = "FATUIRS.FTIRSIP IN ('8', '9')";

SourceStep InvoiceStep()
{
    return {
        .found = "FATUIRS.FATIRS_NO IS NOT NULL",
        .belgeTipi =
            QString(R"(CASE WHEN %1 THEN NULL WHEN FATUIRS.KAPATILMIS = 'Z' THEN 'Z Raporu' ELSE 'Fatura' END)")
                .arg(kWarehouse),
        .belgeNo = QString(R"(CASE WHEN %1 THEN NULL
                                   WHEN TRIM(EFATURA.GIB_FATIRS_NO) <> '' THEN EFATURA.GIB_FATIRS_NO
                                   WHEN COALESCE(FATUIRS.%2, DATE '1900-01-01') <= DATE '1900-01-01' THEN NULL
                                   WHEN TRIM(FATUIRS.GIB_FATIRS_NO) <> '' THEN FATUIRS.GIB_FATIRS_NO
                                   ELSE FATUIRS.FATIRS_NO END)")
                       .arg(kWarehouse, spare::fatuirs::FiiliTarih),
        // The dispatch note's date, where the invoice has one, unless the invoice parameters keep the line's.
        .tarih = QString(R"(CASE WHEN %1 THEN NULL
                                 WHEN CAST(:faturaKayitTarihi AS boolean) THEN FATUIRS.TARIH
                                 WHEN COALESCE(FATUIRS.%2, DATE '1900-01-01') <= DATE '1900-01-01'
                                      OR FATUIRS.%2 = FATUIRS.TARIH THEN F.TARIH
                                 WHEN FATUIRS.FTIRSIP = '1' AND CAST(:satisIrsTarihi AS boolean) THEN F.TARIH
                                 WHEN FATUIRS.FTIRSIP = '2' AND CAST(:alisIrsTarihi AS boolean) THEN F.TARIH
                                 ELSE FATUIRS.%2 END)")
                     .arg(kWarehouse, spare::fatuirs::FiiliTarih),
        .odemeTuru =
            R"(CASE WHEN KS.KRTSOZMASINCKEYNO = 0 THEN 'Nakit' WHEN KS.KRTSOZMASINCKEYNO >= 1 THEN 'Kredi Kartı' END)",
        .kaynakDovKur =
            R"(CASE WHEN FATUIRS.FTIRSIP = '1' THEN CASE WHEN FATUIRS.TIPI = 6 THEN 'İhracat Sözleşmesi' ELSE :satisKur END
                                WHEN FATUIRS.FTIRSIP = '2' THEN CASE WHEN FATUIRS.TIPI = 6 THEN 'İthalat Sözleşmesi' ELSE :alisKur END
                                ELSE :digerKur END)",
        // A cash receipt of the line's own branch, too, before another's.
        .preference = QString("%1, EFATURA.INCKEYNO, KS.SUBE_KODU IS DISTINCT FROM F.SUBE_KODU, KS.KASA_FISNO, "
                              "KS.KASA_TARIH")
                          .arg(kNearestInvoice),
    };
}

// A receipt's lines carry the receipt's key; of one receipt, its lines are one document.
constexpr auto kVoucherJoin = R"(
    LEFT JOIN (SELECT D.SERI_NO, D.DEKONT_NO, D.TARIH, MAX(D.FISNO) FISNO, D.ENTEGREFKEY, MAX(D.ODEME_TURU) ODEME_TURU,
                      MAX(D.BELGE_TIPI) BELGE_TIPI, MAX(D.VALORTRH) VALORTRH, MAX(COALESCE(D.EXPORTREFNO, '')) EXPORTREFNO,
                      MAX(COALESCE(D.EXEXPENSETYPE, 0)) EXEXPENSETYPE
               FROM TBLDEKOTRA D WHERE SUBSTRING(D.ENTEGREFKEY, 1, 2) = '11'
               GROUP BY D.SERI_NO, D.DEKONT_NO, D.TARIH, D.ENTEGREFKEY) DEKOTRA
        ON (DEKOTRA.ENTEGREFKEY = F.ENTEGREFKEY))";

/// An import file's closing without an expense type has no document of its own.
constexpr auto kImportClosing = R"((COALESCE(DEKOTRA.EXEXPENSETYPE, 0) = 0 AND DEKOTRA.SERI_NO = 'IT'
                                    AND TRIM(DEKOTRA.EXPORTREFNO) <> '' AND POSITION('th.Kap.' IN F.ACIKLAMA) > 0))";

SourceStep VoucherStep()
{
    constexpr auto untyped = "COALESCE(TRIM(DEKOTRA.BELGE_TIPI), '') = ''";
    // The type left empty where it would be "Dekont" leaves the number and date empty too.
    const QString bare =
        QString("(CAST(:dekontTuruBos AS boolean) AND %1 AND COALESCE(DEKOTRA.SERI_NO, '') NOT IN ('FT', 'SM'))")
            .arg(untyped);
    const QString seriesAndNumber = "COALESCE(DEKOTRA.SERI_NO, '') || CAST(DEKOTRA.DEKONT_NO AS varchar(10))";
    return {
        .found = "DEKOTRA.DEKONT_NO IS NOT NULL",
        .belgeTipi =
            QString(
                R"(CASE WHEN %1 THEN CASE DEKOTRA.SERI_NO WHEN 'FT' THEN 'Fatura' WHEN 'SM' THEN 'Serbest Meslek Makbuzu'
                                                  ELSE CASE WHEN CAST(:dekontTuruBos AS boolean) THEN NULL ELSE 'Dekont' END END
                                     WHEN %2 THEN NULL ELSE DEKOTRA.BELGE_TIPI END)")
                .arg(untyped, kImportClosing),
        .belgeNo = QString(R"(CASE WHEN %1 OR %2 THEN NULL
                                   WHEN DEKOTRA.BELGE_TIPI = 'İcmal Listesi' THEN %3
                                   WHEN TRIM(DEKOTRA.FISNO) <> '' THEN DEKOTRA.FISNO
                                   ELSE %3 END)")
                       .arg(kImportClosing, bare, seriesAndNumber),
        .tarih = QString(R"(CASE WHEN %1 OR %2 THEN NULL
                                 WHEN CAST(:dekontIslemTarihi AS boolean) THEN DEKOTRA.TARIH
                                 WHEN DEKOTRA.VALORTRH > DATE '1900-01-01' THEN DEKOTRA.VALORTRH
                                 ELSE DEKOTRA.TARIH END)")
                     .arg(kImportClosing, bare),
        .odemeTuru = "DEKOTRA.ODEME_TURU",
        .kaynakDovKur = QString(R"(CASE WHEN %1 THEN NULL WHEN DEKOTRA.SERI_NO = 'IT' THEN 'İthalat Sözleşmesi'
                                        WHEN DEKOTRA.SERI_NO = 'IH' THEN 'İhracat Sözleşmesi' ELSE :digerKur END)")
                            .arg(kImportClosing),
        .preference = "DEKOTRA.DEKONT_NO, DEKOTRA.SERI_NO",
    };
}

/// Whether the bank module processes card payments: its branch's parameters do not say "H".
bool CardsThroughTheBank()
{
    const Variant processed =
        SelectValue(QString("SELECT COALESCE(%1, 'H') FROM BNKPARAMSUBE").arg(spare::bnkparamsube::KartOdemeleri));
    return !processed.IsNull() && processed.AsString() != "H";
}

/// Unless the invoice parameters say "H", an invoice's lines keep their own date rather than the dispatch note's.
bool KeepsLineDate(const PARAM& parameters)
{
    return !parameters["IRS_TARIHI_KALSIN"].AsString().startsWith(u'H');
}

// A current account's line: its movement's number and date, or the guarantee that the key names at 18 or at 21.
// The guarantees are met by equal keys, each line standing under both of its places, so that they are found all at
// once rather than looked up line by line.
QString CurrentAccountJoin()
{
    return QString(R"(
    LEFT JOIN (SELECT MAX(CAHAR.BELGE_NO) BELGE_NO, MAX(CAHAR.TARIH) TARIH, CAHAR.ENT_REF_KEY
               FROM TBLCAHAR CAHAR WHERE CAHAR.ENT_REF_KEY LIKE '05%' GROUP BY CAHAR.ENT_REF_KEY) CAHAR
        ON (CAHAR.ENT_REF_KEY = F.ENTEGREFKEY)
    LEFT JOIN (SELECT L.FISNO TEMINAT_FISNO, L.SIRA TEMINAT_SIRA, T.*
               FROM %1 L
               CROSS JOIN LATERAL (VALUES (TRIM(SUBSTRING(L.ENTEGREFKEY, 18, 15))),
                                          (TRIM(SUBSTRING(L.ENTEGREFKEY, 21, 15)))) K (KAYITNO)
               JOIN BNKTEMSABIT T ON (T.KAYITNO = K.KAYITNO)
               WHERE L.KAYNAK = %2) BNKTEMSABIT
        ON (BNKTEMSABIT.TEMINAT_FISNO = F.FISNO AND BNKTEMSABIT.TEMINAT_SIRA = F.SIRA))")
        .arg(kLines)
        .arg(prepEntCari);
}

QString GuaranteeKind()
{
    const QStringList kinds{"Teminat Senetleri",
                            "Teminat Çekleri",
                            "İpotek",
                            "Kefalet ve Aval",
                            "Ticari İşletme Rehni",
                            "Mevduat,Hisse Senedi,Tahvil ve Hazine Bonosu Rehni",
                            "Alacak Temliki",
                            "Başka Banka Teminat Mektubu",
                            "Yurt Dışından Gelen Garanti",
                            "Finansal Kuruluşlar",
                            "Serbest",
                            "Diğer"};
    QString cases = "CASE BNKTEMSABIT.TEMTIPI";
    for (int kind = 0; kind < kinds.size(); ++kind)
        cases += QString(" WHEN %1 THEN '%2'").arg(kind).arg(kinds[kind]);
    return cases + " ELSE 'Teminat Mektubu' END";
}

SourceStep CurrentAccountStep()
{
    // A register row without a number documents nothing.
    constexpr auto guarantee = "TRIM(BNKTEMSABIT.KAYITNO) <> ''";
    constexpr auto exchangeDifference = "SUBSTRING(F.ACIKLAMA, 1, 16) = 'KUR FARKI CH.KOD'";
    // Read where the description ends, as the posting writes it.
    constexpr auto ofProgram42 = "SUBSTRING(F.ENTEGREFKEY, LENGTH(TRIM(F.ACIKLAMA)) - 16, 2) = '42'";
    return {
        .found = "TRUE",
        .belgeTipi = QString("CASE WHEN %1 THEN %2 END").arg(guarantee, GuaranteeKind()),
        .belgeNo = QString("CASE WHEN %1 THEN BNKTEMSABIT.TEMMEKNO WHEN %2 THEN NULL ELSE CAHAR.BELGE_NO END")
                       .arg(guarantee, ofProgram42),
        .tarih =
            QString("CASE WHEN %1 THEN BNKTEMSABIT.TARIH WHEN %2 THEN NULL WHEN %3 THEN F.TARIH ELSE CAHAR.TARIH END")
                .arg(guarantee, exchangeDifference, ofProgram42),
        .odemeTuru = QString("CASE WHEN %1 OR %2 OR %3 THEN NULL ELSE 'Banka' END")
                         .arg(ofProgram42, guarantee, exchangeDifference),
        .kaynakDovKur = ":digerKur",
        .preference = "COALESCE(TRIM(BNKTEMSABIT.KAYITNO), '') = '', BNKTEMSABIT.KAYITNO",
    };
}

SourceStep PayrollStep()
{
    return {.found = "TRUE",
            .belgeTipi = "'Ücret Bordrosu İcmali'",
            .belgeNo = "F.FISNO",
            .tarih = "F.TARIH",
            .odemeTuru = "NULL",
            .kaynakDovKur = ":digerKur",
            .preference = "F.SIRA"};
}

/// A return of a cheque or note: "İADESİ " in the description, or a second ":" in the key's last 8 characters.
constexpr auto kReturnLine =
    "COALESCE(POSITION('İADESİ ' IN F.ACIKLAMA) > 0 OR RIGHT(F.ENTEGREFKEY, 8) LIKE '%:%:%', FALSE)";

/// The cheque's number in the description at `at`, also zero-padded where the special parameter allows it. The
/// blanks that pad a shorter number to its 15 characters do not count.
QString ChequeNumberAt(int at)
{
    const QString plain = QString("SUBSTRING(F.ACIKLAMA, %1, 15)").arg(at);
    return QString(R"((CS.SC_NO = RTRIM(%1) OR (CAST(:belgeNoDuzenle AS boolean)
                          AND CS.SC_NO IN (LPAD(RTRIM(%1), 15, '0'),
                                           SUBSTRING(F.ACIKLAMA, %2, 1) || LPAD(RTRIM(SUBSTRING(F.ACIKLAMA, %3, 14)), 14, '0')))))")
        .arg(plain)
        .arg(at)
        .arg(at + 1);
}

/// The returns of the run's month, by year and month, whose cheque the line's description names. Where some return
/// line of the books names more than one cheque, the description must also say which kind was returned.
QString ReturnJoin()
{
    const QString kindOfLine = R"(((CASE WHEN CAST(:otomatikIslemTipi AS boolean) THEN F.ISLEMTIPI = 'MI'
                                         ELSE COALESCE(TRIM(F.ISLEMTIPI), '') = '' END AND CS.CEKSENTIP IN (1, 3))
                                   OR (CASE WHEN CAST(:otomatikIslemTipi AS boolean) THEN F.ISLEMTIPI = 'BI'
                                            ELSE COALESCE(TRIM(F.ISLEMTIPI), '') = '' END AND CS.CEKSENTIP IN (2, 4))))";
    const QString sameNumbers = QString(R"(EXISTS (SELECT 1 FROM TAVFIS F
                                                   JOIN (SELECT DISTINCT CEKSENTIP, DEKONT_PRGNO, SUBE_KODU, SC_NO
                                                         FROM {CEKSENDEK} CEKSENDEK WHERE DEKONT_PRGNO = 11) CS
                                                     ON (CS.SUBE_KODU = F.SUBE_KODU
                                                         AND (%1 OR (POSITION('KUR FARKI' IN F.ACIKLAMA) > 0 AND %2)))
                                                   WHERE %3 GROUP BY F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA
                                                   HAVING COUNT(*) > 1))")
                                    .arg(ChequeNumberAt(12), ChequeNumberAt(1), kReturnLine);
    const QString kindInText =
        QString(R"((NOT %1 OR CASE WHEN CS.CEKSENTIP IN (1, 2) THEN POSITION('ÇEK İADESİ ' IN F.ACIKLAMA) > 0
                                                        ELSE POSITION('SEN.İADESİ ' IN F.ACIKLAMA) > 0 END))")
            .arg(sameNumbers);
    return QString(R"(
        JOIN (SELECT CEKSENTIP, DEKONT_PRGNO, SUBE_KODU, SC_NO, MAX(FISNO) FISNO, MAX(ISLEM_TARIHI) ISLEM_TARIHI
              FROM {CEKSENDEK} CEKSENDEK
              WHERE DEKONT_PRGNO = 11 AND EXTRACT(YEAR FROM ISLEM_TARIHI) = :yil AND EXTRACT(MONTH FROM ISLEM_TARIHI) = :ay
              GROUP BY CEKSENTIP, DEKONT_PRGNO, SUBE_KODU, SC_NO) CS
          ON (CS.SUBE_KODU = F.SUBE_KODU AND %1 AND %2
              AND (%3 OR (POSITION('KUR FARKI' IN F.ACIKLAMA) > 0 AND %4))))")
        .arg(kindOfLine, kindInText, ChequeNumberAt(12), ChequeNumberAt(1));
}

SourceStep ReturnStep()
{
    return {.join = ReturnJoin(),
            .found = QString("DEKOTRA.DEKONT_NO IS NULL AND %1").arg(kReturnLine),
            .belgeTipi = "CASE WHEN CS.CEKSENTIP IN (1, 2) THEN 'Ç.Iade' ELSE 'S.Iade' END",
            .belgeNo = "CASE WHEN CS.DEKONT_PRGNO = 11 THEN CS.FISNO ELSE CS.SC_NO END",
            .tarih = "CS.ISLEM_TARIHI",
            .odemeTuru = "NULL",
            .kaynakDovKur = ":digerKur",
            .preference = "CS.CEKSENTIP, CS.SC_NO"};
}

/// A cheque's or note's slip that the key names: branch at 4, series at 9, slip number at 11 and cheque at 19.
constexpr auto kSlipOfKey =
    R"((CAST(CS.SUBE_KODU AS varchar) = COALESCE(NULLIF(LTRIM(TRIM(SUBSTRING(F.ENTEGREFKEY, 4, 5)), '0'), ''), '0')
                          AND CS.SERI_NO = TRIM(SUBSTRING(F.ENTEGREFKEY, 9, 2))
                          AND CAST(CS.DEKONT_NO AS varchar) = LTRIM(SUBSTRING(F.ENTEGREFKEY, 11, 8), '0')
                          AND CS.SC_NO = RTRIM(SUBSTRING(F.ENTEGREFKEY, 19, 15))))";
const QString kSlipJoin = QString("\n    JOIN {CEKSENDEK} CS ON ") + kSlipOfKey;

SourceStep SlipStep()
{
    QString kinds = "CASE";
    for (const auto& [programs, cheque, note] : {std::tuple{"3, 6, 35, 36, 45, 46", "Ç.Tah", "S.Tah"},
                                                 {"4, 5", "Ç.Pro", "S.Pro"},
                                                 {"7, 8, 16", "Ç.Kar", "S.Kar"},
                                                 {"10, 49", "Ç.Ode", "S.Ode"},
                                                 {"11", "Ç.Iade", "S.Iade"}})
        kinds += QString(" WHEN CS.DEKONT_PRGNO IN (%1) THEN CASE WHEN CS.CEKSENTIP IN (1, 2) THEN '%2' ELSE '%3' END")
                     .arg(programs, cheque, note);
    return {
        .join = kSlipJoin,
        .found =
            QString("DEKOTRA.DEKONT_NO IS NULL AND SUBSTRING(F.ENTEGREFKEY, 3, 2) <> '41' AND NOT %1").arg(kReturnLine),
        .belgeTipi = kinds + " END",
        .belgeNo = "CS.FISNO",
        .tarih = "CS.ISLEM_TARIHI",
        .odemeTuru = "CASE WHEN CS.DEKONT_PRGNO IN (3, 6, 10, 35, 36, 45, 46, 49) THEN 'Banka' END",
        .kaynakDovKur = ":digerKur",
        .preference = "CS.DEKONT_PRGNO, CS.CEKSENTIP"};
}

/// A receipt's document, but for a foreign-trade file: the number only left empty at an import's closing, the value
/// date always, and the rate from the file's kind.
SourceStep ForeignTradeStep()
{
    SourceStep step = VoucherStep();
    const QString seriesAndNumber = "COALESCE(DEKOTRA.SERI_NO, '') || CAST(DEKOTRA.DEKONT_NO AS varchar(10))";
    step.belgeNo = QString(R"(CASE WHEN %1 THEN NULL WHEN DEKOTRA.BELGE_TIPI = 'İcmal Listesi' THEN %2
                                   WHEN TRIM(DEKOTRA.FISNO) <> '' THEN DEKOTRA.FISNO ELSE %2 END)")
                       .arg(kImportClosing, seriesAndNumber);
    step.tarih = QString(R"(CASE WHEN %1 THEN NULL WHEN DEKOTRA.VALORTRH > DATE '1900-01-01' THEN DEKOTRA.VALORTRH
                                 ELSE DEKOTRA.TARIH END)")
                     .arg(kImportClosing);
    step.kaynakDovKur = QString(R"(CASE WHEN %1 THEN NULL
                                        WHEN UPPER(SUBSTRING(F.ENTEGREFKEY, 1, 2)) = 'IT' THEN 'İthalat Sözleşmesi'
                                        WHEN UPPER(SUBSTRING(F.ENTEGREFKEY, 1, 2)) = 'IH' THEN 'İhracat Sözleşmesi'
                                        ELSE :digerKur END)")
                            .arg(kImportClosing);
    // Branches number their files each for itself: the line's own branch's voucher of the file, where it has one.
    step.preference = "DEKOTRA.SUBE_KODU <> F.SUBE_KODU, DEKOTRA.INCKEYNO";
    return step;
}

// A producer receipt's key holds its number at 3, as the receipt is numbered.
constexpr auto kProducerJoin = R"(
    LEFT JOIN {MUSTAHSI} MUSTAHSI ON (MUSTAHSI.FATIRS_NO = RTRIM(SUBSTRING(F.ENTEGREFKEY, 3, 15))))";

SourceStep ProducerStep()
{
    return {.found = "MUSTAHSI.FATIRS_NO IS NOT NULL",
            .belgeTipi = "'Müstahsil'",
            .belgeNo = "MUSTAHSI.FATIRS_NO",
            .tarih = "MUSTAHSI.TARIH",
            .odemeTuru = "CASE WHEN MUSTAHSI.TIPI = 1 THEN 'Nakit' END",
            .kaynakDovKur = ":digerKur",
            // Branches number their receipts each for itself: the line's own branch's receipt, where it has one.
            .preference = "MUSTAHSI.SUBE_KODU <> F.SUBE_KODU, MUSTAHSI.SUBE_KODU"};
}

// A bank line: the bank movements of the run's dates with its key, and a letter of guarantee that the key names at 19,
// or a guarantee's movement (no reversal) that it names at 12 with the movement's voucher number (trailing blanks do
// not count).
constexpr auto kBankJoin = R"(
    LEFT JOIN (SELECT DISTINCT H.BELGENO, H.TARIH, H.ENTEGREFKEY, L.DEKONTNO
               FROM {BNKHESTRA} H LEFT JOIN {BNKLOGTRA} L ON (L.ENTEGREFKEY = H.ENTEGREFKEY)
               WHERE H.HARTURU <> 0 AND H.TARIH BETWEEN :ilk AND :son) BNK ON (BNK.ENTEGREFKEY = F.ENTEGREFKEY)
    LEFT JOIN BNKTEMSABIT ON (BNKTEMSABIT.TEMTURU = 0 AND BNKTEMSABIT.KAYITNO = TRIM(SUBSTRING(F.ENTEGREFKEY, 19, 15)))
    LEFT JOIN (SELECT KAYITNO, COALESCE(DEKONTNO, '') DEKONTNO FROM BNKTEMTRA WHERE COALESCE(TERSINCKEYNO, 0) = 0
               GROUP BY KAYITNO, COALESCE(DEKONTNO, '')) BNKTEMTRA
        ON (BNKTEMTRA.KAYITNO = TRIM(SUBSTRING(F.ENTEGREFKEY, 12, 15))
            AND RTRIM(BNKTEMTRA.DEKONTNO) = RTRIM(COALESCE(BNK.BELGENO, ''))))";

SourceStep BankStep()
{
    constexpr auto letter = "TRIM(BNKTEMSABIT.TEMMEKNO) <> ''";
    constexpr auto guaranteeMovement = "TRIM(BNKTEMTRA.KAYITNO) <> ''";
    constexpr auto undocumented = "SUBSTRING(F.ENTEGREFKEY, 3, 3) = '023'";
    constexpr auto letterClosed = "SUBSTRING(F.ENTEGREFKEY, 6, 16) = 'VERILENTEMMEKKAP'";
    return {
        .found = "BNK.ENTEGREFKEY IS NOT NULL",
        .belgeTipi = QString("CASE WHEN %1 OR %2 THEN 'Teminat Mektubu' WHEN %3 THEN NULL ELSE 'Dekont' END")
                         .arg(letter, guaranteeMovement, undocumented),
        .belgeNo = QString(R"(CASE WHEN %1 THEN BNKTEMSABIT.TEMMEKNO WHEN %2 THEN NULL WHEN %3 THEN BNKTEMTRA.DEKONTNO
                                   WHEN TRIM(BNK.BELGENO) <> '' THEN BNK.BELGENO
                                   WHEN TRIM(BNK.DEKONTNO) <> '' THEN SUBSTRING(BNK.DEKONTNO, 1, 17)
                                   ELSE SUBSTRING(F.ENTEGREFKEY, 6, 17) END)")
                       .arg(letter, undocumented, guaranteeMovement),
        .tarih = QString(R"(CASE WHEN %1 THEN CASE WHEN %2 THEN BNKTEMSABIT.KAPANISTARIH ELSE BNKTEMSABIT.TARIH END
                                 WHEN %3 THEN NULL ELSE BNK.TARIH END)")
                     .arg(letter, letterClosed, undocumented),
        .odemeTuru =
            QString("CASE WHEN %1 OR %2 OR %3 THEN NULL ELSE 'Banka' END").arg(undocumented, letter, guaranteeMovement),
        .kaynakDovKur = ":digerKur",
        .preference = "BNK.TARIH, BNK.BELGENO, BNK.DEKONTNO, BNKTEMTRA.DEKONTNO",
    };
}

// A foreign-trade voucher is matched line by line.
constexpr auto kForeignTradeJoin = R"(
    LEFT JOIN {DEKOTRA} DEKOTRA ON (DEKOTRA.ENTEGREFKEY = F.ENTEGREFKEY AND DEKOTRA.SIRA_NO = F.SIRA))";

/// One of the four modules of cheques and notes: its key, its table, and the document types of a single paper that
/// comes in and that is handed on.
struct Paper {
    const char* modul;
    const char* table;
    bool cheque;
    const char* received;
    const char* given;
    /// Where a paper that is handed on must have gone to count as a payment; null for anywhere.
    const char* paymentPlaces;
};

constexpr Paper kPapers[] = {
    {"07", "MSEN", false, "M.Senet", "S.Ciro", "T"},
    {"08", "BSEN", false, "B.Senet", "B.Senet", nullptr},
    {"09", "MCEK", true, "M.Çek", "Ç.Ciro", "CT"},
    {"10", "BCEK", true, "B.Çek", "B.Çek", nullptr},
};

/// The papers of the four modules as one set, with the module's parameters: whether it posts a line for each paper
/// (TAVDETAY), and whether that line's description names the printed serial rather than the number (SERIDEN).
QString PapersAndOptions()
{
    QStringList options;
    for (const Paper& paper : kPapers) {
        options << QString(R"(SELECT '%1' MODUL, %3 CEK,
                                     COALESCE((SELECT SC_TAVDETAY = 'E' FROM %2PAR LIMIT 1), FALSE) TAVDETAY,
                                     COALESCE((SELECT %4 = 'E' FROM %2PAR LIMIT 1), FALSE) SERIDEN)")
                       .arg(paper.modul, paper.table, paper.cheque ? "TRUE" : "FALSE",
                            spare::cekparam::SeridenAciklama);
    }
    return QString(R"(
        JOIN (%1) OPT ON (OPT.MODUL = SUBSTRING(F.ENTEGREFKEY, 1, 2)))")
        .arg(options.join(" UNION ALL "));
}

/// The paper that the line names: by the slip it came (A) or left (V) with, or as a single paper by its own number.
/// A paper that left with the slip may have come back since, and then only its history knows the slip; where it has
/// left again with another slip, its own date is that slip's, and its history tells the day of the line's. Each paper
/// stands under each of its numbers, so that lines and papers meet by equal keys, with the number of papers that the
/// slip holds. Only the slips that the month's lines name are counted, each with all of its papers. The number that a
/// line's description names counts without the blanks after it. A line that names no paper stays, without one. A slip
/// is counted within its branch, as each branch numbers its own slips.
QString PaperJoin()
{
    QStringList papers;
    for (const Paper& paper : kPapers)
        papers << QString(R"(SELECT '%1' MODUL, K.KIND, K.BORDRO, K.SIRA, P.SC_NO, P.CEKSERI, P.SC_YERI, P.SC_GIRTRH,
                                    P.SC_CIKTRH, P.VADETRH, P.SUBE_KODU
                             FROM {%2} P CROSS JOIN LATERAL (VALUES ('A', P.SC_ALB_NO, 0), ('V', P.SC_VERB_NO, 0), ('', P.SC_NO, 0))
                                  K (KIND, BORDRO, SIRA)
                             UNION ALL
                             SELECT '%1', 'V', L.SC_VERB_NO, 1, P.SC_NO, P.CEKSERI, P.SC_YERI, P.SC_GIRTRH,
                                    CASE WHEN COALESCE(TRIM(P.SC_VERB_NO), '') NOT IN ('', L.SC_VERB_NO) THEN L.TARIH
                                         ELSE P.SC_CIKTRH END,
                                    P.VADETRH, P.SUBE_KODU
                             FROM {%2} P JOIN TBLCEKSENLOG L ON (L.SC_NO = P.SC_NO))")
                      .arg(paper.modul, paper.table);
    return QString(R"(
        LEFT JOIN (SELECT P.*, COUNT(*) FILTER (WHERE P.SIRA = 0) OVER (PARTITION BY P.MODUL, P.KIND, P.BORDRO, P.SUBE_KODU) SAYI
                   FROM (%1) P
                   WHERE P.BORDRO IN (SELECT RTRIM(SUBSTRING(L.ENTEGREFKEY, 4, 15)) FROM %2 L WHERE L.KAYNAK = %3)) CS
            ON (CS.MODUL = OPT.MODUL AND CS.BORDRO = SLIP.BORDRO
                AND CS.KIND = CASE WHEN SLIP.KIND IN ('A', 'V') THEN SLIP.KIND WHEN SLIP.KIND <> 'K' THEN '' END
                AND (CAST(:subeler AS boolean) OR CS.SUBE_KODU = :sube)
                AND (NOT OPT.TAVDETAY OR PAPERNO.NO = ''
                     OR CASE WHEN OPT.SERIDEN THEN CS.CEKSERI ELSE CS.SC_NO END = RTRIM(PAPERNO.NO))))")
        .arg(papers.join(" UNION ALL "), kLines)
        .arg(prepEntCekSenet);
}

/// A CASE over the line's module, from each paper's own text.
template <typename Text>
QString ByModule(Text text)
{
    QString cases = "CASE OPT.MODUL";
    for (const Paper& paper : kPapers)
        cases += QString(" WHEN '%1' THEN %2").arg(paper.modul, text(paper));
    return cases + " END";
}

/// What a cheque's or note's line says of its paper, as expressions over the line F and its module's options OPT:
/// the slip's kind at 3 (A the slip it came with, V the one it left with, K none), at 4 the slip's number, or with no
/// kind the paper's own, and the paper's number or serial after "NO:" in the description, whose dropped zeros come
/// back where the special parameter asks for it. Written out in place, so that the planner meets plain expressions.
QString WithChequeLineTerms(QString text)
{
    const QString named = R"((CASE WHEN COALESCE(POSITION('NO:' IN F.ACIKLAMA), 0) = 0 THEN ''
                                   WHEN OPT.SERIDEN THEN SUBSTRING(F.ACIKLAMA FROM POSITION('NO:' IN F.ACIKLAMA) + 3)
                                   ELSE SUBSTRING(F.ACIKLAMA, POSITION('NO:' IN F.ACIKLAMA) + 3, 15) END))";
    const QString number = QString(R"((CASE WHEN OPT.SERIDEN OR NOT CAST(:belgeNoDuzenle AS boolean) OR %1 = ''
                                                 OR %1 LIKE '0%' THEN %1
                                            WHEN %1 ~ '^[A-Z]' THEN SUBSTRING(%1, 1, 1) || LPAD(SUBSTRING(%1, 2, 14), 14, '0')
                                            ELSE LPAD(%1, 15, '0') END))")
                               .arg(named);
    return text.replace("SLIP.KIND", "SUBSTRING(F.ENTEGREFKEY, 3, 1)")
        .replace("SLIP.BORDRO", "RTRIM(SUBSTRING(F.ENTEGREFKEY, 4, 15))")
        .replace("PAPERNO.NO", number);
}

/// The document of a cheque's or note's line, as its module posts it: each paper on its own line, or the whole slip.
SourceStep PaperStep()
{
    const QString received = ByModule([](const Paper& paper) { return QString("'%1'").arg(paper.received); });
    const QString given = ByModule([](const Paper& paper) { return QString("'%1'").arg(paper.given); });
    const QString payment = ByModule([](const Paper& paper) {
        if (!paper.paymentPlaces)
            return QString("TRUE");
        return QString(
                   "SLIP.KIND = 'A' OR (SLIP.KIND = 'V' AND POSITION(CS.SC_YERI IN '%1') > 0 AND LENGTH(CS.SC_YERI) = 1)")
            .arg(paper.paymentPlaces);
    });
    const QString byDueDate = "(OPT.CEK AND CAST(:cekVadeTarihi AS boolean))";
    // Only a line of a slip can be reported as its slip, and only where the slip holds more than one paper.
    const QString slipRule = R"((SLIP.KIND IN ('A', 'V') AND CS.SAYI <> 1
                                 AND CASE WHEN OPT.CEK THEN CAST(:cekBordro AS boolean) ELSE CAST(:senetBordro AS boolean) END))";
    const QString perPaper = QString("(OPT.TAVDETAY AND NOT %1)").arg(slipRule);
    const QString paperNumber = "COALESCE(NULLIF(SUBSTRING(CS.CEKSERI, 1, 25), ''), CS.SC_NO)";
    const QString date =
        QString("CASE WHEN %1 THEN CS.VADETRH WHEN SLIP.KIND = 'V' THEN CS.SC_CIKTRH ELSE CS.SC_GIRTRH END")
            .arg(byDueDate);
    // A whole slip that left has no one due date: the day it left counts.
    const QString documentDate = QString(R"(CASE WHEN PAPERNO.NO = '' AND SLIP.KIND = 'V' AND %1 THEN CS.SC_CIKTRH
                                                 ELSE COALESCE(%2, (SELECT MIN(L.TARIH) FROM TBLCEKSENLOG L
                                                                    WHERE SLIP.KIND = 'V' AND L.SC_NO = CS.SC_NO
                                                                      AND L.SC_VERB_NO = SLIP.BORDRO)) END)")
                                     .arg(byDueDate, date);
    SourceStep step{
        .join = PaperJoin(),
        .found = "CS.SC_NO IS NOT NULL",
        .belgeTipi = QString("CASE WHEN %1 THEN CASE WHEN SLIP.KIND = 'A' THEN %2 ELSE %3 END "
                             "WHEN OPT.CEK THEN 'Çek Bordrosu' ELSE 'Senet Bordrosu' END")
                         .arg(perPaper, received, given),
        .belgeNo = QString(R"(CASE WHEN %1 AND PAPERNO.NO <> '' THEN %2
                                   WHEN SLIP.KIND IN ('A', 'V') THEN SLIP.BORDRO
                                   WHEN NOT OPT.TAVDETAY THEN %2 END)")
                       .arg(perPaper, paperNumber),
        .tarih = QString("CASE WHEN %1 > DATE '1900-01-01' THEN %1 END").arg(documentDate),
        .odemeTuru = QString("CASE WHEN %1 THEN CASE WHEN OPT.CEK THEN 'Çek' ELSE 'Senet' END END").arg(payment),
        .kaynakDovKur = ":digerKur",
        // Branches number their slips each for itself: a paper of the line's own branch, where one matches.
        .preference = "CS.SUBE_KODU <> F.SUBE_KODU, CS.SIRA, CS.SC_NO",
    };
    for (QString* text : {&step.join, &step.found, &step.belgeTipi, &step.belgeNo, &step.tarih, &step.odemeTuru})
        *text = WithChequeLineTerms(*text);
    return step;
}

// The cash movements that a cash line of the month may stand for, each with the ledger accounts that a journal line of
// it may be booked to: the register's own (or that of the bank account of its card contract), the counter account that
// it names, and the ledger account of the current account or bank account that it names. A line meets a movement of
// its own key, whatever its date, or one of its own date.
QString CashRecords(bool incomingTransfersOnly)
{
    return QString(R"(
        SELECT KASA.KSMAS_KOD, KASA.TARIH, KASA.IO, KASA.SIRA, KASA.FISNO KASA_FISNO, KASA.TARIH KASA_TARIH, KASA.ZAMAN,
               KASA.TIP, KASA.ENTEGREFKEY, COALESCE(KASA.KRTSOZMASINCKEYNO, 0) KRTSOZMASINCKEYNO, KASAEK.%4 BELGE_TIPI,
               HESAP.KOD HESAP
        FROM {KASA} KASA
        LEFT JOIN TBLKRTSOZMAS S ON (S.INCKEYNO = KASA.KRTSOZMASINCKEYNO)
        LEFT JOIN TBLBNKHESSABIT KART ON (KART.KOVHESKODU = S.BANKAKOVHESKODU)
        LEFT JOIN TBLCASABIT CARI ON (KASA.CARI_TAV = 'C' AND CARI.CARI_KOD = KASA.KOD)
        LEFT JOIN TBLBNKHESSABIT BANKA ON (KASA.CARI_TAV = 'B' AND BANKA.KOVHESKODU = KASA.KOD)
        LEFT JOIN TBLKASAMAS KM ON (KM.KSMAS_KOD = KASA.KSMAS_KOD AND KM.SUBE_KODU = KASA.SUBE_KODU)
        LEFT JOIN {KASAEK} KASAEK ON (KASAEK.KSMAS_KOD = KASA.KSMAS_KOD AND KASAEK.KASATARIH = KASA.TARIH
                                      AND KASAEK.KASAIO = KASA.IO AND KASAEK.KASASIRA = KASA.SIRA)
        CROSS JOIN LATERAL (VALUES (COALESCE(KART.KOVTAVKODU, KM.TAV_KOD)), (KASA.KOD), (CARI.M_KOD), (BANKA.KOVTAVKODU))
            HESAP (KOD)
        WHERE COALESCE(KASA.GECERLI, 'E') = 'E' AND HESAP.KOD IS NOT NULL %1
          AND (KASA.TARIH BETWEEN :ilk AND :son
               OR KASA.ENTEGREFKEY IN (SELECT L.ENTEGREFKEY FROM %2 L WHERE L.KAYNAK = %3)))")
        .arg(incomingTransfersOnly ? "AND (KASA.TIP <> 'T' OR KASA.IO = 'G')" : "", kLines)
        .arg(prepEntKasa)
        .arg(spare::dekontek::BelgeTipi);
}

/// Each cash movement that a cash line of the month stands for: by the same key (way 1), or by the time of entry at 11
/// or at 13 of its key and the same date (way 2), either way booked to one of the movement's accounts. Without card
/// processing through the bank a movement with a card contract stands for none. A line counts the movements that
/// it matches in each way (AYNI_YOL) and in both (HER_YOL).
QString CashMatches(bool incomingTransfersOnly)
{
    const QString lines = QString(R"(SELECT F.FISNO, F.SIRA, F.HES_KOD, F.TARIH, F.ENTEGREFKEY FROM %1 F
                                     WHERE F.KAYNAK = %2 AND F.ENTEGREFKEY IS NOT NULL)")
                              .arg(kLines)
                              .arg(prepEntKasa);
    const QString ways = QString(R"(
        SELECT L.FISNO LFISNO, L.SIRA LSIRA, 1 YOL, K.* FROM (%1) L JOIN (%2) K ON (K.HESAP = L.HES_KOD AND K.ENTEGREFKEY = L.ENTEGREFKEY)
        UNION ALL
        SELECT L.FISNO, L.SIRA, 2, K.* FROM (%1) L JOIN (%2) K
            ON (K.HESAP = L.HES_KOD AND K.ZAMAN = SUBSTRING(L.ENTEGREFKEY, 11, 8) AND K.TARIH = L.TARIH)
        UNION ALL
        SELECT L.FISNO, L.SIRA, 2, K.* FROM (%1) L JOIN (%2) K
            ON (K.HESAP = L.HES_KOD AND K.ZAMAN = SUBSTRING(L.ENTEGREFKEY, 13, 8) AND K.TARIH = L.TARIH))")
                             .arg(lines, CashRecords(incomingTransfersOnly));
    return QString(R"(
        JOIN (SELECT M.*, COUNT(*) OVER (PARTITION BY M.LFISNO, M.LSIRA, M.YOL) AYNI_YOL,
                     COUNT(*) OVER (PARTITION BY M.LFISNO, M.LSIRA) HER_YOL
              FROM (SELECT DISTINCT W.LFISNO, W.LSIRA, W.YOL, W.KSMAS_KOD, W.TARIH, W.IO, W.SIRA, W.KASA_FISNO,
                                    W.KASA_TARIH, W.TIP, W.KRTSOZMASINCKEYNO, W.BELGE_TIPI
                    FROM (%1) W
                    WHERE CAST(:krediBankada AS boolean) OR W.KRTSOZMASINCKEYNO = 0) M) KS
            ON (KS.LFISNO = F.FISNO AND KS.LSIRA = F.SIRA))")
        .arg(ways);
}

/// A line whose key holds "KUR FARKI" books an exchange difference.
constexpr auto kExchangeDifference = "COALESCE(POSITION('KUR FARKI' IN F.ENTEGREFKEY) > 0, FALSE)";
constexpr auto kCardPayment =
    R"(CASE WHEN KS.KRTSOZMASINCKEYNO = 0 THEN 'Nakit' WHEN KS.KRTSOZMASINCKEYNO >= 1 THEN 'Kredi Kartı' END)";

/// The cash movement's document; an exchange difference has none unless the pass is the last.
SourceStep CashStep(bool completion)
{
    const QString exchange = completion ? "FALSE" : kExchangeDifference;
    return {
        .join = CashMatches(completion),
        .found = completion ? "CAST(:kasaTekrarli AS boolean)"
                            : "CASE WHEN CAST(:kasaEkKontrol AS boolean) THEN KS.HER_YOL ELSE KS.AYNI_YOL END = 1",
        .belgeTipi = QString(R"(CASE WHEN TRIM(KS.BELGE_TIPI) <> '' THEN KS.BELGE_TIPI WHEN KS.TIP = 'F' THEN 'Fatura'
                                     WHEN %1 OR KS.TIP = 'T' THEN NULL WHEN KS.IO = 'G' THEN 'Kasa' ELSE 'Tediye' END)")
                         .arg(exchange),
        .belgeNo = "CASE WHEN KS.TIP = 'T' THEN NULL WHEN KS.KASA_FISNO = 'KREDI' THEN F.FISNO ELSE KS.KASA_FISNO END",
        .tarih = QString("CASE WHEN KS.TIP = 'T' OR %1 THEN NULL ELSE KS.KASA_TARIH END").arg(exchange),
        .odemeTuru = QString(R"(CASE WHEN KS.TIP = 'T' THEN NULL WHEN KS.KASA_FISNO = 'KREDI' THEN 'Kredi Kartı'
                                     WHEN %1 THEN NULL ELSE %2 END)")
                         .arg(exchange, kCardPayment),
        .kaynakDovKur = ":digerKur",
        .preference = "KS.YOL, KS.KSMAS_KOD, KS.TARIH, KS.IO, KS.SIRA",
    };
}

/// A quick collection by card, which no cash movement stands for: its cash voucher's number at 21 of the key.
SourceStep CardCollectionStep()
{
    return {
        .join = R"(
            JOIN (SELECT ENTEGREFKEY, MAX(COALESCE(KRTSOZMASINCKEYNO, -1)) KRTSOZMASINCKEYNO FROM {TAHSILAT} T
                  GROUP BY ENTEGREFKEY) TAHSILAT ON (TAHSILAT.ENTEGREFKEY = F.ENTEGREFKEY))",
        .found = R"(NOT CAST(:krediBankada AS boolean) AND TAHSILAT.KRTSOZMASINCKEYNO >= 1
                    AND COALESCE(POSITION('NAKİT' IN F.ACIKLAMA), 0) = 0)",
        .belgeTipi = "'Kasa'",
        .belgeNo = R"(CASE WHEN LTRIM(SUBSTRING(F.ENTEGREFKEY, 21, 15), '0') = 'KREDI' THEN F.FISNO
                           ELSE LTRIM(SUBSTRING(F.ENTEGREFKEY, 21, 15), '0') END)",
        .tarih = "F.TARIH",
        .odemeTuru = "'Kredi Kartı'",
        .kaynakDovKur = ":digerKur",
        .preference = "F.SIRA",
    };
}

/// A cash voucher's line that no movement stands for takes the one document that the voucher's staged lines carry.
SourceStep VoucherDocumentStep()
{
    return {
        .join = QString(R"(
            JOIN (SELECT TAVYIL_KODU, TAVAY_KODU, TAVFISNO, MIN(BELGE_TIPI) BELGE_TIPI, MIN(BELGE_NO) BELGE_NO,
                         MIN(TARIH) TARIH, MIN(ODEME_TURU) ODEME_TURU, MIN(KAYNAKDOVKUR) KAYNAKDOVKUR
                  FROM %1 WHERE KAYNAK = %2 GROUP BY TAVYIL_KODU, TAVAY_KODU, TAVFISNO
                  HAVING COUNT(DISTINCT ROW(BELGE_NO, BELGE_TIPI, TARIH)) = 1) ONE
                ON ((ONE.TAVYIL_KODU, ONE.TAVAY_KODU, ONE.TAVFISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)))")
                    .arg(StagingTable())
                    .arg(prepEntKasa),
        .found = "TRUE",
        .belgeTipi = "ONE.BELGE_TIPI",
        .belgeNo = "ONE.BELGE_NO",
        .tarih = "ONE.TARIH",
        .odemeTuru = "ONE.ODEME_TURU",
        .kaynakDovKur = "ONE.KAYNAKDOVKUR",
        .preference = "F.SIRA",
        .readsStaging = true,
    };
}

const QStringList kKeyedPrefixes{"01", "11", "07", "08", "09", "10", "21", "06", "05", "37"};

/// Over the run's lines F: the lines of the source, found by their source's number, and those of the sources that it
/// shares lines with, by its own condition.
QString OfSource(const PreparationSource& source)
{
    QString condition = QString("F.KAYNAK = %1").arg(source.kind);
    for (const TPrepEntegKeyType other : source.sharesLinesOf)
        condition += QString(" OR (F.KAYNAK = %1 AND %2)").arg(other).arg(source.lines);
    return "(" + condition + ")";
}

/// The columns of a staged row, in the order of `StageInsert`'s ranked rows.
constexpr auto kStagedColumns = R"(BELGE_TIPI, BELGE_NO, TARIH, AYSIRA, TAVSIRA, TAVFISNO, BULUNAMADI, ODEME_TURU,
                                      TAVYIL_KODU, TAVAY_KODU, SUBE_KODU, KAYNAKDOVKUR, KAYNAK)";

/// The step's lines with the document that it finds, one row per line, numbered among them: its place among the
/// source's ways of finding a document comes first.
QString StepRows(const PreparationSource& source, const SourceStep& step, int place)
{
    return QString(R"(SELECT %1 ADIM, FISNO, SIRA, BELGE_TIPI, BELGE_NO, BELGE_TARIHI,
                             ROW_NUMBER() OVER (ORDER BY TARIH, FISNO, BA, HES_KOD, SIRA) AYSIRA, 0 BULUNAMADI, ODEME_TURU,
                             YIL_KODU, AY_KODU, SUBE_KODU, KAYNAKDOVKUR
                      FROM (SELECT DISTINCT ON (F.FISNO, F.SIRA) F.TARIH, F.FISNO, F.BA, F.HES_KOD, F.SIRA, F.YIL_KODU,
                                   F.AY_KODU, F.SUBE_KODU, %2 BELGE_TIPI, %3 BELGE_NO, %4 BELGE_TARIHI, %5 ODEME_TURU,
                                   %6 KAYNAKDOVKUR
                            FROM %7 F %8 %9
                            WHERE %10 AND %11
                            ORDER BY F.FISNO, F.SIRA, %12) D)")
        .arg(place)
        .arg(step.belgeTipi, step.belgeNo, step.tarih, step.odemeTuru, step.kaynakDovKur, kLines, source.join,
             step.join)
        .arg(OfSource(source), step.found, step.preference);
}

/// The source's lines without a document, in the order of all of its lines that may get such a row (`StageInsert`
/// numbers those that stay); they come last.
QString UnfoundRows(const PreparationSource& source)
{
    return QString(
               R"(SELECT 32767 ADIM, F.FISNO, F.SIRA, NULL BELGE_TIPI, NULL BELGE_NO, CAST(NULL AS date) BELGE_TARIHI,
                             ROW_NUMBER() OVER (ORDER BY %1) AYSIRA, 1 BULUNAMADI, NULL ODEME_TURU, F.YIL_KODU, F.AY_KODU,
                             F.SUBE_KODU, %2 KAYNAKDOVKUR
                      FROM %3 F WHERE %4 AND %5)")
        .arg(kLineOrder, source.unfoundRate, kLines, OfSource(source),
             source.unfoundOnly.isEmpty() ? "TRUE" : source.unfoundOnly);
}

/// The rows of a source whose joins keep every line and whose one step finds the documents, in one pass: each line
/// with the first document that the step finds for it, numbered among the lines found, or without a document where
/// the source gives such a row, numbered among those; as `StepRows` and `UnfoundRows` together would give them.
QString OnePassRows(const PreparationSource& source, const SourceStep& step)
{
    return QString(R"(SELECT * FROM (
                          SELECT 1 ADIM, FISNO, SIRA, CASE WHEN BULUNDU THEN BELGE_TIPI END BELGE_TIPI,
                                 CASE WHEN BULUNDU THEN BELGE_NO END BELGE_NO,
                                 CASE WHEN BULUNDU THEN BELGE_TARIHI END BELGE_TARIHI,
                                 CASE WHEN %14 THEN COUNT(*) OVER SATIRLAR
                                      WHEN BULUNDU THEN COUNT(*) FILTER (WHERE BULUNDU) OVER SATIRLAR
                                      ELSE COUNT(*) FILTER (WHERE BELGESIZ AND NOT BULUNDU) OVER SATIRLAR END AYSIRA,
                                 CASE WHEN BULUNDU THEN 0 ELSE 1 END BULUNAMADI,
                                 CASE WHEN BULUNDU THEN ODEME_TURU END ODEME_TURU, YIL_KODU, AY_KODU, SUBE_KODU,
                                 CASE WHEN BULUNDU THEN KAYNAKDOVKUR ELSE %1 END KAYNAKDOVKUR, BULUNDU, BELGESIZ
                          FROM (SELECT DISTINCT ON (F.FISNO, F.SIRA) F.TARIH, F.FISNO, F.BA, F.HES_KOD, F.SIRA,
                                       F.YIL_KODU, F.AY_KODU, F.SUBE_KODU, COALESCE(%2, FALSE) BULUNDU,
                                       COALESCE(%3, FALSE) BELGESIZ, %4 BELGE_TIPI, %5 BELGE_NO, %6 BELGE_TARIHI,
                                       %7 ODEME_TURU, %8 KAYNAKDOVKUR
                                FROM %9 F %10 %11
                                WHERE %12
                                ORDER BY F.FISNO, F.SIRA, COALESCE(%2, FALSE) DESC, %13) D
                          WINDOW SATIRLAR AS (ORDER BY TARIH, FISNO, BA, HES_KOD, SIRA ROWS UNBOUNDED PRECEDING)) W
                      WHERE BULUNDU OR BELGESIZ)")
        .arg(source.unfoundRate, step.found, source.unfoundOnly.isEmpty() ? "TRUE" : source.unfoundOnly, step.belgeTipi,
             step.belgeNo, step.tarih, step.odemeTuru, step.kaynakDovKur, kLines)
        .arg(source.join, step.join, OfSource(source), step.preference,
             QString(source.numbersAsOne ? "TRUE" : "FALSE"));
}

/// One statement that stages what the ways of finding (each `StepRows` or `UnfoundRows`) find: of a line, the first
/// way that finds it, and after `earlier` statements of the source only a line that they did not stage. Each line
/// comes once, so the rows are plainly inserted: checking each against the staging's key as it goes costs more than
/// finding the line. Where ways or earlier statements take lines from a later way, the rows that stay of each way are
/// numbered again among themselves, in the order of their lines: a way numbers the lines that it stages, as a step
/// of its own would, and not those that a way before it staged.
QString StageInsert(const PreparationSource& source, const QStringList& ways, bool earlier)
{
    const QString absent = QString(R"(WHERE NOT EXISTS (SELECT 1 FROM %1 S
                                                      WHERE S.KAYNAK = %2 AND S.TAVFISNO = R.FISNO AND S.TAVSIRA = R.SIRA
                                                        AND S.TAVYIL_KODU = R.YIL_KODU AND S.TAVAY_KODU = R.AY_KODU))")
                               .arg(StagingTable())
                               .arg(source.kind);
    // A single way gives each line once already.
    const QString rows = ways.size() == 1 ? ways.first()
                                          : QString(R"(SELECT DISTINCT ON (W.FISNO, W.SIRA) W.*
                                                       FROM (%1) W
                                                       ORDER BY W.FISNO, W.SIRA, W.ADIM)")
                                                .arg(ways.join("\n                                  UNION ALL\n"));
    const QString number =
        ways.size() == 1 && !earlier ? "AYSIRA" : "ROW_NUMBER() OVER (PARTITION BY R.ADIM ORDER BY R.AYSIRA)";
    return QString(R"(INSERT INTO %1 (%2)
                      SELECT BELGE_TIPI, BELGE_NO, BELGE_TARIHI, %6, SIRA, FISNO, BULUNAMADI, ODEME_TURU, YIL_KODU,
                             AY_KODU, SUBE_KODU, KAYNAKDOVKUR, %3
                      FROM (%4) R
                      %5)")
        .arg(StagingTable(), kStagedColumns)
        .arg(source.kind)
        .arg(rows, earlier ? absent : QString(), number);
}

} // namespace

const std::vector<PreparationSource>& PreparationSources()
{
    static const std::vector<PreparationSource> sources{
        {.kind = prepEntFatura,
         .word = "FATURA",
         .lines = Prefix({"01"}),
         .join = kInvoiceJoin,
         .steps = {InvoiceStep()},
         // A line whose invoice is gone but whose cash receipt is found stays without a row.
         .unfoundOnly = QString("NOT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(kInvoiceCash, kInvoiceCashOfLine),
         .keepsEveryLine = true,
         .reader = 0},
        {.kind = prepEntDekont,
         .word = "DEKONT",
         .lines = Prefix({"11"}),
         .join = kVoucherJoin,
         .steps = {VoucherStep(), ReturnStep(), SlipStep()},
         // A return whose cheque is not found, and a line whose key names a cheque's slip, stay without a row.
         .unfoundOnly =
             QString("NOT %1 AND NOT EXISTS (SELECT 1 FROM {CEKSENDEK} CS WHERE %2)").arg(kReturnLine, kSlipOfKey),
         .reader = 1},
        {.kind = prepEntMustahsil,
         .word = "MUSTAHSIL",
         .lines = Prefix({"21"}),
         .join = kProducerJoin,
         .steps = {ProducerStep()},
         .keepsEveryLine = true,
         .reader = 1},
        {.kind = prepEntBanka,
         .word = "BANKA",
         .lines = Prefix({"37"}),
         .join = kBankJoin,
         .steps = {BankStep()},
         .keepsEveryLine = true,
         .reader = 2},
        {.kind = prepEntCari,
         .word = "CARI",
         .lines = Prefix({"05"}) + " AND SUBSTRING(F.ENTEGREFKEY, 1, 4) <> '0550'",
         .join = CurrentAccountJoin(),
         .steps = {CurrentAccountStep()},
         .unfoundLines = false,
         .reader = 3},
        {.kind = prepEntPersonel,
         .word = "PERSONEL",
         .lines = "SUBSTRING(F.ENTEGREFKEY, 1, 3) = 'VAV'",
         .steps = {PayrollStep()},
         .unfoundLines = false,
         .reader = 3},
        {.kind = prepEntDisTicaret,
         .word = "DISTICARET",
         .lines = "UPPER(SUBSTRING(F.ENTEGREFKEY, 1, 2)) IN ('IT', 'IH')",
         .join = kForeignTradeJoin,
         .steps = {ForeignTradeStep()},
         .keepsEveryLine = true,
         .reader = 2},
        {.kind = prepEntCekSenet,
         .word = "CEKSENET",
         .lines = Prefix({"07", "08", "09", "10"}),
         .join = PapersAndOptions(),
         .steps = {PaperStep()},
         .unfoundRate = "NULL",
         .keepsEveryLine = true,
         .numbersAsOne = true,
         .reader = 4},
        // A line without a key stands with the cash lines of its voucher; of those, only a daily cash line is the
        // cash source's when nothing documents it.
        {.kind = prepEntKasa,
         .word = "KASA",
         .lines = "COALESCE(SUBSTRING(F.ENTEGREFKEY, 1, 2), '06') = '06'",
         .steps = {CardCollectionStep(), CashStep(false), VoucherDocumentStep(), CashStep(true)},
         .unfoundOnly = "(F.ENTEGREFKEY IS NOT NULL OR COALESCE(POSITION('GÜNLÜK KASA ' IN F.ACIKLAMA), 0) > 0)",
         .reader = 5},
        {.kind = prepEntKeysiz,
         .word = "ENTKEYSIZ",
         .lines =
             "NOT (COALESCE(F.ENTEGREFKEY, '') <> '' AND (" + Prefix(kKeyedPrefixes) +
             " OR UPPER(SUBSTRING(F.ENTEGREFKEY, 1, 2)) IN ('IT', 'IH') OR SUBSTRING(F.ENTEGREFKEY, 1, 3) = 'VAV'))",
         .sharesLinesOf = {prepEntKasa},
         .reader = 5},
    };
    return sources;
}

const PreparationSource* FindPreparationSource(TPrepEntegKeyType kind)
{
    for (const PreparationSource& source : PreparationSources()) {
        if (source.kind == kind)
            return &source;
    }
    return nullptr;
}

const std::vector<TPrepEntegKeyType>& SourceOrder()
{
    static const std::vector<TPrepEntegKeyType> order{
        prepEntFatura,   prepEntDekont,     prepEntMustahsil, prepEntBanka,    prepEntCari,
        prepEntPersonel, prepEntDisTicaret, prepEntKeysiz,    prepEntCekSenet, prepEntKasa};
    return order;
}

namespace {

/// The source that serves a line of F, the first whose lines it is of; 0 for none.
QString LineSource()
{
    QString source = "CASE";
    for (const PreparationSource& each : PreparationSources())
        source += QString(" WHEN %1 THEN %2").arg(each.lines).arg(each.kind);
    return source + " ELSE 0 END";
}

} // namespace

QStringList ReadLinesStatements(const std::vector<TPrepEntegKeyType>& sources)
{
    const QString source = LineSource();
    // With the voucher's type, which the numbering may order by.
    const QString columns = QString(R"(F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA, F.TARIH, F.BA, F.HES_KOD, F.SUBE_KODU,
                                       F.ENTEGREFKEY, F.ACIKLAMA, F.ISLEMTIPI, M.FISTIP, %1)")
                                .arg(kInvoiceKey);
    QStringList kinds;
    for (const TPrepEntegKeyType kind : sources) {
        kinds << QString::number(kind);
        if (const PreparationSource* each = FindPreparationSource(kind)) {
            for (const TPrepEntegKeyType other : each->sharesLinesOf)
                kinds << QString::number(other);
        }
    }
    const QString ofSources = kinds.isEmpty() ? "TRUE" : QString("F.KAYNAK IN (%1)").arg(kinds.join(", "));
    return {
        QString("DROP TABLE IF EXISTS %1").arg(kLines),
        QString("CREATE TEMPORARY TABLE EDEFTERSATIR AS SELECT %1, CAST(0 AS smallint) KAYNAK FROM TBLTAVFIS F %2 "
                "WITH NO DATA")
            .arg(columns, kVoucher),
        // Each source's lines side by side, so that reading them touches their own pages alone.
        QString("INSERT INTO %1 SELECT * FROM (SELECT %2, CAST(%3 AS smallint) KAYNAK FROM TAVFIS F %4 WHERE %5) F "
                "WHERE %6 ORDER BY KAYNAK")
            .arg(kLines, columns, source, kVoucher, kMonthLines, ofSources),
        QString("CREATE INDEX ON %1 (KAYNAK)").arg(kLines),
        // As on the lines' table: the module that posted a line, which steps choose their lines by.
        QString("CREATE STATISTICS pg_temp.EDEFTERSATIR_KAYNAK ON (SUBSTRING(ENTEGREFKEY, 1, 2)) FROM %1").arg(kLines),
        // A small sample tells the number of each source's lines well enough, and costs little.
        "SET LOCAL default_statistics_target = 10", QString("ANALYZE %1").arg(kLines)};
}

QString AmbiguousInvoiceStatement(bool ofMonth)
{
    // Of the month's lines themselves, the lines are those that the run's table would hold, read once: the invoice
    // lines with the columns that the check reads, and the branches of every line, whose documents the lines may meet.
    // Every line has its voucher, which its key names.
    const QString lines = ofMonth ? QString("LINES") : QString(kLines);
    const QString month =
        ofMonth ? QString("WITH MONTH_LINES AS MATERIALIZED (SELECT F.FISNO, F.SIRA, F.ENTEGREFKEY, F.SUBE_KODU "
                          "FROM TAVFIS F WHERE %1), "
                          "LINES AS MATERIALIZED (SELECT F.*, %2, CAST(%3 AS smallint) KAYNAK FROM MONTH_LINES F "
                          "WHERE %4), "
                          "BRANCHES AS MATERIALIZED (SELECT DISTINCT SUBE_KODU FROM MONTH_LINES) ")
                      .arg(kMonthLines, kInvoiceKey, LineSource(), FindPreparationSource(prepEntFatura)->lines)
                : QString();
    // A line is ambiguous when its key meets more than one row of invoices and their e-invoices: two e-invoices of one
    // invoice, or two invoices under one key of other branches than its own. All lines of a key and a branch meet the
    // same rows, so each invoice is counted once for each.
    return month +
           QString(R"(SELECT F.FISNO, F.SIRA, F.ENTEGREFKEY
                              FROM %1 F
                              JOIN (SELECT FATURA_TIPI, FATURA_NO, FATURA_CARI, SATIR_SUBE FROM %2 I
                                    GROUP BY FATURA_TIPI, FATURA_NO, FATURA_CARI, SATIR_SUBE HAVING COUNT(*) > 1) FATUIRS
                                ON (%3)
                              WHERE F.KAYNAK = %4
                              ORDER BY F.FISNO, F.SIRA)")
               .arg(lines, WithDocuments(MonthInvoices(lines), ofMonth ? QString("BRANCHES") : lines), kSameInvoiceKey)
               .arg(prepEntFatura);
}

std::vector<std::vector<TPrepEntegKeyType>> SourcesByReader(const std::set<TPrepEntegKeyType>& chosen)
{
    std::vector<std::vector<TPrepEntegKeyType>> readers;
    for (const TPrepEntegKeyType kind : SourceOrder()) {
        const PreparationSource* source = FindPreparationSource(kind);
        if (!source || !chosen.contains(kind))
            continue;
        if (int(readers.size()) <= source->reader)
            readers.resize(source->reader + 1);
        readers[source->reader].push_back(kind);
    }
    std::erase_if(readers, [](const auto& kinds) { return kinds.empty(); });
    return readers;
}

QString MonthLines()
{
    return MonthLinesOfAnyAmount() + " AND F.TUTAR > 0";
}

QString MonthLinesOfAnyAmount()
{
    return R"(FROM TAVFIS F
              JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
              WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND (CAST(:subeler AS boolean) OR F.SUBE_KODU = :sube))";
}

QString EarlierMonthLines()
{
    return MonthLines() + " AND F.TARIH >= :ayBasi AND F.TARIH < :ilk";
}

QString LaterMonthLines()
{
    return MonthLines() + " AND F.TARIH > :son";
}

QString StagingTable()
{
    return "pg_temp.TMPEDEFTER";
}

QStringList StagedColumns()
{
    QStringList columns;
    for (const QString& column : QString(kStagedColumns).split(u','))
        columns << column.trimmed();
    return columns;
}

QString StagedRowsStatement()
{
    return QString("SELECT %1 FROM %2").arg(kStagedColumns, StagingTable());
}

void PrepareStaging()
{
    // A temporary table is the connection's own: two runs, also of two companies, never meet in it.
    Execute(R"(DROP TABLE IF EXISTS pg_temp.TMPEDEFTER;
               CREATE TEMPORARY TABLE TMPEDEFTER (
                   BELGE_TIPI varchar(50), BELGE_NO varchar(50), TARIH date, AYSIRA integer, TAVSIRA integer NOT NULL,
                   TAVFISNO varchar(20) COLLATE "C" NOT NULL, BULUNAMADI integer NOT NULL DEFAULT 0, ODEME_TURU varchar(50),
                   TAVYIL_KODU smallint NOT NULL, TAVAY_KODU smallint NOT NULL, SUBE_KODU integer, KAYNAKDOVKUR varchar(100),
                   KAYNAK smallint NOT NULL))");
}

void KeyStaging()
{
    // Built once over what the sources staged, rather than kept up row by row as they stage.
    Execute("CREATE UNIQUE INDEX ON pg_temp.TMPEDEFTER (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, KAYNAK)");
}

QStringList SourceStatements(const PreparationSource& source)
{
    if (source.keepsEveryLine) {
        Q_ASSERT(source.steps.size() == 1 && source.unfoundLines);
        return {WithDocuments(StageInsert(source, {OnePassRows(source, source.steps.front())}, false))};
    }
    // A step that reads what the steps before it staged starts a statement of its own.
    QStringList statements;
    QStringList ways;
    int place = 0;
    for (const SourceStep& step : source.steps) {
        if (step.readsStaging) {
            if (!ways.isEmpty())
                statements << StageInsert(source, ways, statements.size() > 0);
            ways.clear();
            // Its own inserts are not in the temporary table's statistics, which no one else takes.
            statements << "ANALYZE " + StagingTable();
        }
        ways << StepRows(source, step, ++place);
    }
    if (source.unfoundLines)
        ways << UnfoundRows(source);
    if (!ways.isEmpty())
        statements << StageInsert(source, ways, statements.size() > 0);
    for (QString& statement : statements)
        statement = WithDocuments(statement);
    return statements;
}

namespace {

/// Of a line's staged rows S, the one whose values it ends with comes first: with the overwrite the last found
/// document, else the first found one with a type, else the last found one; without a document the first row, which
/// only adds a row. A line's rows are of sources apart, so no two of them tie.
QString ChoiceOrder(bool overwrite)
{
    // The order in which the sources ran.
    QString ran = "CASE S.KAYNAK";
    for (int place = 0; place < int(SourceOrder().size()); ++place)
        ran += QString(" WHEN %1 THEN %2").arg(SourceOrder()[place]).arg(place + 1);
    ran += " END";
    constexpr auto found = "S.BULUNAMADI = 0";
    constexpr auto typed = "COALESCE(TRIM(S.BELGE_TIPI), '') <> ''";
    return overwrite ? QString("CASE WHEN %1 THEN 0 ELSE 1 END, CASE WHEN %1 THEN -%2 ELSE %2 END").arg(found, ran)
                     : QString(R"(CASE WHEN %1 AND %2 THEN 0 WHEN %1 THEN 1 ELSE 2 END,
                                                CASE WHEN %1 AND NOT %2 THEN -%3 ELSE %3 END)")
                           .arg(found, typed, ran);
}

} // namespace

QString ChosenRowsStatement(bool overwrite)
{
    return QString("SELECT DISTINCT ON (S.TAVFISNO, S.TAVSIRA) %1 FROM %2 S ORDER BY S.TAVFISNO, S.TAVSIRA, %3")
        .arg(QString(kStagedColumns), StagingTable(), ChoiceOrder(overwrite));
}

QString WriteDocumentsStatement(bool overwrite, bool chosen)
{
    // Where each line's row was chosen already, the staging is read as it stands. Each staged row meets the month's row
    // of its line once: the row there is updated where its values differ, and a line without one is given it.
    const QString staged =
        chosen
            ? QString(StagingTable())
            : QString("(SELECT DISTINCT ON (S.TAVFISNO, S.TAVSIRA) S.* FROM %1 S ORDER BY S.TAVFISNO, S.TAVSIRA, %2)")
                  .arg(StagingTable(), ChoiceOrder(overwrite));
    return QString(R"(MERGE INTO TBLTAVFISEK T
                      USING %1 S
                      -- Only the month's rows are read: the staged lines are all of it.
                      ON (T.TAVYIL_KODU, T.TAVAY_KODU, T.TAVFISNO, T.TAVSIRA) =
                         (S.TAVYIL_KODU, S.TAVAY_KODU, S.TAVFISNO, S.TAVSIRA)
                         AND T.TAVYIL_KODU = :yil AND T.TAVAY_KODU = :ay
                      WHEN MATCHED AND S.BULUNAMADI = 0 AND %2
                                   AND (T.AYSIRA, T.BELGE_TIPI, T.BELGE_NO, T.TARIH, T.%3, T.KAYNAKDOVKUR)
                                       IS DISTINCT FROM (S.AYSIRA, S.BELGE_TIPI, S.BELGE_NO, S.TARIH, S.ODEME_TURU,
                                                         S.KAYNAKDOVKUR) THEN
                          UPDATE SET AYSIRA = S.AYSIRA, BELGE_TIPI = S.BELGE_TIPI, BELGE_NO = S.BELGE_NO, TARIH = S.TARIH,
                                     %3 = S.ODEME_TURU, KAYNAKDOVKUR = S.KAYNAKDOVKUR
                      WHEN NOT MATCHED THEN
                          INSERT (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, AYSIRA, BELGE_TIPI, BELGE_NO, TARIH,
                                  ISLEM_TIPI, SUBE_KODU, %3, KAYNAKDOVKUR)
                          VALUES (S.TAVYIL_KODU, S.TAVAY_KODU, S.TAVFISNO, S.TAVSIRA, S.AYSIRA, S.BELGE_TIPI, S.BELGE_NO,
                                  S.TARIH, 1, S.SUBE_KODU, S.ODEME_TURU, S.KAYNAKDOVKUR))")
        .arg(staged, overwrite ? "TRUE" : "COALESCE(TRIM(T.BELGE_TIPI), '') = ''", spare::tavfisek::OdemeTuru);
}

Params SourceParams(const TEDefterParamData& run, const TBFormMasInfo& owner)
{
    const auto rate = [](const QString& text) { return text.isEmpty() ? Variant() : Variant(text); };
    const FaturaParametreleri invoices = GetFaturaParametreleri();
    return {{"yil", run.Yil},
            {"ay", run.Ay},
            {"ilk", run.BasTarih},
            {"son", run.BitTarih},
            {"subeler", run.SubelerDahil},
            {"sube", Session().GetSubeKodu()},
            {"alisKur", rate(owner.AlisFatKaynakDovizKur)},
            {"satisKur", rate(owner.SatisFatKaynakDovizKur)},
            {"digerKur", rate(owner.DigerKaynakDovizKur)},
            {"faturaKayitTarihi", TEDefterOzelPrmHelper::FaturaKayitlarindaKayitTarihiKullanilsin()},
            {"dekontIslemTarihi", TEDefterOzelPrmHelper::DekontKayitlarindaIslemTarihiKullanilsin()},
            {"dekontTuruBos", TEDefterOzelPrmHelper::DekontBelgeTuruBosKalabilsin()},
            {"belgeNoDuzenle", TEDefterOzelPrmHelper::BelgeNoDuzenle()},
            {"kasaEkKontrol", TEDefterOzelPrmHelper::KasaKayitlarindaEkKontrolYapilsin()},
            {"kasaTekrarli", TEDefterOzelPrmHelper::KasaTekrarliKayitlarKontrolEdilsin()},
            {"krediBankada", CardsThroughTheBank()},
            {"cekVadeTarihi", TEDefterOzelPrmHelper::CekKayitlarindaVadeTarihiKullanilsin()},
            {"cekBordro", TEDefterOzelPrmHelper::CekKayitlarindaBordroKullanilsin()},
            {"senetBordro", TEDefterOzelPrmHelper::SenetKayitlarindaBordroKullanilsin()},
            {"otomatikIslemTipi", Session().OtomatikIslemTipi},
            {"satisIrsTarihi", KeepsLineDate(invoices.sales)},
            {"alisIrsTarihi", KeepsLineDate(invoices.purchase)}};
}

} // namespace tavelmor
