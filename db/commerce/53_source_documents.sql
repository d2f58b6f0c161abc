-- What a posted line's integration key is looked up in, to find its document.

-- The cheques and notes that a slip has moved.
CREATE TABLE IF NOT EXISTS TBLCEKSENDEK (
    SC_NO varchar(15) COLLATE "C" NOT NULL,
    CEKSENTIP smallint NOT NULL,                        -- 1, 2 cheques received, issued; 3, 4 notes receivable, payable
    SUBE_KODU integer NOT NULL DEFAULT session_branch()
);
CALL scope_view('CEKSENDEK', 'branch');
CREATE INDEX IF NOT EXISTS TBLCEKSENDEK_SC_NO ON TBLCEKSENDEK (SC_NO);

-- The log of bank transactions.
CREATE TABLE IF NOT EXISTS TBLBNKLOGTRA (
    REFERANSNO varchar(15) COLLATE "C" NOT NULL,
    KOVHESKODU varchar(35) COLLATE "C",                 -- the bank account
    BA varchar(1),                                      -- B debit, A credit
    SUBE_KODU integer NOT NULL DEFAULT session_branch()
);
CALL scope_view('BNKLOGTRA', 'branch');
CREATE INDEX IF NOT EXISTS TBLBNKLOGTRA_REFERANSNO ON TBLBNKLOGTRA (REFERANSNO);
