-- The company's tax declarations, one row each, and the saved contents of each declaration's window.

-- The tax offices, by code; only the active ones (DURUM 'A') are offered.
CREATE TABLE IF NOT EXISTS TBLBYNVERGIDAIRE (
    VDKOD varchar(10) COLLATE "C" PRIMARY KEY,
    VDIL varchar(50),
    VDAD varchar(100),
    DURUM varchar(1) DEFAULT 'A'
);
CALL scope_view('BYNVERGIDAIRE', 'all');

CREATE TABLE IF NOT EXISTS TBLBEYANNAME (
    BEYANNAMENO varchar(15) COLLATE "C" PRIMARY KEY,   -- decimal digits, padded with "0" to 15
    BEYANNAMETIPI integer NOT NULL DEFAULT 0,           -- the family, by its ordinal
    SURUM varchar(10),                                  -- the authority's schema version
    BAS_YIL integer DEFAULT 0,
    BAS_AY integer DEFAULT 0,
    BIT_YIL integer DEFAULT 0,
    BIT_AY integer DEFAULT 0,
    DONEM integer DEFAULT 0,                            -- provisional tax: the period 1 to 3
    DONEMTIPI integer DEFAULT 0,                        -- 0 monthly, 1 quarterly (provisional tax: ordinary, special)
    VERGIDAIRENO varchar(10) COLLATE "C",
    SUBELERDAHIL varchar(1) DEFAULT 'H',
    ACIKLAMA varchar(500),
    DURUM integer DEFAULT 0,                            -- the life state, by its ordinal
    S_YEDEK1 varchar(50),                               -- the version it was last saved into
    S_YEDEK2 varchar(4000),                             -- the payroll companies of the payroll-linked declarations
    GIB_DURUM varchar(500),                             -- what the authority answered
    BEYANNAMEID varchar(100),                           -- its identifier at the authority
    DUZELTMEBYN varchar(1) DEFAULT 'H',
    KANSURGEC varchar(1) DEFAULT 'H',
    PISTAL varchar(1) DEFAULT 'H',
    IZAH varchar(1) DEFAULT 'H',
    IHTKAY varchar(1) DEFAULT 'H',
    DUZELTMEBEYANACIK varchar(500),
    CEZAIISLEMTUR integer DEFAULT 0,                    -- bit i: item i of the penalty procedure
    TEBLIGTARIH date,
    REFNO varchar(100),
    GEREKCE varchar(500),
    VERIONCESISCRIPT text,                              -- run before and after the window fetches all values
    VERISONRASISCRIPT text,
    C_YEDEK1 varchar(1), C_YEDEK2 varchar(1),
    I_YEDEK1 integer, I_YEDEK2 integer,
    F_YEDEK1 numeric(28, 8), F_YEDEK2 numeric(28, 8),
    D_YEDEK1 date, D_YEDEK2 date
);
CALL add_audit_columns('TBLBEYANNAME');
CALL scope_view('BEYANNAME', 'all');

-- The saved contents of a declaration's window. One draft to a declaration, which goes with it.
CREATE SEQUENCE IF NOT EXISTS TBLBEYANNAMETASLAK_SEQ;
CREATE TABLE IF NOT EXISTS TBLBEYANNAMETASLAK (
    INCKEYNO bigint PRIMARY KEY DEFAULT nextval('TBLBEYANNAMETASLAK_SEQ'),
    BEYANNAMENO varchar(15) COLLATE "C" NOT NULL UNIQUE
        REFERENCES TBLBEYANNAME (BEYANNAMENO) ON UPDATE CASCADE ON DELETE CASCADE,
    FORMDATA bytea
);
CALL add_audit_columns('TBLBEYANNAMETASLAK');
CALL scope_view('BEYANNAMETASLAK', 'all');
