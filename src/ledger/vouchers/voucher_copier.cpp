#include "ledger/vouchers/voucher_copier.h"

#include "core/db/connection.h"
#include "core/db/internal_log.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/exception_engine.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/line_numbers.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_guards.h"
#include "platform/clock.h"
#include "platform/errors.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message IslemTamamlandi{657};
constexpr Message IslemBasarisiz{668};
constexpr Message FisteEnCokSatir{14735};
constexpr Message FisDegisti{14963};
constexpr Message BaskaSubelerinSatirlari{14964};
} // namespace msg

/// Columns, and the SQL that takes the place of their values.
using Replacements = QMap<QString, QString>;

/// The copies as a table `n`: the source's number KAYNAK and the target's HEDEF, the target's last line SON before the
/// copy, whether it is the target's first source ILK, and the copy's place in the list KACINCI. On PostgreSQL it is one
/// set of arrays, however long the list.
struct CopyMap {
    QString table;
    Params params;
};

CopyMap MapOf(const QList<VoucherCopy>& copies, const QMap<QString, int>& lastLines)
{
    QStringList sources;
    QStringList targets;
    QList<int> lasts;
    QList<int> firsts;
    QSet<QString> seen;
    for (const VoucherCopy& copy : copies) {
        sources << copy.source;
        targets << copy.target;
        lasts << lastLines.value(copy.target, 0);
        firsts << (seen.contains(copy.target) ? 0 : 1);
        seen.insert(copy.target);
    }
    const TDataBaseType type = ThreadConnection()->DBType();
    if (type == dtPostgreSQL) {
        return {R"((SELECT KAYNAK COLLATE "C" AS KAYNAK, HEDEF COLLATE "C" AS HEDEF, SON, ILK, KACINCI
                    FROM unnest(CAST(:kaynaklar AS varchar[]), CAST(:hedefler AS varchar[]), CAST(:sonlar AS integer[]),
                                CAST(:ilkler AS integer[])) WITH ORDINALITY AS u (KAYNAK, HEDEF, SON, ILK, KACINCI)) n)",
                {{"kaynaklar", sources}, {"hedefler", targets}, {"sonlar", lasts}, {"ilkler", firsts}}};
    }
    QStringList rows;
    Params params;
    for (qsizetype at = 0; at < copies.size(); ++at) {
        const QString n = QString::number(at + 1);
        rows << QString("SELECT :k%1 AS KAYNAK, :h%1 AS HEDEF, :s%1 AS SON, :i%1 AS ILK, %1 AS KACINCI%2")
                    .arg(n, type == dtOracle ? " FROM DUAL" : "");
        params << Param("k" + n, sources[at]) << Param("h" + n, targets[at]) << Param("s" + n, lasts[at])
               << Param("i" + n, firsts[at]);
    }
    return {"(" + rows.join(" UNION ALL ") + ") n", params};
}

QString SourceLines(const CopyMap& map, const VoucherCopyOptions& options)
{
    return QString(R"((SELECT f.*, n.HEDEF,
                              n.SON + ROW_NUMBER() OVER (PARTITION BY n.HEDEF ORDER BY n.KACINCI, f.SIRA) AS YENISIRA
                       FROM TAVFIS f JOIN %1 ON f.FISNO = n.KAYNAK
                       WHERE f.YIL_KODU = :yil AND f.AY_KODU = :ay %2 %3) f)")
        .arg(map.table, options.onlyDated.isValid() ? "AND f.TARIH = :gun" : "",
             options.onlyOfBranch ? "AND f.SUBE_KODU = :satirSube" : "");
}

/// The columns are asked of the table, so that one added later is not left behind.
int CopyRows(const QString& table, const QString& alias, const QString& from, const Replacements& replaced,
             const Params& params)
{
    QStringList columns;
    QStringList values;
    const DbRows shape = Select("SELECT * FROM " + table + " WHERE 1 = 0");
    for (const DbColumn& column : shape.Columns()) {
        const QString& name = column.Name;
        columns << name;
        values << replaced.value(name.toUpper(), alias + "." + name);
    }
    return int(
        Execute("INSERT INTO " + table + " (" + columns.join(", ") + ") SELECT " + values.join(", ") + " FROM " + from,
                params));
}

Replacements Stamped(const VoucherCopyOptions& options, Replacements replaced)
{
    if (options.newEntry) {
        replaced.insert({{"KAYITYAPANKUL", ":kullanici"},
                         {"KAYITTARIHI", ":simdi"},
                         {"DUZELTMEYAPANKUL", "NULL"},
                         {"DUZELTMETARIHI", "NULL"}});
    }
    return replaced;
}

/// The headers of the targets that do not exist yet, each from its first source.
void CopyHeaders(const CopyMap& map, const VoucherCopyOptions& options, const Params& params)
{
    Replacements header{{"YIL_KODU", ":hyil"}, {"AY_KODU", ":hay"}, {"MAS_FISNO", "m.HEDEF"}};
    if (options.newEntry)
        header.insert({{"RES_YEVM_NO", "0"}, {"IAS_RES_YEVM_NO", "0"}, {spare::tavmas::DevredildiIsareti, "NULL"}});
    const QString sources = QString(R"((SELECT h.*, n.HEDEF FROM TAVMAS h JOIN %1 ON h.MAS_FISNO = n.KAYNAK
                                        WHERE h.YIL_KODU = :yil AND h.AY_KODU = :ay AND n.ILK = 1
                                          AND NOT EXISTS (SELECT 1 FROM TAVMAS t WHERE t.YIL_KODU = :hyil
                                                          AND t.AY_KODU = :hay AND t.MAS_FISNO = n.HEDEF)) m)")
                                .arg(map.table);
    CopyRows("TBLTAVMAS", "m", sources, Stamped(options, header), params);
}

int CopyLines(const CopyMap& map, const VoucherCopyOptions& options, const Params& params)
{
    Replacements line{{"YIL_KODU", ":hyil"}, {"AY_KODU", ":hay"}, {"FISNO", "f.HEDEF"}, {"SIRA", "f.YENISIRA"}};
    if (options.dayInTargetMonth)
        line["TARIH"] = "make_date(:hyil, :hay, LEAST(CAST(EXTRACT(DAY FROM f.TARIH) AS integer), :songun))";
    else if (options.date.isValid())
        line["TARIH"] = ":tarih";
    if (options.date.isValid() && options.documentDates)
        line["EVRAKTARIHI"] = ":tarih";
    if (options.reversed) {
        line["BA"] = "CASE f.BA WHEN '1' THEN '2' ELSE '1' END";
        // A reversed rounding line is an ordinary line of its copy, which it balances: were it still marked, a rounding
        // of the copy would drop it and book its amount anew on the other side's rounding account.
        line[spare::tavfis::YuvarlamaSatiri] = "NULL";
    }
    if (!options.ofDocuments)
        line.insert({{"ENTEGREFKEY", "NULL"}, {"GUID", "NULL"}});
    if (!options.oldText.isEmpty() && !options.newText.isEmpty()) {
        line["ACIKLAMA"] = R"(CASE WHEN POSITION(:eski IN f.ACIKLAMA) > 0
                                   THEN LEFT(OVERLAY(f.ACIKLAMA PLACING :yeni FROM POSITION(:eski IN f.ACIKLAMA)
                                                     FOR CHAR_LENGTH(:eski)), 100)
                                   ELSE f.ACIKLAMA END)";
    }
    return CopyRows("TBLTAVFIS", "f", SourceLines(map, options), Stamped(options, line), params);
}

/// Every copied line gets a document row, also one whose source has none.
void CopyDocuments(const CopyMap& map, const VoucherCopyOptions& options, const Params& params)
{
    Replacements document{{"TAVYIL_KODU", ":hyil"},
                          {"TAVAY_KODU", ":hay"},
                          {"TAVFISNO", "f.HEDEF"},
                          {"TAVSIRA", "f.YENISIRA"},
                          {"SUBE_KODU", "f.SUBE_KODU"}};
    const auto orElse = [&](const QString& columns, const QString& value) {
        for (const QString& column : columns.split(u' '))
            document[column] = QString("CASE WHEN e.TAVSIRA IS NULL THEN %1 ELSE e.%2 END").arg(value, column);
    };
    orElse("AYSIRA ISLEM_TIPI", "0");
    orElse(QString("FTSERI_NO FTFIS_NO CARIUNVAN CARIKIMLIKVERGI_NO MALCINS MALMIKTAR GGB_NO ARACIKIMLIKVERGI_NO "
                   "KDVDONEMI %1 VERGI_DAIRESI BELGE_TIPI BELGE_NO KAYNAKDOVKUR")
               .arg(spare::tavfisek::OdemeTuru),
           "''");
    CopyRows("TBLTAVFISEK", "e", SourceLines(map, options) + QString(R"( LEFT JOIN TBLTAVFISEK e
                 ON e.TAVYIL_KODU = f.YIL_KODU AND e.TAVAY_KODU = f.AY_KODU AND e.TAVFISNO = f.FISNO
                AND e.TAVSIRA = f.SIRA)"),
             Stamped(options, document), params);
}

/// Left under the sources' keys, the amounts would be given back to no line, or to another that takes such a key later.
void MoveKeptAmounts(const CopyMap& map, const VoucherCopyOptions& options, const Params& params)
{
    Execute("UPDATE TBLZOBTAVSIFIR s SET YIL_KODU = :hyil, AY_KODU = :hay, FISNO = f.HEDEF, SIRA = f.YENISIRA FROM " +
                SourceLines(map, options) +
                " WHERE s.YIL_KODU = f.YIL_KODU AND s.AY_KODU = f.AY_KODU AND s.FISNO = f.FISNO AND s.SIRA = f.SIRA",
            params);
}

} // namespace

int CopyVoucher(const VoucherKey& source, const VoucherKey& target, const VoucherCopyOptions& options)
{
    return CopyVouchers(source.period, target.period, {{source.number, target.number}}, options);
}

int CopyVouchers(Period from, Period to, const QList<VoucherCopy>& copies, const VoucherCopyOptions& options)
{
    if (copies.isEmpty())
        return 0;
    Transaction transaction;
    LockVoucherNumbers(to);
    QList<VoucherKey> held;
    QStringList sources;
    QStringList targets;
    for (const VoucherCopy& copy : copies) {
        held << VoucherKey{from, copy.source} << VoucherKey{to, copy.target};
        sources << copy.source;
        targets << copy.target;
    }
    // The headers before the lines, as a deletion takes them, and in the order of their keys, so that neither a
    // deletion nor another run that holds some of them deadlocks with the copy: the lines that go into a target take
    // its header too.
    SelectValue(R"(SELECT COUNT(*) FROM (SELECT 1 FROM TBLTAVMAS
                   WHERE (YIL_KODU = :yil AND AY_KODU = :ay AND MAS_FISNO IN (:kaynaklar))
                      OR (YIL_KODU = :hyil AND AY_KODU = :hay AND MAS_FISNO IN (:hedefler))
                   ORDER BY YIL_KODU, AY_KODU, MAS_FISNO FOR UPDATE) held)",
                {{"yil", from.year},
                 {"ay", from.month},
                 {"kaynaklar", sources},
                 {"hyil", to.year},
                 {"hay", to.month},
                 {"hedefler", targets}});
    LockVoucherLines(held);

    // The targets that exist, with their last lines: a hidden branch's number is not among them, and fails the
    // header's insert by its key.
    QMap<QString, int> lastLines;
    int highest = 0;
    for (const DbRow& row : Select(R"(SELECT t.MAS_FISNO, COALESCE(MAX(f.SIRA), 0) AS SON FROM TAVMAS t
                                      LEFT JOIN TBLTAVFIS f ON f.YIL_KODU = t.YIL_KODU AND f.AY_KODU = t.AY_KODU
                                                           AND f.FISNO = t.MAS_FISNO
                                      WHERE t.YIL_KODU = :yil AND t.AY_KODU = :ay AND t.MAS_FISNO IN (:hedefler)
                                      GROUP BY t.MAS_FISNO)",
                                   {{"yil", to.year}, {"ay", to.month}, {"hedefler", targets}})) {
        lastLines.insert(row["MAS_FISNO"].AsString(), row["SON"].AsInteger());
        highest = std::max(highest, row["SON"].AsInteger());
    }
    const CopyMap map = MapOf(copies, lastLines);
    const Params params = map.params + Params{{"yil", from.year},
                                              {"ay", from.month},
                                              {"hyil", to.year},
                                              {"hay", to.month},
                                              {"songun", QDate(to.year, to.month, 1).daysInMonth()},
                                              {"tarih", options.date},
                                              {"eski", options.oldText},
                                              {"yeni", options.newText},
                                              {"kullanici", Session().GetKullaniciAdi()},
                                              {"simdi", Now()},
                                              {"gun", options.onlyDated},
                                              {"satirSube", options.onlyOfBranch.value_or(0)}};
    if (const Variant missing = SelectValue(QString(R"(SELECT n.KAYNAK FROM %1 WHERE NOT EXISTS
                                                          (SELECT 1 FROM TAVMAS h WHERE h.YIL_KODU = :yil
                                                           AND h.AY_KODU = :ay AND h.MAS_FISNO = n.KAYNAK)
                                                        ORDER BY n.KACINCI)")
                                                .arg(map.table),
                                            params);
        !missing.IsNull())
        RaiseWarning(QString(VoucherKey{from, missing.AsString()}.ToString() + " numaralı fiş bulunamadı."));

    const qsizetype distinctTargets = QSet<QString>(targets.begin(), targets.end()).size();
    if (lastLines.size() < distinctTargets)
        CopyHeaders(map, options, params);
    const int copied = CopyLines(map, options, params);
    // Within the bound that the longest target gives all is well; past it, each target's own last line tells.
    if (highest + copied > kLastLineNumber &&
        (distinctTargets == 1 ||
         SelectValue(
             "SELECT MAX(SIRA) FROM TBLTAVFIS WHERE YIL_KODU = :hyil AND AY_KODU = :hay AND FISNO IN (:hedefler)",
             {{"hyil", to.year}, {"hay", to.month}, {"hedefler", targets}})
                 .AsInteger() > kLastLineNumber))
        RaiseWarning(msg::FisteEnCokSatir.Format(kLastLineNumber));
    CopyDocuments(map, options, params);
    if (options.moved)
        MoveKeptAmounts(map, options, params);
    // Once the caller's unit has committed, as a month's vouchers carried into a month that the server counted empty.
    CountManyLines(copied);
    transaction.Commit();
    return copied;
}

bool TTavAydanAyaFisAktar::Calistir()
{
    numbersHeld.reset();
    try {
        Transaction transaction;
        // The guards are asked once the target month's numbers, which the copy takes, are held: a month whose
        // e-ledger was produced while the copy waited for them is seen. The source month's are held too, in the order
        // of time, so that a renumbering or a preparation of its e-ledger, which hold its vouchers, is waited for as
        // the target month's work is.
        for (const Period month : {std::min(Kaynak.period, Hedef.period), std::max(Kaynak.period, Hedef.period)}) {
            if (!numbersTaken) {
                LockVoucherNumbers(month);
            } else if (!numbersTaken(month)) {
                numbersHeld = month;
                return false;
            }
        }
        // The month may have been renumbered while the user answered or the window waited: the number that was
        // agreed to may name another voucher now.
        for (const auto& [key, seen] : {std::pair{Kaynak, KaynakAsSeen}, std::pair{Hedef, HedefAsSeen}}) {
            if (seen && VoucherAsSeen(key) != *seen)
                RaiseWarning(msg::FisDegisti.Format(key.ToString()));
        }
        // Where branches keep their own books, a branch's voucher may hold another branch's lines, which the branch
        // neither sees nor copies: the source's deletion would take them out of the books.
        if (AktEskiFisSil &&
            Exists(QString("SELECT 1 FROM TBLTAVFIS f") + kWhereLines +
                       "AND NOT EXISTS (SELECT 1 FROM TAVFIS v WHERE v.YIL_KODU = f.YIL_KODU AND v.AY_KODU = f.AY_KODU "
                       "AND v.FISNO = f.FISNO AND v.SIRA = f.SIRA)",
                   Kaynak.ToParams()))
            RaiseWarning(msg::BaskaSubelerinSatirlari.Format(Kaynak.ToString()));
        // The copy is booked in the target's books, which a new target takes from its source's header.
        const Ledger ledger = VoucherLedger(VoucherExists(Hedef) ? Hedef : Kaynak);
        if (const auto refusal =
                CheckVoucherChange({.key = Hedef, .access = Access::Add, .date = HedefFisTarih, .ledger = ledger}))
            RaiseWarning(refusal->reason);
        // The copied lines keep their branches, and a head office that copies a branch's lines is bound by the
        // e-ledger that the branch produced of its own.
        QList<int> branches;
        for (const Variant& branch :
             SelectValues(QString("SELECT DISTINCT SUBE_KODU FROM TAVFIS") + kWhereLines, Kaynak.ToParams()))
            branches << branch.AsInteger();
        if (const auto refusal = ELedgerRefusal(ledger, HedefFisTarih, branches))
            RaiseWarning(refusal->reason);
        // A copy beside its source is no posting of the source's documents; a move stays theirs.
        CopyVoucher(Kaynak, Hedef,
                    {.date = HedefFisTarih,
                     .documentDates = EvrakTarHedefTarOl,
                     .oldText = DegisAcik,
                     .newText = AktYeniAcik,
                     .ofDocuments = AktEskiFisSil,
                     .moved = AktEskiFisSil});
        if (AktEskiFisSil)
            DeleteVoucher(Kaynak, {.movedTo = Hedef});
        WriteInternalLog("Tavelmor", msg::IslemTamamlandi.Text());
        transaction.Commit();
        uyarino = msg::IslemTamamlandi.Text();
        return true;
    } catch (const Exception& error) {
        const Notice failure = FailureNotice(msg::IslemBasarisiz, error, " ");
        uyarino = failure.text;
        ayrinti = failure.details;
        Guarded([] { WriteInternalLog("Tavelmor", msg::IslemBasarisiz.Text()); });
        return false;
    }
}

QDate SameDayIn(Period target, QDate source)
{
    using namespace LocalizationConvert;
    // In every calendar the first of a stored month lies in the local month that its number stands for.
    const QDate inMonth(target.year, target.month, 1);
    const int day = source.isValid() ? GetLocalDayFromDateTime(source).toInt() : 1;
    return RecodeLocalDate_Day(std::min(day, GetLastDayOfMonth(inMonth)), inMonth);
}

} // namespace tavelmor
