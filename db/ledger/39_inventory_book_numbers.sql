-- The inventory book numbers the lines of the opening and closing vouchers by voucher and main account.
ALTER TABLE TBLTAVFIS ADD COLUMN IF NOT EXISTS RES_YEVM_NO_ENV integer DEFAULT 0;
