-- Where the company's payroll books are: the name under which their tables are addressed (a schema of this
-- database), and the payroll login, whose password is stored protected as every secret is. The first row counts.
CREATE TABLE IF NOT EXISTS TBLPAKETDBPARAM (
    PERDBNAME varchar(128),
    PERDBUSER varchar(128),
    PERDBPASSW varchar(512)
);
CALL scope_view('PAKETDBPARAM', 'all');
