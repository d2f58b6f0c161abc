-- The headers of export and import files, as far as the documents that belong to a file name it. A file number of a
-- commercial document's own rows is its document number, under branch -99.
DO $do$
DECLARE
    name text;
BEGIN
    FOREACH name IN ARRAY ARRAY['IHRDOSYAMAS', 'ITHDOSYAMAS'] LOOP
        EXECUTE format($$
            CREATE TABLE IF NOT EXISTS TBL%1$s (
                SUBE_KODU integer NOT NULL DEFAULT session_branch(),
                DOSYANO varchar(15) COLLATE "C" NOT NULL,
                FATIRS_NO varchar(15) COLLATE "C",
                CARI_KOD varchar(15) COLLATE "C",
                FTIRSIP varchar(1),
                PRIMARY KEY (SUBE_KODU, DOSYANO)
            )
        $$, name);
        CALL add_audit_columns(('TBL' || name)::regclass);
        CALL scope_view(name, 'branch');
    END LOOP;
END $do$;

-- What the electronic records read of a file: its customs declaration (the customs office, the registration's date
-- and number), the payments of an import file and the bank rows of an export invoice, each naming a bank account.
DO $do$
DECLARE
    name text;
BEGIN
    FOREACH name IN ARRAY ARRAY['IHRGUMRUKBEYANNAME', 'ITHGUMRUKBEYANNAME'] LOOP
        EXECUTE format($$
            CREATE TABLE IF NOT EXISTS TBL%1$s (
                SUBE_KODU integer NOT NULL DEFAULT session_branch(),
                DOSYANO varchar(15) COLLATE "C" NOT NULL,
                PRIMARY KEY (SUBE_KODU, DOSYANO)
            );
            ALTER TABLE TBL%1$s
                ADD COLUMN IF NOT EXISTS GUMRUK_KODU varchar(15) COLLATE "C",
                ADD COLUMN IF NOT EXISTS GB_TARIHI date,
                ADD COLUMN IF NOT EXISTS GB_NUMARA varchar(30) COLLATE "C";
            -- A document finds its file's declaration by the file's number, whichever branch's it is: by the key,
            -- which leads with the branch, that took a search for each branch that the session sees.
            CREATE INDEX IF NOT EXISTS TBL%1$s_DOSYANO ON TBL%1$s (DOSYANO)
        $$, name);
        CALL scope_view(name, 'branch');
    END LOOP;
END $do$;

CREATE SEQUENCE IF NOT EXISTS TBLITHODEMETRA_SEQ;
CREATE TABLE IF NOT EXISTS TBLITHODEMETRA (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLITHODEMETRA_SEQ'),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    DOSYANO varchar(15) COLLATE "C" NOT NULL
);
ALTER TABLE TBLITHODEMETRA
    ADD COLUMN IF NOT EXISTS BANKA_KODU varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS HESAP_KODU varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS TAV_BANKA varchar(35) COLLATE "C";
CALL scope_view('ITHODEMETRA', 'branch');
CREATE INDEX IF NOT EXISTS TBLITHODEMETRA_DOSYANO ON TBLITHODEMETRA (DOSYANO);

CREATE SEQUENCE IF NOT EXISTS TBLIHRBANKA_SEQ;
CREATE TABLE IF NOT EXISTS TBLIHRBANKA (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLIHRBANKA_SEQ'),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    FTIRSIP varchar(1) NOT NULL,
    FATIRS_NO varchar(15) COLLATE "C" NOT NULL,
    CARI_KOD varchar(15) COLLATE "C" NOT NULL
);
ALTER TABLE TBLIHRBANKA
    ADD COLUMN IF NOT EXISTS BANKAKODU varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS HESAP_KODU varchar(15) COLLATE "C";
CALL scope_view('IHRBANKA', 'branch');
CREATE INDEX IF NOT EXISTS TBLIHRBANKA_FATURA ON TBLIHRBANKA (FATIRS_NO, CARI_KOD);
