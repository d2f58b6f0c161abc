-- Where the official journal book stood at the end of each month: the totals carried forward, the last entry's number
-- and its date. The columns that begin with IAS are those of the book in adjusted values.
CREATE TABLE IF NOT EXISTS TBLTAVARES (
    YIL_KODU smallint NOT NULL,
    SUBE_KODU integer NOT NULL DEFAULT session_branch(),
    PRIMARY KEY (YIL_KODU, SUBE_KODU)
);
DO $$
BEGIN
    EXECUTE 'ALTER TABLE TBLTAVARES ' || (
        SELECT string_agg(format('ADD COLUMN IF NOT EXISTS %s%s%s %s', book, figure, to_char(month, 'FM00'), type), ', ')
        FROM unnest(ARRAY['', 'IAS']) book, generate_series(1, 12) month,
             (VALUES ('KUMULEB', 'numeric(28, 8) DEFAULT 0'), ('KUMULEA', 'numeric(28, 8) DEFAULT 0'),
                     ('YEVMIYE', 'integer DEFAULT 0'), ('YEVCEKTAR', 'date')) figures (figure, type));
END $$;
CALL scope_view('TAVARES', 'books');
