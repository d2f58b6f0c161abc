-- The quick collections, as far as the e-ledger reads them: the key of the journal lines that a collection posted,
-- and the card contract that it was taken with.
CREATE TABLE IF NOT EXISTS TBLTAHSILAT (
    INCKEYNO serial PRIMARY KEY,
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    ENTEGREFKEY varchar(50) COLLATE "C",
    KRTSOZMASINCKEYNO integer
);
CALL scope_view('TAHSILAT', 'branch');
CREATE INDEX IF NOT EXISTS TBLTAHSILAT_ENTEGREFKEY ON TBLTAHSILAT (ENTEGREFKEY);

-- The bank module's parameters of a branch, as far as the e-ledger reads them: YEDEK1 H, or none, when card payments
-- are not processed through the bank.
CREATE TABLE IF NOT EXISTS TBLBNKPARAMSUBE (
    SUBE_KODU integer PRIMARY KEY DEFAULT session_branch(),
    YEDEK1 varchar(1)
);
CREATE OR REPLACE VIEW BNKPARAMSUBE AS SELECT * FROM TBLBNKPARAMSUBE WHERE SUBE_KODU = session_branch();
