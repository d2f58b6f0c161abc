-- What the inflation adjustment of import closings (12/244) reads and writes: the foreign amount of an import file's
-- slip lines, and when its stock valuation movements were written.
ALTER TABLE TBLDEKOTRA ADD COLUMN IF NOT EXISTS DOVTUT numeric(28, 8) NOT NULL DEFAULT 0;
CALL scope_view('DEKOTRA', 'branch');
ALTER TABLE TBLSTHAR ADD COLUMN IF NOT EXISTS DUZELTMETARIHI timestamp;
CALL scope_view('STHAR', 'branch');
CREATE INDEX IF NOT EXISTS TBLDEKOTRA_EXPORTREFNO ON TBLDEKOTRA (EXPORTREFNO);
