-- What the production records read: configured stock cards, the serial numbers of stock movements, and the
-- production module's two routines, here with just what accounting relies on.
ALTER TABLE TBLSTSABIT
    ADD COLUMN IF NOT EXISTS YAPKOD varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS YAPILANDIR varchar(1);
CALL scope_view('STSABIT', 'all');

-- One serial number on one stock movement (STRA_INC): G in, C out. A consumed serial names the product that it went
-- into (HARACIK) within its document (BELGENO).
CREATE SEQUENCE IF NOT EXISTS TBLSERITRA_SEQ;
CREATE TABLE IF NOT EXISTS TBLSERITRA (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLSERITRA_SEQ'),
    SERI_NO varchar(35) COLLATE "C" NOT NULL,
    STOK_KODU varchar(35) COLLATE "C" NOT NULL,
    STRA_INC integer,
    GCKOD varchar(1),
    KARSISERI varchar(35) COLLATE "C",
    BELGENO varchar(15) COLLATE "C",
    BELGETIP varchar(1),
    HARACIK varchar(35) COLLATE "C",
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 0,
    MIKTAR2 numeric(28, 8) NOT NULL DEFAULT 0,
    SIRA_NO integer,
    TARIH date
);
CALL scope_view('SERITRA', 'all');
CREATE INDEX IF NOT EXISTS TBLSERITRA_STRA_INC ON TBLSERITRA (STRA_INC);
CREATE INDEX IF NOT EXISTS TBLSERITRA_BELGENO ON TBLSERITRA (BELGENO, STOK_KODU);

-- The components of a product in a production document: its consumption movements there.
CREATE OR REPLACE FUNCTION KSF_FISBILESENGETIR(p_fisno varchar, p_mamul varchar)
RETURNS TABLE (BILESEN_KODU varchar, STHAR_GCMIK numeric) LANGUAGE sql STABLE AS $$
    SELECT H.STOK_KODU, H.STHAR_GCMIK FROM STHAR H
     WHERE H.FISNO = p_fisno AND H.STHAR_ACIKLAMA = p_mamul AND H.STHAR_HTUR = 'C' AND H.STHAR_GCKOD = 'C'
     ORDER BY H.INCKEYNO
$$;

-- The serial trace of a product in a production document: its own serials, then what went into them, and into those
-- that were themselves made there. Serial rows are common to the books, and each business unit numbers its documents
-- from the same start: a serial is the session's when its movement is one that the session sees.
CREATE OR REPLACE FUNCTION KSP_URET_SERI_IZLE(p_stok varchar, p_belgeno varchar, p_seri varchar, p_tip varchar)
RETURNS TABLE (STOK_KODU varchar, SERI_NO varchar, STOK_ADI varchar, MIKTAR numeric) LANGUAGE sql STABLE AS $$
    WITH RECURSIVE IZ (STOK_KODU, SERI_NO, MIKTAR, DERINLIK, SIRA) AS (
        SELECT S.STOK_KODU, S.SERI_NO, S.MIKTAR, 1, S.INCKEYNO FROM SERITRA S
         WHERE S.GCKOD = 'G' AND S.STOK_KODU = p_stok AND S.BELGENO = p_belgeno
           AND (COALESCE(p_seri, '') = '' OR S.SERI_NO = p_seri)
           AND EXISTS (SELECT 1 FROM STHAR M WHERE M.INCKEYNO = S.STRA_INC)
        -- Rows reached from several serials of one product are one row.
        UNION
        SELECT H.STOK_KODU, H.SERI_NO, H.MIKTAR, IZ.DERINLIK + 1, H.INCKEYNO
          FROM IZ JOIN SERITRA H ON H.GCKOD = 'C' AND H.BELGENO = p_belgeno AND H.HARACIK = IZ.STOK_KODU
         WHERE IZ.DERINLIK < 10 AND EXISTS (SELECT 1 FROM STHAR M WHERE M.INCKEYNO = H.STRA_INC)
    )
    SELECT IZ.STOK_KODU, IZ.SERI_NO, S.STOK_ADI, IZ.MIKTAR FROM IZ LEFT JOIN STSABIT S ON S.STOK_KODU = IZ.STOK_KODU
     ORDER BY IZ.DERINLIK, IZ.SIRA
$$;
