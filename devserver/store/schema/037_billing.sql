-- Billing awareness: the site's switch (off unless the host is started with it on), who takes
-- part, which patients are insured, the display groups whose orders are not billable, each
-- order's diagnoses and treatment-factor letters as the client saved them, the factor hints, the
-- providers' personal diagnosis lists and the diagnoses a provider gave a patient on a day, and
-- the service-connection and exposure notes of problems.
CREATE TABLE billing_site (
    id      INTEGER PRIMARY KEY CHECK (id = 1),
    enabled INTEGER NOT NULL DEFAULT 0 CHECK (enabled IN (0, 1))
);
INSERT INTO billing_site (id, enabled) VALUES (1, 0);

CREATE TABLE billing_user (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien)
);

CREATE TABLE billing_insured (
    dfn INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE
);

CREATE TABLE billing_nonbillable_group (
    display_group TEXT PRIMARY KEY CHECK (display_group <> '')
);

CREATE TABLE billing_order (
    order_ien INTEGER PRIMARY KEY REFERENCES order_entry (ien) ON DELETE CASCADE,
    flags     TEXT NOT NULL DEFAULT '' CHECK (instr(flags, '^') = 0),
    dx1       TEXT NOT NULL DEFAULT '' CHECK (instr(dx1, '^') = 0),
    dx2       TEXT NOT NULL DEFAULT '' CHECK (instr(dx2, '^') = 0),
    dx3       TEXT NOT NULL DEFAULT '' CHECK (instr(dx3, '^') = 0),
    dx4       TEXT NOT NULL DEFAULT '' CHECK (instr(dx4, '^') = 0),
    saved_at  TEXT NOT NULL,
    saved_by  INTEGER REFERENCES user_account (ien)
);

CREATE TABLE billing_hint (
    seq    INTEGER PRIMARY KEY,
    name   TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    starts INTEGER NOT NULL CHECK (starts IN (0, 1)),
    text   TEXT NOT NULL CHECK (instr(text, '^') = 0)
);

CREATE TABLE personal_dx (
    user_ien    INTEGER NOT NULL REFERENCES user_account (ien),
    code        TEXT NOT NULL CHECK (code <> '' AND instr(code, '^') = 0),
    lexicon_ien INTEGER,
    PRIMARY KEY (user_ien, code)
);

CREATE TABLE billing_day_dx (
    provider_ien INTEGER NOT NULL REFERENCES user_account (ien),
    dfn          INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    day          TEXT NOT NULL,
    code         TEXT NOT NULL CHECK (code <> '' AND instr(code, '^') = 0)
);

CREATE TABLE problem_billing (
    problem_ien INTEGER PRIMARY KEY REFERENCES problem (ien) ON DELETE CASCADE,
    sc_mark     TEXT NOT NULL DEFAULT '' CHECK (sc_mark IN ('', 'SC', 'NSC')),
    exposures   TEXT NOT NULL DEFAULT '' CHECK (instr(exposures, '^') = 0 AND instr(exposures, '(') = 0)
);
