-- The Ba and Bs forms: the purchases (A) and sales (S) of a month per counterparty, gathered from the documents.
-- SIRANO 1, 2 ... numbers the rows at or above the limit, -1, -2 ... the markers of those below it (BELGESAYISI -1);
-- a row typed in the window has no CARI_KOD. I_YEDEK4 and F_YEDEK4 are the count and amount that are reported.
CREATE TABLE IF NOT EXISTS TBLBFORMU (
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    ALISSATIS varchar(1) COLLATE "C" NOT NULL CHECK (ALISSATIS IN ('A', 'S')),
    SIRANO integer NOT NULL,
    UNVAN varchar(150),
    ULKEKODU varchar(15) COLLATE "C",
    VERGINUMARASI varchar(15) COLLATE "C",
    BELGESAYISI integer DEFAULT 0,
    TUTAR numeric(28, 8) DEFAULT 0,
    TCKIMLIKNO varchar(15) COLLATE "C",
    CARI_KOD varchar(15) COLLATE "C",
    F_YEDEK1 numeric,                                  -- the amount as gathered, before it is cut
    I_YEDEK4 integer,
    F_YEDEK4 numeric(28, 8),
    PRIMARY KEY (ISLETME_KODU, ALISSATIS, SIRANO)
);
CALL add_audit_columns('TBLBFORMU');
CALL scope_view('BFORMU', 'unit');

DROP VIEW IF EXISTS BFORMUEKR;
-- The country of a declaration code is its first by code. Both names are looked up in the select list, so that a
-- read of the first rows looks up only theirs: the rows are read just after a gathering wrote them, before the
-- server has counted them, and a join would be planned for a handful of rows. The countries' names by declaration
-- code are gathered once for a read, and each row read takes its own from them (a row's own search of the few
-- countries sorted them for it, at twice the cost of a read of the side's rows); the name keeps its column's type.
CREATE VIEW BFORMUEKR AS
SELECT b.*,
       (SELECT CAST((SELECT jsonb_object_agg(f.BEYANULKEKODU, f.ULKEADI)
                     FROM (SELECT DISTINCT ON (u.BEYANULKEKODU) u.BEYANULKEKODU, u.ULKEADI FROM kovrel.ULKESABIT u
                           WHERE u.BEYANULKEKODU IS NOT NULL ORDER BY u.BEYANULKEKODU, u.ULKEKODU) f) ->> b.ULKEKODU
                    AS varchar(100))) CLC_ULKEADI,
       (SELECT c.VERGI_DAIRESI FROM TBLCASABIT c WHERE c.CARI_KOD = b.CARI_KOD) CLC_VERGI_DAIRESI
FROM BFORMU b;

-- The limit of the forms and the stored choices of the invoice-line restriction; the period of the last gathering,
-- which the files are written for.
ALTER TABLE TBLBFORMMAS
    ADD COLUMN IF NOT EXISTS BFORMULIMIT numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS FATURAKISIT text,
    ADD COLUMN IF NOT EXISTS TOPLAMA_BASTARIH date,
    ADD COLUMN IF NOT EXISTS TOPLAMA_BITTARIH date;
CREATE OR REPLACE VIEW BFORMMAS AS
SELECT * FROM TBLBFORMMAS
WHERE ISLETME_KODU = session_unit()
  AND SUBE_KODU = (SELECT b.SUBE_KODU FROM TBLBFORMMAS b WHERE b.ISLETME_KODU = session_unit()
                   ORDER BY b.SUBE_KODU <> session_branch(), b.SUBE_KODU LIMIT 1);

-- What the gathering reads of the commercial documents, as far as their modules do not keep it yet.
ALTER TABLE TBLCASABIT ADD COLUMN IF NOT EXISTS ULKE_KODU varchar(15) COLLATE "C";
-- An export invoice counts by its customs date: with the invoices' dates, the month's invoices are found by index
-- instead of reading every invoice of the books.
CREATE INDEX IF NOT EXISTS TBLFATUIRS_EXGUMTARIH ON TBLFATUIRS (EXGUMTARIH) WHERE TIPI = 6;
-- The sundry invoices, whose counterparty is not named, are gathered apart from the named ones: by index, instead of
-- reading the month's invoices once more for the few of them.
CREATE INDEX IF NOT EXISTS TBLFATUIRS_MUHTELIF ON TBLFATUIRS (TARIH) WHERE CARI_KODU = '000000000000000';
CALL scope_view('CASABIT', 'unit', 'branch');
DROP VIEW IF EXISTS CARISABITOTR CASCADE;
CREATE VIEW CARISABITOTR AS
SELECT c.*, e.TCKIMLIKNO FROM CASABIT c LEFT JOIN TBLCASABITEK e ON e.CARI_KOD = c.CARI_KOD;

-- TBLFATUIRS.BFORM E: an invoice that is no e-document; the producer receipts alike. DEKOTRA.YEDEK1 and KASA.YEDEK6
-- E mark a line for the forms, K an e-document's line; TAVFIS.YEDEK8 the same for journal lines.
ALTER TABLE TBLMUSTAHSI
    ADD COLUMN IF NOT EXISTS BRUTTUTAR numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS MERA numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS BFORM varchar(1);
CALL scope_view('MUSTAHSI', 'branch');
ALTER TABLE TBLDEKOTRA ADD COLUMN IF NOT EXISTS YEDEK1 varchar(1);
CALL scope_view('DEKOTRA', 'branch');
ALTER TABLE TBLKASA ADD COLUMN IF NOT EXISTS YEDEK6 varchar(1);
CALL scope_view('KASA', 'branch');

-- A voucher's header: DEGISTI 0 an unchanged voucher, whose lines count.
CREATE TABLE IF NOT EXISTS TBLDEKOMAS (
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    SERI_NO varchar(2) COLLATE "C" NOT NULL,
    DEKONT_NO integer NOT NULL,
    DEGISTI smallint DEFAULT 0,
    PRIMARY KEY (SUBE_KODU, SERI_NO, DEKONT_NO)
);
CALL add_audit_columns('TBLDEKOMAS');
CALL scope_view('DEKOMAS', 'branch');

-- Insurance policies, purchases booked on a voucher (DEKONO).
CREATE TABLE IF NOT EXISTS TBLPOLICEMAS (
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    POLICENO varchar(30) COLLATE "C" NOT NULL,
    YENILEMENO integer NOT NULL DEFAULT 0,
    CARIKODU varchar(15) COLLATE "C",
    TANZIMTARIHI date,
    TUTAR numeric(28, 8) DEFAULT 0,
    DEKOSERI varchar(2) COLLATE "C",
    DEKONO integer,
    PRIMARY KEY (ISLETME_KODU, POLICENO, YENILEMENO)
);
CALL add_audit_columns('TBLPOLICEMAS');
CALL scope_view('POLICEMAS', 'unit');

-- The stock lines of documents with the names that a restriction of invoice lines may ask about.
-- The lines' columns grow with later files, before the name: the view is made anew.
DROP VIEW IF EXISTS STOKHAREKETOTR;
CREATE VIEW STOKHAREKETOTR AS
SELECT h.*, s.STOK_ADI FROM STHAR h LEFT JOIN TBLSTSABIT s ON s.STOK_KODU = h.STOK_KODU;

-- An amount of the forms in whole units: cut toward zero, but a fraction short of one by at most 1e-9 counts as one.
-- Moving the amount 1e-9 away from zero before cutting it gives the same, in three steps of arithmetic instead of ten.
CREATE OR REPLACE FUNCTION bform_whole_amount(amount numeric) RETURNS numeric LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT CASE WHEN amount < 0 THEN trunc(amount - 1e-9) ELSE trunc(amount + 1e-9) END
$$;
