-- Templates of documents, which the suite's package runner keeps. A window offers to run them when its type has some.

CREATE TABLE IF NOT EXISTS TBLSABLONMAS (
    SABLON_KODU varchar(15) COLLATE "C" PRIMARY KEY,
    HAREKET_TURU varchar(1) COLLATE "C" NOT NULL,
    ACIKLAMA varchar(100)
);
CALL scope_view('SABLONMAS', 'all');
