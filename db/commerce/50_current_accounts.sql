-- Customers and suppliers, as far as accounting reads and writes them.

CREATE TABLE IF NOT EXISTS TBLCASABIT (
    CARI_KOD varchar(15) COLLATE "C" PRIMARY KEY,
    CARI_ISIM varchar(100),
    CARI_TIP varchar(1) DEFAULT 'A',                    -- A D K T V customers, M S suppliers
    M_KOD varchar(35) COLLATE "C",                      -- its own account in the books
    DOVIZLIMI varchar(1) DEFAULT 'H',
    DOVIZ_TIPI smallint DEFAULT 0,
    C_YEDEK1 varchar(1),                                -- locked: B for invoices, C for all, D for listed programs
    SUBE_KODU integer NOT NULL DEFAULT -1,
    ISLETME_KODU integer NOT NULL DEFAULT -1
);
ALTER TABLE TBLCASABIT ADD COLUMN IF NOT EXISTS VADE_GUNU integer DEFAULT 0;    -- the payment term in days
CALL add_audit_columns('TBLCASABIT');
CALL scope_view('CASABIT', 'unit', 'branch');

-- The programs in which an account with lock D may not be used.
CREATE SEQUENCE IF NOT EXISTS TBLKILITDETAY_SEQ;
CREATE TABLE IF NOT EXISTS TBLKILITDETAY (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLKILITDETAY_SEQ'),
    CARI_KODU varchar(15) COLLATE "C" NOT NULL,
    MODUL_NO integer NOT NULL,
    PROGRAM_NO integer NOT NULL
);
CALL scope_view('KILITDETAY', 'all');

-- Contracts, which may name accounts of their own.
CREATE TABLE IF NOT EXISTS TBLBAGLANTI (
    BAGLANTINO integer PRIMARY KEY,
    STATUS varchar(1) DEFAULT 'A',
    ALISHESAPKODU varchar(35) COLLATE "C",
    BORCHESAPKODU varchar(35) COLLATE "C"
);
CALL scope_view('BAGLANTI', 'all');

-- The accounts whose open items somebody is closing.
CREATE TABLE IF NOT EXISTS TBLOZHESAP_TEMP (CARI_KOD varchar(15) COLLATE "C" NOT NULL);

CREATE SEQUENCE IF NOT EXISTS CAHAR_SEQ;
CREATE TABLE IF NOT EXISTS TBLCAHAR (
    INC_KEY_NUMBER integer PRIMARY KEY DEFAULT nextval('CAHAR_SEQ'),
    CARI_KOD varchar(15) COLLATE "C" NOT NULL REFERENCES TBLCASABIT ON UPDATE CASCADE,
    TARIH date,
    VADE_TARIHI date,
    BELGE_NO varchar(16) COLLATE "C",
    ACIKLAMA varchar(50),
    HKA varchar(1),
    BORC numeric(28, 8) NOT NULL DEFAULT 0,
    ALACAK numeric(28, 8) NOT NULL DEFAULT 0,
    DOVIZ_TURU smallint DEFAULT 0,
    DOVIZ_TUTAR numeric(28, 8) DEFAULT 0,
    RAPOR_KODU varchar(1),
    RAPOR_KODU2 varchar(15),
    EK_KOD varchar(1),
    HAREKET_TURU varchar(1),
    MIKTAR numeric(28, 8) DEFAULT 0,
    KAPATILMIS_TUTAR numeric(28, 8) DEFAULT 0,
    ODEME_GUNU integer DEFAULT 0,
    PLASIYER_KODU varchar(8) COLLATE "C",
    ENT_REF_KEY varchar(50) COLLATE "C",
    PROJE_KODU varchar(15) COLLATE "C",
    ONAYTIPI varchar(1) DEFAULT 'A',
    ONAYNUM integer DEFAULT 0,
    BAGLANTI_NO integer DEFAULT 0,
    SUBE_KODU integer NOT NULL DEFAULT session_branch()
);
CALL add_audit_columns('TBLCAHAR');
CALL scope_view('CAHAR', 'branch');
CREATE INDEX IF NOT EXISTS TBLCAHAR_ENT_REF_KEY ON TBLCAHAR (ENT_REF_KEY);
CREATE INDEX IF NOT EXISTS TBLCAHAR_CARI ON TBLCAHAR (CARI_KOD, TARIH);

-- Inserts (I), updates (U) or deletes (D) a movement. Without its key, a delete takes those whose integration key starts
-- with the given one.
CREATE OR REPLACE PROCEDURE KSP_CAHAR_DBOP(
    account varchar, moved_on date, due_on date, document varchar, description varchar, movement_code varchar,
    debit numeric, credit numeric, currency integer, currency_amount numeric, report_code varchar, second_code varchar,
    kind varchar, branch integer, quantity numeric, closed numeric, payment_days integer, salesperson varchar,
    integration_key varchar, report_code2 varchar, movement integer, operation varchar, project varchar,
    approval varchar, approval_number integer, contract integer)
LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    CASE upper(operation COLLATE "C")
    WHEN 'D' THEN
        IF movement > 0 THEN
            DELETE FROM CAHAR WHERE INC_KEY_NUMBER = movement;
        ELSIF trim(integration_key) <> '' THEN
            DELETE FROM CAHAR WHERE starts_with(ENT_REF_KEY, integration_key);
        END IF;
        RETURN;
    WHEN 'I' THEN
        INSERT INTO TBLCAHAR (CARI_KOD) VALUES (account) RETURNING INC_KEY_NUMBER INTO movement;
    WHEN 'U' THEN
        IF NOT EXISTS (SELECT FROM CAHAR WHERE INC_KEY_NUMBER = movement) THEN
            RAISE EXCEPTION '% numaralı cari hareket bulunamadı.', movement;
        END IF;
    END CASE;

    UPDATE TBLCAHAR
    SET CARI_KOD = account, TARIH = moved_on, VADE_TARIHI = due_on, BELGE_NO = NULLIF(document, ''),
        ACIKLAMA = NULLIF(description, ''), HKA = NULLIF(trim(movement_code), ''), BORC = debit, ALACAK = credit,
        DOVIZ_TURU = currency, DOVIZ_TUTAR = currency_amount, RAPOR_KODU = NULLIF(trim(report_code), ''),
        EK_KOD = NULLIF(trim(second_code), ''), HAREKET_TURU = NULLIF(trim(kind), ''), SUBE_KODU = branch,
        MIKTAR = quantity, KAPATILMIS_TUTAR = closed, ODEME_GUNU = payment_days, PLASIYER_KODU = NULLIF(salesperson, ''),
        ENT_REF_KEY = NULLIF(integration_key, ''), RAPOR_KODU2 = NULLIF(report_code2, ''),
        PROJE_KODU = NULLIF(project, ''), ONAYTIPI = approval, ONAYNUM = approval_number, BAGLANTI_NO = contract
    WHERE INC_KEY_NUMBER = movement;
END $$;
