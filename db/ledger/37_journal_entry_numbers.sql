-- Gives the vouchers of a month their official journal numbers on the server, in place of the e-ledger preparation's
-- own numbering, where the company asks for it: an entry is one voucher on one date, numbered on from where the month
-- before ended (for the fiscal year's first month, from nothing; for January of a fiscal year that begins later, from
-- December of the year before), each entry taking the number that a run of the whole month gives it among the month's
-- entries, of which those outside first_date to last_date stay as they are, and a voucher whose lines carry two dates
-- keeps the later entry's number, also where its lines after last_date were numbered first. The month's last number
-- and its latest date numbered are kept in TAVARES, unless the days numbered end before the day that the month was
-- numbered up to: the month's end stays the whole month's, which the month after goes on from. With openings_first 'E'
-- the opening vouchers come first and the closing vouchers last, each by date.
CREATE OR REPLACE PROCEDURE KSP_RES_YEVM_NO_UPDATE(
    year integer, month integer, first_date date, last_date date, first_month integer, branch integer,
    by_segment varchar, all_branches varchar, openings_first varchar DEFAULT 'H')
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    results_of_year constant text := 'YIL_KODU = $1 AND ($2 <> ''E'' OR SUBE_KODU = $3) ORDER BY SUBE_KODU LIMIT 1';
    before integer := 0;
    numbered_up_to date;
    goes_on constant boolean := last_date < (date_trunc('month', first_date) + interval '1 month - 1 day')::date;
    last_entry integer;
    last_entry_date date;
BEGIN
    IF month >= 2 AND month <> first_month THEN
        EXECUTE format('SELECT YEVMIYE%s FROM TAVARES WHERE %s', to_char(month - 1, 'FM00'), results_of_year)
            INTO before USING year, by_segment, branch;
    ELSIF month = 1 AND first_month > 1 THEN
        -- This year's December is of the next fiscal year: without the year before, January goes on from nothing.
        EXECUTE 'SELECT YEVMIYE12 FROM TAVARES WHERE ' || results_of_year INTO before USING year - 1, by_segment, branch;
    END IF;
    before := COALESCE(before, 0);

    -- Each entry of the days numbered takes its place among the month's entries, as a run of the whole month numbers
    -- it: after the entries of the days before, and with openings first and closings last, among those of the days
    -- after too.
    -- The month's lines and vouchers may be new to the statistics: by their keys each is one pass.
    SET LOCAL enable_nestloop = off;
    WITH RANKED AS MATERIALIZED (
        SELECT F.FISNO, F.TARIH, F.TARIH BETWEEN first_date AND last_date AS NUMBERED_NOW, F.TARIH > last_date AS AFTER_PART,
               before + ROW_NUMBER() OVER (
                   ORDER BY CASE WHEN openings_first = 'E' AND M.FISTIP IN ('A', 'K') THEN M.FISTIP
                                 WHEN openings_first = 'E' THEN 'H' END,
                            F.TARIH, CASE WHEN openings_first = 'E' THEN M.FISTIP END, F.FISNO) MADDE
        FROM TAVFIS F
        JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
        WHERE F.YIL_KODU = year AND F.AY_KODU = month AND F.TARIH >= date_trunc('month', first_date) AND F.TUTAR > 0
          AND (all_branches = 'E' OR F.SUBE_KODU = branch)
          AND (goes_on OR F.TARIH <= last_date)
        GROUP BY F.FISNO, F.TARIH, M.FISTIP),
    ENTRIES AS MATERIALIZED (SELECT FISNO, TARIH, MADDE FROM RANKED WHERE NUMBERED_NOW),
    LATER AS MATERIALIZED (SELECT DISTINCT FISNO FROM RANKED WHERE AFTER_PART),
    NUMBERED AS (
        UPDATE TAVMAS SET RES_YEVM_NO = E.MADDE
        FROM (SELECT V.FISNO, V.MADDE, L.FISNO IS NOT NULL GOES_ON
              FROM (SELECT FISNO, MAX(MADDE) MADDE FROM ENTRIES GROUP BY FISNO) V
              LEFT JOIN LATER L ON L.FISNO = V.FISNO) E
        WHERE (TAVMAS.YIL_KODU, TAVMAS.AY_KODU, TAVMAS.MAS_FISNO) = (year, month, E.FISNO)
          AND TAVMAS.RES_YEVM_NO IS DISTINCT FROM E.MADDE
          AND NOT (E.GOES_ON AND COALESCE(TAVMAS.RES_YEVM_NO, 0) > E.MADDE)
        RETURNING 1),
    -- A voucher of the days numbered that has no entry any more, as one whose amounts have all gone to 0, keeps no
    -- number: two vouchers would show the same.
    LEFT_OUT AS (
        UPDATE TAVMAS SET RES_YEVM_NO = 0
        WHERE (TAVMAS.YIL_KODU, TAVMAS.AY_KODU) = (year, month) AND COALESCE(TAVMAS.RES_YEVM_NO, 0) <> 0
          AND TAVMAS.MAS_FISNO IN (
              SELECT F.FISNO FROM TAVFIS F
              JOIN TBLTAVMAS M ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (F.YIL_KODU, F.AY_KODU, F.FISNO)
              WHERE F.YIL_KODU = year AND F.AY_KODU = month AND F.TARIH BETWEEN first_date AND last_date
                AND (all_branches = 'E' OR F.SUBE_KODU = branch))
          AND TAVMAS.MAS_FISNO NOT IN (SELECT FISNO FROM RANKED)
        RETURNING 1)
    -- The days numbered end with the month's entries up to their last day, or with a higher number that one of them
    -- took after a later day's entry; the month is numbered up to their latest date, whatever the order of numbers.
    SELECT CASE WHEN bool_or(NUMBERED_NOW)
                THEN GREATEST(MAX(MADDE) FILTER (WHERE NUMBERED_NOW), before + COUNT(*) FILTER (WHERE NOT AFTER_PART)) END,
           MAX(TARIH) FILTER (WHERE NUMBERED_NOW)
        INTO last_entry, last_entry_date FROM RANKED;
    EXECUTE format('SELECT YEVCEKTAR%s FROM TAVARES WHERE %s', to_char(month, 'FM00'), results_of_year)
        INTO numbered_up_to USING year, by_segment, branch;
    IF last_entry IS NOT NULL AND (numbered_up_to IS NULL OR last_date >= numbered_up_to) THEN
        EXECUTE format('UPDATE TAVARES SET YEVMIYE%1$s = $4, YEVCEKTAR%1$s = $5
                        WHERE YIL_KODU = $1 AND ($2 <> ''E'' OR SUBE_KODU = $3)', to_char(month, 'FM00'))
            USING year, by_segment, branch, last_entry, last_entry_date;
    END IF;
END $$;
