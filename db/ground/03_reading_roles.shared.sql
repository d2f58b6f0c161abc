-- Statements that users write, or that stored rows hold, run under the reading role of the company whose schema is
-- searched first: it reads that company's views and the shared tables, and nothing else (99_reading_role.sql).
-- Named by the schema's owner as well, so that two sets of books on one server keep apart; a long name is shortened
-- by a hash, never cut, since two companies must not share a role.
CREATE OR REPLACE FUNCTION reading_role(company text DEFAULT current_schema()) RETURNS text LANGUAGE sql STABLE
RETURN (SELECT CASE WHEN length(name) <= 63 THEN name ELSE left(name, 30) || md5(name) END
        FROM (SELECT pg_get_userbyid(n.nspowner) || '_' || n.nspname || '_okur' AS name
              FROM pg_namespace n WHERE n.nspname = company) reading);

-- Whether the company's reading role is there with its rights: a backup restored on another server, or without
-- privileges, brings the company but not them, and the next start loads the company again.
CREATE OR REPLACE FUNCTION has_reading_role(company text) RETURNS boolean LANGUAGE sql STABLE
RETURN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = kovrel.reading_role(company)
               AND has_schema_privilege(rolname, company, 'USAGE'));
