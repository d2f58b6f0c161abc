-- What the VAT summary restricts and groups, for each business unit and source: F invoices, K cash, M journal lines,
-- D receipts. A restriction is kept as its frame writes it: the condition, "--", then the choices as XML, from which
-- the summary makes its condition anew.
CREATE TABLE IF NOT EXISTS TBLKDVICMALPRM (
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    MODULTIPI varchar(1) NOT NULL,
    GENELKISIT text,
    KDVTUTARKISIT text,
    KDVMATRAHKISIT text,
    SIRA text,
    GRUP text,                                          -- TABLE.COLUMN, joined by commas
    PRIMARY KEY (ISLETME_KODU, MODULTIPI)
);
CALL add_audit_columns('TBLKDVICMALPRM');
CALL scope_view('KDVICMALPRM', 'unit');

-- The unit price by which a line's free goods are taxed on the vud price: the currency price where the line was priced
-- in it, else the vud price.
CREATE OR REPLACE FUNCTION KDVICM_KONTROL(STHAR_NF numeric, STHAR_BF numeric, STHAR_DOVTIP numeric,
                                          STHAR_DOVFIAT numeric, STHAR_MALFISK numeric, STHAR_GCMIK numeric,
                                          STHAR_SATISK numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN STHAR_NF = STHAR_BF
                     AND ((STHAR_DOVTIP = 0 AND STHAR_DOVFIAT > 0)
                          OR (STHAR_DOVTIP = 0 AND STHAR_MALFISK > 0 AND STHAR_GCMIK = 0)
                          OR (STHAR_NF = STHAR_BF AND STHAR_SATISK = STHAR_BF AND STHAR_DOVFIAT = 0))
                THEN abs(STHAR_DOVFIAT) ELSE abs(STHAR_NF) END
$$;

-- The lines of a receipt by its series and number, as the VAT summary finds them: a line without either stands with
-- those of an empty one.
CREATE INDEX IF NOT EXISTS TBLDEKOTRA_KDVICMAL ON TBLDEKOTRA ((COALESCE(CAST(SERI_NO AS text), '')),
                                                           (COALESCE(CAST(DEKONT_NO AS text), '')));
