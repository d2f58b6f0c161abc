-- How serial numbers are made: a prefix, and a running number.
CREATE TABLE IF NOT EXISTS TBLOTOSERINUM (
    YAPNUMKOD varchar(15) COLLATE "C" PRIMARY KEY,
    AKTIF varchar(1) DEFAULT 'E',
    C_YEDEK2 varchar(1),                                -- 1: for the linked items; else for those that KISIT selects
    KISIT text,
    SD varchar(1),                                      -- the prefix: D a statement, C a script, else fixed
    BASLANGICKAREKTER text,
    SCRIPTCODE text,
    SONNUMARA bigint NOT NULL DEFAULT 1,                -- the next to be handed out
    UZUNLUK smallint NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS TBLOTOSERINUMSTOK (
    STOKKODU varchar(35) COLLATE "C",
    YAPNUMKODSTOK varchar(15) COLLATE "C",
    PRIMARY KEY (STOKKODU, YAPNUMKODSTOK)
);
CALL scope_view('OTOSERINUM', 'all');
CALL scope_view('OTOSERINUMSTOK', 'all');

-- The same for flexible structures.
CREATE TABLE IF NOT EXISTS TBLESNYAPNUM (LIKE TBLOTOSERINUM INCLUDING ALL);
CREATE TABLE IF NOT EXISTS TBLESNYAPNUMSTOK (LIKE TBLOTOSERINUMSTOK INCLUDING ALL);
CALL scope_view('ESNYAPNUM', 'all');
CALL scope_view('ESNYAPNUMSTOK', 'all');
