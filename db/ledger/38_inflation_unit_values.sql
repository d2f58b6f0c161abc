-- The weighted-average inflation-adjusted unit value of an account, which the non-monetary transfer adjustment (12/31)
-- values the quantities of transfer lines at, and its report (12/32) lists.
--
--   TAVAGIRLIKLIORTALAMA(account, month, start month, adjustments, branch, year)     in the company's currency
--   TAVAGIRLIKLIORTALAMA(account, month, start month, adjustments, branch, year, only the branch)
--   TAVAGIRLIKLIORTALAMATL(account, month, start month, adjustments, branch, year)   in local currency
--   TAVAGIRLIKLIORTALAMATL(account, month, start month, adjustments, branch, year, index currency)
--   TAVAGIRLIKLIORTALAMATL(account, month, start month, adjustments, branch, year, index currency, only the branch)
--
-- Both weigh the account's debit lines that carry a quantity, of the fiscal year from its start month up to the
-- month: across the year end, months from the start month of the year before. Adjustments 'H' leaves out the lines
-- that the inflation runs wrote ("ENFLASYONA GÖRE DÜZELTME..."), 'E' counts them. Branch 0 weighs all branches'
-- lines, unless only the branch's own are asked for: the books of a head office that keeps books of its own, whose
-- views show its branches' lines too. The company-currency value is the lines' company-currency amount per unit, which is constant money already;
-- the local value restates each line's amount from its month's end to the month's end by the inflation index, the
-- buying rate of the index currency on the month's last day. The program gives the currency that its inflation runs
-- restate by, which the letter of foreign-currency accounting and the program's parameters choose; without one, the
-- inflation currency (ENFTAVDOVTIP, where the parameters name one), else the company's currency. An opening voucher brings the year before's closing balances, in the money of the month
-- before its own: its lines are restated from that month's end, as the inflation run restates them. A month without
-- that index is an error, never a factor of nothing. No quantity gives 0.

CREATE OR REPLACE FUNCTION inflation_unit_value_lines(
    account varchar, month integer, start_month integer, adjustments varchar, branch integer, year integer,
    only_branch boolean)
RETURNS TABLE (YIL integer, AY integer, MIKTAR numeric, TUTAR numeric, FIRMADOVTUT numeric)
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    -- The month whose index a line is restated from: its own, or the one before for an opening voucher's.
    SELECT EXTRACT(YEAR FROM L.AYBASI)::integer, EXTRACT(MONTH FROM L.AYBASI)::integer,
           SUM(F.MIKTAR), SUM(F.TUTAR), SUM(F.FIRMADOVTUT)
    FROM TAVFIS F
    CROSS JOIN LATERAL (SELECT CASE WHEN EXISTS (SELECT 1 FROM TAVMAS H WHERE H.YIL_KODU = F.YIL_KODU
                                                 AND H.AY_KODU = F.AY_KODU AND H.MAS_FISNO = F.FISNO
                                                 AND H.FISTIP = 'A')
                                    THEN make_date(F.YIL_KODU, F.AY_KODU, 1) - interval '1 month'
                                    ELSE make_date(F.YIL_KODU, F.AY_KODU, 1) END AS AYBASI) L
    WHERE F.HES_KOD = account AND F.BA = '1' AND F.MIKTAR > 0
      AND CASE WHEN month >= GREATEST(start_month, 1)
               THEN F.YIL_KODU = year AND F.AY_KODU BETWEEN GREATEST(start_month, 1) AND month
               ELSE (F.YIL_KODU = year AND F.AY_KODU <= month) OR (F.YIL_KODU = year - 1 AND F.AY_KODU >= start_month)
          END
      AND (adjustments = 'E' OR COALESCE(F.ACIKLAMA, '') NOT LIKE 'ENFLASYONA GÖRE DÜZELTME%')
      AND (F.SUBE_KODU = branch OR (branch = 0 AND NOT only_branch))
    GROUP BY L.AYBASI
$$;

-- Books made before kept the lines' reading without the choice of the branch's own; nothing reads it now.
DROP FUNCTION IF EXISTS inflation_unit_value_lines(varchar, integer, integer, varchar, integer, integer);

CREATE OR REPLACE FUNCTION TAVAGIRLIKLIORTALAMA(
    account varchar, month integer, start_month integer, adjustments varchar, branch integer, year integer,
    only_branch boolean)
RETURNS numeric LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT COALESCE(round(SUM(L.FIRMADOVTUT) / NULLIF(SUM(L.MIKTAR), 0), 8), 0)
    FROM inflation_unit_value_lines(account, month, start_month, adjustments, branch, year, only_branch) L
$$;

CREATE OR REPLACE FUNCTION TAVAGIRLIKLIORTALAMA(
    account varchar, month integer, start_month integer, adjustments varchar, branch integer, year integer)
RETURNS numeric LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT TAVAGIRLIKLIORTALAMA(account, month, start_month, adjustments, branch, year, false)
$$;

-- The index at the end of a month, the rate of the currency (0: the company's own): an error where there is none.
CREATE OR REPLACE FUNCTION inflation_index(year integer, month integer, currency integer) RETURNS numeric
LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
    last_day date := (make_date(year, month, 1) + interval '1 month - 1 day')::date;
    chosen integer := COALESCE(NULLIF(currency, 0), (SELECT G.FIRMA_DOV_TIPI FROM PARAM G
                                                     ORDER BY G.SUBE_KODU = session_branch() DESC LIMIT 1), 0);
    index numeric;
BEGIN
    SELECT D.DOV_ALIS / COALESCE(NULLIF(K.BIRIM, 0), 1) INTO index
    FROM DOVIZ D LEFT JOIN KUR K ON K.SIRA = D.SIRA
    WHERE D.SIRA = chosen AND D.TARIH = last_day;
    IF COALESCE(index, 0) = 0 THEN
        RAISE EXCEPTION '% tarihinde enflasyon endeksi bulunamadı.', to_char(last_day, 'DD.MM.YYYY');
    END IF;
    RETURN index;
END $$;

-- Of the inflation currency that the parameters name, else of the company's.
CREATE OR REPLACE FUNCTION inflation_index(year integer, month integer) RETURNS numeric
LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT inflation_index(year, month, COALESCE((SELECT P.ENFTAVDOVTIP FROM TAVAPRM P), 0))
$$;

CREATE OR REPLACE FUNCTION TAVAGIRLIKLIORTALAMATL(
    account varchar, month integer, start_month integer, adjustments varchar, branch integer, year integer,
    index_currency integer, only_branch boolean)
RETURNS numeric LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
    restated numeric := 0;
    quantity numeric := 0;
    line record;
BEGIN
    FOR line IN SELECT * FROM inflation_unit_value_lines(account, month, start_month, adjustments, branch, year,
                                                         only_branch) LOOP
        restated := restated + line.TUTAR * inflation_index(year, month, index_currency)
                                          / inflation_index(line.YIL, line.AY, index_currency);
        quantity := quantity + line.MIKTAR;
    END LOOP;
    RETURN CASE WHEN quantity = 0 THEN 0 ELSE round(restated / quantity, 8) END;
END $$;

CREATE OR REPLACE FUNCTION TAVAGIRLIKLIORTALAMATL(
    account varchar, month integer, start_month integer, adjustments varchar, branch integer, year integer,
    index_currency integer)
RETURNS numeric LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT TAVAGIRLIKLIORTALAMATL(account, month, start_month, adjustments, branch, year, index_currency, false)
$$;

CREATE OR REPLACE FUNCTION TAVAGIRLIKLIORTALAMATL(
    account varchar, month integer, start_month integer, adjustments varchar, branch integer, year integer)
RETURNS numeric LANGUAGE sql STABLE SET search_path FROM CURRENT AS $$
    SELECT TAVAGIRLIKLIORTALAMATL(account, month, start_month, adjustments, branch, year,
                                  COALESCE((SELECT P.ENFTAVDOVTIP FROM TAVAPRM P), 0))
$$;
