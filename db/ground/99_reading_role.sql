-- The role under which users' own statements read this company (03_reading_roles.shared.sql). It may read the
-- company's views, which show only what the session may see, the lists of units and branches, the keys that a
-- report gives its users' columns (a run's rows, under a number of its own), the accounts' user-defined fields (a
-- table whose columns the company adds itself, so that no view could follow them; shown for every account, as the
-- accounts' other extra fields are), and the shared
-- tables but those that hold what the desktop remembers, output folders and integrators' data. It writes nothing, owns
-- nothing, and reaches neither the base tables, nor another company, nor the server's files. Runs last, so that
-- every view of the company is there.
DO $$
DECLARE
    reader constant text := kovrel.reading_role();
    item record;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = reader) THEN
        BEGIN
            EXECUTE format('CREATE ROLE %I NOLOGIN NOINHERIT', reader);
        EXCEPTION
            -- Made meanwhile for the same company by the books of another database of the server.
            WHEN duplicate_object OR unique_violation THEN NULL;
            WHEN insufficient_privilege THEN
                RAISE EXCEPTION 'The role % may not create roles; give it the right: ALTER ROLE % CREATEROLE',
                                current_user, current_user;
        END;
    END IF;
    IF NOT pg_has_role(current_user, reader, 'MEMBER') THEN
        EXECUTE format('GRANT %I TO %I', reader, current_user);
    END IF;
    EXECUTE format('GRANT USAGE ON SCHEMA %I, kovrel TO %I', current_schema(), reader);
    FOR item IN SELECT c.oid::regclass AS name FROM pg_class c
                WHERE (c.relnamespace = current_schema()::regnamespace
                       AND (c.relkind = 'v'
                            OR c.relname IN ('tblsubeler', 'tblisletmeler', 'tblanahtarsahalar', 'tblhesapplaniek')))
                   OR (c.relnamespace = 'kovrel'::regnamespace AND c.relkind IN ('r', 'v')
                       AND c.relname NOT IN ('kovrelregistry', 'rapsvdir', 'tbleimzareg', 'loaded_schemas')) LOOP
        EXECUTE format('GRANT SELECT ON %s TO %I', item.name, reader);
    END LOOP;
END $$;
