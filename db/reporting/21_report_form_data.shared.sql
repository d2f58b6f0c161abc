-- What a report window keeps for a company: for drafts, the criteria that the user chose (ONSORGU).
CREATE SEQUENCE IF NOT EXISTS RAPORFORDATA_SEQ;
CREATE TABLE IF NOT EXISTS RAPFORDATA (
    SIRANO   integer PRIMARY KEY DEFAULT nextval('RAPORFORDATA_SEQ'),
    PRGNO    integer NOT NULL DEFAULT 0,
    SIRKET   varchar(50) COLLATE "C",
    SUBE     varchar(10) COLLATE "C",
    RAPNO    varchar(100) COLLATE "C", -- "3.0_" and the report's key.
    KULNO    integer NOT NULL DEFAULT 0,
    TARIH    timestamp,
    ACIKLAMA varchar(100),
    YTL1     varchar(1),
    YTL2     varchar(1),
    YTL3     varchar(1),
    YTL4     varchar(1),
    ONSORGU  bytea
);
CREATE INDEX IF NOT EXISTS RAPFORDATA_RAPNO ON RAPFORDATA (RAPNO);
