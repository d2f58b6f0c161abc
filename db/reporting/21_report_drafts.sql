-- Report drafts: a report's criteria (RAPFORDATA_SIRANO) under a description, and who may use them.
CREATE SEQUENCE IF NOT EXISTS TBLRAPORTASLAK_SEQ;
CREATE TABLE IF NOT EXISTS TBLRAPORTASLAK (
    INCKEYNO                 integer PRIMARY KEY DEFAULT nextval('TBLRAPORTASLAK_SEQ'),
    KULNO                    integer NOT NULL,             -- The owner.
    RAPFORDATA_SIRANO        integer NOT NULL,
    YETKI_TIPI               smallint NOT NULL DEFAULT 0,  -- 0 the owner, 1 everybody, 2 listed groups, 3 listed users.
    MODUL_NO                 smallint,
    PROGRAM_NO               integer,
    TASLAK_TIPI              smallint NOT NULL DEFAULT 0,  -- 0 a module's report (by RAPNO), 1 a report program.
    MODUL_RAPORUNA_EKLE      varchar(1) NOT NULL DEFAULT 'H',
    RAPORUNA_EKLENEN_MODULNO smallint NOT NULL DEFAULT -1,
    RAPORUNA_EKLENEN_PROGNO  integer NOT NULL DEFAULT -1,  -- 7000 and up, when offered in a module.
    S_YEDEK1                 varchar(100),                 -- The group that the user filed it under.
    DINAMIKTARIH             varchar,                      -- JSON: dates computed from today when it is read.
    I_YEDEK1                 integer NOT NULL DEFAULT 0,   -- The published web report, 0 for none.
    SUBE_KODU                smallint NOT NULL DEFAULT -1, -- -1 when shared by all branches.
    RAPVIEWTYPE              smallint NOT NULL DEFAULT 0,  -- 0 sheet, 1 grid, 2 pivot.
    DBOBJECT_NAME            varchar(128),
    GRIDLAYOUT               bytea,
    PIVOTLAYOUT              bytea,
    CUSTOMCOLUMN             bytea,                        -- The user's own columns, as UTF-8 text.
    RAPORLINKDATA            bytea
);
CREATE INDEX IF NOT EXISTS TBLRAPORTASLAK_RAPFORDATA ON TBLRAPORTASLAK (RAPFORDATA_SIRANO);
CALL add_audit_columns('TBLRAPORTASLAK');
CALL scope_view('RAPORTASLAK', 'all');

-- The users or groups (YETKILI) of a draft of kind 2 or 3, each in a branch (S_YEDEK1).
CREATE SEQUENCE IF NOT EXISTS TBLRAPORTASLAKYETKILILER_SEQ;
CREATE TABLE IF NOT EXISTS TBLRAPORTASLAKYETKILILER (
    INCKEYNO            integer PRIMARY KEY DEFAULT nextval('TBLRAPORTASLAKYETKILILER_SEQ'),
    RAPORTASLAKBILGI_ID integer NOT NULL REFERENCES TBLRAPORTASLAK ON DELETE CASCADE,
    YETKILI             varchar(20) COLLATE "C" NOT NULL,
    S_YEDEK1            varchar(10) COLLATE "C"
);
CREATE INDEX IF NOT EXISTS TBLRAPORTASLAKYETKILILER_TASLAK ON TBLRAPORTASLAKYETKILILER (RAPORTASLAKBILGI_ID);
CALL scope_view('RAPORTASLAKYETKILILER', 'all');

-- Each user's default draft of a report.
CREATE SEQUENCE IF NOT EXISTS TBLRAPORTASLAKVARSAYILAN_SEQ;
CREATE TABLE IF NOT EXISTS TBLRAPORTASLAKVARSAYILAN (
    INCKEYNO            integer PRIMARY KEY DEFAULT nextval('TBLRAPORTASLAKVARSAYILAN_SEQ'),
    RAPORTASLAKBILGI_ID integer NOT NULL REFERENCES TBLRAPORTASLAK ON DELETE CASCADE,
    KULNO               integer NOT NULL,
    VARSAYILAN          varchar(1) NOT NULL DEFAULT 'E'
);
CREATE INDEX IF NOT EXISTS TBLRAPORTASLAKVARSAYILAN_TASLAK ON TBLRAPORTASLAKVARSAYILAN (RAPORTASLAKBILGI_ID, KULNO);
CALL scope_view('RAPORTASLAKVARSAYILAN', 'all');
