-- The cover sheet: the panels the site defines (one definition line each, in panel order, and
-- whether the host assembles the panel in the background), the jobs that assemble a patient's
-- background panels for one workstation and window, the patients' medications, the allergy
-- assessment of a patient without allergies, and the insurance and portal indicators.
CREATE TABLE cover_panel (
    seq        INTEGER PRIMARY KEY,
    definition TEXT NOT NULL CHECK (definition <> ''),
    background INTEGER NOT NULL DEFAULT 0 CHECK (background IN (0, 1))
);

CREATE TABLE cover_job (
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    address    TEXT NOT NULL,
    handle     TEXT NOT NULL,
    skip       TEXT NOT NULL DEFAULT '',      -- the panel IDs not to assemble, each with ";"
    interactive INTEGER NOT NULL DEFAULT 0 CHECK (interactive IN (0, 1)),  -- reminders evaluated
    polls      INTEGER NOT NULL DEFAULT 0,
    started_at TEXT NOT NULL,
    PRIMARY KEY (dfn, address, handle)
);

-- id: a number, "N" for an outside medication, ";" and the kind, I inpatient or O outpatient
CREATE TABLE medication (
    id         TEXT PRIMARY KEY CHECK (instr(id, ';') > 0 AND instr(id, '^') = 0),
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    name       TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    sig        TEXT NOT NULL DEFAULT '' CHECK (instr(sig, '^') = 0),
    status     TEXT NOT NULL,
    clinic     INTEGER NOT NULL DEFAULT 0 CHECK (clinic IN (0, 1)),   -- given in a clinic
    started_at TEXT,
    stop_at    TEXT,
    prescriber TEXT NOT NULL DEFAULT ''
);
CREATE INDEX medication_patient ON medication (dfn);

CREATE TABLE allergy_assessment (
    dfn        INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE,
    assessment TEXT NOT NULL CHECK (assessment IN ('NKA'))
);

CREATE TABLE patient_indicator (
    dfn     INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    kind    TEXT NOT NULL CHECK (kind IN ('QZA', 'TKQ')),
    caption TEXT NOT NULL CHECK (instr(caption, '^') = 0),
    hint    TEXT NOT NULL CHECK (instr(hint, '^') = 0),
    PRIMARY KEY (dfn, kind)
);
