-- The companies of the installation. Each has a schema of its name.
CREATE TABLE IF NOT EXISTS SIRKETLER30 (
    SIRKET     varchar(50) COLLATE "C" PRIMARY KEY CHECK (SIRKET = upper(SIRKET) AND SIRKET <> ''),
    UNVAN      varchar(255),
    SIRKETYILI smallint NOT NULL,
    DEVSIRKET  varchar(50) COLLATE "C" -- The company of the year before, whose balances this one took over.
);
