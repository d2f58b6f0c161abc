-- Stock items and their documents, as far as accounting reads them.
CREATE TABLE IF NOT EXISTS TBLSTSABIT (
    STOK_KODU varchar(35) COLLATE "C" PRIMARY KEY,
    STOK_ADI varchar(200)
);
CALL scope_view('STSABIT', 'all');

CREATE SEQUENCE IF NOT EXISTS TBLSTHAR_SEQ;
CREATE TABLE IF NOT EXISTS TBLSTHAR (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLSTHAR_SEQ'),
    STOK_KODU varchar(35) COLLATE "C" NOT NULL,
    FISNO varchar(15) COLLATE "C",
    STHAR_GCKOD varchar(1),                             -- G in, C out
    STHAR_BGTIP varchar(1),                             -- M: of a producer's receipt
    STHAR_GCMIK numeric(28, 8) NOT NULL DEFAULT 0,
    STHAR_GCMIK2 numeric(28, 8) NOT NULL DEFAULT 0,
    STHAR_BF numeric(28, 8) NOT NULL DEFAULT 0,         -- unit price
    STHAR_ACIKLAMA varchar(35),                         -- of a document's movement: the current account
    SUBE_KODU integer NOT NULL DEFAULT session_branch()
);
-- Of an invoice's line: the document's kind, the prices (vud net, gross, sales, in currency), the free goods and the
-- line's VAT rate. HTUR: E an expense line, N a line that is only noted.
ALTER TABLE TBLSTHAR
    ADD COLUMN IF NOT EXISTS STHAR_FTIRSIP varchar(1),
    ADD COLUMN IF NOT EXISTS STHAR_TARIH date,
    ADD COLUMN IF NOT EXISTS STHAR_NF numeric(28, 8) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_SATISK numeric(28, 8) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_DOVTIP smallint NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_DOVFIAT numeric(28, 8) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_MALFISK numeric(28, 8) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_KDV numeric(28, 8) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_HTUR varchar(1),
    ADD COLUMN IF NOT EXISTS REDMIK numeric(28, 8) NOT NULL DEFAULT 0;
CALL scope_view('STHAR', 'branch');
CREATE INDEX IF NOT EXISTS TBLSTHAR_FISNO ON TBLSTHAR (FISNO);

-- Receipts for produce bought from farmers.
CREATE TABLE IF NOT EXISTS TBLMUSTAHSI (
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    FATIRS_NO varchar(15) COLLATE "C",
    TARIH date,
    CARI_KODU varchar(15) COLLATE "C",
    CARI_ISIM varchar(100),
    KASA_KODU varchar(8) COLLATE "C",
    TIPI smallint,                                      -- 1 and 3 paid, 2 on account
    PRIMARY KEY (SUBE_KODU, FATIRS_NO)
);
CALL scope_view('MUSTAHSI', 'branch');

-- Transfers between stock items. The voucher lines that one posted must stay as they are.
CREATE SEQUENCE IF NOT EXISTS TBLSTOKVIRMAN_SEQ;
CREATE TABLE IF NOT EXISTS TBLSTOKVIRMAN (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLSTOKVIRMAN_SEQ'),
    ENTEGREFKEY varchar(50) COLLATE "C"
);
CALL scope_view('STOKVIRMAN', 'all');
CREATE INDEX IF NOT EXISTS TBLSTOKVIRMAN_ENTEGREFKEY ON TBLSTOKVIRMAN (ENTEGREFKEY);
