-- Invoice headers, as far as accounting reads them. FTIRSIP 1 sales, 2 purchases; TIPI 1 to 3 and 6 invoices, 4 and 5
-- returns. FAT_ALTM1 to FAT_ALTM3 are the sub-total additions, whose VAT rates the invoice parameters give.
CREATE TABLE IF NOT EXISTS TBLFATUIRS (
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    FTIRSIP varchar(1) NOT NULL,
    FATIRS_NO varchar(15) COLLATE "C" NOT NULL,
    CARI_KODU varchar(15) COLLATE "C" NOT NULL,
    CARI_ISIM varchar(100),
    TARIH date,
    TIPI smallint NOT NULL DEFAULT 1,
    ACIKLAMA varchar(50),
    BRUTTUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    KDV numeric(28, 8) NOT NULL DEFAULT 0,
    GENELTOPLAM numeric(28, 8) NOT NULL DEFAULT 0,
    FAT_ALTM1 numeric(28, 8) NOT NULL DEFAULT 0,
    FAT_ALTM2 numeric(28, 8) NOT NULL DEFAULT 0,
    FAT_ALTM3 numeric(28, 8) NOT NULL DEFAULT 0,
    KDV_DAHILMI varchar(1) DEFAULT 'H',                 -- E prices include VAT
    KAPATILMIS varchar(1),                              -- X made from dispatch notes of other branches
    EXPORTTYPE smallint DEFAULT 0,                      -- the kind of delivery
    PROJE_KODU varchar(15) COLLATE "C",
    YEDEK varchar(1),
    PRIMARY KEY (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU)
);
CALL add_audit_columns('TBLFATUIRS');
CALL scope_view('FATUIRS', 'branch');
CREATE INDEX IF NOT EXISTS TBLFATUIRS_TARIH ON TBLFATUIRS (TARIH);

-- Further fields of a document's line; TABLOTIPI 1 invoice lines (REFINCKEYNO a key of STHAR), 2 order lines. Of an
-- invoice line: the withheld VAT, and the withholding ratio as numerator F_YEDEK1 and denominator F_YEDEK2.
CREATE SEQUENCE IF NOT EXISTS TBLKALEMDETAY_SEQ;
CREATE TABLE IF NOT EXISTS TBLKALEMDETAY (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLKALEMDETAY_SEQ'),
    REFINCKEYNO integer NOT NULL,
    TABLOTIPI varchar(1) NOT NULL,
    STHAR_TEVKIFAT numeric(28, 8) DEFAULT 0,
    F_YEDEK1 numeric(28, 8) DEFAULT 0,
    F_YEDEK2 numeric(28, 8) DEFAULT 0,
    SEVKSUBEDEPO integer DEFAULT 0,
    SEVKBELGENO varchar(15) COLLATE "C",
    MUSTERIYESEVK varchar(1),
    KALEMISTISNA integer DEFAULT 0,
    UNIQUE (TABLOTIPI, REFINCKEYNO)
);
CALL scope_view('KALEMDETAY', 'all');
