-- The reference codes with the name and kind of the code that each is linked to, for the hierarchy report.

CREATE OR REPLACE VIEW TAVREFERANSOTR AS
SELECT r.GRUP_KOD, r.GRUP_ISIM, r.AGM, r.ISLETME_KODU, r.SUBE_KODU, r.BAGLIREFKOD,
       parent.GRUP_ISIM AS REF_GRUP_ISIM, parent.AGM AS REF_AGM
FROM TAVAREFBASE r LEFT JOIN TBLTAVAREF parent ON parent.GRUP_KOD = r.BAGLIREFKOD;
