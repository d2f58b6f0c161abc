-- The numbers that stations hold while they save a document.

CREATE TABLE IF NOT EXISTS TBLDOCNUMBER (
    IPSNO varchar(100) NOT NULL,                        -- who holds it
    FONKSIYON varchar(50) COLLATE "C",                  -- the kind of document
    NUMARA varchar(50) COLLATE "C",
    PRIMARY KEY (FONKSIYON, NUMARA)
);
