-- The header and footer that a user gave a report's pages, as codes (&P, &D ...), by the report's key.
CREATE TABLE IF NOT EXISTS TBLRAPORSAYFADUZENI (
    RAPNO     varchar(100) COLLATE "C" NOT NULL,
    KULNO     integer NOT NULL,
    USTBILGI  varchar,
    ALTBILGI  varchar,
    PRIMARY KEY (RAPNO, KULNO)
);
CALL add_audit_columns('TBLRAPORSAYFADUZENI');
CALL scope_view('RAPORSAYFADUZENI', 'all');
