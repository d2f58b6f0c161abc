-- The chart of accounts, and the reference codes that lines may carry beside their account.

CREATE TABLE IF NOT EXISTS TBLMUPLAN (
    HESAP_KODU varchar(35) COLLATE "C" PRIMARY KEY,     -- levels are joined by "-"
    AGM varchar(1),                                     -- A main, G group, M detail
    HS_ADI varchar(100),
    HS_YD_ADI varchar(100),
    HS_GRKOD varchar(8) COLLATE "C",
    OLCU_BIRIM varchar(10),
    HS_BLKZ varchar(1) DEFAULT 'A',                     -- A asset, P liability, G income, I expense, N memorandum
    CALIS_TIP varchar(1) DEFAULT 'B',                   -- works on the debit (B) or the credit (A) side
    CALIS_BAG varchar(1) DEFAULT 'H',                   -- E current accounts, B bank, F inflation difference, H none
    DOVIZLIMI varchar(1) DEFAULT 'H',
    DOVIZ_TIPI smallint DEFAULT 0,
    HESAPLAMATURU varchar(1) DEFAULT 'K',               -- valued at the record date (K), an average (O), a given date (V)
    DOVIZKONTROL varchar(1) DEFAULT 'H',
    SUBE_KODU integer NOT NULL DEFAULT -1,
    ISLETME_KODU integer NOT NULL DEFAULT -1,
    YEDEK5 varchar(1) DEFAULT 'H',                      -- adjusted for inflation
    YEDEK6 varchar(1) DEFAULT 'H',                      -- monetary
    ENF_FARK_HESKOD varchar(35) COLLATE "C",
    ENVANTERDEFTER_DAHIL varchar(1) DEFAULT 'H',
    ONAYTIPI varchar(1) DEFAULT 'A',
    ONAYNUM integer DEFAULT 0,
    UPDATE_KODU varchar(1)
);
CALL add_audit_columns('TBLMUPLAN');
CALL scope_view('MUPLAN', 'unit', 'books');

-- The extra fields of an account. Readers join them without an outer join, so every account has its row.
CREATE TABLE IF NOT EXISTS TBLMUPLANEK (
    KOD varchar(35) COLLATE "C" PRIMARY KEY REFERENCES TBLMUPLAN ON UPDATE CASCADE ON DELETE CASCADE,
    KULL1S varchar(100), KULL2S varchar(100), KULL3S varchar(100), KULL4S varchar(100),
    KULL5S varchar(100), KULL6S varchar(100), KULL7S varchar(100), KULL8S varchar(100),
    KULL1N numeric(28, 8) DEFAULT 0, KULL2N numeric(28, 8) DEFAULT 0,
    KULL3N numeric(28, 8) DEFAULT 0, KULL4N numeric(28, 8) DEFAULT 0,
    KULL5N numeric(28, 8) DEFAULT 0, KULL6N numeric(28, 8) DEFAULT 0,
    KULL7N numeric(28, 8) DEFAULT 0, KULL8N numeric(28, 8) DEFAULT 0
);
CALL add_audit_columns('TBLMUPLANEK');
CALL scope_view('MUPLANEK', 'all');

CREATE OR REPLACE FUNCTION add_account_extras() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    INSERT INTO TBLMUPLANEK (KOD) SELECT HESAP_KODU FROM added;
    RETURN NULL;
END $$;

CREATE OR REPLACE TRIGGER add_account_extras AFTER INSERT ON TBLMUPLAN REFERENCING NEW TABLE AS added
    FOR EACH STATEMENT EXECUTE FUNCTION add_account_extras();

-- A writer that inserts the extra fields after the account replaces the blank row.
CREATE OR REPLACE FUNCTION replace_account_extras() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    DELETE FROM TBLMUPLANEK WHERE KOD = NEW.KOD;
    RETURN NEW;
END $$;

CREATE OR REPLACE TRIGGER replace_account_extras BEFORE INSERT ON TBLMUPLANEK
    FOR EACH ROW EXECUTE FUNCTION replace_account_extras();

CREATE TABLE IF NOT EXISTS TBLTAVAREF (
    GRUP_KOD varchar(15) COLLATE "C" PRIMARY KEY,
    GRUP_ISIM varchar(100),
    AGM varchar(1) DEFAULT 'M',
    BAGLIREFKOD varchar(15) COLLATE "C",                -- the parent, where the codes form a hierarchy
    ISLETME_KODU integer NOT NULL DEFAULT -1,
    SUBE_KODU integer NOT NULL DEFAULT -1
);
CALL add_audit_columns('TBLTAVAREF');

-- TAVAREFBASE shows references of every kind; TAVAREF only the detail references, which are those that lines may carry.
DO $$ BEGIN
    EXECUTE format('CREATE OR REPLACE VIEW TAVAREFBASE AS SELECT * FROM TBLTAVAREF WHERE %s AND %s',
                   scope_condition('unit'), scope_condition('books'));
END $$;
CREATE OR REPLACE VIEW TAVAREF AS SELECT * FROM TAVAREFBASE WHERE COALESCE(AGM, 'M') = 'M';
