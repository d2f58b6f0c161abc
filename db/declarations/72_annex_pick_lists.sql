-- The code lists that the annexes' columns choose from beside the declarations' own (TBLBEYANREHBER): the kinds of
-- producer and withholding payments and of their documents, the kinds of VAT withholding, and the partial
-- withholding's kinds of transaction with their ratio. The suite's withholding and invoicing modules keep them; only
-- the columns that the annexes read are here.
CREATE TABLE IF NOT EXISTS TBLMUSTAHSILODEMETUR (
    TUR_KODU varchar(10) COLLATE "C" PRIMARY KEY,
    ACIKLAMA varchar(200),
    GRUP varchar(50)
);
CALL scope_view('MUSTAHSILODEMETUR', 'all');

CREATE TABLE IF NOT EXISTS TBLMUHTASARODEMETUR (
    TUR_KODU varchar(10) COLLATE "C" PRIMARY KEY,
    ACIKLAMA varchar(200),
    GRUP varchar(50)
);
CALL scope_view('MUHTASARODEMETUR', 'all');

CREATE TABLE IF NOT EXISTS TBLMUHTASARBELGETUR (
    TUR_KODU varchar(10) COLLATE "C" PRIMARY KEY,
    TUR_ACIKLAMA varchar(200)
);
CALL scope_view('MUHTASARBELGETUR', 'all');

CREATE TABLE IF NOT EXISTS TBLKDVTEVKIFATTUR (
    TUR_KODU varchar(10) COLLATE "C" PRIMARY KEY,
    TUR_AD varchar(200)
);
CALL scope_view('KDVTEVKIFATTUR', 'all');

-- ORAN is the ratio as the annex shows it ("4/10").
CREATE TABLE IF NOT EXISTS TBLKDV1ISLEMTUR (
    ISLEM_TUR varchar(10) COLLATE "C" PRIMARY KEY,
    ORAN varchar(10),
    ISLEM_AD varchar(200)
);
CALL scope_view('KDV1ISLEMTUR', 'all');

-- A current account's address, which the withholding annex takes with its name and numbers.
ALTER TABLE TBLCASABIT ADD COLUMN IF NOT EXISTS CARI_ADRES varchar(200);
CALL scope_view('CASABIT', 'unit', 'branch');
