-- What the VAT lists offer of a stock card to name its goods or the product a subcontractor worked, as far as the
-- stock module does not keep it yet: the card's user fields, their titles in the stock parameters, and the table of
-- extra columns that an administrator adds to the card (its columns named by TBLURTYENIALANTABLO rows of TABLOADI
-- 'TBLSTSABITSAHATABLOESLEME').
ALTER TABLE TBLSTSABITEK
    ADD COLUMN IF NOT EXISTS KULL1N numeric(28, 8) DEFAULT 0, ADD COLUMN IF NOT EXISTS KULL2N numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KULL3N numeric(28, 8) DEFAULT 0, ADD COLUMN IF NOT EXISTS KULL4N numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KULL5N numeric(28, 8) DEFAULT 0, ADD COLUMN IF NOT EXISTS KULL6N numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KULL7N numeric(28, 8) DEFAULT 0, ADD COLUMN IF NOT EXISTS KULL8N numeric(28, 8) DEFAULT 0,
    ADD COLUMN IF NOT EXISTS KULL1S varchar(50), ADD COLUMN IF NOT EXISTS KULL2S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL3S varchar(50), ADD COLUMN IF NOT EXISTS KULL4S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL5S varchar(50), ADD COLUMN IF NOT EXISTS KULL6S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL7S varchar(50), ADD COLUMN IF NOT EXISTS KULL8S varchar(50);
CALL scope_view('STSABITEK', 'all');

-- The titles of the user fields: 1 to 4 and 9 to 12 the numeric ones, 5 to 8 and 13 to 16 the texts.
ALTER TABLE TBLSTOKPARAM
    ADD COLUMN IF NOT EXISTS BASLIK1 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK2 varchar(50),
    ADD COLUMN IF NOT EXISTS BASLIK3 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK4 varchar(50),
    ADD COLUMN IF NOT EXISTS BASLIK5 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK6 varchar(50),
    ADD COLUMN IF NOT EXISTS BASLIK7 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK8 varchar(50),
    ADD COLUMN IF NOT EXISTS BASLIK9 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK10 varchar(50),
    ADD COLUMN IF NOT EXISTS BASLIK11 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK12 varchar(50),
    ADD COLUMN IF NOT EXISTS BASLIK13 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK14 varchar(50),
    ADD COLUMN IF NOT EXISTS BASLIK15 varchar(50), ADD COLUMN IF NOT EXISTS BASLIK16 varchar(50);
CALL scope_view('STOKPARAM', 'unit');

-- A card's extra columns, a row per card; the columns themselves are added by the administrator.
CREATE TABLE IF NOT EXISTS TBLSTSABITSAHATABLOESLEME (
    STOK_KODU varchar(35) COLLATE "C" PRIMARY KEY REFERENCES TBLSTSABIT ON DELETE CASCADE
);
