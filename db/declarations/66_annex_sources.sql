-- What the annex window reads of the records that other modules keep.

-- A stock card's eight user-defined texts, of which the program parameter FATURA/AMBALAJUYGULAMASI names the one that
-- marks a plastic bag with "P".
ALTER TABLE TBLSTSABITEK
    ADD COLUMN IF NOT EXISTS KULL1S varchar(50), ADD COLUMN IF NOT EXISTS KULL2S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL3S varchar(50), ADD COLUMN IF NOT EXISTS KULL4S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL5S varchar(50), ADD COLUMN IF NOT EXISTS KULL6S varchar(50),
    ADD COLUMN IF NOT EXISTS KULL7S varchar(50), ADD COLUMN IF NOT EXISTS KULL8S varchar(50);
CALL scope_view('STSABITEK', 'all');

-- What the withholding return's producer-receipt annex reads of a receipt: the producer's surname, address and
-- numbers, the kind of payment and the withholding.
ALTER TABLE TBLMUSTAHSI
    ADD COLUMN IF NOT EXISTS CARI_SOYAD varchar(100), ADD COLUMN IF NOT EXISTS CARI_ADRES varchar(200),
    ADD COLUMN IF NOT EXISTS TCNO varchar(11), ADD COLUMN IF NOT EXISTS CARI_VERGI_NO varchar(15),
    ADD COLUMN IF NOT EXISTS ODEME_TURU varchar(10), ADD COLUMN IF NOT EXISTS STOPAJ numeric(28, 8) DEFAULT 0;
CALL scope_view('MUSTAHSI', 'branch');
