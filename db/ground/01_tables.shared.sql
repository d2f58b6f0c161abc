-- What many tables have in common.

-- The condition of one scope. Each is a sub-select, which the server works out once per statement, not per row.
CREATE OR REPLACE FUNCTION scope_condition(scope text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    branches constant text := $sql$SUBE_KODU = ANY (ARRAY(
        SELECT -1 WHERE kovrel.session_branch() IS NOT NULL
        UNION ALL
        SELECT b.SUBE_KODU::integer FROM TBLSUBELER b
        WHERE b.SUBE_KODU = kovrel.session_branch() OR kovrel.session_is_holding()
           OR (b.ISLETME_KODU = kovrel.session_unit() AND (%s))))$sql$;
BEGIN
    CASE scope
    WHEN 'all' THEN
        RETURN '(SELECT kovrel.session_branch() IS NOT NULL)';
    WHEN 'unit' THEN
        RETURN '(ISLETME_KODU = (SELECT kovrel.session_unit())
                 OR (ISLETME_KODU = -1 AND (SELECT kovrel.session_unit() IS NOT NULL))
                 OR (SELECT kovrel.session_is_holding()))';
    WHEN 'branch' THEN
        RETURN format(branches, 'kovrel.session_is_head_office()');
    WHEN 'books' THEN
        RETURN format(branches, 'kovrel.session_is_head_office() OR NOT kovrel.session_keeps_branch_books()');
    END CASE;
END $$;

-- Makes `name` the updatable view of TBL<name> that shows what the session may see (see README.md for the scopes).
CREATE OR REPLACE PROCEDURE scope_view(name text, VARIADIC scopes text[]) LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('CREATE OR REPLACE VIEW %I AS SELECT * FROM %I WHERE %s', lower(name), lower('TBL' || name),
                   (SELECT string_agg(kovrel.scope_condition(scope), ' AND ') FROM unnest(scopes) scope));
END $$;

-- Widens text columns of a table that books made before kept narrower; the table's view is dropped with what stands
-- on it, for the caller to make again.
CREATE OR REPLACE PROCEDURE widen_columns(target text, width integer, VARIADIC wanted text[]) LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()
               AND table_name = lower('TBL' || target) AND column_name = ANY (SELECT lower(c) FROM unnest(wanted) c)
               AND character_maximum_length < width) THEN
        EXECUTE format('DROP VIEW IF EXISTS %I CASCADE', lower(target));
        EXECUTE format('ALTER TABLE %I %s', lower('TBL' || target),
                       (SELECT string_agg(format('ALTER COLUMN %I TYPE varchar(%s)', lower(c), width), ', ')
                        FROM unnest(wanted) c));
    END IF;
END $$;

CREATE OR REPLACE PROCEDURE add_audit_columns(target regclass) LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('ALTER TABLE %s ADD COLUMN IF NOT EXISTS KAYITYAPANKUL varchar(50),
                                   ADD COLUMN IF NOT EXISTS KAYITTARIHI timestamp,
                                   ADD COLUMN IF NOT EXISTS DUZELTMEYAPANKUL varchar(50),
                                   ADD COLUMN IF NOT EXISTS DUZELTMETARIHI timestamp', target);
END $$;
