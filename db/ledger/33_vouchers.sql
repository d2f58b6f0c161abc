-- Journal vouchers: a header, its lines, and at most one row of document data for each line. Deleting or renumbering a
-- header takes its lines along, and a line its document row.
--
-- All branches and both ledgers share one number space per month. The views hide other branches' vouchers from a branch
-- that keeps its own books, so whoever draws or checks a number asks TBLTAVMAS.

CREATE TABLE IF NOT EXISTS TBLTAVMAS (
    YIL_KODU smallint NOT NULL,
    AY_KODU smallint NOT NULL CHECK (AY_KODU BETWEEN 1 AND 12),
    MAS_FISNO varchar(20) COLLATE "C" NOT NULL,         -- 15 digits; wider for the temporary texts of renumbering
    FISTIP varchar(1) DEFAULT 'M',                      -- M journal, T receipt, E payment, A opening, K closing
    MASACIK1 varchar(50),
    MASACIK2 varchar(50),
    MASACIK3 varchar(50),
    RES_YEVM_NO integer DEFAULT 0,                      -- entry number in the official journal book
    IAS_RES_YEVM_NO integer DEFAULT 0,
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    YEDEK2 varchar(1),                                  -- X: carried over to the next period
    YEDEK6 varchar(1),                                  -- U: IFRS ledger; X: lines without an amount are accepted
    YEDEK7 varchar(1),                                  -- H: not audited
    YEDEK8 integer,                                     -- the number of the transfer that brought the voucher
    UPDATE_KODU varchar(1),
    VERSIYON varchar(20),
    PRIMARY KEY (YIL_KODU, AY_KODU, MAS_FISNO)
);
-- Earlier builds kept the transfer number in one character, so that no transfer above 9 could be stored or found.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()
               AND table_name = 'tbltavmas' AND column_name = 'yedek8' AND data_type <> 'integer') THEN
        DROP VIEW IF EXISTS TAVMAS, TEMPTAVMAS;     -- made again below and by the reflection
        ALTER TABLE TBLTAVMAS ALTER COLUMN YEDEK8 TYPE integer
            USING CASE WHEN trim(YEDEK8) ~ '^[0-9]+$' THEN trim(YEDEK8)::integer END;
    END IF;
END $$;
CALL add_audit_columns('TBLTAVMAS');
CALL scope_view('TAVMAS', 'books');
CREATE INDEX IF NOT EXISTS TBLTAVMAS_ACILIS_KAPANIS ON TBLTAVMAS (FISTIP, YIL_KODU) WHERE FISTIP IN ('A', 'K');
-- The electronic records look up the header of every voucher that an invoice posted for the mark of its books and
-- its branch, which this holds beside the key, so that the header's own page is not read for each.
CREATE INDEX IF NOT EXISTS TBLTAVMAS_DEFTER ON TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) INCLUDE (YEDEK6, SUBE_KODU);

CREATE TABLE IF NOT EXISTS TBLTAVFIS (
    YIL_KODU smallint NOT NULL,
    AY_KODU smallint NOT NULL,
    FISNO varchar(20) COLLATE "C" NOT NULL,
    SIRA integer NOT NULL DEFAULT 0,
    HES_KOD varchar(35) COLLATE "C" NOT NULL REFERENCES TBLMUPLAN ON UPDATE CASCADE,
    TARIH date NOT NULL,
    BA varchar(1) COLLATE "C" NOT NULL DEFAULT '1' CHECK (BA IN ('1', '2')),    -- 1 debit, 2 credit
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    TUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 0,
    DOVIZTIP smallint NOT NULL DEFAULT 0,
    DOVIZTUT numeric(28, 8) NOT NULL DEFAULT 0,
    FIRMADOVTIP smallint NOT NULL DEFAULT 0,
    FIRMADOVTUT numeric(28, 8) NOT NULL DEFAULT 0,
    REF_KOD varchar(15) COLLATE "C",
    PROJE_KODU varchar(15) COLLATE "C",
    ACIKLAMA varchar(100),
    ACIKLAMA2 varchar(35),
    HESAPISMI varchar(50),                              -- the third description
    EVRAKTARIHI date,
    SUBELI varchar(1) DEFAULT 'H',
    KULL_ID integer,

    -- The document that posted the line.
    ENTEGREFKEY varchar(50) COLLATE "C",
    GUID varchar(50) COLLATE "C",
    ISLEMSIRANO integer DEFAULT 0,
    KAYITSEKLI varchar(1),
    MGECDK varchar(2),
    ISLEMTIPI varchar(8) COLLATE "C",
    UPDATEKODU varchar(1),
    YONTEM varchar(1),
    HARKONTROL integer DEFAULT 0,

    -- Ba/Bs forms and deductible VAT.
    BFORMCARIKODU varchar(15) COLLATE "C",
    BFORMBELGENO varchar(16),
    YEDEK8 varchar(1),
    INDKDV varchar(1),                                  -- VAT lists: E listed, H not, null not decided yet

    YEDEK5 smallint,                                    -- due days
    YEDEK6 smallint,                                    -- 1: a rounding line
    YEDEK1 varchar(8),
    YEDEK2 varchar(8),
    YEDEK3 numeric(28, 8),
    YEDEK4 numeric(28, 8),
    YEDEK7 integer,
    YEDEK9 varchar(1),
    YEDEK10 smallint,
    YEDEK11 date,
    PRIMARY KEY (YIL_KODU, AY_KODU, FISNO, SIRA),
    FOREIGN KEY (YIL_KODU, AY_KODU, FISNO) REFERENCES TBLTAVMAS ON UPDATE CASCADE ON DELETE CASCADE
);
CALL add_audit_columns('TBLTAVFIS');
-- A new line is left for the VAT lists to decide.
ALTER TABLE TBLTAVFIS ALTER COLUMN INDKDV DROP DEFAULT;
-- The inventory book numbers the lines of the opening and closing vouchers by voucher and main account.
ALTER TABLE TBLTAVFIS ADD COLUMN IF NOT EXISTS RES_YEVM_NO_ENV integer DEFAULT 0;
CALL scope_view('TAVFIS', 'books');
CREATE INDEX IF NOT EXISTS TBLTAVFIS_HESAP ON TBLTAVFIS (HES_KOD, TARIH);
-- The journal book reads a month's lines by their dates, which the key does not hold. The reports between dates sum the
-- lines of a few days by what the index holds besides, so that the server reads them from it alone: vouchers of all
-- months are entered side by side, so the lines of a few days lie on pages all over the table, a page for a line or two.
DROP INDEX IF EXISTS TBLTAVFIS_TARIH;
CREATE INDEX IF NOT EXISTS TBLTAVFIS_TARIH_TOPLAM ON TBLTAVFIS (TARIH)
    INCLUDE (YIL_KODU, AY_KODU, HES_KOD, BA, SUBE_KODU, TUTAR, MIKTAR);
-- The few lines dated outside their voucher's month, by which reports between dates mend the kept balances' months.
-- The reports write this condition as it stands here (MisdatedLineSql): the months from the voucher's to the date's.
-- Statistics of that number tell the planner how few the lines are, which it cannot tell of a comparison of columns.
CREATE INDEX IF NOT EXISTS TBLTAVFIS_AY_DISI ON TBLTAVFIS (TARIH)
    WHERE (EXTRACT(YEAR FROM TARIH) - YIL_KODU) * 12 + EXTRACT(MONTH FROM TARIH) - AY_KODU <> 0;
CREATE STATISTICS IF NOT EXISTS TBLTAVFIS_AY_FARKI
    ON ((EXTRACT(YEAR FROM TARIH) - YIL_KODU) * 12 + EXTRACT(MONTH FROM TARIH) - AY_KODU) FROM TBLTAVFIS;
-- The currency trial balance sums the lines by account, currency and side. Taken as independent, those columns make
-- the server expect two and a half times the groups that there are where a few accounts carry many currencies, and
-- then it sums without its parallel workers.
CREATE STATISTICS IF NOT EXISTS TBLTAVFIS_HESAP_DOVIZ (ndistinct) ON HES_KOD, DOVIZTIP, BA FROM TBLTAVFIS;
CREATE INDEX IF NOT EXISTS TBLTAVFIS_ENTEGREFKEY ON TBLTAVFIS (ENTEGREFKEY) WHERE ENTEGREFKEY IS NOT NULL;
CREATE INDEX IF NOT EXISTS TBLTAVFIS_GUID ON TBLTAVFIS (GUID) WHERE GUID IS NOT NULL;

-- An emptied edit arrives as NULL, which would make sums and differences NULL.
CREATE OR REPLACE FUNCTION zero_empty_amounts() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.TUTAR := COALESCE(NEW.TUTAR, 0);
    NEW.MIKTAR := COALESCE(NEW.MIKTAR, 0);
    NEW.DOVIZTIP := COALESCE(NEW.DOVIZTIP, 0);
    NEW.DOVIZTUT := COALESCE(NEW.DOVIZTUT, 0);
    NEW.FIRMADOVTIP := COALESCE(NEW.FIRMADOVTIP, 0);
    NEW.FIRMADOVTUT := COALESCE(NEW.FIRMADOVTUT, 0);
    RETURN NEW;
END $$;

CREATE OR REPLACE TRIGGER zero_empty_amounts
    BEFORE INSERT OR UPDATE OF TUTAR, MIKTAR, DOVIZTIP, DOVIZTUT, FIRMADOVTIP, FIRMADOVTUT ON TBLTAVFIS FOR EACH ROW
    WHEN (num_nulls(NEW.TUTAR, NEW.MIKTAR, NEW.DOVIZTIP, NEW.DOVIZTUT, NEW.FIRMADOVTIP, NEW.FIRMADOVTUT) > 0)
    EXECUTE FUNCTION zero_empty_amounts();

-- The e-ledger's document data and the deductible-VAT data of a line share this row: each writer inserts it or updates its
-- own columns, so a join with the lines never doubles one.
CREATE TABLE IF NOT EXISTS TBLTAVFISEK (
    TAVYIL_KODU smallint NOT NULL,
    TAVAY_KODU smallint NOT NULL,
    TAVFISNO varchar(20) COLLATE "C" NOT NULL,
    TAVSIRA integer NOT NULL,
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    ISLEM_TIPI smallint DEFAULT 0,

    -- E-ledger.
    AYSIRA integer DEFAULT 0,
    BELGE_TIPI varchar(50),
    BELGE_NO varchar(50),
    TARIH date,
    S_YEDEK1 varchar(50),                               -- way of payment
    KAYNAKDOVKUR varchar(100),

    -- Deductible VAT.
    D_YEDEK1 date,                                      -- date of the invoice
    FTSERI_NO varchar(3),
    FTFIS_NO varchar(20),
    CARIUNVAN varchar(100),
    CARIKIMLIKVERGI_NO varchar(15),
    VERGI_DAIRESI varchar(50),
    MALCINS varchar(4000),
    MALMIKTAR varchar(4000),
    GGB_NO varchar(18),
    ARACIKIMLIKVERGI_NO varchar(15),
    KDVDONEMI varchar(6),
    IADEISLEMTURU varchar(50),
    ZEMINSISTEMNO varchar(50),
    TAPUKAYITYEVNUM varchar(50),
    SEKTORNUM varchar(50),
    ALTSEKTORNUM varchar(50),
    KONUTTESLIMIYAPILAN varchar(50),
    PRIMARY KEY (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA),
    FOREIGN KEY (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA) REFERENCES TBLTAVFIS ON UPDATE CASCADE ON DELETE CASCADE
);
-- Books made before kept 255 characters of the goods and quantity, which a save of the VAT lists cut without a word.
-- The table's own view is made again below.
CALL widen_columns('TAVFISEK', 4000, 'MALCINS', 'MALMIKTAR');
CALL add_audit_columns('TBLTAVFISEK');
-- The base and the VAT that the deductible VAT list's user typed for the line, which then stand in place of those its
-- lines give; NULL where none was typed.
ALTER TABLE TBLTAVFISEK ADD COLUMN IF NOT EXISTS KDVMATRAH numeric(28, 8), ADD COLUMN IF NOT EXISTS KDV numeric(28, 8);
-- The e-ledger's preparation fills the document data of every row of a month that the posting wrote: with room on
-- each page the new version of a row stays on its page, and the key's index is left alone. A row grows so from some
-- 72 bytes to some 105: with pages filled to 40 % every row of a page finds that room, at half of them some seven
-- rows in ten did. Pages written before the setting keep the room they were written with.
ALTER TABLE TBLTAVFISEK SET (fillfactor = 40);
CALL scope_view('TAVFISEK', 'books');

-- Lines as a grid shows them: with their document data, their account's name, and what kind of entry they are.
DROP VIEW IF EXISTS TAVFISEKR CASCADE;
CREATE VIEW TAVFISEKR AS
SELECT f.*, e.AYSIRA, e.BELGE_TIPI, e.BELGE_NO, e.TARIH AS BELGE_TARIHI, e.S_YEDEK1, e.KAYNAKDOVKUR, e.ISLEM_TIPI,
       e.VERGI_DAIRESI, p.HS_ADI AS CLC_ACCOUNTNAME,
       CASE WHEN COALESCE(TRIM(f.KAYITSEKLI), '') NOT IN ('', 'D') THEN 'Ters Kayıt'
            WHEN f.ENTEGREFKEY <> '' THEN 'Entegre' END::varchar(10) AS DURUM
FROM TAVFIS f
LEFT JOIN TBLMUPLAN p ON p.HESAP_KODU = f.HES_KOD
LEFT JOIN TBLTAVFISEK e ON (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA) = (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA);
