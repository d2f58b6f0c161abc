-- The module's parameters: exactly one row for each business unit, and one for the holding (unit 0).

CREATE TABLE IF NOT EXISTS TBLTAVAPRM (
    ISLETME_KODU integer PRIMARY KEY,
    BASAY smallint DEFAULT 1,                       -- first month of the fiscal year
    DIGER varchar(1) NOT NULL DEFAULT 'H',          -- accounts have a foreign-language name
    FARKFIS varchar(1) NOT NULL DEFAULT 'E',        -- an unbalanced voucher cannot be left
    MIKTAR_ATLA varchar(1) DEFAULT 'H',
    YEDEK1 varchar(1) DEFAULT 'H',                  -- vouchers ask for the document date
    YEDEK2 smallint DEFAULT 2,                      -- decimals of amounts
    YEDEK3 varchar(1) DEFAULT 'H',                  -- voucher numbers per branch
    YEDEK4 varchar(1) DEFAULT 'H',                  -- each branch keeps its own books
    YEDEK10 varchar(1) DEFAULT 'H',                 -- numbers print as text
    GUNBAZFISNO varchar(1) DEFAULT 'H',
    BELGEBAGFIS varchar(1) DEFAULT 'H',
    KASA_TAHSIL varchar(35) COLLATE "C",
    KASA_TEDIYE varchar(35) COLLATE "C",

    -- Reference codes, and the account types whose lines need one.
    REF varchar(1) DEFAULT 'H',
    REFHIYERARSIKULLAN varchar(1) DEFAULT 'H',
    CREF1 varchar(1) DEFAULT 'H',
    CREF2 varchar(1) DEFAULT 'H',
    CREF3 varchar(1) DEFAULT 'H',
    CREF4 varchar(1) DEFAULT 'H',
    CREF5 varchar(1) DEFAULT 'H',

    -- Titles of the accounts' extra fields.
    BASLIK1 varchar(50), BASLIK2 varchar(50), BASLIK3 varchar(50), BASLIK4 varchar(50),
    BASLIK5 varchar(50), BASLIK6 varchar(50), BASLIK7 varchar(50), BASLIK8 varchar(50),
    BASLIK9 varchar(50), BASLIK10 varchar(50), BASLIK11 varchar(50), BASLIK12 varchar(50),
    BASLIK13 varchar(50), BASLIK14 varchar(50), BASLIK15 varchar(50), BASLIK16 varchar(50),

    -- Foreign-currency and inflation accounting.
    DOVIZLI_TAVELMOR varchar(1) DEFAULT 'T',
    YEDEK8 varchar(1) DEFAULT 'H',                  -- consolidated method
    YEDEK9 varchar(1) DEFAULT 'P',                  -- gain and loss from monetary (P) or non-monetary (N) accounts
    ENF_DUZ_HESKOD_ALACAK varchar(35) COLLATE "C",
    ENF_DUZ_HESKOD_BORC varchar(35) COLLATE "C",
    CEVRIM_GELIR varchar(35) COLLATE "C",
    CEVRIM_GIDER varchar(35) COLLATE "C",
    AYLIKYILLIK varchar(1) DEFAULT 'A',
    YILGUNSAY smallint DEFAULT 0,
    ORANDOVTIP smallint DEFAULT 0,
    MINGUN smallint DEFAULT 0,
    ENFTAVDOVTIP smallint DEFAULT 0,

    -- Rounding differences: booked on an account (method 0), or added to the first line that a mask finds (1).
    YUVYONTEM smallint DEFAULT 0,
    MAXYUVTUT numeric(28, 8) DEFAULT 0.05,
    YUVHESAPKODU varchar(35) COLLATE "C",
    AYUVHESAPKODU varchar(35) COLLATE "C",
    YUVHESMASKE1 varchar(35), YUVHESMASKE2 varchar(35),
    YUVHESMASKE3 varchar(35), YUVHESMASKE4 varchar(35),
    YUVHESMASKE5 varchar(35), YUVHESMASKE6 varchar(35),
    YUVHESMASKE7 varchar(35), YUVHESMASKE8 varchar(35),
    YUVHESMASKE9 varchar(35), YUVHESMASKE10 varchar(35),

    -- Postings of other modules are gathered into one voucher per day, user and transaction type.
    GUNBAZAKTARIM varchar(1) DEFAULT 'H',
    KULBAZAKTARIM varchar(1) DEFAULT 'H',
    ISLEMTIPIBAZAKTARIM varchar(1) DEFAULT 'H'
);
CALL add_audit_columns('TBLTAVAPRM');

CREATE OR REPLACE VIEW TAVAPRM AS SELECT * FROM TBLTAVAPRM WHERE ISLETME_KODU = session_unit();

CREATE OR REPLACE FUNCTION add_unit_parameters() RETURNS trigger LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    INSERT INTO TBLTAVAPRM (ISLETME_KODU) VALUES (NEW.ISLETME_KODU) ON CONFLICT DO NOTHING;
    RETURN NULL;
END $$;

CREATE OR REPLACE TRIGGER add_unit_parameters AFTER INSERT ON TBLISLETMELER
    FOR EACH ROW WHEN (NEW.ISLETME_KODU > 0) EXECUTE FUNCTION add_unit_parameters();

INSERT INTO TBLTAVAPRM (ISLETME_KODU)
SELECT 0 UNION SELECT ISLETME_KODU FROM TBLISLETMELER WHERE ISLETME_KODU > 0
ON CONFLICT DO NOTHING;
