// Steps that check what a run over many vouchers did to the books as a whole.

#include "support/drive/scenario.h"

namespace tavelmor {
namespace {

/// Every line with its document row, as two JSON objects.
constexpr const char* kLinesNow = R"(
    SELECT to_jsonb(f) AS line, to_jsonb(e) AS document FROM TBLTAVFIS f
    LEFT JOIN TBLTAVFISEK e ON (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA) = (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA))";

/// `keeplines`: what `samelines` compares with. The picture lives in the scenario's own database.
void KeepLines(Scenario& scenario, QString)
{
    AdminConnection& db = scenario.database.Admin();
    db.Execute("DROP TABLE IF EXISTS scenario_kept_lines");
    db.Execute(QString("CREATE TABLE scenario_kept_lines AS ") + kLinesNow);
}

/// `samelines [COLUMN...]`: the lines are those that were kept, compared on every column but their keys and those
/// named, as a document row's "EK.COLUMN". Each line counts as often as it occurs.
void SameLines(Scenario& scenario, QString rest)
{
    QStringList line{"yil_kodu", "ay_kodu", "fisno", "sira"};
    QStringList document{"tavyil_kodu", "tavay_kodu", "tavfisno", "tavsira"};
    for (const QString& column : rest.split(u' ', Qt::SkipEmptyParts)) {
        if (column.startsWith("EK.", Qt::CaseInsensitive))
            document << column.mid(3).toLower();
        else
            line << column.toLower();
    }
    const QString text = "(line - $1::text[])::text || ' | ' || COALESCE((document - $2::text[])::text, '-')";
    const QString sql = QString(R"(
        WITH before AS (SELECT %1 AS t FROM scenario_kept_lines), now AS (SELECT %1 AS t FROM (%2) l)
        SELECT * FROM (SELECT 'lost', t FROM (SELECT t FROM before EXCEPT ALL SELECT t FROM now) a
                       UNION ALL
                       SELECT 'new', t FROM (SELECT t FROM now EXCEPT ALL SELECT t FROM before) b) d
        ORDER BY 2, 1 LIMIT 6)")
                            .arg(text, kLinesNow);
    const TextRows differ = scenario.database.Admin().Execute(
        sql, {"{" + line.join(',') + "}", "{" + document.join(',') + "}"});
    if (!differ.isEmpty())
        scenario.Fail("the lines differ:\n" + RowsText(differ).replace("; ", "\n"));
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
    {"keeplines", KeepLines},
    {"samelines", SameLines},
    {"balances", BalancesMatchLines},
};

} // namespace
} // namespace tavelmor
