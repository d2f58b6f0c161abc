-- A stock card's eight user-defined texts, of which the program parameter FATURA/AMBALAJUYGULAMASI names the one that
-- marks a plastic bag with "P".
ALTER TABLE TBLSTSABITEK
    ADD COLUMN IF NOT EXISTS KULL1S varchar(50), ADD COLUMN IF NOT EXISTS KULL2S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL3S varchar(50), ADD COLUMN IF NOT EXISTS KULL4S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL5S varchar(50), ADD COLUMN IF NOT EXISTS KULL6S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL7S varchar(50), ADD COLUMN IF NOT EXISTS KULL8S varchar(50);
CALL scope_view('STSABITEK', 'all');
