-- The numbers that stations hold while they save a document.

CREATE TABLE IF NOT EXISTS TBLDOCNUMBER (
    IPSNO varchar(100) NOT NULL,                        -- who holds it
    FONKSIYON varchar(50) COLLATE "C",                  -- the kind of document
    NUMARA varchar(50) COLLATE "C",
    PRIMARY KEY (FONKSIYON, NUMARA)
);
ALTER TABLE TBLDOCNUMBER ADD COLUMN IF NOT EXISTS DBSESSIONNAME integer DEFAULT pg_backend_pid();

-- Frees the numbers of stations that went away without doing so, which would leave gaps in their series.
CREATE OR REPLACE PROCEDURE KSP_CLEARORPHANSESSIONRECORDS() LANGUAGE sql SET search_path FROM CURRENT AS $$
    DELETE FROM TBLDOCNUMBER WHERE NOT EXISTS (SELECT FROM pg_stat_activity WHERE pid = DBSESSIONNAME)
$$;
