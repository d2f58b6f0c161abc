-- Gives the vouchers of a month their official journal numbers on the server, in place of the e-ledger preparation's
-- own numbering, where the company asks for it: an entry is one voucher on one date, numbered on from where the month
-- before ended (for the fiscal year's first month, from nothing; for January of a fiscal year that begins later, from
-- December of the year before) and after the month's entries dated before first_date, which stay as they are, and a
-- voucher whose lines carry two dates keeps the later entry's number, also where its lines after last_date were
-- numbered first. The month's last number and date are kept in TAVARES, unless the days numbered end before the day
-- that the month was numbered up to: the month's end stays the whole month's, which the month after goes on from. With
-- openings_first 'E' the opening vouchers come first and the closing vouchers last, each by date.
CREATE OR REPLACE PROCEDURE KSP_RES_YEVM_NO_UPDATE(
    year integer, month integer, first_date date, last_date date, first_month integer, branch integer,
    by_segment varchar, all_branches varchar, openings_first varchar DEFAULT 'H')
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    results_of_year constant text := 'YIL_KODU = $1 AND ($2 <> ''E'' OR SUBE_KODU = $3) ORDER BY SUBE_KODU LIMIT 1';
    before integer := 0;
    year_before integer;
    found_rows integer;
    earlier integer;
    numbered_up_to date;
    goes_on constant boolean := last_date < (date_trunc('month', first_date) + interval '1 month - 1 day')::date;
    last_entry integer;
    last_entry_date date;
BEGIN
    IF month >= 2 AND month <> first_month THEN
        EXECUTE format('SELECT YEVMIYE%s FROM TAVARES WHERE %s', to_char(month - 1, 'FM00'), results_of_year)
            INTO before USING year, by_segment, branch;
    ELSIF month = 1 AND first_month > 1 THEN
        EXECUTE 'SELECT YEVMIYE12 FROM TAVARES WHERE ' || results_of_year INTO before USING year, by_segment, branch;
        EXECUTE 'SELECT YEVMIYE12 FROM TAVARES WHERE ' || results_of_year
            INTO year_before USING year - 1, by_segment, branch;
        GET DIAGNOSTICS found_rows = ROW_COUNT;
        IF found_rows > 0 THEN
            before := year_before;
        END IF;
    END IF;
    before := COALESCE(before, 0);
    IF first_date > date_trunc('month', first_date) THEN
        SELECT COUNT(*) INTO earlier FROM (
            SELECT 1 FROM TAVFIS F
            JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
            WHERE F.YIL_KODU = year AND F.AY_KODU = month AND F.TARIH >= date_trunc('month', first_date)
              AND F.TARIH < first_date AND F.TUTAR > 0 AND (all_branches = 'E' OR F.SUBE_KODU = branch)
            GROUP BY F.TARIH, F.FISNO) E;
        before := before + earlier;
    END IF;

    -- The month's lines and vouchers may be new to the statistics: by their keys each is one pass.
    SET LOCAL enable_nestloop = off;
    WITH ENTRIES AS MATERIALIZED (
        SELECT F.FISNO, F.TARIH,
               before + ROW_NUMBER() OVER (
                   ORDER BY CASE WHEN openings_first = 'E' AND M.FISTIP IN ('A', 'K') THEN M.FISTIP
                                 WHEN openings_first = 'E' THEN 'H' END,
                            F.TARIH, CASE WHEN openings_first = 'E' THEN M.FISTIP END, F.FISNO) MADDE
        FROM TAVFIS F
        JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
        WHERE F.YIL_KODU = year AND F.AY_KODU = month AND F.TARIH BETWEEN first_date AND last_date AND F.TUTAR > 0
          AND (all_branches = 'E' OR F.SUBE_KODU = branch)
        GROUP BY F.FISNO, F.TARIH, M.FISTIP),
    LATER AS MATERIALIZED (
        SELECT DISTINCT F.FISNO FROM TAVFIS F
        WHERE goes_on AND F.YIL_KODU = year AND F.AY_KODU = month AND F.TARIH > last_date AND F.TUTAR > 0
          AND (all_branches = 'E' OR F.SUBE_KODU = branch)),
    NUMBERED AS (
        UPDATE TAVMAS SET RES_YEVM_NO = E.MADDE
        FROM (SELECT V.FISNO, V.MADDE, L.FISNO IS NOT NULL GOES_ON
              FROM (SELECT FISNO, MAX(MADDE) MADDE FROM ENTRIES GROUP BY FISNO) V
              LEFT JOIN LATER L ON L.FISNO = V.FISNO) E
        WHERE (TAVMAS.YIL_KODU, TAVMAS.AY_KODU, TAVMAS.MAS_FISNO) = (year, month, E.FISNO)
          AND TAVMAS.RES_YEVM_NO IS DISTINCT FROM E.MADDE
          AND NOT (E.GOES_ON AND COALESCE(TAVMAS.RES_YEVM_NO, 0) > E.MADDE)
        RETURNING 1)
    SELECT MADDE, TARIH INTO last_entry, last_entry_date FROM ENTRIES ORDER BY MADDE DESC LIMIT 1;
    EXECUTE format('SELECT YEVCEKTAR%s FROM TAVARES WHERE %s', to_char(month, 'FM00'), results_of_year)
        INTO numbered_up_to USING year, by_segment, branch;
    IF last_entry IS NOT NULL AND (numbered_up_to IS NULL OR last_date >= numbered_up_to) THEN
        EXECUTE format('UPDATE TAVARES SET YEVMIYE%1$s = $4, YEVCEKTAR%1$s = $5
                        WHERE YIL_KODU = $1 AND ($2 <> ''E'' OR SUBE_KODU = $3)', to_char(month, 'FM00'))
            USING year, by_segment, branch, last_entry, last_entry_date;
    END IF;
END $$;
