-- The international code, such as USD, by which electronic documents name a currency of KUR.
CREATE TABLE IF NOT EXISTS TBLEFATDOV (
    KOVRELCURRENCYCODE smallint PRIMARY KEY,
    CURRENCYCODE varchar(3) NOT NULL
);
