-- What the balance tables and views are built from.

-- An account and the accounts above it: 120-01-001 gives 120, 120-01 and 120-01-001.
CREATE OR REPLACE FUNCTION account_path(code text) RETURNS SETOF text LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE ROWS 3 AS $$
DECLARE
    levels constant text[] := string_to_array(code, '-');
BEGIN
    FOR depth IN 1 .. cardinality(levels) LOOP
        RETURN NEXT array_to_string(levels[1:depth], '-');
    END LOOP;
END $$;

-- `pattern` once for each of the 48 monthly columns, BOAY_TUT1 to ALAY_MIK12, joined by commas. In it, {column} is the
-- column's name, {figure} its name without the month, and {month} the month.
CREATE OR REPLACE FUNCTION monthly_columns(pattern text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT string_agg(replace(replace(replace(pattern, '{column}', figure || month), '{figure}', figure),
                              '{month}', month::text), ', ' ORDER BY place, month)
    FROM unnest(ARRAY['BOAY_TUT', 'ALAY_TUT', 'BOAY_MIK', 'ALAY_MIK']) WITH ORDINALITY figures (figure, place),
         generate_series(1, 12) month
$$;
