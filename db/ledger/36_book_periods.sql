-- The taxpayer's book periods that a year's opening has moved on from: a month of one of them, prepared again for the
-- e-ledger after the opening, is of that period, however long it was.
CREATE TABLE IF NOT EXISTS TBLBOOKPERIODS (
    ISLETME_KODU integer NOT NULL,                      -- of the taxpayer's record
    SUBE_KODU integer NOT NULL,
    MKHDONEMBAS date NOT NULL,
    MKHDONEMBIT date NOT NULL,
    FISYIL smallint NOT NULL,                           -- the year whose opening moved on from it
    PRIMARY KEY (ISLETME_KODU, SUBE_KODU, MKHDONEMBAS)
);
CALL add_audit_columns('TBLBOOKPERIODS');
