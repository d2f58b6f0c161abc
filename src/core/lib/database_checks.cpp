/*
 * Answers short questions about the installation, accounts and neighbouring fiscal years by
 * querying the company's or the shared database, and reads and writes single binary columns.
 * Differences between database servers are settled here, so callers get the same result from each
 * branch. The two functions for neighbouring years search the same company table in opposite
 * directions. The binary functions run their work inside `Attempt`, which turns a raised error
 * into a logged refusal.
 */
#include "core/lib/database_checks.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/db/statement_text.h"
#include "core/lib/date_helpers.h"
#include "core/lib/parameter_cache.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "core/lib/trace.h"
#include "core/session/module_programs.h"
#include "core/session/session.h"

namespace tavelmor {
namespace {

/// Stands in a document for "no account".
constexpr const char* placeholderAccount = "000000000000000";

// The first letter of the account's lock field; `CariKilitliMi` treats other letters as no lock.
enum AccountLock : char16_t { lockedForInvoices = u'B', lockedForAll = u'C', lockedForListedPrograms = u'D' };

/// False, with the caller's transaction unharmed, when `work` raises.
bool Attempt(const std::function<void()>& work)
{
    // `Commit` is reached only if `work` returns. A raise leaves the block with the transaction
    // uncommitted and is logged here, so the caller learns only that it failed.
    try {
        Transaction attempt;
        work();
        attempt.Commit();
        return true;
    } catch (const std::exception& error) {
        WriteDebugInfo(error.what(), "ReadWriteBlobField");
        return false;
    }
}

} // namespace

QString GetCachedModulAdi(int module)
{
    const int message = TModulProgManager::Instance().ModulFindIt(module);
    return message < 0 ? QString() : GetModulMesaj(message, GetKulMdlNo());
}

QString GetCachedProgramAdi(int module, int program)
{
    return TModulProgManager::Instance().ProgFindIt(module, program);
}

QString GetIlkKasaKodu()
{
    // Other products than the commercial one get "00" without a query. `MIN` over no rows yields
    // NULL, which ends as "00" as well.
    const Variant code = Session().GetUrunTipi() != ptCommercial
                             ? Variant()
                             : SelectValue("SELECT MIN(KSMAS_KOD) FROM KASAMAS WHERE SUBE_KODU = :sube",
                                           {{"sube", Session().GetSubeKodu()}});
    return code.IsNull() ? "00" : code.AsString();
}

int GetSqlServerVersionIndex()
{
    if (Session().GetDBType() != dtMsSQL)
        return 0;
    const QString version = SelectValue("SELECT CAST(SERVERPROPERTY('productversion') AS varchar(255))").AsString();
    // The position gives the answer: "15.0.2000" matches the ninth entry and returns 9. Version 10
    // is split because 10.0 and 10.5 are separate releases. Inserting an entry would shift the
    // numbers of those after it.
    const QStringList releases = {"8", "9", "10.0", "10.5", "11", "12", "13", "14", "15", "16"};
    for (int index = 0; index < releases.size(); ++index) {
        if (version.startsWith(releases[index]))
            return index + 1;
    }
    return 0;
}

QString SystemDbTableName(const QString& table)
{
    // On SQL Server the two dots name a database and leave its schema to the default; elsewhere
    // KOVREL is the schema.
    return (Session().GetDBType() == dtMsSQL ? "KOVREL.." : "KOVREL.") + table;
}

int GetSSOUserId()
{
    const DbRow user = SelectRow("SELECT SSOUSERID FROM REHKULLANP WHERE KULLANICI_NO = :no AND SUBE_KODU = :sube",
                                 {{"no", Session().GetKullaniciNo()}, {"sube", Session().GetSubeKodu()}});
    return user ? user[0].AsInteger() : -1;
}

bool SilinenKayitTakipAktif(int module, int program)
{
    // The general switch is read first, and the table is queried only when it is on. A `program`
    // of -1 is in the list for each active row, while 5 matches only a row of program 5.
    return OpenCachedQuery(PRM_SILINENBELGELER)["GERI_ALINABILSIN"].AsString() == "E" &&
           Exists(R"(SELECT PROGRAM_NO FROM SILINENKAYITLAR_BELGETIPI
                     WHERE MODUL_NO = :modul AND AKTIF = 'E' AND PROGRAM_NO > 0 AND :program IN (-1, PROGRAM_NO))",
                  {{"modul", module}, {"program", program}});
}

bool CariKilitliMi(const QString& code, int module, int program, bool strict)
{
    // The placeholder counts as locked in each program, without a look at the table.
    if (code == placeholderAccount)
        return true;
    const QString lock =
        SelectValue(QString("SELECT %1 FROM CASABIT WHERE CARI_KOD = :kod").arg(spare::casabit::Kilit), {{"kod", code}})
            .AsString();
    // An empty lock field reads as a space and falls to the default, not locked.
    switch (FirstChar(lock, u' ').unicode()) {
    case lockedForInvoices: return strict;
    case lockedForAll: return true;
    case lockedForListedPrograms:
        return Exists(
            "SELECT INCKEYNO FROM KILITDETAY WHERE CARI_KODU = :kod AND MODUL_NO = :modul AND PROGRAM_NO = :program",
            {{"kod", code}, {"modul", module}, {"program", program}});
    default: return false;
    }
}

RefProje RefProjeGetir(const QString& first, const QString& second, const QString& account)
{
    const Params keys = {{"a", first}, {"b", second}, {"c", account}};
    DbRow codes;
    if (Session().GetDBType() == dtOracle) {
        // The procedure leaves its result in a work table, which is emptied after reading so that
        // the next call does not find old rows. The aliases give both branches the column names
        // read at the end.
        Execute("BEGIN KSP_REFPROJEGETIR(:a, :b, :c); END;", keys);
        codes = SelectRow("SELECT STRINGVALUE REFERANS_KODU, STRINGVALUE2 PROJE_KODU FROM TBLTEMPTABLE");
        Execute("DELETE FROM TBLTEMPTABLE");
    } else {
        codes = SelectRow("SELECT * FROM KSF_REFPROJEGETIR(:a, :b, :c)", keys);
    }
    return {codes["REFERANS_KODU"].AsString(), codes["PROJE_KODU"].AsString()};
}

PreviousYear DevirSirketiBul(QDate date)
{
    // A null `date` is passed on and becomes the integration date there.
    const QDate start = MaliBaslangicTarihi(OpenCachedQuery(PRM_TAVELMOR)["BASAY"].AsInteger(), {}, date);
    // The log must hold exactly the year before: for a start of 1 January 2024, from 1 January to
    // 31 December 2023.
    if (Exists("SELECT INCKEYNO FROM TBLDEVIRSIZLOG WHERE BASTAR = :ilk AND BITTAR = :son",
               {{"ilk", start.addMonths(-12)}, {"son", start.addDays(-1)}}))
        return {.inThisCompany = true, .company = {}};
    // DEVSIRKET is read both as the company before and as the one after, so the years tell which is which.
    const QString sql =
        QString(R"(SELECT O.SIRKET FROM %1 O JOIN %1 S ON O.DEVSIRKET = S.SIRKET OR S.DEVSIRKET = O.SIRKET
                                   WHERE S.SIRKET = :sirket AND O.SIRKET <> S.SIRKET AND O.SIRKETYILI <= S.SIRKETYILI
                                   ORDER BY O.SIRKETYILI DESC)")
            .arg(SystemDbTableName("SIRKETLER30"));
    // S is this company and O its partner. An equal company year counts as earlier here, whereas
    // `DevredilenSirket` asks for a later one, so no partner answers both. The latest of the
    // earlier companies comes first.
    return {.company = SelectValue(sql, {{"sirket", GetCompanyDbNameText()}}).AsString()};
}

std::optional<NextYearsCompany> DevredilenSirket()
{
    // Read both ways, as above: the later company of the pair is the one carried over into.
    const QString sql =
        QString(R"(SELECT O.SIRKET, O.SIRKETYILI FROM %1 O JOIN %1 S ON O.DEVSIRKET = S.SIRKET OR S.DEVSIRKET = O.SIRKET
                                   WHERE S.SIRKET = :sirket AND O.SIRKET <> S.SIRKET AND O.SIRKETYILI > S.SIRKETYILI
                                   ORDER BY O.SIRKETYILI LIMIT 1)")
            .arg(SystemDbTableName("SIRKETLER30"));
    // Ascending years put the nearest later company first: from 2022, one of 2023 comes before one
    // of 2024.
    if (const DbRow row = SelectRow(sql, {{"sirket", GetCompanyDbNameText()}}))
        return NextYearsCompany{row["SIRKET"].AsString(), row["SIRKETYILI"].AsInteger()};
    return std::nullopt;
}

std::optional<QByteArray> ReadBlobField(const QString& select, const QString& field)
{
    std::optional<QByteArray> bytes;
    // The answer of `Attempt` is not needed: without a row, or when the query raises, `bytes` is
    // never set.
    Attempt([&] {
        if (const DbRow row = SelectRow(select))
            bytes = row[field].AsBytes();
    });
    return bytes;
}

bool WriteBlobField(const QString& select, const QString& field, const QByteArray& bytes)
{
    // Kept outside the lambda because finding no row, or no such field, returns normally and
    // `Attempt` then says true. The final comparison with 1 turns that into false.
    qint64 changed = 0;
    return Attempt([&] {
               // The row is found again by all else that the SELECT shows of it, and must be the only such row.
               const DbRow row = SelectRow(select);
               if (!row || !row.Has(field))
                   return;
               QStringList conditions;
               Params values = {{"icerik", bytes}};
               for (const DbColumn& column : row.Columns()) {
                   // A comparison with NULL is never true in SQL, so such a column would exclude
                   // the very row sought. Binary columns, the one being written among them, are
                   // left out as well.
                   if (column.DataType == ftBlob || row[column.Name].IsNull())
                       continue;
                   conditions += column.Name + " = :" + column.Name;
                   values += {column.Name, row[column.Name]};
               }
               // If no column is left to compare, the condition comes from the SELECT itself.
               const QString where =
                   conditions.isEmpty() ? QueryParse(select, qtSelect, 3).Query : conditions.join(" AND ");
               changed =
                   Execute("UPDATE " + FirstTableOf(select) + " SET " + field + " = :icerik WHERE " + where, values);
               // Raised inside `Attempt` so that its `Commit` is skipped and an update that hit
               // several rows is not kept.
               if (changed != 1)
                   throw Exception("Yazılacak satır tek değil.");
           }) &&
           changed == 1;
}

} // namespace tavelmor
