-- What the recycling contribution's annexes read of the contribution lines that the suite's invoices carry: the
-- documents, their item and packaging lines, the stock items' product groups and the groups' unit amounts. The
-- invoicing module keeps them; only the columns that the annexes read are here.

-- A product group: its unit contribution (TUTAR) in FIYATBIRIM ("TL", or "KR" for kuruş) per OLCUBIRIM, and whether
-- it is under the deposit scheme (DEPOZITO 1), so that its contribution is not collected.
CREATE TABLE IF NOT EXISTS TBLGEKAPURUNLER (
    KOD varchar(20) COLLATE "C" PRIMARY KEY,
    AD varchar(200),
    GRUP varchar(50),
    TUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    FIYATBIRIM varchar(10),
    OLCUBIRIM varchar(20),
    DEPOZITO smallint NOT NULL DEFAULT 0
);
CALL scope_view('GEKAPURUNLER', 'all');

-- The product group of a stock item, and whether the item itself is under the deposit scheme.
CREATE TABLE IF NOT EXISTS TBLGEKAPSTOK (
    STOK_KODU varchar(35) COLLATE "C" PRIMARY KEY,
    KOD varchar(20) COLLATE "C",
    DEPOZITO smallint NOT NULL DEFAULT 0
);
CALL scope_view('GEKAPSTOK', 'all');

-- A contribution document of an invoice (BELGENO and CARI_KODU are the invoice's): TIP 0 an import, 1 and 2 goods
-- made and sold here.
CREATE SEQUENCE IF NOT EXISTS TBLGEKAPBELGELER_SEQ;
CREATE TABLE IF NOT EXISTS TBLGEKAPBELGELER (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLGEKAPBELGELER_SEQ'),
    BELGENO varchar(15) COLLATE "C" NOT NULL,
    CARI_KODU varchar(15) COLLATE "C" NOT NULL,
    TIP smallint NOT NULL DEFAULT 0
);
CALL scope_view('GEKAPBELGELER', 'all');

-- An item line of a document: DURUM 1 collects the contribution, 0 does not, on the legal basis DAYANAK.
CREATE SEQUENCE IF NOT EXISTS TBLGEKAPKALEMLER_SEQ;
CREATE TABLE IF NOT EXISTS TBLGEKAPKALEMLER (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLGEKAPKALEMLER_SEQ'),
    BELGEID integer NOT NULL REFERENCES TBLGEKAPBELGELER ON DELETE CASCADE,
    STOK_KODU varchar(35) COLLATE "C",
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 0,
    GEKAPTUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    DURUM smallint NOT NULL DEFAULT 1,
    DAYANAK varchar(20)
);
CALL scope_view('GEKAPKALEMLER', 'all');

-- The packaging of an item line, with a product group and a contribution of its own.
CREATE SEQUENCE IF NOT EXISTS TBLGEKAPAMBALAJ_SEQ;
CREATE TABLE IF NOT EXISTS TBLGEKAPAMBALAJ (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLGEKAPAMBALAJ_SEQ'),
    KALEMID integer NOT NULL REFERENCES TBLGEKAPKALEMLER ON DELETE CASCADE,
    STOK_KODU varchar(35) COLLATE "C",
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 0,
    AMBALAJTUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    DURUM smallint NOT NULL DEFAULT 1,
    DAYANAK varchar(20)
);
CALL scope_view('GEKAPAMBALAJ', 'all');
