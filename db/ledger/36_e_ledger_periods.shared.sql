-- The months for which an e-ledger has been produced. The latest closes the books up to its end.

CREATE SEQUENCE IF NOT EXISTS TBLEDEFTER_SEQ;
CREATE TABLE IF NOT EXISTS TBLEDEFTER (
    INCKEYNO integer PRIMARY KEY DEFAULT nextval('TBLEDEFTER_SEQ'),
    SIRKET varchar(50) NOT NULL,
    ISLETME_KODU integer NOT NULL,
    SUBE_KODU integer NOT NULL,
    YIL_KODU smallint NOT NULL,
    AY_KODU smallint NOT NULL,
    SUBELERDAHIL smallint DEFAULT 1,                    -- 0: it covers SUBE_KODU alone
    TIP smallint DEFAULT 0,
    DURUM smallint DEFAULT 0
);
-- Of an inventory book (TIP 3): whether it opens (A) or closes (K) the accounting period.
ALTER TABLE TBLEDEFTER ADD COLUMN IF NOT EXISTS ENVANTERDEFTERTIP varchar(1);
