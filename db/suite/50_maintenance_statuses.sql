-- The statuses of maintenance work orders.
CREATE SEQUENCE IF NOT EXISTS TBLBKMDURUM_SEQ;
CREATE TABLE IF NOT EXISTS TBLBKMDURUM (
    INCKEYNO  integer PRIMARY KEY DEFAULT nextval('TBLBKMDURUM_SEQ'),
    DRMKODU   varchar COLLATE "C",
    ACIKLAMA  varchar,
    ISDEFAULT varchar(1) DEFAULT 'H',
    AKTIF     varchar(1) DEFAULT 'E'
);
CALL scope_view('BKMDURUM', 'all');
