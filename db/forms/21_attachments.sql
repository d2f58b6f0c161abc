-- Images and documents that are attached to a record.
CREATE SEQUENCE IF NOT EXISTS TBLEVRAK_SEQ;
CREATE TABLE IF NOT EXISTS TBLEVRAK (
    KAYITNO    integer PRIMARY KEY DEFAULT nextval('TBLEVRAK_SEQ'),
    TABLOTIPI  integer NOT NULL,                  -- The kind of record.
    KOD        varchar COLLATE "C" NOT NULL,      -- Its code.
    KULID      integer,
    BILGI      bytea,
    BILGIBOYUT integer NOT NULL DEFAULT 0,
    EVRAKGUID  varchar(36),                       -- Set where a document-management system holds the content.
    EVRAKTIPI  integer NOT NULL DEFAULT 1,        -- 0 is an image.
    DOSYAADI   varchar,
    ACIKLAMA   varchar,
    KAYITTAR   timestamp DEFAULT localtimestamp
);
CREATE INDEX IF NOT EXISTS TBLEVRAK_RECORD ON TBLEVRAK (TABLOTIPI, KOD);
CALL scope_view('EVRAK', 'all');
