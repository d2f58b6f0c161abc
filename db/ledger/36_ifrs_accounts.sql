-- The counter account that the IFRS discount of an account's termed lines is booked against, by kind of operation:
-- 1 term difference expense, 2 term difference income, 3 deferred revenue, 4 impairment.
CREATE TABLE IF NOT EXISTS TBLMUPLANUFRS (
    HESAP_KODU varchar(35) COLLATE "C" NOT NULL REFERENCES TBLMUPLAN ON UPDATE CASCADE ON DELETE CASCADE,
    ISLEM_TIPI smallint NOT NULL,
    KARSILIK_HESAP_KODU varchar(35) COLLATE "C" REFERENCES TBLMUPLAN ON UPDATE CASCADE ON DELETE CASCADE,
    PRIMARY KEY (HESAP_KODU, ISLEM_TIPI)
);
CALL add_audit_columns('TBLMUPLANUFRS');
CALL scope_view('MUPLANUFRS', 'all');
