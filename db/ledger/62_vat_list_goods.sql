-- Whether the deductible VAT list names a goods line by its own text too ('H'), or only a service's line (else).
ALTER TABLE TBLSFATUPRM ADD COLUMN IF NOT EXISTS EK_ALAN varchar(1);
CALL scope_view('SFATUPRM', 'branch');
