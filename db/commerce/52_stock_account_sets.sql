-- Which accounts a stock item's movements are booked on: the item names its set of accounts by an accounting detail
-- code, and each branch keeps its own accounts for each set.
ALTER TABLE TBLSTSABIT ADD COLUMN IF NOT EXISTS TAV_DETAYKODU varchar(8) COLLATE "C";
CALL scope_view('STSABIT', 'all');

CREATE TABLE IF NOT EXISTS TBLSTTAVDETAY (
    TAV_DETAYKOD varchar(8) COLLATE "C" NOT NULL,
    SUBE_KODU integer NOT NULL DEFAULT 0,
    ALIS_HESABI varchar(35) COLLATE "C",                -- purchases
    SATIS_HESABI varchar(35) COLLATE "C",               -- sales
    SATISTAN_IADE varchar(35) COLLATE "C",              -- returns of sales
    ALISTAN_IADE varchar(35) COLLATE "C",               -- returns of purchases
    SATIS_DIGER_1 varchar(35) COLLATE "C",              -- sales of another kind
    SATIS_DIGER_2 varchar(35) COLLATE "C",              -- the issue of a valuation
    SATIS_DIGER_8 varchar(35) COLLATE "C",              -- "990..." where the set takes part in the firm's valuation
    PRIMARY KEY (TAV_DETAYKOD, SUBE_KODU)
);
CALL add_audit_columns('TBLSTTAVDETAY');
CALL scope_view('STTAVDETAY', 'all');
