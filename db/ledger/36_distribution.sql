-- Cost distribution: how the balance of a source account is spread over target accounts.

CREATE TABLE IF NOT EXISTS TBLDAGITIM (
    ISLEMSIRANO integer PRIMARY KEY,
    FISNO varchar(15) COLLATE "C",                      -- the distribution voucher that the row belongs to
    KAYNAKKODU varchar(35) COLLATE "C",                 -- a prefix: every account that begins with it
    KAYNAKREFKOD varchar(15) COLLATE "C",
    KAYNAKPROJE varchar(15) COLLATE "C",
    DAGITIMKODU varchar(35) COLLATE "C",
    DAGITIMREFKOD varchar(15) COLLATE "C",
    DAGITIMPROJE varchar(15) COLLATE "C",
    ORAN numeric(28, 8) NOT NULL DEFAULT 0,             -- a percentage, or
    ALACAKKODU varchar(35) COLLATE "C",
    ALACAKREFKOD varchar(15) COLLATE "C",
    ALACAKPROJE varchar(15) COLLATE "C",
    MIKTAR numeric(28, 8) NOT NULL DEFAULT 0,           -- a quantity, shared in proportion
    ACIKLAMA varchar(100),
    MIKTARGETIRSQL text,                                -- a read-only query whose first value fetches MIKTAR or ORAN
    ISLETME_KODU integer NOT NULL DEFAULT session_unit()
);
CALL add_audit_columns('TBLDAGITIM');
-- Every unit sees every row: the source check leaves other units' rows out only on request.
CALL scope_view('DAGITIM', 'all');
CREATE INDEX IF NOT EXISTS TBLDAGITIM_KAYNAK ON TBLDAGITIM (KAYNAKKODU, KAYNAKREFKOD, KAYNAKPROJE);
