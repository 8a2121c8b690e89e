-- Sign-on: the rest of a user's record, the user's codes as salted hashes, divisions, and
-- hand-off tokens. No code or token is ever kept in the clear.
ALTER TABLE user_account ADD COLUMN standard_name   TEXT NOT NULL DEFAULT '';
ALTER TABLE user_account ADD COLUMN title           TEXT NOT NULL DEFAULT '';
ALTER TABLE user_account ADD COLUMN service_section TEXT NOT NULL DEFAULT '';
ALTER TABLE user_account ADD COLUMN language        TEXT NOT NULL DEFAULT '';
ALTER TABLE user_account ADD COLUMN timeout_seconds INTEGER NOT NULL DEFAULT 300;
ALTER TABLE user_account ADD COLUMN person_id       TEXT NOT NULL DEFAULT '';

-- A user may sign on only with a row here. Hashes are "pbkdf2-sha256$iterations$salt$hash" of
-- the code in capitals; times are milliseconds since 1970 UTC.
CREATE TABLE user_code (
    user_ien          INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    access_hash       TEXT NOT NULL,
    verify_hash       TEXT NOT NULL,
    signature_hash    TEXT,                 -- NULL: the user has no electronic signature code
    verify_expires_at INTEGER,              -- NULL: the verify code does not expire
    disabled          INTEGER NOT NULL DEFAULT 0 CHECK (disabled IN (0, 1)),
    logon_identity    TEXT UNIQUE,          -- used only where the host trusts the claimed identity
    last_sign_on      INTEGER
);

CREATE TABLE division (
    ien     INTEGER PRIMARY KEY CHECK (ien > 0),
    name    TEXT NOT NULL,
    station TEXT NOT NULL UNIQUE CHECK (station <> '')
);

CREATE TABLE user_division (
    user_ien     INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    division_ien INTEGER NOT NULL REFERENCES division (ien) ON DELETE CASCADE,
    is_default   INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    PRIMARY KEY (user_ien, division_ien)
);
CREATE UNIQUE INDEX user_division_one_default ON user_division (user_ien) WHERE is_default = 1;

-- A token is known here only by its SHA-256; it is deleted when used or found expired.
CREATE TABLE handoff_token (
    digest     TEXT PRIMARY KEY,
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    division   TEXT NOT NULL DEFAULT '',
    expires_at INTEGER NOT NULL
);
