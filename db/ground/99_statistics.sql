-- A statistics object that names columns of a table holds nothing until the server next analyses that table, which
-- for books that change little comes long after an upgrade made the object. A table of the company with such an empty
-- object is analysed here, at once. Runs last, so that every object of the company is there.
DO $$
DECLARE
    target regclass;
BEGIN
    FOR target IN
        SELECT DISTINCT s.stxrelid::regclass FROM pg_statistic_ext s
        WHERE s.stxnamespace = (SELECT n.oid FROM pg_namespace n WHERE n.nspname = current_schema())
          AND NOT EXISTS (SELECT 1 FROM pg_stats_ext e
                          WHERE e.schemaname = current_schema() AND e.statistics_name = s.stxname)
    LOOP
        EXECUTE format('ANALYZE %s', target);
    END LOOP;
END $$;
