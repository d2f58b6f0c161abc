-- The price of one unit of a currency on a day; 0 when there is none.
-- `kind` is 1 buying, 2 selling, 3 effective buying, 4 effective selling; 0 takes the branch's DOVIZ_CEVRIM.
-- With `exact` 0 the latest rate up to the day counts, which bridges weekends; otherwise only the day's own.
CREATE OR REPLACE FUNCTION KURBUL(currency integer, day timestamp, kind integer, exact integer) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
RETURN COALESCE((
    SELECT CASE COALESCE(NULLIF(kind, 0), (SELECT DOVIZ_CEVRIM FROM TBLPARAM WHERE SUBE_KODU = session_branch()))
               WHEN 2 THEN d.DOV_SATIS
               WHEN 3 THEN d.EFF_ALIS
               WHEN 4 THEN d.EFF_SATIS
               ELSE d.DOV_ALIS
           END / COALESCE(NULLIF(k.BIRIM, 0), 1)
    FROM DOVIZ d JOIN KUR k ON k.SIRA = d.SIRA
    WHERE d.SIRA = currency AND d.TARIH <= day::date AND (exact = 0 OR d.TARIH = day::date)
    ORDER BY d.TARIH DESC
    LIMIT 1), 0);
