-- Documents that are locked against everybody but their authorised users.
CREATE SEQUENCE IF NOT EXISTS TBLLOCKEDDATAMAS_SEQ;
CREATE TABLE IF NOT EXISTS TBLLOCKEDDATAMAS (
    INCKEYNO           integer PRIMARY KEY DEFAULT nextval('TBLLOCKEDDATAMAS_SEQ'),
    MODUL_NO           smallint NOT NULL,
    PROGRAM_NO         integer NOT NULL,
    KEYDATA            varchar COLLATE "C" NOT NULL, -- The document's key values, joined by "#$$#".
    KILIT_DURUMU       smallint,
    KILITLENECEK_ISLEM smallint, -- What is locked: 0 or null everything, 1 adding and changing, 2 deleting.
    USERID             smallint, -- Who locked it; -1 is the system.
    ACIKLAMA           varchar,
    UNIQUE (MODUL_NO, PROGRAM_NO, KEYDATA)
);
CALL add_audit_columns('TBLLOCKEDDATAMAS');
CALL scope_view('LOCKEDDATAMAS', 'all');

CREATE SEQUENCE IF NOT EXISTS TBLLOCKEDDATAYETKILILER_SEQ;
CREATE TABLE IF NOT EXISTS TBLLOCKEDDATAYETKILILER (
    INCKEYNO             integer PRIMARY KEY DEFAULT nextval('TBLLOCKEDDATAYETKILILER_SEQ'),
    LOCKEDDATAMAS_ID     integer NOT NULL REFERENCES TBLLOCKEDDATAMAS ON DELETE CASCADE,
    YETKILI_KULLANICI_NO smallint NOT NULL
);
CREATE INDEX IF NOT EXISTS TBLLOCKEDDATAYETKILILER_MAS ON TBLLOCKEDDATAYETKILILER (LOCKEDDATAMAS_ID);
CALL add_audit_columns('TBLLOCKEDDATAYETKILILER');
CALL scope_view('LOCKEDDATAYETKILILER', 'all');
