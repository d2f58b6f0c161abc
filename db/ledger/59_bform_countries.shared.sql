-- The code by which the Ba and Bs forms name a country; it starts as the country's own code.
ALTER TABLE ULKESABIT ADD COLUMN IF NOT EXISTS BEYANULKEKODU varchar(3) COLLATE "C";
UPDATE ULKESABIT SET BEYANULKEKODU = left(ULKEKODU, 3) WHERE BEYANULKEKODU IS NULL;
