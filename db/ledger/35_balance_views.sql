-- The balances as reports read them: a row for each account and calendar year, with the chart's columns and 48 monthly
-- ones that are never NULL. Main and group accounts hold the sums of the accounts below them.
--
-- The views differ in what else parts their rows, and in whether accounts without movement have a row of zeros (the MIZAN
-- twins). The OTR views are read for the session's branch, so they count lines of no particular branch (-1) under it.

CREATE OR REPLACE VIEW BAKIYEYILI AS
SELECT YIL_KODU FROM TBLBAKIYE UNION SELECT YIL_KODU FROM TBLBAKIYEFARK
UNION SELECT (SIRKETYILI + step)::smallint FROM kovrel.SIRKETLER30, generate_series(-1, 1) step;

DO $do$
DECLARE
    branch constant text := 'x.SUBE_KODU';
    own_branch constant text := 'CASE x.SUBE_KODU WHEN -1 THEN (SELECT session_branch()) ELSE x.SUBE_KODU END';
    unit constant text := 'COALESCE((SELECT s.ISLETME_KODU FROM TBLSUBELER s WHERE s.SUBE_KODU = x.SUBE_KODU),
                                    (SELECT session_unit()))';
    chart constant text := 'p.HESAP_KODU, p.AGM, p.HS_ADI, p.HS_YD_ADI, p.HS_GRKOD, p.OLCU_BIRIM, p.HS_BLKZ, p.CALIS_TIP,
                            p.CALIS_BAG, p.DOVIZLIMI, p.DOVIZ_TIPI, p.HESAPLAMATURU, p.DOVIZKONTROL';
    zeros constant text := monthly_columns('0::numeric');

    -- No balance is kept by project and reference code, so those views sum the lines.
    project_parts constant text := format($$
        SELECT account::varchar(35) COLLATE "C" AS HESAP_KODU, SUBE_KODU, YIL_KODU, SATIR, %s, PROJE_KODU, REF_KOD
        FROM (SELECT HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, PROJE_KODU, REF_KOD, COUNT(*) AS SATIR,
                     SUM(CASE BA WHEN '1' THEN TUTAR ELSE 0 END) AS BOAY_TUT,
                     SUM(CASE BA WHEN '2' THEN TUTAR ELSE 0 END) AS ALAY_TUT,
                     SUM(CASE BA WHEN '1' THEN MIKTAR ELSE 0 END) AS BOAY_MIK,
                     SUM(CASE BA WHEN '2' THEN MIKTAR ELSE 0 END) AS ALAY_MIK
              FROM TBLTAVFIS GROUP BY 1, 2, 3, 4, 5, 6) sums, account_path(HES_KOD) account
    $$, monthly_columns('CASE AY_KODU WHEN {month} THEN {figure} ELSE 0 END AS {column}'));

    -- The keys of the balances that some lines have changed since the last fold.
    unfolded constant text := 'SELECT account, f.SUBE_KODU, f.YIL_KODU FROM TBLBAKIYEFARK f, account_path(f.HES_KOD) account';

    v record;
    parts text;
    grouped text;
    kept_rows boolean;
BEGIN
    FOR v IN SELECT * FROM (VALUES
        ('MUPLANSUBE',                     false, branch,     NULL, false),
        ('MUPLANSUBEOTR',                  false, own_branch, NULL, false),
        ('MUPLANSUBEMIZANOTR',             true,  own_branch, NULL, false),
        ('MUPLANSUBETOPLAM',               false, NULL,       NULL, false),
        ('MUPLANSUBEMIZANTOPLAM',          true,  NULL,       NULL, false),
        ('MUPLANSUBETOPLAMSUBEDETAYLI',    false, branch,     NULL, false),
        ('MUPLANSUBEMIZANTOPLAMSUBEDET',   true,  branch,     NULL, false),
        ('MUPLANISLETMETOPLAM',            false, NULL,       unit, false),
        ('MUPLANISLETMEMIZANTOPLAM',       true,  NULL,       unit, false),
        ('MUPLANISLETMETOPLAMSUBEDETAYLI', false, branch,     unit, false),
        ('MUPLANISLETMEMIZANTOPSUBEDETAY', true,  branch,     unit, false),
        ('MUPLANSUBEPROJEOTR',             false, own_branch, NULL, true),
        ('MUPLANSUBEMIZANPROJEOTR',        true,  own_branch, NULL, true),
        ('MUPLANSUBEPROJETOPLAM',          false, NULL,       NULL, true),
        ('MUPLANSUBEMIZANPROJETOPLAM',     true,  NULL,       NULL, true)) views (name, with_zeros, branch, unit, by_project)
    LOOP
        parts := CASE WHEN v.by_project THEN project_parts ELSE 'SELECT * FROM BAKIYEPARCA' END;
        IF v.with_zeros THEN
            parts := parts || format(
                ' UNION ALL SELECT a.HESAP_KODU, s.SUBE_KODU, y.YIL_KODU, 1, %s %s FROM MUPLAN a, BAKIYEYILI y, %s s',
                zeros, CASE WHEN v.by_project THEN ', NULL, NULL' END,
                CASE WHEN v.branch IS NULL AND v.unit IS NULL THEN '(SELECT -1 AS SUBE_KODU)'
                     ELSE '(SELECT SUBE_KODU::integer FROM TBLSUBELER WHERE SUBE_KODU >= 0)' END);
        END IF;

        -- A row of such a view is one kept balance, unless lines changed it since the last fold. Summing each of its
        -- 48 figures by itself would cost more than all the rest of a quick report, so only those are summed.
        kept_rows := v.branch = branch AND v.unit IS NULL AND NOT v.by_project AND NOT v.with_zeros;
        grouped := format('SELECT x.HESAP_KODU, %s FROM (%s) x WHERE %s %s GROUP BY x.HESAP_KODU, %s HAVING SUM(x.SATIR) > 0',
            concat_ws(', ', v.branch || ' AS SUBE_KODU', v.unit || ' AS ISLETME_KODU', 'x.YIL_KODU',
                      CASE WHEN v.by_project THEN 'x.PROJE_KODU, x.REF_KOD' END,
                      monthly_columns('SUM(x.{column})::numeric(28, 8) AS {column}')),
            parts, scope_condition('books'),
            CASE WHEN kept_rows THEN format('AND (x.HESAP_KODU, x.SUBE_KODU, x.YIL_KODU) IN (%s)', unfolded) END,
            concat_ws(', ', v.branch, v.unit, 'x.YIL_KODU', CASE WHEN v.by_project THEN 'x.PROJE_KODU, x.REF_KOD' END));
        IF kept_rows THEN
            grouped := format($$
                SELECT x.HESAP_KODU, x.SUBE_KODU, x.YIL_KODU, %s FROM TBLBAKIYE x
                WHERE %s AND x.SATIR > 0
                  AND NOT EXISTS (SELECT FROM (%s) u (account, SUBE_KODU, YIL_KODU)
                                  WHERE u.account = x.HESAP_KODU AND u.SUBE_KODU = x.SUBE_KODU AND u.YIL_KODU = x.YIL_KODU)
                UNION ALL %s
            $$, monthly_columns('x.{column}::numeric(28, 8) AS {column}'), scope_condition('books'), unfolded, grouped);
        END IF;

        EXECUTE format('DROP VIEW IF EXISTS %s CASCADE', v.name);
        EXECUTE format($$
            CREATE VIEW %1$s AS
            SELECT %2$s, %3$s
            FROM TBLMUPLAN p
            JOIN (%4$s) b
              ON b.HESAP_KODU = p.HESAP_KODU
        $$, v.name, chart,
            concat_ws(', ', CASE WHEN v.branch IS NOT NULL THEN 'b.SUBE_KODU' END, 'b.YIL_KODU', monthly_columns('b.{column}'),
                      CASE WHEN v.unit IS NOT NULL THEN 'b.ISLETME_KODU' END,
                      CASE WHEN v.by_project THEN 'b.PROJE_KODU, b.REF_KOD' END),
            grouped);
    END LOOP;
END $do$;
