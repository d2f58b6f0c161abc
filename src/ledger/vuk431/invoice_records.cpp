#include "ledger/vuk431/invoice_records.h"

#include "core/db/connection.h"
#include "core/db/snapshot_reader.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/invoice_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "ledger/vuk431/e_record_columns.h"
#include "ledger/vuk431/e_record_restrictions.h"
#include "platform/decimal.h"
#include "reporting/parameters/report_fields.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

namespace tavelmor {
namespace {

// The invoices of the period, by their key, and the journal vouchers they are posted on: one row per invoice and
// voucher, in the order of the document's key. The invoice posting writes "01", the kind, the number padded to 15
// and the account code as a line's integration key. The party is named by the invoice, or else by its account. Of the
// invoice's extension rows the first kept is its own: the reduced-rate list keeps one for each of a sale's VAT rates,
// which would list the invoice once for each. %1 holds the columns that foreign trade adds, %2 the journal join, %3
// the joins of foreign trade, %4 the condition and restrictions of the invoices, %5 the group's order, %6 and %7 the
// document's date and the invoice's special tax, %8 the invoices that a range of dates reads.
constexpr const char* kDocumentSql = R"(
SELECT COALESCE(E.%6, FATUIRS.TARIH) BELGETARIHI, E.FTSERI_NO, E.FTFIS_NO,
       COALESCE(E.CARIUNVAN, FATUIRS.CARI_ISIM, C.CARI_ISIM) CARIUNVAN,
       COALESCE(E.CARIKIMLIKVERGI_NO, CE.TCKIMLIKNO, C.VERGI_NUMARASI) CARIKIMLIKVERGI_NO,
       FATUIRS.KDV, FATUIRS.FATIRS_NO, FATUIRS.FTIRSIP, FATUIRS.CARI_KODU, FATUIRS.SUBE_KODU, FATUIRS.SIRANO,
       FATUIRS.%7 OTV, FATUIRS.SAT_ISKT, FATUIRS.MFAZ_ISKT, FATUIRS.GEN_ISK1T, FATUIRS.GEN_ISK2T,
       FATUIRS.GEN_ISK3T, FATUIRS.FAT_ALTM1, FATUIRS.FAT_ALTM2, FATUIRS.GENELTOPLAM,
       MF.TARIH YEVMIYETARIH, MF.FISNO YEVMIYEFISNO, E.MALCINS, E.KDV EK_KDV%1
  FROM %8%2
  LEFT JOIN CASABIT C ON C.CARI_KOD = FATUIRS.CARI_KODU
  LEFT JOIN CASABITEK CE ON CE.CARI_KOD = FATUIRS.CARI_KODU
  LEFT JOIN FATUIRSEK E ON E.FATIRS_NO = FATUIRS.FATIRS_NO AND E.CARI_KODU = FATUIRS.CARI_KODU
                       AND E.FTIRSIP = FATUIRS.FTIRSIP AND E.SUBE_KODU = FATUIRS.SUBE_KODU
                       AND NOT EXISTS (SELECT 1 FROM FATUIRSEK O WHERE O.FATIRS_NO = E.FATIRS_NO
                                          AND O.CARI_KODU = E.CARI_KODU AND O.FTIRSIP = E.FTIRSIP
                                          AND O.SUBE_KODU = E.SUBE_KODU AND O.INCKEY_NO < E.INCKEY_NO)%3
 WHERE %4
 ORDER BY %5BELGETARIHI, FATUIRS.FATIRS_NO, FATUIRS.CARI_KODU, YEVMIYETARIH, YEVMIYEFISNO, FATUIRS.SUBE_KODU)";

// The stock movements of the same invoices, found through the movement's kind, number, account and branch; each
// goes to every document of its invoice. Read apart from the documents, a line does not carry them. %1 and %2 are
// what foreign trade adds, %3 the invoice's extension where the condition, %4, names the document's date, %5 the
// invoices that a range of dates reads.
// Branches number their invoices each for itself, but an invoice made from dispatch notes holds the lines of another
// branch's notes, unless that branch has an invoice of the number of its own: such a line names its invoice's branch.
// The server takes number, account and branch for independent of each other, and so expects a handful of lines for
// thousands of invoices: joined plainly, the stock cards were then read whole once and compared with every line
// (1,2 s for 12.700 lines once service invoices without lines stood among them, 47 ms otherwise). Each line's card
// is therefore looked up by its code, one at most, whatever the server expects. So are an invoice's movements, by its
// number: joined plainly, the test for another branch's lines, which the server reckons at its full cost for every
// movement it would look up, made it read every movement of the books once for each range of dates instead.
constexpr const char* kLineSql = R"(
SELECT H.STHAR_FTIRSIP, H.FISNO, H.STHAR_ACIKLAMA, FATUIRS.SUBE_KODU, H.INCKEYNO STHAR_ID, H.STOK_KODU, S.STOK_ADI,
       S.OLCU_BR1, H.STHAR_NF, H.STHAR_GCMIK * H.STHAR_NF KALEM_TUTAR, H.STHAR_GCMIK MALMIKTAR, H.STHAR_KDV%1
  FROM %5
  JOIN LATERAL (SELECT L.STHAR_FTIRSIP, L.FISNO, L.STHAR_ACIKLAMA, L.INCKEYNO, L.STOK_KODU, L.STHAR_NF, L.STHAR_GCMIK,
                       L.STHAR_KDV
                  FROM STHAR L
                 WHERE L.STHAR_FTIRSIP = FATUIRS.FTIRSIP AND L.FISNO = FATUIRS.FATIRS_NO
                   AND L.STHAR_ACIKLAMA = FATUIRS.CARI_KODU
                   AND (L.SUBE_KODU = FATUIRS.SUBE_KODU
                        OR (FATUIRS.KAPATILMIS = 'X'
                            AND NOT EXISTS (SELECT 1 FROM FATUIRS O
                                             WHERE O.SUBE_KODU = L.SUBE_KODU AND O.FTIRSIP = FATUIRS.FTIRSIP
                                               AND O.FATIRS_NO = FATUIRS.FATIRS_NO AND O.CARI_KODU = FATUIRS.CARI_KODU)))
                OFFSET 0) H ON TRUE
  JOIN LATERAL (SELECT STOK_ADI, OLCU_BR1 FROM STSABIT WHERE STSABIT.STOK_KODU = H.STOK_KODU LIMIT 1) S ON TRUE%2%3
 WHERE %4)";

constexpr const char* kInvoiceCondition = "FATUIRS.FTIRSIP = :kind AND FATUIRS.TARIH BETWEEN :start AND :end";

// The extension of the invoice, as the documents join it, for a condition on the document's date.
constexpr const char* kLineExtension = R"(
  LEFT JOIN FATUIRSEK E ON E.FATIRS_NO = FATUIRS.FATIRS_NO AND E.CARI_KODU = FATUIRS.CARI_KODU
                       AND E.FTIRSIP = FATUIRS.FTIRSIP AND E.SUBE_KODU = FATUIRS.SUBE_KODU
                       AND NOT EXISTS (SELECT 1 FROM FATUIRSEK O WHERE O.FATIRS_NO = E.FATIRS_NO
                                          AND O.CARI_KODU = E.CARI_KODU AND O.FTIRSIP = E.FTIRSIP
                                          AND O.SUBE_KODU = E.SUBE_KODU AND O.INCKEY_NO < E.INCKEY_NO))";

// The documents are ordered by their date first: the documents of consecutive ranges of dates, each range gathered
// apart, follow one another as those of the whole period do. A document's date is never empty, for its invoice's is
// in the period. Each range has both bounds, the first and the last the least and the greatest date, so that the
// server expects a range's share of the invoices, not a third of them.
constexpr const char* kRange = "\n   AND COALESCE(E.%1, FATUIRS.TARIH) >= %2 AND COALESCE(E.%1, FATUIRS.TARIH) %3";

// The invoices that may have a document of a range: those of its dates, which the index of the invoices' date finds,
// and those of other dates that an extension dates (each once, for an invoice may have several extensions). Read
// whole, every range read every invoice of the period to keep a few. %1 holds the range's bounds on the invoice's date,
// %2 the extension's date.
constexpr const char* kRangeInvoices = R"((SELECT * FROM FATUIRS WHERE %1
        UNION ALL
        SELECT * FROM FATUIRS
         WHERE NOT (%1)
           AND EXISTS (SELECT 1 FROM FATUIRSEK X
                        WHERE X.FATIRS_NO = FATUIRS.FATIRS_NO AND X.CARI_KODU = FATUIRS.CARI_KODU
                          AND X.FTIRSIP = FATUIRS.FTIRSIP AND X.SUBE_KODU = FATUIRS.SUBE_KODU
                          AND X.%2 IS NOT NULL)) FATUIRS)";

// An invoice's vouchers are found by its key, which the key's index finds at once: a range of the period reads only
// its own. A voucher of the IFRS books is none of the records. The key names no branch: a voucher of another branch is
// the invoice's only where that branch has no invoice of the key. A voucher copied into another month keeps its
// lines' key and posting: of the vouchers of one posting the first alone is the invoice's, so that a copy does not
// list the invoice once more. Lines that name no posting are each a posting of their own. The key's lines on the legal
// books are read once, and a posting's first voucher is found among them: looking for each line's earlier vouchers by
// the posting's index read the lines once more for every line. %1 is the key, %2 what else the key's lines (K) must
// meet, %3 the header's mark of its books.
constexpr const char* kJournal = R"(
  LEFT JOIN LATERAL (WITH K AS (SELECT T.FISNO, T.TARIH, T.YIL_KODU, T.AY_KODU, T.SUBE_KODU, T.GUID, T.ISLEMSIRANO,
                                       T.KAYITSEKLI
                                  FROM TAVFIS T
                                  JOIN TAVMAS M ON M.YIL_KODU = T.YIL_KODU AND M.AY_KODU = T.AY_KODU
                                               AND M.MAS_FISNO = T.FISNO
                                 WHERE T.ENTEGREFKEY = %1 AND COALESCE(M.%3, '') <> 'U')
                     SELECT DISTINCT K.FISNO, K.TARIH FROM K
                      WHERE (K.GUID IS NULL
                             OR NOT EXISTS (SELECT 1 FROM K O
                                             WHERE O.GUID = K.GUID AND O.ISLEMSIRANO IS NOT DISTINCT FROM K.ISLEMSIRANO
                                               AND O.KAYITSEKLI IS NOT DISTINCT FROM K.KAYITSEKLI
                                               AND O.SUBE_KODU = K.SUBE_KODU
                                               AND (O.YIL_KODU, O.AY_KODU, O.FISNO) <> (K.YIL_KODU, K.AY_KODU, K.FISNO)
                                               AND (O.TARIH, O.YIL_KODU, O.AY_KODU, O.FISNO)
                                                   < (K.TARIH, K.YIL_KODU, K.AY_KODU, K.FISNO)))%2) MF
         ON TRUE)";

QString InvoiceJournal()
{
    return QString::fromLatin1(kJournal).arg(
        "'01' || FATUIRS.FTIRSIP || RPAD(FATUIRS.FATIRS_NO, 15) || FATUIRS.CARI_KODU",
        R"(
                        AND (K.SUBE_KODU = FATUIRS.SUBE_KODU
                             OR NOT EXISTS (SELECT 1 FROM FATUIRS I
                                             WHERE I.SUBE_KODU = K.SUBE_KODU AND I.FTIRSIP = FATUIRS.FTIRSIP
                                               AND I.FATIRS_NO = FATUIRS.FATIRS_NO AND I.CARI_KODU = FATUIRS.CARI_KODU)))",
        spare::tavmas::Defter);
}

// An import is posted on the expense voucher of its file, which names the file and the supplier. Each branch numbers
// its files: the vouchers of the invoice's own branch's file are its, where that branch has any. The file's vouchers
// are looked for by all its keys at once: a cost row not yet posted, or one whose voucher is gone, is no voucher, and
// would list the import once more without one beside those it is posted on.
QString ImportJournal()
{
    return QString::fromLatin1(kJournal).arg(R"(ANY (ARRAY(
                   SELECT D.ENTEGREFKEY FROM DEKOTRA D
                    WHERE D.EXEXPENSETYPE = 1 AND D.EXPORTREFNO = FATUIRS.EXPORTREFNO AND D.KOD = FATUIRS.CARI_KODU
                      AND (D.SUBE_KODU = FATUIRS.SUBE_KODU
                           OR NOT EXISTS (SELECT 1 FROM DEKOTRA O
                                           WHERE O.EXEXPENSETYPE = 1 AND O.EXPORTREFNO = FATUIRS.EXPORTREFNO
                                             AND O.KOD = FATUIRS.CARI_KODU AND O.SUBE_KODU = FATUIRS.SUBE_KODU)))))",
                                             "", spare::tavmas::Defter);
}

constexpr const char* kForeignTradeColumns = R"(,
       C.ULKE_KODU, ULKESBT.ULKEADI CLC_ULKEADI, BEYANNAME.GUMRUK_KODU GUMRUK_IDARESI, FATUIRS.TOPLAM_MIK,
       BEYANNAME.GB_TARIHI, BEYANNAME.GB_NUMARA, HES.BANKAHESNO, HES.IBANNO, BNK.BANKAADI, BNKSUBE.SUBEADI)";
constexpr const char* kForeignTradeLineColumns = ", KD.STHAR_GTIP, KD.BRUTKG, KD.NETKG";
constexpr const char* kForeignTradeLineJoin =
    "\n  LEFT JOIN KALEMDETAY KD ON KD.TABLOTIPI = '1' AND KD.REFINCKEYNO = H.INCKEYNO";

// %1 the country table, %2 the customs declarations, %3 the payment row of the document's bank. The declaration and
// the bank are those of the invoice's own branch, which numbers its files as another branch may: of another branch
// only where its own has none, and one declaration, for each would list the document once more.
constexpr const char* kForeignTradeJoins = R"(
  LEFT JOIN %1 ULKESBT ON ULKESBT.ULKEKODU = C.ULKE_KODU
  LEFT JOIN LATERAL (SELECT B.GUMRUK_KODU, B.GB_TARIHI, B.GB_NUMARA FROM %2 B WHERE B.DOSYANO = FATUIRS.EXPORTREFNO
                      ORDER BY CASE WHEN B.SUBE_KODU = FATUIRS.SUBE_KODU THEN 0 ELSE 1 END, B.SUBE_KODU
                      LIMIT 1) BEYANNAME ON TRUE
  LEFT JOIN LATERAL (%3 ORDER BY CASE WHEN SUBE_KODU = FATUIRS.SUBE_KODU THEN 0 ELSE 1 END, INCKEYNO
                      LIMIT 1) DISTICBANKA ON TRUE
  LEFT JOIN BNKHESSABIT HES ON HES.KOVHESKODU = DISTICBANKA.HESAP_KODU
  LEFT JOIN BNKSABIT BNK ON BNK.KOVBANKAKODU = HES.KOVBANKAKODU
  LEFT JOIN BNKSUBESABIT BNKSUBE ON BNKSUBE.KOVBANKAKODU = HES.KOVBANKAKODU AND BNKSUBE.KOVSUBEKODU = HES.KOVSUBEKODU)";

// The bank of an import is that of its file's first payment, of an export that of the invoice's first bank row.
constexpr const char* kImportBank =
    "SELECT BANKA_KODU, HESAP_KODU FROM ITHODEMETRA WHERE DOSYANO = FATUIRS.EXPORTREFNO";
constexpr const char* kExportBank = "SELECT BANKAKODU, HESAP_KODU FROM IHRBANKA WHERE FATIRS_NO = FATUIRS.FATIRS_NO "
                                    "AND CARI_KOD = FATUIRS.CARI_KODU AND FTIRSIP = FATUIRS.FTIRSIP";

/// Where a foreign-trade kind finds its journal voucher, its customs declaration and its bank.
struct ForeignTradeSource {
    TVUK431DetayKayitTipi kind;
    QString (*journal)();
    const char* customs;
    const char* bank;
};

constexpr ForeignTradeSource kForeignTradeSources[]{
    {vuk431detIthalat, ImportJournal, "ITHGUMRUKBEYANNAME", kImportBank},
    {vuk431detIhracat, InvoiceJournal, "IHRGUMRUKBEYANNAME", kExportBank},
};

const ForeignTradeSource* ForeignTradeSourceOf(TVUK431DetayKayitTipi kind)
{
    for (const ForeignTradeSource& source : kForeignTradeSources) {
        if (source.kind == kind)
            return &source;
    }
    return nullptr;
}

struct Statements {
    QString documents;
    QString lines;
};

/// Which of the period's ranges of document dates a statement reads: the whole period where there is one range.
struct DateRange {
    int index = 0;
    int count = 1;
    QDate start;
    QDate end;

    QString Condition() const
    {
        if (count == 1)
            return {};
        return QString::fromLatin1(kRange).arg(spare::indkdv::AlisTarihi, index == 0 ? "'-infinity'" : ":rangeStart",
                                               index == count - 1 ? "<= 'infinity'" : "< :rangeEnd");
    }
    /// The invoices that the range reads: all of them where the period is read in one.
    QString Invoices() const
    {
        if (count == 1)
            return "FATUIRS";
        QStringList bounds;
        if (index > 0)
            bounds << "FATUIRS.TARIH >= :rangeStart";
        if (index < count - 1)
            bounds << "FATUIRS.TARIH < :rangeEnd";
        return QString::fromLatin1(kRangeInvoices).arg(bounds.join(" AND "), spare::indkdv::AlisTarihi);
    }
    void Bind(Params& params) const
    {
        if (count > 1 && index > 0)
            params.append({"rangeStart", start});
        if (count > 1 && index < count - 1)
            params.append({"rangeEnd", end});
    }
};

/// The period in ranges of about as many days each, the first and the last open-ended; fewer for a short period.
std::vector<DateRange> DateRanges(const TVUK431FilterData& filter, int most)
{
    const qint64 days = filter.StartDateTime.isValid() && filter.EndDateTime.isValid()
                            ? filter.StartDateTime.daysTo(filter.EndDateTime) + 1
                            : 1;
    const int count = int(std::clamp<qint64>(days, 1, most));
    std::vector<DateRange> ranges;
    for (int index = 0; index < count; ++index)
        ranges.push_back({index, count, filter.StartDateTime.addDays(days * index / count),
                          filter.StartDateTime.addDays(days * (index + 1) / count)});
    return ranges;
}

Statements StatementsOf(const ForeignTradeSource* foreign, const EKayitRestriction& restriction, const EKayitKind& kind,
                        const DateRange& range)
{
    // The group's stored order comes first: it names the invoice's columns, which all lines of a document share, so
    // that a document's rows still arrive together behind it.
    const QString order = restriction.order.trimmed().isEmpty() ? QString() : restriction.order + ", ";
    // A file number that is empty is no file number.
    const QString condition = QString::fromLatin1(kInvoiceCondition) +
                              (foreign ? "\n   AND COALESCE(FATUIRS.EXPORTREFNO, '') <> ''" : "") +
                              restriction.Conditions(kind) + range.Condition();
    const QString lineExtension = range.count > 1 ? QString::fromLatin1(kLineExtension) : QString();
    const QString invoices = range.Invoices();
    if (!foreign)
        return {QString::fromLatin1(kDocumentSql)
                    .arg(QString(), InvoiceJournal(), QString(), condition, order, spare::indkdv::AlisTarihi,
                         spare::fatuirs::OzelVergi, invoices),
                QString::fromLatin1(kLineSql).arg(QString(), QString(), lineExtension, condition, invoices)};
    return {QString::fromLatin1(kDocumentSql)
                .arg(QString::fromLatin1(kForeignTradeColumns), foreign->journal(),
                     QString::fromLatin1(kForeignTradeJoins)
                         .arg(GetDBTableName("KOVREL", "ULKESABIT"), QString::fromLatin1(foreign->customs),
                              QString::fromLatin1(foreign->bank)),
                     condition, order, spare::indkdv::AlisTarihi, spare::fatuirs::OzelVergi, invoices),
            QString::fromLatin1(kLineSql).arg(QString::fromLatin1(kForeignTradeLineColumns),
                                              QString::fromLatin1(kForeignTradeLineJoin), lineExtension, condition,
                                              invoices)};
}

/// An invoice, as documents and lines both name it.
QString InvoiceKey(const QString& ftirsip, const QString& number, const QString& account, int branch)
{
    return ftirsip + u'\x1f' + number + u'\x1f' + account + u'\x1f' + QString::number(branch);
}

/// The columns that the fill reads, found by name once for the whole result.
namespace f {
enum Field {
    BANKAADI,
    BANKAHESNO,
    BELGETARIHI,
    BRUTKG,
    CARIKIMLIKVERGI_NO,
    CARIUNVAN,
    CARI_KODU,
    CLC_ULKEADI,
    EK_KDV,
    FATIRS_NO,
    FAT_ALTM1,
    FAT_ALTM2,
    FISNO,
    FTFIS_NO,
    FTIRSIP,
    FTSERI_NO,
    GB_NUMARA,
    GB_TARIHI,
    GENELTOPLAM,
    GEN_ISK1T,
    GEN_ISK2T,
    GEN_ISK3T,
    GUMRUK_IDARESI,
    IBANNO,
    KALEM_TUTAR,
    KDV,
    MALCINS,
    MALMIKTAR,
    MFAZ_ISKT,
    NETKG,
    OLCU_BR1,
    OTV,
    SAT_ISKT,
    SIRANO,
    STHAR_ACIKLAMA,
    STHAR_FTIRSIP,
    STHAR_GTIP,
    STHAR_ID,
    STHAR_KDV,
    STHAR_NF,
    STOK_ADI,
    STOK_KODU,
    SUBEADI,
    SUBE_KODU,
    TOPLAM_MIK,
    ULKE_KODU,
    YEVMIYEFISNO,
    YEVMIYETARIH,
    Count
};
}
constexpr const char* kFieldNames[f::Count]{
    "BANKAADI",    "BANKAHESNO",  "BELGETARIHI", "BRUTKG",    "CARIKIMLIKVERGI_NO", "CARIUNVAN",
    "CARI_KODU",   "CLC_ULKEADI", "EK_KDV",      "FATIRS_NO", "FAT_ALTM1",          "FAT_ALTM2",
    "FISNO",       "FTFIS_NO",    "FTIRSIP",     "FTSERI_NO", "GB_NUMARA",          "GB_TARIHI",
    "GENELTOPLAM", "GEN_ISK1T",   "GEN_ISK2T",   "GEN_ISK3T", "GUMRUK_IDARESI",     "IBANNO",
    "KALEM_TUTAR", "KDV",         "MALCINS",     "MALMIKTAR", "MFAZ_ISKT",          "NETKG",
    "OLCU_BR1",    "OTV",         "SAT_ISKT",    "SIRANO",    "STHAR_ACIKLAMA",     "STHAR_FTIRSIP",
    "STHAR_GTIP",  "STHAR_ID",    "STHAR_KDV",   "STHAR_NF",  "STOK_ADI",           "STOK_KODU",
    "SUBEADI",     "SUBE_KODU",   "TOPLAM_MIK",  "ULKE_KODU", "YEVMIYEFISNO",       "YEVMIYETARIH"};

struct FieldIndex {
    explicit FieldIndex(const DbColumns& columns)
    {
        for (int field = 0; field < f::Count; ++field)
            at[field] = columns.IndexOf(QLatin1StringView(kFieldNames[field]));
    }
    int at[f::Count];
};

/// A row, read by field. A foreign-trade field of an invoice's result is not read.
struct Found {
    const DbRow& row;
    const FieldIndex& index;
    const Variant& operator[](f::Field field) const { return row[index.at[field]]; }
};

struct SeriesRule {
    bool seriesInNumber;

    QString Series(const Found& row) const
    {
        if (!row[f::FTSERI_NO].IsNull())
            return row[f::FTSERI_NO].AsString();
        return seriesInNumber ? FirstCharacters(row[f::FATIRS_NO].AsString(), 1) : QString();
    }
    QString Sequence(const Found& row) const
    {
        if (!row[f::FTFIS_NO].IsNull())
            return row[f::FTFIS_NO].AsString();
        const QString number = row[f::FATIRS_NO].AsString();
        return seriesInNumber ? CharactersFrom(number, 1) : number;
    }
};

TVUKEKayitBelgeMas Header(const Found& row, TVUK431DetayKayitTipi kind, const SeriesRule& rule)
{
    return {
        .kind = kind,
        .YevmiyeTarih = row[f::YEVMIYETARIH].AsDate(),
        .YevmiyeNo = row[f::YEVMIYEFISNO].AsString(),
        .BelgeTarih = row[f::BELGETARIHI].AsDate(),
        .BelgeSeriNo = rule.Series(row),
        .BelgeSiraNo = rule.Sequence(row),
        .CariUnvan = row[f::CARIUNVAN].AsString(),
        .CariSoyad = row[f::CARIUNVAN].AsString(),
        .CariVergiTCKNo = row[f::CARIKIMLIKVERGI_NO].AsString(),
        .KDV = row[f::KDV].AsDouble(),
        .OTV = row[f::OTV].AsDouble(),
        .SatIsk = row[f::SAT_ISKT].AsDouble(),
        .MFazIsk = row[f::MFAZ_ISKT].AsDouble(),
        .GenIsk1T = row[f::GEN_ISK1T].AsDouble(),
        .GenIsk2T = row[f::GEN_ISK2T].AsDouble(),
        .GenIsk3T = row[f::GEN_ISK3T].AsDouble(),
        .FatAltM1 = row[f::FAT_ALTM1].AsDouble(),
        .FatAltM2 = row[f::FAT_ALTM2].AsDouble(),
        .GenelToplam = row[f::GENELTOPLAM].AsDouble(),
        .KovFTIRSIP = FirstCharacters(row[f::FTIRSIP].AsString(), 1),
        .KovFatirsNo = row[f::FATIRS_NO].AsString(),
        .KovCariKod = row[f::CARI_KODU].AsString(),
        .KovSiraNo = row[f::SIRANO].AsInteger(),
    };
}

/// What a foreign-trade document adds: the country, the customs declaration, the actual date and quantity (those of
/// the document) and the bank.
void ForeignTradeHeader(const Found& row, TVUKEKayitBelgeMas& document)
{
    document.UlkeKodu = row[f::ULKE_KODU].AsString();
    document.UlkeAd = row[f::CLC_ULKEADI].AsString();
    document.GumrukIdare = row[f::GUMRUK_IDARESI].AsString();
    document.FiiliTarih = document.BelgeTarih;
    document.FiiliMiktar = row[f::TOPLAM_MIK].AsDouble();
    document.GumrukBeyanTescilTar = row[f::GB_TARIHI].AsDate();
    document.GumrukBeyanTescilNo = row[f::GB_NUMARA].AsString();
    document.Banka = row[f::BANKAADI].AsString();
    document.Sube = row[f::SUBEADI].AsString();
    document.Hesap = row[f::BANKAHESNO].AsString();
    document.Iban = row[f::IBANNO].AsString();
}

void ForeignTradeLine(const Found& row, TVUKEKayitBelgeTra& line)
{
    line.GTIPNo = row[f::STHAR_GTIP].AsString();
    line.MalBrutMiktar = row[f::BRUTKG].AsDouble();
    line.MalVudMiktar = row[f::NETKG].AsDouble();
}

TVUKEKayitBelgeTra Line(const Found& row)
{
    const double quantity = row[f::MALMIKTAR].AsDouble();
    return {
        .UrunKodu = row[f::STOK_KODU].AsString(),
        .UrunAd = row[f::STOK_ADI].AsString(),
        .MalMiktar = quantity,
        .MalMiktarStr = NumberText(quantity),
        .OlcuBrm = row[f::OLCU_BR1].AsString(),
        .BirimFiyat = row[f::STHAR_NF].AsDouble(),
        .MalTutar = row[f::KALEM_TUTAR].AsDouble(),
        .KovIncKeyNo = row[f::STHAR_ID].AsInteger(),
    };
}

/// The kind of goods that a document's first extension row keeps, its rate, and the invoice whose other rows a line of
/// another rate looks in.
struct DocumentGoods {
    QString text;
    Decimal rate;
    QString number;
    QString ftirsip;
    QString account;
    int branch = 0;

    /// The invoice's extension rows, each with its rate and kind of goods, in the order in which they were kept.
    QList<std::pair<Decimal, QString>> RowsByRate() const
    {
        QList<std::pair<Decimal, QString>> rows;
        for (const DbRow& row : Select("SELECT KDV, MALCINS FROM FATUIRSEK WHERE FATIRS_NO = :no AND FTIRSIP = :kind "
                                       "AND CARI_KODU = :account AND SUBE_KODU = :branch ORDER BY INCKEY_NO",
                                       {{"no", number}, {"kind", ftirsip}, {"account", account}, {"branch", branch}}))
            rows.push_back({row["KDV"].IsNull() ? Decimal() : row["KDV"].AsDecimal(), row["MALCINS"].AsString()});
        return rows;
    }
};

/// What one range of document dates gives: its documents, with their lines, in their order.
struct RangeRead {
    const Statements& sql;
    Params params;
    TVUK431DetayKayitTipi kind;
    const ForeignTradeSource* foreign;
    const SeriesRule& rule;
    /// Whether an invoice may keep an extension row for each of its rates, as the reduced-rate list keeps a sale's.
    bool rowsByRate;
    std::vector<TVUKEKayitBelgeMas> documents = {};

    void Read()
    {
        // The lines first, each with the invoice it belongs to and its VAT rate.
        struct ReadLine {
            QString invoice;
            Decimal rate;
            TVUKEKayitBelgeTra line;
        };
        std::vector<ReadLine> read;
        {
            DbStream stream = SelectStream(sql.lines, params);
            const FieldIndex index(stream.Columns());
            for (const DbRow& each : stream) {
                const Found found{each, index};
                read.push_back({InvoiceKey(found[f::STHAR_FTIRSIP].AsString(), found[f::FISNO].AsString(),
                                           found[f::STHAR_ACIKLAMA].AsString(), found[f::SUBE_KODU].AsInteger()),
                                found[f::STHAR_KDV].AsDecimal(), Line(found)});
                if (foreign)
                    ForeignTradeLine(found, read.back().line);
            }
        }
        std::vector<TVUKEKayitBelgeMas> all;
        std::vector<DocumentGoods> goods;
        QHash<QString, std::vector<size_t>> ofInvoice;
        DbStream stream = SelectStream(sql.documents, params);
        const FieldIndex index(stream.Columns());
        for (const DbRow& each : stream) {
            const Found found{each, index};
            all.push_back(Header(found, kind, rule));
            if (foreign)
                ForeignTradeHeader(found, all.back());
            goods.push_back({found[f::MALCINS].AsString(),
                             found[f::EK_KDV].IsNull() ? Decimal() : found[f::EK_KDV].AsDecimal(),
                             found[f::FATIRS_NO].AsString(), found[f::FTIRSIP].AsString(),
                             found[f::CARI_KODU].AsString(), int(found[f::SUBE_KODU].AsInteger())});
            ofInvoice[InvoiceKey(found[f::FTIRSIP].AsString(), found[f::FATIRS_NO].AsString(),
                                 found[f::CARI_KODU].AsString(), found[f::SUBE_KODU].AsInteger())]
                .push_back(all.size() - 1);
        }
        // Each line goes to every document of its invoice, with the kind of goods that the invoice's row of the line's
        // rate keeps: the reduced-rate list keeps a row for each rate of a sale, and the first, the document's own,
        // names only the goods of its rate. A sale's line of another rate than the first row's looks for its own row;
        // without one it takes the first row's.
        QHash<QString, QList<std::pair<Decimal, QString>>> ratesOfInvoice;
        for (ReadLine& each : read) {
            const auto invoice = ofInvoice.constFind(each.invoice);
            if (invoice == ofInvoice.constEnd())
                continue;
            for (const size_t document : *invoice) {
                const DocumentGoods& own = goods[document];
                each.line.MalCins = own.text;
                if (rowsByRate && own.rate > Decimal() && each.rate != own.rate) {
                    auto rates = ratesOfInvoice.find(each.invoice);
                    if (rates == ratesOfInvoice.end())
                        rates = ratesOfInvoice.insert(each.invoice, own.RowsByRate());
                    for (const auto& [rate, text] : *rates) {
                        if (rate == each.rate) {
                            each.line.MalCins = text;
                            break;
                        }
                    }
                }
                all[document].BelgeTraList.push_back(each.line);
            }
        }
        // A document's lines in the order of their movements; a join that repeats a movement adds no line, and an
        // invoice without movements is no document.
        documents.reserve(all.size());
        for (TVUKEKayitBelgeMas& document : all) {
            std::vector<TVUKEKayitBelgeTra>& lines = document.BelgeTraList;
            std::ranges::stable_sort(lines, {}, &TVUKEKayitBelgeTra::KovIncKeyNo);
            const auto repeated = std::ranges::unique(lines, {}, &TVUKEKayitBelgeTra::KovIncKeyNo);
            lines.erase(repeated.begin(), repeated.end());
            if (!lines.empty())
                documents.push_back(std::move(document));
        }
    }
};

/// Whether the period is read in ranges beside the worker's own. Within a caller's transaction it is read there alone:
/// a reader would not see what that transaction wrote.
bool RangesBeside()
{
    return ThreadConnection()->DBType() == dtPostgreSQL && !InTransaction();
}

} // namespace

int InvoiceGatheringConnections()
{
    return RangesBeside() ? kInvoiceDateRanges : 1;
}

void GatherInvoices(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool, int ranges)
{
    const EKayitKind& row = KindOf(kind);
    const FaturaParametreleri parameters = GetFaturaParametreleri();
    const bool purchases = row.parameterTable == std::string_view("AFATUPRM");
    const SeriesRule rule{(purchases ? parameters.purchase : parameters.sales).Is("FATURADA_SERI_VARMI")};
    const ForeignTradeSource* foreign = ForeignTradeSourceOf(kind);
    const EKayitRestriction restriction = LoadRestriction(filter, kind, FieldsOf("FATUIRS", {}, {}, "FATUIRS"));

    const QString ftirsip = QString::fromLatin1(row.ftirsip);
    Params params{{"kind", ftirsip}, {"start", filter.StartDateTime}, {"end", filter.EndDateTime}};

    // The period is read in ranges of document dates at once, each range on a connection of its own, all on one
    // snapshot of the books: the ranges' documents, put one after another, are the period's in its order. A stored
    // order is the whole period's, and the period is then read in one range.
    const bool ordered = !restriction.order.trimmed().isEmpty();
    const std::vector<DateRange> periodRanges = DateRanges(filter, RangesBeside() && !ordered ? ranges : 1);
    std::vector<Statements> statements;
    std::vector<RangeRead> reads;
    statements.reserve(periodRanges.size());
    reads.reserve(periodRanges.size());
    for (const DateRange& range : periodRanges) {
        statements.push_back(StatementsOf(foreign, restriction, row, range));
        reads.push_back({statements.back(), params, kind, foreign, rule, !purchases});
        range.Bind(reads.back().params);
    }
    // Within a caller's transaction, the period is read as that transaction sees it.
    if (!RangesBeside()) {
        reads.front().Read();
    } else {
        // The lines and the documents meet by their invoice: read on one snapshot, an invoice that another station
        // changes meanwhile is read as it stood in both, also where the period is read in one range.
        Transaction transaction;
        Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        const QString snapshot = reads.size() > 1 ? ExportSnapshot() : QString();
        // The first range is read here, the others beside it; they read into what is here, and end before it does.
        // A stop of this range stops them all at once, not one after another.
        std::vector<std::unique_ptr<SnapshotReader>> readers;
        std::vector<SnapshotReader*> started;
        const auto stopReaders = qScopeGuard([&] { SnapshotReader::StopEach(started); });
        for (size_t range = 1; range < reads.size(); ++range) {
            readers.push_back(std::make_unique<SnapshotReader>());
            started.push_back(readers.back().get());
            readers.back()->Start(snapshot, [read = &reads[range]] { read->Read(); });
        }
        reads.front().Read();
        SnapshotReader::WaitEach(started);
    }
    size_t documents = pool.documents.size();
    for (const RangeRead& read : reads)
        documents += read.documents.size();
    pool.documents.reserve(documents);
    for (RangeRead& read : reads)
        std::ranges::move(read.documents, std::back_inserter(pool.documents));
}

} // namespace tavelmor
