-- The code by which the Ba and Bs forms name a country; it starts as the country's own code.
ALTER TABLE ULKESABIT ADD COLUMN IF NOT EXISTS BEYANULKEKODU varchar(3) COLLATE "C";
UPDATE ULKESABIT SET BEYANULKEKODU = left(ULKEKODU, 3) WHERE BEYANULKEKODU IS NULL;
-- The rows of the forms name their country by this code, the first country of it by its own code, which this index
-- gives in order: with the full list of countries a read of a thousand rows that scanned it for each row took 23 ms,
-- 5 ms by this index.
CREATE INDEX IF NOT EXISTS ULKESABIT_BEYANULKEKODU ON ULKESABIT (BEYANULKEKODU, ULKEKODU);
