-- The values of the older declaration pages: one row to a field of a page of a period (its key, the page's source,
-- parameter 'P' or saved value 'S', the field), of the business unit and the tax office it was stored for. The rows
-- of an annex carry their row number in L_YEDEK1 and the annex in DUZELTMEYAPANKUL; a page's print margins are a row
-- of their own (key "<source>Ind<page>", the margins in L_YEDEK1 and L_YEDEK2).

CREATE SEQUENCE IF NOT EXISTS TBLBEYANBASIM_SEQ;
CREATE TABLE IF NOT EXISTS TBLBEYANBASIM (
    INCKEYNO bigint PRIMARY KEY DEFAULT nextval('TBLBEYANBASIM_SEQ'),
    BEYANKOD varchar(60) COLLATE "C" NOT NULL,
    KAYNAKADI varchar(30) COLLATE "C" NOT NULL,
    KAYITTIP varchar(1) COLLATE "C" NOT NULL CHECK (KAYITTIP IN ('P', 'S')),
    ALANADI varchar(200) COLLATE "C" NOT NULL DEFAULT '',
    ALANDEGER varchar(4000),
    VDKOD varchar(20) COLLATE "C" NOT NULL DEFAULT '',
    ISLETME_KODU integer NOT NULL DEFAULT -1,
    L_YEDEK1 integer,
    L_YEDEK2 integer
);
CALL add_audit_columns('TBLBEYANBASIM');
-- A field of a page is one row for its period, source, kind, unit and tax office, so that a save is one upsert.
CREATE UNIQUE INDEX IF NOT EXISTS TBLBEYANBASIM_ALAN
    ON TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, ALANADI, ISLETME_KODU, VDKOD) WHERE L_YEDEK1 IS NULL;
CREATE INDEX IF NOT EXISTS TBLBEYANBASIM_EK ON TBLBEYANBASIM (BEYANKOD, KAYNAKADI, KAYITTIP, DUZELTMEYAPANKUL)
    WHERE L_YEDEK1 IS NOT NULL;
CALL scope_view('BEYANBASIM', 'unit');

-- The code lists that the annexes' columns offer, by list (TAG).
CREATE SEQUENCE IF NOT EXISTS TBLBEYANREHBER_SEQ;
CREATE TABLE IF NOT EXISTS TBLBEYANREHBER (
    INCKEYNO bigint PRIMARY KEY DEFAULT nextval('TBLBEYANREHBER_SEQ'),
    TAG varchar(60) COLLATE "C" NOT NULL,
    KOD varchar(30) COLLATE "C" NOT NULL,
    ACIKLAMA varchar(500),
    CYEDEK1 varchar(100),
    CYEDEK2 varchar(100),
    DEGER numeric(28, 8) NOT NULL DEFAULT 0,
    UNIQUE (TAG, KOD)
);
CALL scope_view('BEYANREHBER', 'all');
