-- What the stock records read of a stock card: its group, classification codes and, in its extension, its kind
-- (TUR: A by-product, B packaging, D other, F contract work, I raw material, M finished, T trade goods, Y
-- semi-finished) and financial group.
CREATE TABLE IF NOT EXISTS TBLSTGRUP (
    GRUP_KOD varchar(8) COLLATE "C" PRIMARY KEY,
    GRUP_ISIM varchar(100)
);
CALL scope_view('STGRUP', 'all');
ALTER TABLE TBLSTSABITEK
    ADD COLUMN IF NOT EXISTS TUR varchar(1),
    ADD COLUMN IF NOT EXISTS MGRUP varchar(15);
CALL scope_view('STSABITEK', 'all');
ALTER TABLE TBLSTSABIT
    ADD COLUMN IF NOT EXISTS GRUP_KODU varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KOD_1 varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KOD_2 varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KOD_3 varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KOD_4 varchar(8) COLLATE "C",
    ADD COLUMN IF NOT EXISTS KOD_5 varchar(8) COLLATE "C";
CALL scope_view('STSABIT', 'all');
