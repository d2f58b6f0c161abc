-- Results that users keep of their report runs: a workbook file in the shared folder RAPORKAYITYOLU, named by
-- RAPOR_GUID, and this row. RAPOR_TIPI 1 is the spreadsheet workbook.
CREATE SEQUENCE IF NOT EXISTS TBLRAPORSONUC_SEQ;
CREATE TABLE IF NOT EXISTS TBLRAPORSONUC (
    INCKEYNO         integer PRIMARY KEY DEFAULT nextval('TBLRAPORSONUC_SEQ'),
    MODUL_NO         smallint NOT NULL,
    PROGRAM_NO       integer NOT NULL,
    KULNO            integer NOT NULL,
    RAPOR_TARIHI     timestamp NOT NULL,
    RAPOR_ACIKLAMA   varchar(255),
    RAPOR_GUID       varchar(36) COLLATE "C" NOT NULL UNIQUE,
    RAPOR_TIPI       smallint NOT NULL DEFAULT 1,
    PARENT_TASLAK_ID integer NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS TBLRAPORSONUC_KULLANICI ON TBLRAPORSONUC (MODUL_NO, KULNO, PARENT_TASLAK_ID);
CALL scope_view('RAPORSONUC', 'all');

-- One row for each printed or previewed design.
CREATE SEQUENCE IF NOT EXISTS TBLDZNBASIMLOG_SEQ;
CREATE TABLE IF NOT EXISTS TBLDZNBASIMLOG (
    INCKEYNO      integer PRIMARY KEY DEFAULT nextval('TBLDZNBASIMLOG_SEQ'),
    SUBE_KODU     smallint NOT NULL DEFAULT -1,
    MODULNO       smallint,
    PROGRAMNO     integer,
    KULLANICINO   integer,
    ISTEMCIADI    varchar(100),
    YAZICIADI     varchar(255),
    UYGULAMAADI   varchar(100),
    DIZAYNTIPI    integer,
    DIZAYNNO      integer,
    ANAHTAR       varchar(1000),
    KAYITYAPANKUL varchar(50),
    KAYITTARIHI   timestamp,
    HATA          varchar(1000),
    SAYFA_SAYISI  integer,
    NUSHA_SAYISI  integer
);
CALL scope_view('DZNBASIMLOG', 'all');

-- Whether results are kept, how many of them, and where; whether printing is logged.
ALTER TABLE TBLPARAM ADD COLUMN IF NOT EXISTS RAPORSONUCLARI varchar(1) DEFAULT 'H',
                     ADD COLUMN IF NOT EXISTS RAPORSAYISI smallint DEFAULT 0,
                     ADD COLUMN IF NOT EXISTS RAPORKAYITYOLU varchar(255);
CALL scope_view('PARAM', 'branch');
ALTER TABLE TBLLOGPARAM ADD COLUMN IF NOT EXISTS BASIMLOG varchar(1) DEFAULT 'H';
CALL scope_view('LOGPARAM', 'branch');
