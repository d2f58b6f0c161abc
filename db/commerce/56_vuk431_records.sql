-- The restrictions of the electronic records' groups, one row per business unit and group: KAYITTIPI 0 invoices,
-- 1 foreign trade, 2 stock, 3 production. A restriction column holds the state of a restriction frame; KISIT1 is the
-- sales or import direction, KISIT2 the purchase or export one.
CREATE TABLE IF NOT EXISTS TBLVUK431PRM (
    ISLETME_KODU integer NOT NULL,
    KAYITTIPI smallint NOT NULL,
    GENELKISIT varchar,
    KISIT1 varchar,
    KISIT2 varchar,
    SIRA varchar,
    GRUP varchar,
    KAYITYAPANKUL varchar(50),
    KAYITTARIHI date,
    DUZELTMEYAPANKUL varchar(50),
    DUZELTMETARIHI date,
    PRIMARY KEY (ISLETME_KODU, KAYITTIPI)
);
-- Books made before kept 20 characters of the user who entered or changed a row, where a user's name takes 50: such a
-- user's every save failed. The table's own view is made again below.
CALL widen_columns('VUK431PRM', 50, 'KAYITYAPANKUL', 'DUZELTMEYAPANKUL');
CALL scope_view('VUK431PRM', 'all');

-- What the electronic records read of an invoice's totals and of a stock card's units.
ALTER TABLE TBLFATUIRS
    ADD COLUMN IF NOT EXISTS KDV_DAHIL_BRUT_TOP numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS MALFAZLASIKDVSI numeric(28, 8) DEFAULT 0;
ALTER TABLE TBLSTSABIT
    ADD COLUMN IF NOT EXISTS OLCU_BR1 varchar(3),
    ADD COLUMN IF NOT EXISTS OLCU_BR2 varchar(3),
    ADD COLUMN IF NOT EXISTS OLCU_BR3 varchar(3);
CALL scope_view('FATUIRS', 'branch');
CALL scope_view('STSABIT', 'all');
