-- Foreign currencies; 0, the local currency, has no row.
CREATE TABLE IF NOT EXISTS KUR (
    SIRA  smallint PRIMARY KEY,
    ISIM  varchar(20),
    BIRIM integer NOT NULL DEFAULT 1 -- Rates are quoted for this many units.
);

-- Daily rates. The four rate columns are also read by position, so their order is fixed.
CREATE TABLE IF NOT EXISTS DOVIZ (
    SIRA      smallint NOT NULL REFERENCES KUR ON UPDATE CASCADE,
    TARIH     date NOT NULL,
    DOV_ALIS  numeric(28, 8) NOT NULL DEFAULT 0,
    DOV_SATIS numeric(28, 8) NOT NULL DEFAULT 0,
    EFF_ALIS  numeric(28, 8) NOT NULL DEFAULT 0,
    EFF_SATIS numeric(28, 8) NOT NULL DEFAULT 0,
    PRIMARY KEY (SIRA, TARIH)
);

-- Companies after 2004 read the rates under this name. The date tells old lira from new, so one table holds both.
CREATE OR REPLACE VIEW YTLDOVIZ AS SELECT * FROM DOVIZ;
