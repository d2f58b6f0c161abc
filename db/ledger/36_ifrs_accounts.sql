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

-- The IFRS discount to present value of a month's termed journal lines (12/276): a row for each source line, whether
-- it is to be booked, on which counter account, and the key of the lines that booked it.
CREATE TABLE IF NOT EXISTS TBLUFRSTAVVADE (
    YIL_KODU integer NOT NULL,
    AY_KODU integer NOT NULL,
    FISNO varchar(20) COLLATE "C" NOT NULL,
    SIRA integer NOT NULL,
    BELGE_TIPI varchar(15),
    BELGENO varchar(15),
    BELGESIRA integer NOT NULL DEFAULT 0,
    BELGEDETAY varchar(255),
    TUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    VADETUTAR numeric(28, 8) NOT NULL DEFAULT 0,
    HES_KOD varchar(35) COLLATE "C",
    KARSI_KOD varchar(35) COLLATE "C",
    ISLE varchar(1) NOT NULL DEFAULT 'H',
    ENTEGREFKEY varchar(50) COLLATE "C",
    PRIMARY KEY (YIL_KODU, AY_KODU, FISNO, SIRA)
);
-- A row follows its line when the line's number changes, as a sort or a renumbering changes it, and goes with it. Books
-- made before keep their rows as they are. The voucher number is as wide as the line's, which a move parks beyond 15.
DO $$
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()
               AND table_name = 'tblufrstavvade' AND column_name = 'fisno' AND character_maximum_length < 20) THEN
        DROP VIEW IF EXISTS UFRSTAVVADE;     -- made again below
        ALTER TABLE TBLUFRSTAVVADE ALTER COLUMN FISNO TYPE varchar(20) COLLATE "C";
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_constraint WHERE conrelid = to_regclass('tblufrstavvade')
                   AND conname = 'tblufrstavvade_satiri') THEN
        ALTER TABLE TBLUFRSTAVVADE ADD CONSTRAINT tblufrstavvade_satiri FOREIGN KEY (YIL_KODU, AY_KODU, FISNO, SIRA)
            REFERENCES TBLTAVFIS ON UPDATE CASCADE ON DELETE CASCADE NOT VALID;
    END IF;
END $$;
CALL scope_view('UFRSTAVVADE', 'all');
