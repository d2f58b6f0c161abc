-- What the Ba and Bs gathering reads of the invoices beyond their own columns, as far as their modules do not keep it
-- yet. The invoice parameters of each side: STOPAJUYGULAMASI which sub-total holds the withholding (0 the first when it
-- is one, 1 to 3 that one), and whether the third sub-total holds a wholesale-market invoice's deductions.
ALTER TABLE TBLSFATUPRM
    ADD COLUMN IF NOT EXISTS STOPAJUYGULAMASI smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS FAT_ALTM1_VARMI varchar(1) DEFAULT 'H',
    ADD COLUMN IF NOT EXISTS FAT_ALTM1_TANIM varchar(20),
    ADD COLUMN IF NOT EXISTS FAT_ALTM3_VARMI varchar(1) DEFAULT 'H';
CALL scope_view('SFATUPRM', 'branch');
ALTER TABLE TBLAFATUPRM
    ADD COLUMN IF NOT EXISTS STOPAJUYGULAMASI smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS FAT_ALTM1_VARMI varchar(1) DEFAULT 'H',
    ADD COLUMN IF NOT EXISTS FAT_ALTM1_TANIM varchar(20),
    ADD COLUMN IF NOT EXISTS FAT_ALTM3_VARMI varchar(1) DEFAULT 'H';
CALL scope_view('AFATUPRM', 'branch');

-- The day an export's customs declaration closed, which dates the export where the forms go by its actual date.
ALTER TABLE TBLIHRGUMRUKBEYANNAME ADD COLUMN IF NOT EXISTS GB_INTAC_TARIHI date;
CALL scope_view('IHRGUMRUKBEYANNAME', 'branch');

-- The commission of a wholesale-market commission invoice (HALFAT 1), by its branch, side (FKOD) and number.
CREATE TABLE IF NOT EXISTS TBLHALMASRAFEK (
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    FKOD varchar(1) COLLATE "C" NOT NULL,
    FATIRSNO varchar(15) COLLATE "C" NOT NULL,
    HKSKOMISYONTUTAR numeric(28, 8) DEFAULT 0,
    PRIMARY KEY (SUBE_KODU, FKOD, FATIRSNO)
);
CALL add_audit_columns('TBLHALMASRAFEK');
CALL scope_view('HALMASRAFEK', 'branch');

-- The total of the invoices of one import or export file, over which the file's costs are shared. The lists and forms
-- ask it of each invoice of a file: the index finds a file's invoices instead of reading every invoice of the books.
CREATE INDEX IF NOT EXISTS TBLFATUIRS_EXPORTREFNO ON TBLFATUIRS (EXPORTREFNO) WHERE EXPORTREFNO IS NOT NULL;
CREATE OR REPLACE FUNCTION KSF_GETEXPORTREF_GENELTOPLAM(file varchar) RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT COALESCE(SUM(f.GENELTOPLAM), 0) FROM TBLFATUIRS f
    WHERE f.EXPORTREFNO = file AND f.FTIRSIP IN ('1', '2') AND COALESCE(f.UPDATE_KODU, '') <> 'Y'
$$;
