-- The headers of export and import files, as far as the documents that belong to a file name it. A file number of a
-- commercial document's own rows is its document number, under branch -99.
DO $do$
DECLARE
    name text;
BEGIN
    FOREACH name IN ARRAY ARRAY['IHRDOSYAMAS', 'ITHDOSYAMAS'] LOOP
        EXECUTE format($$
            CREATE TABLE IF NOT EXISTS TBL%1$s (
                SUBE_KODU integer NOT NULL DEFAULT session_branch(),
                DOSYANO varchar(15) COLLATE "C" NOT NULL,
                FATIRS_NO varchar(15) COLLATE "C",
                CARI_KOD varchar(15) COLLATE "C",
                FTIRSIP varchar(1),
                PRIMARY KEY (SUBE_KODU, DOSYANO)
            )
        $$, name);
        CALL add_audit_columns(('TBL' || name)::regclass);
        CALL scope_view(name, 'branch');
    END LOOP;
END $do$;
