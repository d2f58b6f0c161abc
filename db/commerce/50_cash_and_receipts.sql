-- Cash registers and the lines of receipts, as far as posting reads them.

CREATE TABLE IF NOT EXISTS TBLKASAMAS (
    KSMAS_KOD varchar(8) COLLATE "C",
    SUBE_KODU integer DEFAULT session_branch(),
    TAV_KOD varchar(35) COLLATE "C",                    -- its account in the books
    DOVIZTIPI smallint DEFAULT 0,
    PRIMARY KEY (SUBE_KODU, KSMAS_KOD)
);
CALL add_audit_columns('TBLKASAMAS');
CALL scope_view('KASAMAS', 'branch');

CREATE SEQUENCE IF NOT EXISTS TBLDEKOTRA_SEQ;
CREATE TABLE IF NOT EXISTS TBLDEKOTRA (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLDEKOTRA_SEQ'),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    TARIH date,
    ENTEGREFKEY varchar(50) COLLATE "C",
    SUBEGIRILECEK varchar(1) DEFAULT 'H',               -- E: the line is posted for the branch in YEDEK9
    YEDEK9 integer
);
CALL add_audit_columns('TBLDEKOTRA');
CALL scope_view('DEKOTRA', 'branch');
