-- What the patient header's viewers and the debug report read and keep: allergies, the notes
-- posted as crisis notes, warnings and directives, the note title of each record flag and the
-- notes linked to a patient's flag, and the debug reports users send.

-- signs and symptoms are kept as one text, separated by "; "
CREATE TABLE allergy (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    allergen   TEXT NOT NULL CHECK (allergen <> '' AND instr(allergen, '^') = 0),
    severity   TEXT NOT NULL DEFAULT '' CHECK (instr(severity, '^') = 0),
    reactions  TEXT NOT NULL DEFAULT '' CHECK (instr(reactions, '^') = 0),
    kind       TEXT NOT NULL DEFAULT 'DRUG',           -- DRUG, FOOD, OTHER
    entered_at TEXT NOT NULL,
    comments   TEXT NOT NULL DEFAULT ''                -- lines separated by LF
);
CREATE INDEX allergy_by_patient ON allergy (dfn);

-- kind: C crisis note, W clinical warning, D advance directive
CREATE TABLE posting (
    document_ien INTEGER PRIMARY KEY REFERENCES document (ien) ON DELETE CASCADE,
    kind         TEXT NOT NULL CHECK (kind IN ('C', 'W', 'D'))
);

CREATE TABLE flag_note_title (
    flag_ien  INTEGER PRIMARY KEY REFERENCES record_flag (ien) ON DELETE CASCADE,
    title_ien INTEGER NOT NULL UNIQUE CHECK (title_ien > 0),
    title     TEXT NOT NULL CHECK (title <> '' AND instr(title, '^') = 0)
);

-- action: the flag action the note records (NEW ASSIGNMENT, CONTINUE, INACTIVATE ...)
CREATE TABLE flag_note (
    document_ien     INTEGER PRIMARY KEY REFERENCES document (ien) ON DELETE CASCADE,
    patient_flag_ien INTEGER NOT NULL REFERENCES patient_flag (ien) ON DELETE CASCADE,
    action           TEXT NOT NULL CHECK (instr(action, '^') = 0)
);

-- part 0 is the user's description, part n the n-th call of the log, oldest first
CREATE TABLE debug_report (
    report_key TEXT NOT NULL CHECK (report_key <> ''),
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien),
    part       INTEGER NOT NULL CHECK (part >= 0),
    line       INTEGER NOT NULL CHECK (line >= 0),
    text       TEXT NOT NULL,
    stored_at  TEXT NOT NULL,
    PRIMARY KEY (report_key, part, line)
);
