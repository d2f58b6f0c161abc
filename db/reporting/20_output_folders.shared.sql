-- The folder that a user's report files go to, in each company.
CREATE TABLE IF NOT EXISTS RAPSVDIR (
    KULL_NO integer,
    SIRKET  varchar(50) COLLATE "C",
    DIZIN   varchar(255),
    PRIMARY KEY (KULL_NO, SIRKET)
);
