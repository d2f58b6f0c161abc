-- Customers' (M) and the company's own (B) notes (SEN) and cheques (CEK), as far as the e-ledger reads them.

DO $do$
DECLARE
    paper text;
BEGIN
    FOREACH paper IN ARRAY ARRAY['MSEN', 'BSEN', 'MCEK', 'BCEK'] LOOP
        EXECUTE format($$
            CREATE TABLE IF NOT EXISTS TBL%1$s (
                SC_NO varchar(15) COLLATE "C" PRIMARY KEY,
                SUBE_KODU integer NOT NULL DEFAULT session_branch(),
                CEKSERI varchar(50),                    -- the printed serial
                VADETRH date,
                SC_YERI varchar(1),                     -- where it is: C endorsed, T given for collection
                SC_ALB_NO varchar(15) COLLATE "C",      -- the slip with which it came, and when
                SC_GIRTRH date,
                SC_VERB_NO varchar(15) COLLATE "C",     -- the slip with which it left, and when
                SC_CIKTRH date
            );
            CREATE TABLE IF NOT EXISTS TBL%1$sPAR (
                SUBE_KODU integer PRIMARY KEY DEFAULT session_branch(),
                SC_TAVDETAY varchar(1) DEFAULT 'H',     -- a voucher line for each paper
                YEDEK2 varchar(1) DEFAULT 'H'           -- whose description names the serial
            );
            -- Who gave the paper, and to whom it was given.
            ALTER TABLE TBL%1$s ADD COLUMN IF NOT EXISTS SC_VERENK varchar(15) COLLATE "C";
            ALTER TABLE TBL%1$s ADD COLUMN IF NOT EXISTS SC_VERILENK varchar(15) COLLATE "C";
            -- Whether the line of the customer or supplier is kept for each paper too.
            ALTER TABLE TBL%1$sPAR ADD COLUMN IF NOT EXISTS SC_CARIDETAY varchar(1) DEFAULT 'H';
            CREATE OR REPLACE VIEW %1$sPAR AS SELECT * FROM TBL%1$sPAR WHERE SUBE_KODU = session_branch()
        $$, paper);
        CALL add_audit_columns(('TBL' || paper)::regclass);
        CALL scope_view(paper, 'branch');
    END LOOP;
END $do$;

-- The slips with which papers have left, also those that came back.
CREATE TABLE IF NOT EXISTS TBLCEKSENLOG (
    SC_NO varchar(15) COLLATE "C" NOT NULL,
    SC_VERB_NO varchar(15) COLLATE "C",
    TARIH date
);
