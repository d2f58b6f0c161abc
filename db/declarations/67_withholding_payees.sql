-- The payee lines of the withholding return's annex of the older form: for each month code and payee, where the
-- payee is taxed, the kind of payment and what was paid, withheld and deducted for the fund.

CREATE TABLE IF NOT EXISTS TBLMUHTASAR_TABLO3 (
    AYKODU varchar(2) COLLATE "C" NOT NULL,
    UNVAN_ADRES varchar(200) NOT NULL,
    VERGI_DAIRESI_NO varchar(100),
    TUR varchar(10),
    MATRAH numeric(28, 8) NOT NULL DEFAULT 0,
    VERGI numeric(28, 8) NOT NULL DEFAULT 0,
    FON numeric(28, 8) NOT NULL DEFAULT 0,
    PRIMARY KEY (AYKODU, UNVAN_ADRES)
);
CALL add_audit_columns('TBLMUHTASAR_TABLO3');
CALL scope_view('MUHTASAR_TABLO3', 'all');
