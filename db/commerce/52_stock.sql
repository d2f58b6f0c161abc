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
    STHAR_BGTIP varchar(1),                             -- the document: F an invoice, M a producer's receipt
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
-- The rest of what a commercial document writes into a line's row: unit conversion, warehouse, discounts, the
-- order, dispatch note and contract it comes from, codes, the current account (STHAR_CARIKOD), ledger account,
-- reference (S_YEDEK1) and project, company-currency amounts, dates, export data and approval. STHAR_GCMIK counts
-- the free goods (STHAR_MALFISK) in; REDMIK is the special consumption tax per unit.
ALTER TABLE TBLSTHAR
    ADD COLUMN IF NOT EXISTS CEVRIM numeric(28, 8) DEFAULT 1,
    ADD COLUMN IF NOT EXISTS STHAR_IAF numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DEPO_KODU smallint,
    ADD COLUMN IF NOT EXISTS I_YEDEK8 smallint,                        -- the receiving warehouse of a transfer
    ADD COLUMN IF NOT EXISTS STHAR_SATISK2 numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STRA_SATISK3 numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STRA_SATISK4 numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STRA_SATISK5 numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STRA_SATISK6 numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SATISK1TIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SATISK2TIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SATISK3TIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SATISK4TIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SATISK5TIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS SATISK6TIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS PROMASYON_KODU smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_ODEGUN smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS C_YEDEK6 varchar(1),
    ADD COLUMN IF NOT EXISTS STHAR_KOD1 varchar(1),
    ADD COLUMN IF NOT EXISTS STHAR_KOD2 varchar(1),
    ADD COLUMN IF NOT EXISTS STHAR_SIPNUM varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS STRA_SIPKONT integer,
    ADD COLUMN IF NOT EXISTS STRA_IRSKONT integer,
    ADD COLUMN IF NOT EXISTS STHAR_CARIKOD varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS STHAR_SIP_TURU varchar(1),
    ADD COLUMN IF NOT EXISTS PLASIYER_KODU varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS EKALAN varchar(200),
    ADD COLUMN IF NOT EXISTS EKALAN1 varchar(100),
    ADD COLUMN IF NOT EXISTS EKALAN_NEDEN varchar(1),
    ADD COLUMN IF NOT EXISTS TAV_KODU varchar(35) COLLATE "C",
    ADD COLUMN IF NOT EXISTS S_YEDEK1 varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS S_YEDEK2 varchar(50),
    ADD COLUMN IF NOT EXISTS PROJE_KODU varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS REDNEDEN smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS YAPKOD varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS SIRA integer,
    ADD COLUMN IF NOT EXISTS AMBAR_KABULNO varchar(15),
    ADD COLUMN IF NOT EXISTS FIRMA_DOVTIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS FIRMA_DOVTUT numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS FIRMA_DOVMAL numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS UPDATE_KODU varchar(1),
    ADD COLUMN IF NOT EXISTS IRSALIYE_NO varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS IRSALIYE_TARIH date,
    ADD COLUMN IF NOT EXISTS KOSULKODU varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KOSULTARIHI date,
    ADD COLUMN IF NOT EXISTS FIYATTARIHI date,
    ADD COLUMN IF NOT EXISTS ECZA_FAT_TIP smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS STHAR_TESTAR date,
    ADD COLUMN IF NOT EXISTS OLCUBR smallint DEFAULT 1,
    ADD COLUMN IF NOT EXISTS VADE_TARIHI date,
    ADD COLUMN IF NOT EXISTS LISTE_NO varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS LISTE_FIAT numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS BAGLANTI_NO integer,
    ADD COLUMN IF NOT EXISTS EXPORTMIK numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS EXPORTTYPE smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS D_YEDEK10 date,                           -- the actual date
    ADD COLUMN IF NOT EXISTS F_YEDEK3 numeric(28, 8),                  -- quantity and free goods of special
    ADD COLUMN IF NOT EXISTS F_YEDEK4 numeric(28, 8),                  -- dispatch notes
    ADD COLUMN IF NOT EXISTS L_YEDEK9 integer DEFAULT 0,               -- the parcel a line belongs to
    ADD COLUMN IF NOT EXISTS ONAYTIPI varchar(1) DEFAULT 'A',
    ADD COLUMN IF NOT EXISTS ONAYNUM integer,
    ADD COLUMN IF NOT EXISTS IRS_INCKEYNO integer,
    ADD COLUMN IF NOT EXISTS YEDEK13 varchar(1);
CALL scope_view('STHAR', 'branch');
CREATE INDEX IF NOT EXISTS TBLSTHAR_FISNO ON TBLSTHAR (FISNO);
-- A card's movements of a period: its opening, its entries and exits and its latest cost are read card by card, and
-- without this each card read every movement of the books.
CREATE INDEX IF NOT EXISTS TBLSTHAR_STOK_KODU ON TBLSTHAR (STOK_KODU, STHAR_TARIH);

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
