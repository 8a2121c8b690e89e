-- Patients and what the chart shows of them before any clinical page opens: identity, the current
-- stay, primary care, aliases, admissions, appointments, record flags, combat service, notices,
-- records at other sites, and the log of sensitive-record access.
CREATE TABLE patient (
    dfn                    INTEGER PRIMARY KEY CHECK (dfn > 0),
    name                   TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    sex                    TEXT NOT NULL CHECK (sex IN ('M', 'F', 'U')),
    dob                    TEXT NOT NULL,                    -- YYYY-MM-DD
    ssn                    TEXT NOT NULL UNIQUE,             -- nine digits, or nine and "P"
    icn                    TEXT NOT NULL UNIQUE,
    veteran                INTEGER NOT NULL DEFAULT 1 CHECK (veteran IN (0, 1)),
    service_connected      INTEGER NOT NULL DEFAULT 0 CHECK (service_connected IN (0, 1)),
    sc_percent             INTEGER,
    sensitive              INTEGER NOT NULL DEFAULT 0 CHECK (sensitive IN (0, 1)),
    employee_ien           INTEGER REFERENCES user_account (ien),   -- the patient works here
    died_at                TEXT,
    -- the current stay; all empty for an outpatient
    ward_ien               INTEGER REFERENCES location (ien),
    room_bed               TEXT,
    admitted_at            TEXT,
    specialty_ien          INTEGER REFERENCES specialty (ien),
    attending_ien          INTEGER REFERENCES user_account (ien),
    inpatient_provider_ien INTEGER REFERENCES user_account (ien),
    -- primary care
    primary_team_ien       INTEGER REFERENCES team (ien),
    pcp_ien                INTEGER REFERENCES user_account (ien),
    associate_ien          INTEGER REFERENCES user_account (ien),
    mhtc_ien               INTEGER REFERENCES user_account (ien),
    postings               TEXT NOT NULL DEFAULT '',          -- one letter per kind of posting
    CHECK ((ward_ien IS NULL) = (admitted_at IS NULL))
);
CREATE INDEX patient_name ON patient (name, dfn);
CREATE INDEX patient_last4 ON patient (substr(ssn, 6, 4));

CREATE TABLE patient_alias (
    dfn  INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    PRIMARY KEY (dfn, name)
);

CREATE TABLE team_patient (
    team_ien INTEGER NOT NULL REFERENCES team (ien) ON DELETE CASCADE,
    dfn      INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    PRIMARY KEY (team_ien, dfn)
);

CREATE TABLE admission (
    ien           INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn           INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    ward_ien      INTEGER NOT NULL REFERENCES location (ien),
    admitted_at   TEXT NOT NULL,
    discharged_at TEXT
);

CREATE TABLE appointment (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    clinic_ien INTEGER NOT NULL REFERENCES location (ien),
    at         TEXT NOT NULL,
    status     TEXT NOT NULL DEFAULT ''          -- e.g. CHECKED OUT, NO-SHOW; empty: scheduled
);
CREATE INDEX appointment_clinic ON appointment (clinic_ien, at);

-- category 1 (national, shown with a pop-up) or 2 (local)
CREATE TABLE record_flag (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    name     TEXT NOT NULL UNIQUE,
    category INTEGER NOT NULL CHECK (category IN (1, 2))
);

CREATE TABLE patient_flag (
    ien         INTEGER PRIMARY KEY CHECK (ien > 0),   -- the flag record ID
    dfn         INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    flag_ien    INTEGER NOT NULL REFERENCES record_flag (ien),
    assigned_at TEXT NOT NULL,
    narrative   TEXT NOT NULL DEFAULT ''                -- lines separated by LF
);

CREATE TABLE combat_service (
    dfn        INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE,
    branch     TEXT NOT NULL,
    status     TEXT NOT NULL,
    separated  TEXT NOT NULL,   -- YYYY-MM-DD
    expires    TEXT NOT NULL,   -- YYYY-MM-DD
    operations TEXT NOT NULL DEFAULT ''
);

-- kind: LEGACY (records kept in an older system), MEANS (means test required at this division)
CREATE TABLE patient_notice (
    dfn  INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    kind TEXT NOT NULL CHECK (kind IN ('LEGACY', 'MEANS')),
    text TEXT NOT NULL,          -- lines separated by LF
    PRIMARY KEY (dfn, kind)
);

CREATE TABLE patient_site (
    dfn       INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    station   TEXT NOT NULL REFERENCES remote_site (station),
    last_seen TEXT NOT NULL,
    PRIMARY KEY (dfn, station)
);

CREATE TABLE sensitive_access (
    user_ien    INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    dfn         INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    accessed_at TEXT NOT NULL
);
CREATE INDEX sensitive_access_by_user ON sensitive_access (user_ien, dfn, accessed_at);

-- The patients a workstation registered as shown, so that other programs there may follow.
CREATE TABLE shared_patient (
    address     TEXT NOT NULL,
    handle      TEXT NOT NULL,
    dfn         INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    user_ien    INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    shared_at   TEXT NOT NULL,
    PRIMARY KEY (address, handle)
);
