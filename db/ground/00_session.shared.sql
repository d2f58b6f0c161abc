-- Who works on this connection. The program sets the variables when it connects; unset, they read as NULL.

CREATE OR REPLACE FUNCTION session_value(name text) RETURNS text LANGUAGE sql STABLE PARALLEL SAFE
RETURN NULLIF(current_setting('KOVCONTEXT.V$' || name, true), '');

CREATE OR REPLACE FUNCTION session_unit() RETURNS integer LANGUAGE sql STABLE PARALLEL SAFE
RETURN NULLIF(current_setting('KOVCONTEXT.V$ISLETME_KODU', true), '')::integer;

CREATE OR REPLACE FUNCTION session_branch() RETURNS integer LANGUAGE sql STABLE PARALLEL SAFE
RETURN NULLIF(current_setting('KOVCONTEXT.V$SUBE_KODU', true), '')::integer;

CREATE OR REPLACE FUNCTION session_is_holding() RETURNS boolean LANGUAGE sql STABLE PARALLEL SAFE
RETURN session_value('HOLDINGMI') = '1';

CREATE OR REPLACE FUNCTION session_is_head_office() RETURNS boolean LANGUAGE sql STABLE PARALLEL SAFE
RETURN session_value('MERKEZMI') = '1';

CREATE OR REPLACE FUNCTION session_keeps_branch_books() RETURNS boolean LANGUAGE sql STABLE PARALLEL SAFE
RETURN session_value('TAVKULTIPI') = '1';
