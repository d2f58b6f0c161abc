CREATE TABLE IF NOT EXISTS TBLCASABITEK (
    CARI_KOD varchar(15) COLLATE "C" PRIMARY KEY,
    DOVIZ_CEVRIM smallint DEFAULT 1 -- 1 the company's kind of rate; 2 buying, 3 selling, 4 and 5 their effective rates
);
CALL scope_view('CASABITEK', 'all');

-- Rates agreed with a customer for a period.
CREATE TABLE IF NOT EXISTS TBLCARIKUR (
    CARI_KOD varchar(15) COLLATE "C",
    DOVIZ_TIPI smallint,
    BASTARIH date,
    BITTARIH date NOT NULL,
    DOV_ALIS numeric(28, 8) NOT NULL DEFAULT 0,
    DOV_SATIS numeric(28, 8) NOT NULL DEFAULT 0,
    EFF_ALIS numeric(28, 8) NOT NULL DEFAULT 0,
    EFF_SATIS numeric(28, 8) NOT NULL DEFAULT 0,
    PRIMARY KEY (CARI_KOD, DOVIZ_TIPI, BASTARIH)
);
CALL scope_view('CARIKUR', 'all');
