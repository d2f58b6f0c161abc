-- The shared tables that keep rows of every company, each under its company's code: a company's reading role
-- (03_reading_roles.shared.sql) reads its own company's rows of them alone, so that a user's statement sees neither
-- another company's carried-forward VAT lists, with their customers and amounts, nor its e-ledger months, its report
-- windows' criteria or its special parameters. The books' owner, and the logins that act as it, read every row, as a
-- table's owner does whatever its policies say.
CREATE OR REPLACE FUNCTION reads_company_rows(company text) RETURNS boolean LANGUAGE sql STABLE
RETURN kovrel.reading_role(lower(company)) = current_user;

DO $$
DECLARE
    item record;
BEGIN
    FOR item IN SELECT * FROM (VALUES ('tblykdv_mas', 'sirket'), ('tblykdv_recete', 'sirket'),
                                      ('tblykdv_kullanim', 'ykdv_sirket'), ('tblykdv_ith_detay', 'ykdv_sirket'),
                                      ('tblykdv_fason_detay', 'ykdv_sirket'), ('tbledefter', 'sirket'),
                                      ('rapfordata', 'sirket'), ('prgozelprm', 'sirket_kodu')) AS shared (name, company)
    LOOP
        EXECUTE format('ALTER TABLE %I ENABLE ROW LEVEL SECURITY', item.name);
        EXECUTE format('DROP POLICY IF EXISTS own_company ON %I', item.name);
        EXECUTE format('CREATE POLICY own_company ON %I FOR SELECT USING (kovrel.reads_company_rows(%I))', item.name,
                       item.company);
    END LOOP;
END $$;
