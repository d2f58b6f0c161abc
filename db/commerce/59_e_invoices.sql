-- The e-invoices sent or received, as far as the e-ledger reads them: the authority's number of each, and the invoice
-- that it stands for (by its current account, kind and own or authority number).
CREATE TABLE IF NOT EXISTS TBLEFATURA (
    INCKEYNO serial PRIMARY KEY,
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    FTIRSIP varchar(1) NOT NULL,
    FATIRS_NO varchar(16) COLLATE "C" NOT NULL,
    CARI_KODU varchar(15) COLLATE "C" NOT NULL,
    GIB_FATIRS_NO varchar(16) COLLATE "C"
);
CALL scope_view('EFATURA', 'branch');
CREATE INDEX IF NOT EXISTS TBLEFATURA_FATURA ON TBLEFATURA (CARI_KODU, FATIRS_NO);

-- The card contracts of card payments, by the bank account that they are paid into.
CREATE TABLE IF NOT EXISTS TBLKRTSOZMAS (
    INCKEYNO serial PRIMARY KEY,
    SOZKOD varchar(15) COLLATE "C",
    BANKAKOVHESKODU varchar(15) COLLATE "C"
);
ALTER TABLE TBLBNKHESSABIT ADD COLUMN IF NOT EXISTS KOVTAVKODU varchar(35) COLLATE "C";

-- What the e-ledger reads of a receipt: the kind of its document, how it was paid, its value date, and of a
-- foreign-trade voucher its file and expense type.
ALTER TABLE TBLDEKOTRA
    ADD COLUMN IF NOT EXISTS BELGE_TIPI varchar(50),
    ADD COLUMN IF NOT EXISTS ODEME_TURU varchar(50),
    ADD COLUMN IF NOT EXISTS VALORTRH date,
    ADD COLUMN IF NOT EXISTS EXPORTREFNO varchar(20),
    ADD COLUMN IF NOT EXISTS EXEXPENSETYPE smallint DEFAULT 0;
CREATE INDEX IF NOT EXISTS TBLDEKOTRA_ENTEGREFKEY ON TBLDEKOTRA (ENTEGREFKEY);

-- The guarantees given and taken, as far as the e-ledger documents the lines that name them: the kind (TEMTIPI 0 to
-- 11), the letter's number and its dates.
CREATE TABLE IF NOT EXISTS TBLBNKTEMSABIT (
    KAYITNO varchar(15) COLLATE "C" PRIMARY KEY,
    TEMTIPI smallint DEFAULT 0,
    TEMTURU smallint DEFAULT 0,
    TEMMEKNO varchar(30),
    TARIH date,
    KAPANISTARIH date
);
CALL scope_view('BNKTEMSABIT', 'all');

-- The bank accounts' movements, and the movements of guarantees, as far as the e-ledger reads them. HARTURU 0 is a
-- movement that no voucher stands for; TERSINCKEYNO names the movement that a reversal undoes.
CREATE TABLE IF NOT EXISTS TBLBNKHESTRA (
    INCKEYNO serial PRIMARY KEY,
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    BELGENO varchar(30),
    TARIH date,
    ENTEGREFKEY varchar(50) COLLATE "C",
    HARTURU smallint DEFAULT 0
);
CALL scope_view('BNKHESTRA', 'branch');
CREATE INDEX IF NOT EXISTS TBLBNKHESTRA_ENTEGREFKEY ON TBLBNKHESTRA (ENTEGREFKEY);
ALTER TABLE TBLBNKLOGTRA
    ADD COLUMN IF NOT EXISTS ENTEGREFKEY varchar(50) COLLATE "C",
    ADD COLUMN IF NOT EXISTS DEKONTNO varchar(30);
CALL scope_view('BNKLOGTRA', 'branch');
CREATE TABLE IF NOT EXISTS TBLBNKTEMTRA (
    INCKEYNO serial PRIMARY KEY,
    KAYITNO varchar(15) COLLATE "C",
    DEKONTNO varchar(30),
    TERSINCKEYNO integer
);
CALL scope_view('BNKTEMTRA', 'all');

-- What the e-ledger reads of a cheque's or note's slip: the program that made it (DEKONT_PRGNO 11 a return), the
-- slip's series, number and voucher, and the day of the transaction.
ALTER TABLE TBLCEKSENDEK
    ADD COLUMN IF NOT EXISTS DEKONT_PRGNO smallint,
    ADD COLUMN IF NOT EXISTS SERI_NO varchar(2) COLLATE "C",
    ADD COLUMN IF NOT EXISTS DEKONT_NO integer,
    ADD COLUMN IF NOT EXISTS FISNO varchar(20) COLLATE "C",
    ADD COLUMN IF NOT EXISTS ISLEM_TARIHI date;
CALL scope_view('CEKSENDEK', 'branch');
