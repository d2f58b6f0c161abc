-- Where the value of a declaration's field, grid or grid cell comes from: one definition to a field, which goes with
-- its declaration, and the account lines of a sum of balances, which go with their definition.

CREATE SEQUENCE IF NOT EXISTS TBLBEYANNAMEPRMTANIM_SEQ;
CREATE TABLE IF NOT EXISTS TBLBEYANNAMEPRMTANIM (
    INCKEYNO bigint PRIMARY KEY DEFAULT nextval('TBLBEYANNAMEPRMTANIM_SEQ'),
    BEYANNAMENO varchar(15) COLLATE "C" NOT NULL
        REFERENCES TBLBEYANNAME (BEYANNAMENO) ON UPDATE CASCADE ON DELETE CASCADE,
    ALANADI varchar(200) COLLATE "C" NOT NULL,          -- a control, a grid, or a grid cell "grid#row#column"
    TANIMTIPI integer NOT NULL DEFAULT 0 CHECK (TANIMTIPI BETWEEN 0 AND 3),   -- fixed, script, accounts, SQL
    DEGER varchar(4000),                                -- the fixed value
    DATA text,                                          -- the script or the SQL
    ACIKLAMA varchar(255),
    C_YEDEK1 varchar(1), C_YEDEK2 varchar(1),
    I_YEDEK1 integer, I_YEDEK2 integer,
    F_YEDEK1 numeric(28, 8), F_YEDEK2 numeric(28, 8),
    D_YEDEK1 date, D_YEDEK2 date,
    S_YEDEK1 varchar(4000), S_YEDEK2 varchar(4000),
    UNIQUE (BEYANNAMENO, ALANADI)
);
CALL add_audit_columns('TBLBEYANNAMEPRMTANIM');
CALL scope_view('BEYANNAMEPRMTANIM', 'all');

CREATE SEQUENCE IF NOT EXISTS TBLBEYANNAMEPRMTANIMTRA_SEQ;
CREATE TABLE IF NOT EXISTS TBLBEYANNAMEPRMTANIMTRA (
    INCKEYNO bigint PRIMARY KEY DEFAULT nextval('TBLBEYANNAMEPRMTANIMTRA_SEQ'),
    TANIM_ID bigint NOT NULL REFERENCES TBLBEYANNAMEPRMTANIM (INCKEYNO) ON DELETE CASCADE,
    HESAPKODU varchar(35) COLLATE "C",                  -- a code ending in "%" is a pattern
    DONEMI integer NOT NULL DEFAULT 0 CHECK (DONEMI BETWEEN 0 AND 4),
    BAKIYETIPI integer NOT NULL DEFAULT 0 CHECK (BAKIYETIPI BETWEEN 0 AND 4)
);
CREATE INDEX IF NOT EXISTS TBLBEYANNAMEPRMTANIMTRA_TANIM ON TBLBEYANNAMEPRMTANIMTRA (TANIM_ID);
CALL add_audit_columns('TBLBEYANNAMEPRMTANIMTRA');
CALL scope_view('BEYANNAMEPRMTANIMTRA', 'all');
