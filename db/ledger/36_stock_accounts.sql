-- The stock accounts that are valued apart under inflation accounting, with the shares and holding days of their costs.

CREATE TABLE IF NOT EXISTS TBLSTOKHESDEG (
    HESAPKODU varchar(35) COLLATE "C" PRIMARY KEY REFERENCES TBLMUPLAN ON UPDATE CASCADE ON DELETE CASCADE,
    YEDEK1 varchar(1) DEFAULT 'B',                      -- B simple average, D turnover rate
    ILKMADDEORAN numeric(28, 8) DEFAULT 0,
    DURMAGUNU numeric(28, 8) DEFAULT 0,
    ISCILIKORAN numeric(28, 8) DEFAULT 0,
    ISCILIKDURMAGUNU numeric(28, 8) DEFAULT 0,
    AMORTISMANORAN numeric(28, 8) DEFAULT 0,
    AMORTISMANDURMAGUNU numeric(28, 8) DEFAULT 0,
    GENURETIMGIDERORAN numeric(28, 8) DEFAULT 0,
    GENURETIMGIDERDURMAGUNU numeric(28, 8) DEFAULT 0,
    FINANSMANGIDERORAN numeric(28, 8) DEFAULT 0,
    FINANSMANGIDERDURMAGUNU numeric(28, 8) DEFAULT 0
);
CALL add_audit_columns('TBLSTOKHESDEG');
CALL scope_view('STOKHESDEG', 'all');
