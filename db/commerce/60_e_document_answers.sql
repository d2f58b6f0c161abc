-- What the e-document services answered, as far as the electronic control reads it: the envelopes of e-invoices and
-- e-dispatch notes, the e-archive invoices and e-producer receipts with their answer codes.

ALTER TABLE TBLEFATURA
    ADD COLUMN IF NOT EXISTS TARIH date,
    ADD COLUMN IF NOT EXISTS ZARFID varchar(40),
    ADD COLUMN IF NOT EXISTS UUID varchar(40),
    ADD COLUMN IF NOT EXISTS YEDEK4 integer;
CALL scope_view('EFATURA', 'branch');

CREATE TABLE IF NOT EXISTS TBLEFATZARF (
    ZARFID varchar(40) PRIMARY KEY,
    TIP smallint,                                       -- 1 sent
    DURUM integer,                                      -- 1300 accepted
    TARIH date,
    ACIKLAMA varchar(500),
    SUBE_KODU integer NOT NULL DEFAULT session_branch()
);
CALL scope_view('EFATZARF', 'branch');

CREATE TABLE IF NOT EXISTS TBLEARSIV (
    INCKEYNO serial PRIMARY KEY,
    FTIRSIP varchar(1) NOT NULL,
    FATIRS_NO varchar(16) COLLATE "C" NOT NULL,
    GIB_FATIRS_NO varchar(16) COLLATE "C",
    TARIH date,
    CARI_KODU varchar(15) COLLATE "C",
    RESPONSECODE integer DEFAULT 0,                     -- 0, 30 and 40 are no error
    RESPONSEDESC varchar(500),
    SUBE_KODU integer NOT NULL DEFAULT session_branch()
);
CALL scope_view('EARSIV', 'branch');

CREATE TABLE IF NOT EXISTS TBLEMUSTAHSIL (LIKE TBLEARSIV INCLUDING ALL);
CALL scope_view('EMUSTAHSIL', 'branch');

-- Which e-documents the company uses, per branch: "E" for each in use.
CREATE TABLE IF NOT EXISTS TBLEFATPRM (SUBE_KODU integer PRIMARY KEY);
ALTER TABLE TBLEFATPRM ADD COLUMN IF NOT EXISTS EFATENTEG varchar(1) DEFAULT 'H',
                       ADD COLUMN IF NOT EXISTS IRSALIYE varchar(1) DEFAULT 'H';
CALL scope_view('EFATPRM', 'all');
CREATE TABLE IF NOT EXISTS TBLEARSIVPRM (SUBE_KODU integer PRIMARY KEY);
ALTER TABLE TBLEARSIVPRM ADD COLUMN IF NOT EXISTS EARSIVENTEG varchar(1) DEFAULT 'H';
CALL scope_view('EARSIVPRM', 'all');
CREATE TABLE IF NOT EXISTS TBLEMUSTAHSILPRM (SUBE_KODU integer PRIMARY KEY);
ALTER TABLE TBLEMUSTAHSILPRM ADD COLUMN IF NOT EXISTS EMUSTENTEG varchar(1) DEFAULT 'H';
CALL scope_view('EMUSTAHSILPRM', 'all');

-- The limits that a cash register's balance must keep, and its balance carried forward; what a movement adds.
ALTER TABLE TBLKASAMAS
    ADD COLUMN IF NOT EXISTS KSMAS_NAME varchar(50),
    ADD COLUMN IF NOT EXISTS KONTROLTURU varchar(1) DEFAULT 'H',
    ADD COLUMN IF NOT EXISTS KONTROLPOLITIKA varchar(1) DEFAULT 'U',
    ADD COLUMN IF NOT EXISTS GELIRLIMTUTAR numeric(28, 8) DEFAULT 0,   -- the highest balance after a receipt
    ADD COLUMN IF NOT EXISTS GIDERLIMTUTAR numeric(28, 8) DEFAULT 0,   -- the lowest balance after a payment
    ADD COLUMN IF NOT EXISTS DOVIZLI varchar(1) DEFAULT 'H',
    ADD COLUMN IF NOT EXISTS KSSONDEV_T numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KSSONDEV_DOVIZ numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KSSONDEV_D date;
CALL scope_view('KASAMAS', 'branch');
ALTER TABLE TBLKASA ADD COLUMN IF NOT EXISTS KREDI_KART_NO varchar(30);
CALL scope_view('KASA', 'branch');
CREATE TABLE IF NOT EXISTS TBLKASAEK (
    KASASIRA integer PRIMARY KEY,
    S_YEDEK1 varchar(50)
);

-- The receivers' answers to e-invoices (DURUM 1 a rejection), and the parties of the e-invoices received.
CREATE TABLE IF NOT EXISTS TBLEFATYANIT (
    INCKEYNO serial PRIMARY KEY,
    DURUM smallint,
    REFZARFID varchar(40),                              -- UUID of the e-invoice answered
    ZARFID varchar(40)
);
CREATE TABLE IF NOT EXISTS TBLEFATMAS (
    EFATINCKEYNO integer PRIMARY KEY,
    CARI_ISIM varchar(100)
);

-- The months of the company's e-ledgers, as "03/2025", to choose from; read with the reader's rights, so that a
-- company's reading role sees its own company's months alone (97_company_rows.shared.sql).
CREATE OR REPLACE VIEW EDEFTERAYLARI WITH (security_invoker = true) AS
SELECT DISTINCT SIRKET, AY_KODU, YIL_KODU, LPAD(AY_KODU::text, 2, '0') || '/' || YIL_KODU AS AY_YIL_KODU
FROM kovrel.TBLEDEFTER;
