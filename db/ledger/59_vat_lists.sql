-- The deductible VAT list and the reduced-rate sales list: what each source reads, and the withholding VAT paid on a
-- document in each period.

-- The restrictions of a source are kept as the frame's choices, never as SQL to run; the options of the invoice rows
-- hold for every business unit of the company.
ALTER TABLE TBLINDKDVPRM
    ADD COLUMN IF NOT EXISTS GENELKISIT text,
    ADD COLUMN IF NOT EXISTS KDVTUTARKISIT text,
    ADD COLUMN IF NOT EXISTS KDVMATRAHKISIT text,
    ADD COLUMN IF NOT EXISTS SIRA varchar(500),
    ADD COLUMN IF NOT EXISTS GRUP varchar(2000),
    ADD COLUMN IF NOT EXISTS MALCINSSTR varchar(100),
    ADD COLUMN IF NOT EXISTS KDVLIMATRAH varchar(1) DEFAULT 'E',
    ADD COLUMN IF NOT EXISTS MALCINSISINIRI varchar(1) DEFAULT 'H',
    ADD COLUMN IF NOT EXISTS MALMIKTARSINIRI varchar(1) DEFAULT 'H',
    ADD COLUMN IF NOT EXISTS STOK_ADI_SAHASI varchar(50),
    ADD COLUMN IF NOT EXISTS TEVTUTARGETIR varchar(1) DEFAULT 'H',
    ADD COLUMN IF NOT EXISTS I_YEDEK1 integer;
CALL scope_view('INDKDVPRM', 'unit');

-- One row per document and period: a second save of the period changes the amount, never adds a row.
DO $do$
DECLARE
    source record;
BEGIN
    FOR source IN SELECT * FROM (VALUES ('FATUIRSEK'), ('DEKOTRAEK')) sources (name)
    LOOP
        EXECUTE format($$
            CREATE TABLE IF NOT EXISTS TBL%1$sTEVKIFAT (
                REFINCKEYNO integer NOT NULL REFERENCES TBL%1$s (INCKEY_NO) ON DELETE CASCADE,
                DONEM varchar(6) COLLATE "C" NOT NULL,
                ODENENTEVKIFAT numeric(28, 8) NOT NULL DEFAULT 0,
                PRIMARY KEY (REFINCKEYNO, DONEM)
            )
        $$, source.name);
        -- The documents whose withholding was paid in a period, which the lists take whatever their dates.
        EXECUTE format('CREATE INDEX IF NOT EXISTS TBL%1$sTEVKIFAT_DONEM ON TBL%1$sTEVKIFAT (DONEM)', source.name);
    END LOOP;
END $do$;

-- An invoice's row of the lists is its own branch's: branches number their invoices each for itself. A row that a
-- session of another branch wrote, of a branch without an invoice of the number, passes to the one branch that has
-- the invoice, unless that branch has its own row of it.
UPDATE TBLFATUIRSEK EK SET SUBE_KODU = F.SUBE_KODU
FROM TBLFATUIRS F
WHERE F.FTIRSIP = EK.FTIRSIP AND F.FATIRS_NO = EK.FATIRS_NO AND F.CARI_KODU = EK.CARI_KODU
  AND F.SUBE_KODU <> EK.SUBE_KODU
  AND NOT EXISTS (SELECT 1 FROM TBLFATUIRS O
                  WHERE O.FTIRSIP = EK.FTIRSIP AND O.FATIRS_NO = EK.FATIRS_NO AND O.CARI_KODU = EK.CARI_KODU
                    AND O.SUBE_KODU <> F.SUBE_KODU)
  AND NOT EXISTS (SELECT 1 FROM TBLFATUIRSEK X
                  WHERE X.FTIRSIP = EK.FTIRSIP AND X.FATIRS_NO = EK.FATIRS_NO AND X.CARI_KODU = EK.CARI_KODU
                    AND X.SUBE_KODU = F.SUBE_KODU AND (EK.FTIRSIP <> '1' OR X.KDV = EK.KDV));

-- What the invoice source reads of an invoice, its lines and its stock cards.
ALTER TABLE TBLSTSABIT
    ADD COLUMN IF NOT EXISTS OLCU_BR1 varchar(3),
    ADD COLUMN IF NOT EXISTS OLCU_BR2 varchar(3),
    ADD COLUMN IF NOT EXISTS OLCU_BR3 varchar(3),
    ADD COLUMN IF NOT EXISTS URETICI_KODU varchar(35),
    ADD COLUMN IF NOT EXISTS SATICI_KODU varchar(35),
    ADD COLUMN IF NOT EXISTS GRUP_KODU varchar(8),
    ADD COLUMN IF NOT EXISTS KOD_1 varchar(8),
    ADD COLUMN IF NOT EXISTS KOD_2 varchar(8),
    ADD COLUMN IF NOT EXISTS KOD_3 varchar(8),
    ADD COLUMN IF NOT EXISTS KOD_4 varchar(8),
    ADD COLUMN IF NOT EXISTS KOD_5 varchar(8);
CALL scope_view('STSABIT', 'all');

CREATE SEQUENCE IF NOT EXISTS TBLSTBIRIM_SEQ;
CREATE TABLE IF NOT EXISTS TBLSTBIRIM (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLSTBIRIM_SEQ'),
    OLCUBIRIMI varchar(10)
);
-- A card's extra units, by their keys in TBLSTBIRIM.
CREATE TABLE IF NOT EXISTS TBLSTSABITEK (
    STOK_KODU varchar(35) COLLATE "C" PRIMARY KEY REFERENCES TBLSTSABIT ON DELETE CASCADE,
    L_YEDEK1 integer,
    I_YEDEK1 integer
);

ALTER TABLE TBLDEKOTRA
    ADD COLUMN IF NOT EXISTS KOD varchar(35) COLLATE "C",
    ADD COLUMN IF NOT EXISTS EXPORTREFNO varchar(20),
    ADD COLUMN IF NOT EXISTS EXEXPENSETYPE smallint;
CALL scope_view('DEKOTRA', 'branch');

-- The VAT lists' own mark of a cash movement and of a receipt line (E listed, H not, null not decided yet), beside the
-- B forms' marks in KASA.YEDEK6 and DEKOTRA.YEDEK1, which the lists only read; and what the receipt source sums.
ALTER TABLE TBLKASA ADD COLUMN IF NOT EXISTS INDKDV varchar(1);
CALL scope_view('KASA', 'branch');
ALTER TABLE TBLDEKOTRA
    ADD COLUMN IF NOT EXISTS INDKDV varchar(1),
    ADD COLUMN IF NOT EXISTS TEV_TUTAR numeric(28, 8) DEFAULT 0,   -- the withholding VAT of the line
    ADD COLUMN IF NOT EXISTS MIKTAR numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS C_M varchar(1);                       -- C a current account in KOD, M a ledger account
CALL scope_view('DEKOTRA', 'branch');

-- Export expense receipts: the expenses of an import file (EXPORTREFNO), with their VAT, as far as the VAT lists read
-- them. C_YEDEK2 E asks for the lists, I_YEDEK1 1 listed, 0 not, null not decided yet.
CREATE SEQUENCE IF NOT EXISTS TBLIHRMASRAFDEKONT_SEQ;
CREATE TABLE IF NOT EXISTS TBLIHRMASRAFDEKONT (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLIHRMASRAFDEKONT_SEQ'),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    SERI_NO varchar(2) COLLATE "C",
    DEKONT_NO integer,
    TARIH date,
    EXPORTREFNO varchar(20) COLLATE "C",
    MASRAFKOD varchar(15) COLLATE "C",
    KDV numeric(28, 8) DEFAULT 0,                                  -- the rate
    F_YEDEK1 numeric(28, 8) DEFAULT 0,                             -- the VAT
    BFORMCARI_KODU varchar(15) COLLATE "C",
    C_YEDEK2 varchar(1),
    I_YEDEK1 integer
);
CALL add_audit_columns('TBLIHRMASRAFDEKONT');
CALL scope_view('IHRMASRAFDEKONT', 'branch');

-- The branches whose rows a view of the scope 'branch' shows (as scope_condition words it), for a statement that
-- reads a table itself, with rows of other branches too, and must tell those apart.
CREATE OR REPLACE FUNCTION session_branches() RETURNS integer[] LANGUAGE sql STABLE AS $$
    SELECT ARRAY(SELECT -1 WHERE kovrel.session_branch() IS NOT NULL
                 UNION ALL
                 SELECT b.SUBE_KODU::integer FROM TBLSUBELER b
                 WHERE b.SUBE_KODU = kovrel.session_branch() OR kovrel.session_is_holding()
                    OR (b.ISLETME_KODU = kovrel.session_unit() AND kovrel.session_is_head_office()))
$$;
