#include "ledger/controls/e_ledger_precheck.h"

#include "core/db/bulk_writer.h"
#include "core/db/sql.h"
#include "ledger/books/journal_numbering.h"
#include "ledger/controls/summary_captions.h"
#include "platform/message_box.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

#include <QDate>

#include <array>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Aciklama{1585, kGeneralMessageModule};
constexpr Message HesapKodu{1100};
constexpr Message HesapAdi{1102};
constexpr Message FisNumarasi{2962};
constexpr Message FisBakiyesi{3000};
constexpr Message TarihSayisi{2999};
constexpr Message SatirNo{2036, kGeneralMessageModule};
constexpr Message KayitBulunamadi{3254, 16};
} // namespace msg

/// The description of each code, from code 1.
constexpr std::array<int, kEDefterHataKoduSayisi> kDescriptions{2987, 3002, 2988, 2989, 2990, 3003, 3005, 2991, 2992,
                                                                2993, 3004, 2994, 2995, 2996, 2997, 2998, 3051};

/// The branch code of lines that a transfer left without a branch.
constexpr int kBranchlessLines = 32767;

const QString kInsert = QString("INSERT INTO ") + kEDefterKontrolTablosu +
                        " (HATA_KODU, AY_KODU, HESAP_KODU, HESAP_ADI, FISNO, SIRA, BAKIYE) ";

void PrepareWorkTable()
{
    // NO keeps the order in which the findings were made.
    Execute(R"(CREATE TEMPORARY TABLE IF NOT EXISTS TMPEDEFTERKONTROL (
                   NO serial, HATA_KODU smallint, AY_KODU smallint, HESAP_KODU varchar(35), HESAP_ADI varchar(100),
                   FISNO varchar(20), SIRA integer, BAKIYE numeric(28, 8)))");
    Execute(QString("DELETE FROM ") + kEDefterKontrolTablosu);
}

/// The kinds of the work table's findings columns, as a NULL has none.
const QStringList kFindingTypes{"varchar", "varchar", "varchar", "integer", "numeric"};

QString Typed(const QString& what)
{
    const QStringList columns = what.split(", ");
    Q_ASSERT(columns.size() == kFindingTypes.size());
    QStringList typed;
    for (qsizetype index = 0; index < columns.size(); ++index)
        typed << "CAST(" + columns[index] + " AS " + kFindingTypes[index] + ")";
    return typed.join(", ");
}

/// One select of findings of the code; `what` lists the account, its name, the voucher, the line and the balance.
void Insert(int code, const QString& what, const QString& rest, const Params& params)
{
    Params all = params;
    all.push_back({"kod", code});
    Execute(kInsert + "SELECT DISTINCT CAST(:kod AS smallint), CAST(:ay AS smallint), " + Typed(what) + " " + rest,
            all);
}

/// A check of the month's lines: its code, what it lists and of which lines, and for a code with two checks which
/// of them it is.
struct LineCheck {
    int code;
    QString what;
    QString from;
    QString where;
    int part = 0;
};

/// No check looks at a voucher of no statutory book, as an IFRS voucher: the e-ledger holds none of it, the
/// preparation gives it no entry number and its lines no document, and its statutory amounts are all zero.
QString OfTheBooks(const QString& key)
{
    return QString(
               "NOT EXISTS (SELECT 1 FROM TBLTAVMAS M WHERE (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (%1) AND NOT (%2))")
        .arg(key, StatutoryVouchers("M"));
}

/// The checks of codes 1, 3, 4, 7 to 10, 12, 13, 15 and 17, which all look at the month's lines: the lines are read
/// once, with their account, document data and header beside them (each found by its key, so that a line stays one
/// row), and each check picks its findings from them (L), from the vouchers' sums (V), or from the number of dates of
/// the vouchers that have more than one (D, counted for those alone). A month's lines are many, and where they do not
/// all fit in the server's memory, each check that scanned them on its own read them from the disk again.
const std::vector<LineCheck>& LineChecks()
{
    const QString lineColumns = "NULL, NULL, FISNO, SIRA, NULL";
    static const std::vector<LineCheck> checks{
        {1, "HESAP_KODU, HS_ADI, NULL, NULL, NULL", "L", "HESAP_KODU IS NOT NULL AND COALESCE(AGM, '') <> 'M'"},
        {3, "NULL, NULL, FISNO, NULL, BAKIYE", "V", "BAKIYE <> 0"},
        {4, "NULL, NULL, FISNO, NULL, EVRAK_TARIHLERI", "D", "EVRAK_TARIHLERI > 1"},
        {4, "NULL, NULL, FISNO, NULL, TARIHLER", "D", "TARIHLER > 1", 1},
        {7, "NULL, NULL, FISNO, NULL, NULL", "L", "BASLIKSIZ = 1"},
        {8, lineColumns, "L", "TUTAR < 0"},
        // Also a negative amount: its remainder is below zero. Another business unit's lines are in its own e-ledger.
        {9, lineColumns, "L", "MOD(TUTAR * 100, 1) <> 0"},
        {10, lineColumns, "L", "BELGESIZ = 1"},
        {12, lineColumns, "L", "EXTRACT(MONTH FROM EVRAKTARIHI) <> AY_KODU"},
        {13, "HES_KOD, NULL, NULL, NULL, NULL", "L", "HESAP_KODU IS NULL"},
        {15, lineColumns, "L", "TUTAR = 0"},
        {17, lineColumns, "L", "EXTRACT(YEAR FROM EVRAKTARIHI) <> YIL_KODU"},
    };
    return checks;
}

void InsertLineChecks(const Params& period)
{
    QStringList selects;
    for (const LineCheck& check : LineChecks())
        selects << QString("SELECT DISTINCT %1 AS KOD, %2 AS PARCA, %3 FROM %4 WHERE %5")
                       .arg(check.code)
                       .arg(check.part)
                       .arg(Typed(check.what), check.from, check.where);
    // A check's findings are numbered in the order of its account, or of its voucher and line, as each was found
    // alone; the two of code 4 one after the other.
    Execute(kInsert + QString(R"(
        WITH L AS (
            SELECT F.FISNO, F.SIRA, F.HES_KOD, F.BA, F.TUTAR, F.TARIH, F.EVRAKTARIHI, F.YIL_KODU, F.AY_KODU,
                   P.HESAP_KODU, P.HS_ADI, P.AGM, CASE WHEN E.TAVFISNO IS NULL THEN 1 ELSE 0 END AS BELGESIZ,
                   CASE WHEN M.MAS_FISNO IS NULL THEN 1 ELSE 0 END AS BASLIKSIZ
            FROM TAVFIS F
            LEFT JOIN MUPLAN P ON P.HESAP_KODU = F.HES_KOD
            LEFT JOIN TBLTAVFISEK E
              ON (E.TAVYIL_KODU, E.TAVAY_KODU, E.TAVFISNO, E.TAVSIRA) = (F.YIL_KODU, F.AY_KODU, F.FISNO, F.SIRA)
            LEFT JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
            WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND %2),
        V AS (
            SELECT FISNO, SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) AS BAKIYE,
                   CASE WHEN MIN(EVRAKTARIHI) <> MAX(EVRAKTARIHI) THEN 1 ELSE 0 END AS EVRAK_TARIHLI,
                   CASE WHEN MIN(TARIH) <> MAX(TARIH) THEN 1 ELSE 0 END AS TARIHLI
            FROM L GROUP BY FISNO),
        D AS (
            SELECT FISNO, COUNT(DISTINCT EVRAKTARIHI) AS EVRAK_TARIHLERI, COUNT(DISTINCT TARIH) AS TARIHLER
            FROM L WHERE FISNO IN (SELECT FISNO FROM V WHERE EVRAK_TARIHLI = 1 OR TARIHLI = 1) GROUP BY FISNO)
        SELECT CAST(KOD AS smallint), CAST(:ay AS smallint), HESAP_KODU, HESAP_ADI, FISNO, SIRA, BAKIYE
        FROM (%1) U (KOD, PARCA, HESAP_KODU, HESAP_ADI, FISNO, SIRA, BAKIYE)
        ORDER BY KOD, PARCA, HESAP_KODU, FISNO, SIRA)")
                          .arg(selects.join("\n            UNION ALL "), StatutoryVouchers("M")),
            period);
}

/// Codes 5, 11, 14 and 16, which read the headers, the document data or lines of every branch: each one statement.
void InsertStatementChecks(int code, const Params& period)
{
    switch (code) {
    case 5:
        Insert(5, "NULL, NULL, M.MAS_FISNO, NULL, NULL",
               QString(R"(FROM TAVMAS M WHERE M.YIL_KODU = :yil AND M.AY_KODU = :ay AND %1 AND NOT EXISTS (
                      SELECT 1 FROM TBLTAVFIS F
                      WHERE F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO) ORDER BY 5)")
                   .arg(StatutoryVouchers("M")),
               period);
        break;
    case 11:
        Insert(11, "NULL, NULL, E.TAVFISNO, E.TAVSIRA, NULL",
               R"(FROM TAVFISEK E WHERE E.TAVYIL_KODU = :yil AND E.TAVAY_KODU = :ay AND NOT EXISTS (
                      SELECT 1 FROM TBLTAVFIS F WHERE F.YIL_KODU = E.TAVYIL_KODU AND F.AY_KODU = E.TAVAY_KODU
                      AND F.FISNO = E.TAVFISNO AND F.SIRA = E.TAVSIRA) ORDER BY 5, 6)",
               period);
        break;
    case 14:
        Insert(14, "NULL, NULL, F.FISNO, NULL, NULL",
               "FROM TBLTAVFIS F WHERE F.YIL_KODU = :yil AND F.AY_KODU = :ay AND F.SUBE_KODU = " +
                   QString::number(kBranchlessLines) + " AND " + OfTheBooks("F.YIL_KODU, F.AY_KODU, F.FISNO") +
                   // Lines without a branch are in no one's view; their voucher is of the books whose e-ledger holds
                   // its header, another business unit's or branch's own, unless its header is of no branch.
                   R"( AND (EXISTS (SELECT 1 FROM TAVMAS V
                                     WHERE (V.YIL_KODU, V.AY_KODU, V.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO))
                             OR NOT EXISTS (SELECT 1 FROM TBLTAVMAS M JOIN TBLSUBELER S ON S.SUBE_KODU = M.SUBE_KODU
                                            WHERE (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) =
                                                  (F.YIL_KODU, F.AY_KODU, F.FISNO))) ORDER BY 5)",
               period);
        break;
    case 16:
        Insert(16, "NULL, NULL, E.TAVFISNO, E.TAVSIRA, NULL",
               R"(FROM TAVFISEK E WHERE E.TAVYIL_KODU = :yil AND E.TAVAY_KODU = :ay
                  AND COALESCE(E.BELGE_NO, '') = '' AND COALESCE(E.BELGE_TIPI, '') <> '' AND )" +
                   OfTheBooks("E.TAVYIL_KODU, E.TAVAY_KODU, E.TAVFISNO") + " ORDER BY 5, 6",
               period);
        break;
    default: break;
    }
}

/// Code 2.
void InsertAccountLevels(const Params& period)
{
    QHash<QString, QString> levels;
    for (const DbRow& row : Select("SELECT HESAP_KODU, AGM FROM MUPLAN WHERE AGM IN ('A', 'G')"))
        levels.insert(row["HESAP_KODU"].AsString(), row["AGM"].AsString());
    const QStringList missing =
        MissingAccountLevels(SelectTexts("SELECT HESAP_KODU FROM MUPLAN WHERE AGM = 'M' ORDER BY HESAP_KODU"), levels);
    if (missing.isEmpty())
        return;
    // A level that the chart lacks altogether has no name to show, and so no row.
    Params params = period;
    params.push_back({"kodlar", missing});
    Insert(2, "P.HESAP_KODU, P.HS_ADI, NULL, NULL, NULL", "FROM MUPLAN P WHERE P.HESAP_KODU IN (:kodlar) ORDER BY 3",
           params);
}

/// Code 6.
void InsertJournalOrder(int month, const Params& period)
{
    // The month's vouchers and the days of their lines are read once: first those that the e-ledger preparation has
    // numbered, in the order of their numbers, then those it has not (they hold 0), in the order of their own.
    QList<std::pair<QString, QDate>> numbered;
    QStringList vouchers;
    for (const DbRow& row : Select(QString(R"(
             SELECT NUMARA, FISNO, TARIH FROM (
                 SELECT DISTINCT COALESCE(M.RES_YEVM_NO, 0) AS NUMARA, M.RES_YEVM_NO, F.TARIH, F.FISNO FROM TAVFIS F
                 JOIN TAVMAS M ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
                 WHERE M.YIL_KODU = :yil AND M.AY_KODU = :ay AND %1
                   AND EXTRACT(YEAR FROM F.TARIH) = :yil AND EXTRACT(MONTH FROM F.TARIH) = :ay) U
             ORDER BY CASE WHEN NUMARA = 0 THEN 1 ELSE 0 END, CASE WHEN NUMARA = 0 THEN FISNO END, RES_YEVM_NO, TARIH,
                      FISNO)")
                                       .arg(StatutoryVouchers("M")),
                                   period)) {
        if (row["NUMARA"].AsInt64() != 0)
            numbered.push_back({row["FISNO"].AsString(), row["TARIH"].AsDate()});
        else
            // Without a number, a voucher is named once for each day of its lines, as out of order it is.
            vouchers << row["FISNO"].AsString();
    }
    vouchers = VouchersOutOfJournalOrder(numbered) + vouchers;
    BulkWriter rows(kEDefterKontrolTablosu, {"HATA_KODU", "AY_KODU", "FISNO"});
    for (const QString& voucher : vouchers)
        rows.Add({6, month, voucher});
    rows.Finish();
}

ReportCell VoucherCell(int year, const DbRow& row)
{
    const QString number = row["FISNO"].AsString();
    return ReportCell(number).Linked(ActYevmiyeFis, {QString::number(year), row["AY_KODU"].AsString(), number});
}

std::vector<ReportColumn> ColumnsOf(int code)
{
    switch (code) {
    case 1:
    case 2: return {TextColumn(msg::HesapKodu), TextColumn(msg::HesapAdi)};
    case 3: return {TextColumn(msg::FisNumarasi), AmountColumn(msg::FisBakiyesi)};
    case 4: return {TextColumn(msg::FisNumarasi), NumberColumn(msg::TarihSayisi)};
    case 5:
    case 6:
    case 7: return {TextColumn(msg::FisNumarasi)};
    case 13: return {TextColumn(msg::HesapKodu)};
    default: return {TextColumn(msg::FisNumarasi), NumberColumn(msg::SatirNo)};
    }
}

ReportRow CellsOf(int code, int year, const DbRow& row)
{
    const ReportCell account = ReportCell(row["HESAP_KODU"].AsString()).Linked(ActMuplan);
    switch (code) {
    case 1:
    case 2: return {account, row["HESAP_ADI"].AsString()};
    case 3: return {VoucherCell(year, row), row["BAKIYE"].AsDecimal()};
    case 4: return {VoucherCell(year, row), row["BAKIYE"].AsInteger()};
    case 5:
    case 6:
    case 7: return {VoucherCell(year, row)};
    case 13: return {account};
    // A finding of a whole voucher, as of its lines without a branch, names no line.
    default: return {VoucherCell(year, row), row["SIRA"].IsNull() ? ReportCell(QString()) : row["SIRA"].AsInteger()};
    }
}

} // namespace

QStringList MissingAccountLevels(const QStringList& detailAccounts, const QHash<QString, QString>& levels)
{
    QStringList missing;
    const auto name = [&](const QString& code) {
        if (!missing.contains(code))
            missing << code;
    };
    for (const QString& account : detailAccounts) {
        const qsizetype last = account.lastIndexOf('-');
        if (last < 0)
            continue;
        QString level = account.left(last);
        while (level.contains('-')) {
            if (levels.value(level) != "G") {
                name(level);
                break;
            }
            level.truncate(level.lastIndexOf('-'));
        }
        if (!level.contains('-') && levels.value(level) != "A")
            name(level);
    }
    return missing;
}

QStringList VouchersOutOfJournalOrder(const QList<std::pair<QString, QDate>>& dated)
{
    QStringList vouchers;
    std::optional<QDate> latest;
    for (const auto& [voucher, date] : dated) {
        if (latest && *latest > date)
            vouchers << voucher;
        else
            latest = date;
    }
    return vouchers;
}

void EDefterKontrolYap(int year, int month)
{
    PrepareWorkTable();
    const Params period{{"yil", year}, {"ay", month}};
    InsertLineChecks(period);
    InsertAccountLevels(period);
    InsertJournalOrder(month, period);
    for (const int code : {5, 11, 14, 16})
        InsertStatementChecks(code, period);
}

DbRows EDefterKontrolSonuclari()
{
    return Select(QString("SELECT * FROM ") + kEDefterKontrolTablosu + " ORDER BY HATA_KODU, NO");
}

void WriteEDefterKontrol(int year, int month, ReportWriter& report)
{
    EDefterKontrolYap(year, month);
    const DbRows findings = EDefterKontrolSonuclari();
    if (findings.IsEmpty())
        Tell(msg::KayitBulunamadi);

    std::array<int, kEDefterHataKoduSayisi + 1> counts{};
    for (const DbRow& row : findings)
        ++counts[row["HATA_KODU"].AsInteger()];

    report.NewSheet("HATA ÖZET");
    report.SetColumns(
        {NumberColumn(summary_captions::Kod), TextColumn(msg::Aciklama), NumberColumn(summary_captions::KayitSayisi)});
    report.Titles(Bolum(0, 0));
    for (int code = 1; code <= kEDefterHataKoduSayisi; ++code) {
        const Message description{kDescriptions[code - 1]};
        if (counts[code] == 0)
            report.Line({code, description, 0}, Bolum(0, 1));
        else
            report.Line({code, description, ReportCell(counts[code]).With(Bolum(1, 0))});
    }

    int current = 0;
    for (const DbRow& row : findings) {
        const int code = row["HATA_KODU"].AsInteger();
        if (code != current) {
            current = code;
            report.NewSheet("HATA KODU : " + QString::number(code));
            report.SetColumns(ColumnsOf(code));
            report.Heading({Message{kDescriptions[code - 1]}}, Bolum(1, 2));
            report.Titles(Bolum(0, 0));
        }
        report.Line(CellsOf(code, year, row), Bolum(0, 1));
    }
    report.SelectSheet(1);
}

} // namespace tavelmor
