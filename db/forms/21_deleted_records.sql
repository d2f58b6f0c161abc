-- The log of deleted documents, from which they can be brought back.

CREATE SEQUENCE IF NOT EXISTS TBLSILINENKAYITLAR_SEQ;
CREATE TABLE IF NOT EXISTS TBLSILINENKAYITLAR (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLSILINENKAYITLAR_SEQ'),
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    MODUL_NO integer NOT NULL,
    PROGRAM_NO integer NOT NULL,
    KEY1 varchar(100), KEY2 varchar(100), KEY3 varchar(100), KEY4 varchar(100), KEY5 varchar(100), KEY6 varchar(100),
    INFOCOLUMN1 varchar(255), INFOCOLUMN2 varchar(255), INFOCOLUMN3 varchar(255),
    INFOCOLUMN4 varchar(255), INFOCOLUMN5 varchar(255), INFOCOLUMN6 varchar(255),
    SILINEN_KAYIT bytea                                 -- the document as text, in little-endian UTF-16
);
CALL add_audit_columns('TBLSILINENKAYITLAR');
CALL scope_view('SILINENKAYITLAR', 'books');

-- The programs whose deletions are kept.
CREATE TABLE IF NOT EXISTS TBLSILINENKAYITLAR_BELGETIPI (
    MODUL_NO integer,
    PROGRAM_NO integer,
    AKTIF varchar(1) NOT NULL DEFAULT 'E',
    GUN_LIMITI integer NOT NULL DEFAULT 365,            -- days for which a document stays listed
    ESKI_KAYITLAR_SILINSIN varchar(1) NOT NULL DEFAULT 'H',
    PRIMARY KEY (MODUL_NO, PROGRAM_NO)
);
CALL scope_view('SILINENKAYITLAR_BELGETIPI', 'all');

INSERT INTO TBLSILINENKAYITLAR_BELGETIPI (MODUL_NO, PROGRAM_NO) VALUES (12, 4) ON CONFLICT DO NOTHING;
