-- The branches that do without a record which is common to all branches.

CREATE TABLE IF NOT EXISTS TBLKODHARICHAR (
    TABLENAME varchar(100) NOT NULL,        -- with its "TBL"
    KOD varchar(100) COLLATE "C" NOT NULL,  -- the record's key
    SUBE_KODU smallint NOT NULL REFERENCES TBLSUBELER ON DELETE CASCADE,
    PRIMARY KEY (TABLENAME, KOD, SUBE_KODU)
);
