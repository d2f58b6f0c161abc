-- The documents behind VAT, for the lists of deductible VAT and of reduced-rate sales. A voucher line keeps them in
-- TBLTAVFISEK; invoices, receipts and cash records in the tables below, whose goods and quantities are as long as the
-- lists gather them of an invoice's lines.

-- For each source (F invoices, D receipts, K cash, M vouchers) and side (B purchases, A sales).
CREATE TABLE IF NOT EXISTS TBLINDKDVPRM (
    ISLETME_KODU integer DEFAULT session_unit(),
    MODULTIPI varchar(1),
    INDTIP varchar(1),
    C_YEDEK1 varchar(1) DEFAULT 'H',                    -- entry asks for the document
    IHRKAYITLIGETIR varchar(1) DEFAULT 'H',             -- sales registered for export count
    PRIMARY KEY (ISLETME_KODU, MODULTIPI, INDTIP)
);
CALL add_audit_columns('TBLINDKDVPRM');
CALL scope_view('INDKDVPRM', 'unit');

DO $do$
DECLARE
    source record;
BEGIN
    FOR source IN SELECT * FROM (VALUES
        ('FATUIRSEK', 'FATIRS_NO, FTIRSIP, CARI_KODU',
         'FTIRSIP varchar(1), FATIRS_NO varchar(16) COLLATE "C", CARI_KODU varchar(15) COLLATE "C",
          KDV numeric(28, 8) DEFAULT 0, ISLETME_KODU integer, FTFIS_NO varchar(20),
          F_YEDEK1 numeric(28, 8), F_YEDEK2 numeric(28, 8)'),
        ('DEKOTRAEK', 'DEKSERI_NO, DEKDEKONT_NO, DEKSIRA_NO',
         'DEKSERI_NO varchar(2) COLLATE "C", DEKDEKONT_NO integer, DEKSIRA_NO integer, B_A varchar(1),
          KDV numeric(28, 8) DEFAULT 0, FISNO varchar(20), S_YEDEK1 varchar(50)'),
        ('KASAEK', 'KSMAS_KOD, KASATARIH, KASASIRA',
         'KSMAS_KOD varchar(8) COLLATE "C", KASATARIH date, KASAIO varchar(1), KASASIRA integer,
          S_YEDEK1 varchar(50)')) sources (name, found_by, own_columns)
    LOOP
        EXECUTE format($$
            CREATE SEQUENCE IF NOT EXISTS TBL%1$s_SEQ;
            CREATE TABLE IF NOT EXISTS TBL%1$s (
                INCKEY_NO integer PRIMARY KEY DEFAULT nextval('TBL%1$s_SEQ'),
                SUBE_KODU integer NOT NULL DEFAULT session_branch(),
                %3$s,
                D_YEDEK1 date, FTSERI_NO varchar(3), CARIUNVAN varchar(100), CARIKIMLIKVERGI_NO varchar(15),
                VERGI_DAIRESI varchar(50), MALCINS varchar(4000), MALMIKTAR varchar(4000), GGB_NO varchar(18),
                ARACIKIMLIKVERGI_NO varchar(15), KDVDONEMI varchar(6), IADEISLEMTURU varchar(50),
                ZEMINSISTEMNO varchar(50), TAPUKAYITYEVNUM varchar(50), SEKTORNUM varchar(50), ALTSEKTORNUM varchar(50),
                KONUTTESLIMIYAPILAN varchar(50)
            );
            CREATE INDEX IF NOT EXISTS TBL%1$s_BELGE ON TBL%1$s (%2$s)
        $$, source.name, source.found_by, source.own_columns);
        -- Books made before kept 255 characters, which cut an invoice's goods as a save of its other texts wrote
        -- them back. The views over the table are made again: its own below, the others by the files after this one.
        CALL widen_columns(source.name, 4000, 'MALCINS', 'MALMIKTAR');
        CALL add_audit_columns(('TBL' || source.name)::regclass);
        CALL scope_view(source.name, 'branch');
    END LOOP;
END $do$;
