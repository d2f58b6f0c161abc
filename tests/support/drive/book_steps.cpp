// Steps that check what a run over many vouchers did to the books as a whole.

#include "support/drive/scenario.h"

namespace tavelmor {
namespace {

/// Every line with its document row, as two JSON objects.
constexpr const char* kLinesNow = R"(
    SELECT to_jsonb(f) AS line, to_jsonb(e) AS document FROM TBLTAVFIS f
    LEFT JOIN TBLTAVFISEK e ON (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA) = (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA))";

constexpr const char* kHeadersNow = "SELECT to_jsonb(h) AS header FROM TBLTAVMAS h";

/// Every account's balance of each branch and year, folded or not, with the number of its lines, its amounts without
/// trailing zeros. A balance of nothing at all is left out.
QString BalancesNow()
{
    QStringList figures{"SUM(SATIR)::numeric"};
    for (int month = 1; month <= 12; ++month) {
        for (const char* figure : {"BOAY_TUT", "ALAY_TUT", "BOAY_MIK", "ALAY_MIK"})
            figures << QString("trim_scale(SUM(%1%2))").arg(figure).arg(month);
    }
    return QString("SELECT * FROM (SELECT HESAP_KODU, SUBE_KODU, YIL_KODU, ARRAY[%1] AS figures FROM BAKIYEPARCA "
                   "GROUP BY 1, 2, 3) b WHERE figures <> array_fill(0::numeric, ARRAY[49])")
        .arg(figures.join(", "));
}

/// The rows of `before` and `now`, two queries of one column `t`, that the other lacks, counting repeats.
void CompareKept(Scenario& scenario, const QString& what, const QString& before, const QString& now,
                 const QStringList& params = {})
{
    const QString sql = QString(R"(
        WITH before AS (%1), now AS (%2)
        SELECT * FROM (SELECT 'lost', t FROM (SELECT t FROM before EXCEPT ALL SELECT t FROM now) a
                       UNION ALL
                       SELECT 'new', t FROM (SELECT t FROM now EXCEPT ALL SELECT t FROM before) b) d
        ORDER BY 2, 1 LIMIT 6)")
                            .arg(before, now);
    const TextRows differ = scenario.database.Admin().Execute(sql, params);
    if (!differ.isEmpty())
        scenario.Fail(what + " differ:\n" + RowsText(differ).replace("; ", "\n"));
}

/// The names of the step's words, lower case, after the keys that are not compared.
QStringList Ignored(QStringList keys, const QStringList& named)
{
    for (const QString& column : named)
        keys << column.toLower();
    return keys;
}

QString TextArray(const QStringList& names)
{
    return "{" + names.join(',') + "}";
}

/// `keeplines`: what `samelines`, `sameheaders` and `samebalances` compare with. The picture lives in the scenario's
/// own database. Books without lines would make every comparison pass, and are refused.
void KeepLines(Scenario& scenario, QString)
{
    AdminConnection& db = scenario.database.Admin();
    db.Execute("DROP TABLE IF EXISTS scenario_kept_lines, scenario_kept_headers, scenario_kept_balances");
    db.Execute(QString("CREATE TABLE scenario_kept_lines AS ") + kLinesNow);
    db.Execute(QString("CREATE TABLE scenario_kept_headers AS ") + kHeadersNow);
    db.Execute("CREATE TABLE scenario_kept_balances AS " + BalancesNow());
    if (RowsText(db.Execute("SELECT COUNT(*) FROM scenario_kept_lines")) == "0")
        scenario.Fail("keeplines: there are no lines to keep");
}

/// `samelines [COLUMN...]`: the lines are those that were kept, compared on every column but their keys and those
/// named, as a document row's "EK.COLUMN". "+COLUMN" compares a key column too, for a run that must keep it. Each line
/// counts as often as it occurs.
void SameLines(Scenario& scenario, QString rest)
{
    QStringList line{"yil_kodu", "ay_kodu", "fisno", "sira"};
    QStringList document{"tavyil_kodu", "tavay_kodu", "tavfisno", "tavsira"};
    for (QString column : rest.split(u' ', Qt::SkipEmptyParts)) {
        const bool kept = column.startsWith(u'+');
        if (kept)
            column.remove(0, 1);
        const bool ofDocument = column.startsWith("EK.", Qt::CaseInsensitive);
        QStringList& ignored = ofDocument ? document : line;
        column = (ofDocument ? column.mid(3) : column).toLower();
        if (kept)
            ignored.removeAll(column);
        else
            ignored << column;
    }
    const QString text = "(line - $1::text[])::text || ' | ' || COALESCE((document - $2::text[])::text, '-')";
    CompareKept(scenario, "the lines", QString("SELECT %1 AS t FROM scenario_kept_lines").arg(text),
                QString("SELECT %1 AS t FROM (%2) l").arg(text, kLinesNow), {TextArray(line), TextArray(document)});
}

/// `sameheaders [COLUMN...]`: the voucher headers are those that were kept, on every column but their keys and those
/// named.
void SameHeaders(Scenario& scenario, QString rest)
{
    const QString text = "(header - $1::text[])::text";
    CompareKept(scenario, "the headers", QString("SELECT %1 AS t FROM scenario_kept_headers").arg(text),
                QString("SELECT %1 AS t FROM (%2) h").arg(text, kHeadersNow),
                {TextArray(Ignored({"yil_kodu", "ay_kodu", "mas_fisno"}, rest.split(u' ', Qt::SkipEmptyParts)))});
}

/// `samebalances`: every account's balance of each branch, year and month, and its number of lines, is what was kept.
void SameBalances(Scenario& scenario, QString)
{
    CompareKept(scenario, "the balances", "SELECT b::text AS t FROM scenario_kept_balances b",
                "SELECT b::text AS t FROM (" + BalancesNow() + ") b");
}

/// `balances`: each detail account's balance of every branch and month is what its lines add up to.
void BalancesMatchLines(Scenario& scenario, QString)
{
    QStringList months;
    for (int month = 1; month <= 12; ++month) {
        months << QString("SELECT b.HESAP_KODU, b.SUBE_KODU, b.YIL_KODU, %1, SUM(BOAY_TUT%1), SUM(ALAY_TUT%1), "
                          "SUM(BOAY_MIK%1), SUM(ALAY_MIK%1) FROM BAKIYEPARCA b GROUP BY 1, 2, 3")
                      .arg(month);
    }
    const QString kept = months.join(" UNION ALL ");
    const QString added = R"(SELECT HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, SUM(CASE BA WHEN '1' THEN TUTAR ELSE 0 END),
        SUM(CASE BA WHEN '2' THEN TUTAR ELSE 0 END), SUM(CASE BA WHEN '1' THEN MIKTAR ELSE 0 END),
        SUM(CASE BA WHEN '2' THEN MIKTAR ELSE 0 END) FROM TBLTAVFIS GROUP BY 1, 2, 3, 4)";
    const QString detail = R"(SELECT * FROM (%1) s (HESAP_KODU, SUBE_KODU, YIL_KODU, AY_KODU, BT, AT, BM, AM)
        WHERE (BT, AT, BM, AM) <> (0, 0, 0, 0) AND HESAP_KODU IN (SELECT HESAP_KODU FROM TBLMUPLAN WHERE AGM = 'M'))";
    const QString a = QString(detail).arg(kept);
    const QString b = QString(detail).arg(added);
    const TextRows differ = scenario.database.Admin().Execute(
        "SELECT * FROM ((" + a + " EXCEPT " + b + ") UNION ALL (" + b + " EXCEPT " + a + ")) d ORDER BY 1, 2, 3, 4");
    if (!differ.isEmpty())
        scenario.Fail("balances and lines differ: " + RowsText(differ.mid(0, 10)));
}

const Step steps[] = {
    {"keeplines", KeepLines},       {"samelines", SameLines},         {"sameheaders", SameHeaders},
    {"samebalances", SameBalances}, {"balances", BalancesMatchLines},
};

} // namespace
} // namespace tavelmor
