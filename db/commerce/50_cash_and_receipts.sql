-- Cash registers and the lines of receipts, as far as posting reads them.

CREATE TABLE IF NOT EXISTS TBLKASAMAS (
    KSMAS_KOD varchar(8) COLLATE "C",
    SUBE_KODU integer DEFAULT session_branch(),
    TAV_KOD varchar(35) COLLATE "C",                    -- its account in the books
    DOVIZTIPI smallint DEFAULT 0,
    PRIMARY KEY (SUBE_KODU, KSMAS_KOD)
);
CALL add_audit_columns('TBLKASAMAS');
CALL scope_view('KASAMAS', 'branch');

CREATE SEQUENCE IF NOT EXISTS TBLDEKOTRA_SEQ;
CREATE TABLE IF NOT EXISTS TBLDEKOTRA (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLDEKOTRA_SEQ'),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    TARIH date,
    ENTEGREFKEY varchar(50) COLLATE "C",
    SUBEGIRILECEK varchar(1) DEFAULT 'H',               -- E: the line is posted for the branch in YEDEK9
    YEDEK9 integer
);
-- A receipt is the lines of one series and number. A line carries its VAT in YEDEK3 ("same-line VAT"), or is itself
-- a line of VAT (GENEL_KDV K) beside the lines of its base (G).
ALTER TABLE TBLDEKOTRA
    ADD COLUMN IF NOT EXISTS SERI_NO varchar(2) COLLATE "C",
    ADD COLUMN IF NOT EXISTS DEKONT_NO integer,
    ADD COLUMN IF NOT EXISTS SIRA_NO integer,
    ADD COLUMN IF NOT EXISTS FISNO varchar(20) COLLATE "C",
    ADD COLUMN IF NOT EXISTS B_A varchar(1),                    -- B debit (purchases), A credit (sales)
    ADD COLUMN IF NOT EXISTS TUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KDV_ORAN numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS YEDEK3 numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS GENEL_KDV varchar(1),              -- G a line of the base, K a line of VAT
    ADD COLUMN IF NOT EXISTS BFORMCARI_KODU varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS PROJE_KODU varchar(15) COLLATE "C",
    ADD COLUMN IF NOT EXISTS ACIKLAMA varchar(50);
CALL add_audit_columns('TBLDEKOTRA');
CALL scope_view('DEKOTRA', 'branch');
CREATE INDEX IF NOT EXISTS TBLDEKOTRA_BELGE ON TBLDEKOTRA (SERI_NO, DEKONT_NO);
CREATE INDEX IF NOT EXISTS TBLDEKOTRA_TARIH ON TBLDEKOTRA (TARIH);

-- The movements of the cash registers: IO G in, C out; TIP F a row that a document made (an invoice paid in cash, a
-- receipt), with CARI_TAV C when it names a current account and T when a ledger account.
CREATE TABLE IF NOT EXISTS TBLKASA (
    KSMAS_KOD varchar(8) COLLATE "C" NOT NULL,
    TARIH date NOT NULL,
    IO varchar(1) NOT NULL,
    SIRA integer NOT NULL,
    TIP varchar(1),
    ZAMAN varchar(8),
    FISNO varchar(15) COLLATE "C",
    ACIKLAMA varchar(50),
    TUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    KDV_ORAN numeric(28, 8) DEFAULT 0,
    YEDEK5 numeric(28, 8) DEFAULT 0,                    -- the VAT within TUTAR
    BFORMCARIKODU varchar(15) COLLATE "C",             -- the counterparty that the Ba and Bs forms name
    CARI_TAV varchar(1),                                -- C current account, T ledger account
    PROJE_KODU varchar(15) COLLATE "C",
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    PRIMARY KEY (KSMAS_KOD, TARIH, IO, SIRA)
);
-- What a commercial document writes when it is paid in cash: the account it names (KOD, with CARI_TAV C), the
-- salesperson, the user, its integration key and its origin (KAYNAK 1 a quick collection), a card contract and
-- instalment, and the currency of a currency register. GECERLI H marks a row that a correction or a cancelled
-- document has made void, and the reversal row itself.
ALTER TABLE TBLKASA
    ADD COLUMN IF NOT EXISTS KOD varchar(35) COLLATE "C",
    ADD COLUMN IF NOT EXISTS PLASIYER_KODU varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KULL_ID integer,
    ADD COLUMN IF NOT EXISTS KAYNAK smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS ENTEGREFKEY varchar(50) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KRTSOZMASINCKEYNO integer DEFAULT 0,
    ADD COLUMN IF NOT EXISTS TAKSIT smallint DEFAULT 0,
    ADD COLUMN IF NOT EXISTS GECERLI varchar(1) DEFAULT 'E',
    ADD COLUMN IF NOT EXISTS KUR numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS DOVIZTUT numeric(28, 8) DEFAULT 0;
CALL add_audit_columns('TBLKASA');
CALL scope_view('KASA', 'branch');
CREATE INDEX IF NOT EXISTS TBLKASA_ENTEGREFKEY ON TBLKASA (ENTEGREFKEY);
CREATE INDEX IF NOT EXISTS TBLKASA_TARIH ON TBLKASA (TARIH);

-- The expenses of a cash movement, each with its own VAT, where the movement names no rate of its own.
CREATE TABLE IF NOT EXISTS TBLKASAGIDER (
    KSMAS_KOD varchar(8) COLLATE "C" NOT NULL,
    KASATARIH date NOT NULL,
    KASAIO varchar(1) NOT NULL,
    KASASIRA integer NOT NULL,
    SIRA integer NOT NULL DEFAULT 1,
    GIDER_KODU varchar(15) COLLATE "C",
    TUTAR numeric(28, 8) NOT NULL DEFAULT 0,           -- VAT included
    KDV_ORAN numeric(28, 8) DEFAULT 0,
    KDVTUTAR numeric(28, 8) DEFAULT 0,
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    PRIMARY KEY (KSMAS_KOD, KASATARIH, KASAIO, KASASIRA, SIRA),
    FOREIGN KEY (KSMAS_KOD, KASATARIH, KASAIO, KASASIRA) REFERENCES TBLKASA ON DELETE CASCADE ON UPDATE CASCADE
);
CALL scope_view('KASAGIDER', 'branch');
