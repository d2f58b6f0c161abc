-- The firm-specific inflation valuation: its ten accounts, one row per business unit, and the work table into which
-- it spreads the term differences of its movements over the months of their terms.

CREATE TABLE IF NOT EXISTS TBLZOBTAVAPRM (
    ISLETME_KODU integer PRIMARY KEY,
    STOK_DEGERLEME_HES_KODU varchar(35) COLLATE "C",      -- stock valuation, and restated accounts 15
    DEMIRBAS_DEGERLEME_HES_KODU varchar(35) COLLATE "C",  -- restated accounts 25
    DIGER_DEGERLEME_HES_KODU varchar(35) COLLATE "C",     -- restated accounts 790 and 791
    VADELIALISLAR_HES_KODU varchar(35) COLLATE "C",       -- term difference of purchases
    VADELISATISLAR_HES_KODU varchar(35) COLLATE "C",      -- term difference of sales
    YONETIMTAV_HES_KODU varchar(35) COLLATE "C",          -- management accounting's counter account
    FAIZGIDERI_HES_KODU varchar(35) COLLATE "C",
    FAIZGELIRI_HES_KODU varchar(35) COLLATE "C",
    FINANSMANGIDERI_HES_KODU varchar(35) COLLATE "C",
    FINANSMANGIDERI_YANS_KODU varchar(35) COLLATE "C"     -- reflection of the financing expense
);
CALL add_audit_columns('TBLZOBTAVAPRM');
CALL scope_view('ZOBTAVAPRM', 'unit');

CREATE SEQUENCE IF NOT EXISTS TBLZOBTAVFIS_SEQ;
CREATE TABLE IF NOT EXISTS TBLZOBTAVFIS (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLZOBTAVFIS_SEQ'),
    HES_KOD varchar(35) COLLATE "C",
    TARIH date,                                           -- the last day of the share's month
    BA varchar(1) COLLATE "C",                            -- 1 a purchase, 2 a sale
    FIRMADOVTUT numeric(28, 8) NOT NULL DEFAULT 0,
    ENTEGREFKEY varchar(50) COLLATE "C",                  -- the run that spread it
    SUBE_KODU integer NOT NULL DEFAULT 0,
    EVRAKTARIHI date,
    ACIKLAMA varchar(100)
);
CREATE INDEX IF NOT EXISTS TBLZOBTAVFIS_ENTEGREFKEY ON TBLZOBTAVFIS (ENTEGREFKEY);
CREATE INDEX IF NOT EXISTS TBLZOBTAVFIS_TARIH ON TBLZOBTAVFIS (TARIH);
-- Of the session's books, as the lines that its shares come from.
CALL scope_view('ZOBTAVFIS', 'books');

-- The company amounts that a run took off the lines whose split it booked, so that the same run made again, which
-- removes the earlier split, can put them back and split the lines again.
CREATE TABLE IF NOT EXISTS TBLZOBTAVSIFIR (
    ENTEGREFKEY varchar(50) COLLATE "C" NOT NULL,         -- the run
    YIL_KODU integer NOT NULL,
    AY_KODU integer NOT NULL,
    FISNO varchar(15) COLLATE "C" NOT NULL,
    SIRA integer NOT NULL,
    SATIR_ENTEGREFKEY varchar(50) COLLATE "C",            -- the line's own key, as it stood
    FIRMADOVTUT numeric(28, 8) NOT NULL,
    SUBE_KODU integer NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS TBLZOBTAVSIFIR_ENTEGREFKEY ON TBLZOBTAVSIFIR (ENTEGREFKEY);
CALL scope_view('ZOBTAVSIFIR', 'books');
