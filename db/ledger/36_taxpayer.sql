-- The taxpayer's identity and e-ledger settings.

CREATE TABLE IF NOT EXISTS TBLBFORMMAS (
    ISLETME_KODU integer NOT NULL DEFAULT session_unit(),
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    MKFAALIYET varchar(100),
    MKHDONEMBAS date,                                   -- the accounting period
    MKHDONEMBIT date,
    EDEFTERBELGEKONTROL varchar(1) DEFAULT 'H',         -- a produced e-ledger locks its period
    EDEFTERENVANTER varchar(1) DEFAULT 'H',
    ALISFATDOVKUR varchar(100),                         -- the sources of exchange rates
    SATISFATDOVKUR varchar(100),
    DIGERDOVKUR varchar(100),
    PRIMARY KEY (ISLETME_KODU, SUBE_KODU)
);
CALL add_audit_columns('TBLBFORMMAS');

-- One row at most: the branch's own, else the first of its business unit.
CREATE OR REPLACE VIEW BFORMMAS AS
SELECT * FROM TBLBFORMMAS
WHERE ISLETME_KODU = session_unit()
  AND SUBE_KODU = (SELECT b.SUBE_KODU FROM TBLBFORMMAS b WHERE b.ISLETME_KODU = session_unit()
                   ORDER BY b.SUBE_KODU <> session_branch(), b.SUBE_KODU LIMIT 1);
