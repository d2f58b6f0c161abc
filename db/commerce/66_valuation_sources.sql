-- What the valuation runs read of the commercial modules beyond their own columns. The inflation adjustment of
-- import closings (12/244): the foreign amount of an import file's slip lines, and when its stock valuation
-- movements were written.
ALTER TABLE TBLDEKOTRA ADD COLUMN IF NOT EXISTS DOVTUT numeric(28, 8) NOT NULL DEFAULT 0;
CALL scope_view('DEKOTRA', 'branch');
ALTER TABLE TBLSTHAR ADD COLUMN IF NOT EXISTS DUZELTMETARIHI timestamp;
CALL scope_view('STHAR', 'branch');
-- The stock movements of the session's books, which the inflation runs weigh the books' stock by: where each branch
-- keeps its own books a branch's own (at the head office every branch's, as its views show), else every branch's of
-- the business unit, whichever branch reads them.
DO $$
BEGIN
    EXECUTE format('CREATE OR REPLACE VIEW sthar_defter AS SELECT * FROM tblsthar WHERE %s',
                   kovrel.scope_condition('books'));
END $$;
CREATE INDEX IF NOT EXISTS TBLDEKOTRA_EXPORTREFNO ON TBLDEKOTRA (EXPORTREFNO);

-- What the IFRS discount (12/276) reads to name a line's document: a cash movement's key, and a bank movement's
-- bank account.
ALTER TABLE TBLKASA ADD COLUMN IF NOT EXISTS ENTEGREFKEY varchar(50) COLLATE "C";
CALL scope_view('KASA', 'branch');
ALTER TABLE TBLBNKHESTRA ADD COLUMN IF NOT EXISTS KOVHESKODU varchar(35) COLLATE "C";
CALL scope_view('BNKHESTRA', 'branch');
