-- The weighted average unit cost of a stock item, which the inflation runs spread their differences by.
--
--   AGIRLIKLIORTALAMA(kind, code, first day, last day, local warehouses, noted lines, branch, source)
--
-- kind 'M': the average of the inbound movements dated in the month (first to last day), each weighted by its
-- quantity; an item that did not come in during the month keeps the average of its inbound movements before it,
-- and one that never came in costs 0. The movements are those of the session's books (STHAR_DEFTER): where the
-- branches share the books, every branch's, whichever branch asks. Local warehouses 'E': only the movements of the
-- branch. Noted lines
-- 'E': lines of kind N count too, 'H' they do not. The source 'H' reads STHAR; the movements with extra costs ('E')
-- are not kept here, and are refused rather than read as something else. Price-only movements (no quantity) carry
-- no weight, nor do the inflation differences that the valuation spread over the items' costs ("ENF_DEGERLEME"
-- without a document): a produced item's carry a quantity of 0,00000001, which alone would make its share the
-- month's price of the item in a run made again.
CREATE OR REPLACE FUNCTION AGIRLIKLIORTALAMA(
    kind varchar, code varchar, first_day date, last_day date, local_warehouses varchar, noted varchar,
    branch integer, source varchar)
RETURNS numeric LANGUAGE plpgsql STABLE SET search_path FROM CURRENT AS $$
DECLARE
    average numeric;
BEGIN
    IF kind IS DISTINCT FROM 'M' THEN
        RAISE EXCEPTION 'AGIRLIKLIORTALAMA yalnız aylık ortalamayı (M) bilir; "%" istendi.', kind;
    END IF;
    IF source IS DISTINCT FROM 'H' THEN
        RAISE EXCEPTION 'Ek maliyetli stok hareketleri tutulmuyor; ortalama yalnız STHAR hareketlerinden alınır.';
    END IF;
    WITH GIRIS AS (
        SELECT H.STHAR_TARIH >= first_day AS BU_AY, H.STHAR_GCMIK AS MIKTAR, H.STHAR_GCMIK * H.STHAR_NF AS DEGER
        FROM STHAR_DEFTER H
        WHERE H.STOK_KODU = code AND H.STHAR_GCKOD = 'G' AND H.STHAR_GCMIK > 0 AND H.STHAR_TARIH <= last_day
          AND (noted = 'E' OR H.STHAR_HTUR IS DISTINCT FROM 'N')
          AND (H.STHAR_ACIKLAMA IS DISTINCT FROM 'ENF_DEGERLEME' OR H.FISNO IS NOT NULL)
          AND (local_warehouses IS DISTINCT FROM 'E' OR H.SUBE_KODU = branch))
    SELECT COALESCE(
               (SELECT SUM(DEGER) / NULLIF(SUM(MIKTAR), 0) FROM GIRIS WHERE BU_AY),
               (SELECT SUM(DEGER) / NULLIF(SUM(MIKTAR), 0) FROM GIRIS WHERE NOT BU_AY),
               0)
    INTO average;
    RETURN round(average, 8);
END $$;
