-- The encounter store: each location's encounter form, CPT modifiers and their codes, the code
-- sets of the encounter pages, the items that may be entered, historical locations, the
-- patients' problems, and the encounters filed for visits.

-- A form's sections by kind of item, in order; an empty name is a section without a name.
CREATE TABLE encounter_form_section (
    ien          INTEGER PRIMARY KEY,
    location_ien INTEGER NOT NULL REFERENCES location (ien) ON DELETE CASCADE,
    kind         TEXT NOT NULL CHECK (kind IN ('DIAG', 'VISIT', 'PROC', 'IMM', 'SK', 'PED', 'HF', 'XAM')),
    seq          INTEGER NOT NULL,
    name         TEXT NOT NULL DEFAULT '' CHECK (instr(name, '^') = 0)
);
CREATE INDEX encounter_form_section_location ON encounter_form_section (location_ien, kind, seq);

-- code: ICD code, CPT code or the item's IEN; default_modifiers: a procedure's modifier codes,
-- ";"-separated
CREATE TABLE encounter_form_code (
    section_ien       INTEGER NOT NULL REFERENCES encounter_form_section (ien) ON DELETE CASCADE,
    seq               INTEGER NOT NULL,
    code              TEXT NOT NULL CHECK (code <> '' AND instr(code, '^') = 0),
    text              TEXT NOT NULL CHECK (instr(text, '^') = 0),
    default_modifiers TEXT NOT NULL DEFAULT '' CHECK (instr(default_modifiers, '^') = 0)
);
CREATE INDEX encounter_form_code_section ON encounter_form_code (section_ien, seq);

CREATE TABLE cpt_modifier (
    ien  INTEGER PRIMARY KEY,
    code TEXT NOT NULL CHECK (code <> ''),
    name TEXT NOT NULL CHECK (instr(name, '^') = 0)
);

-- The modifiers a CPT code allows, in the order they are offered.
CREATE TABLE cpt_code_modifier (
    cpt_code     TEXT NOT NULL,
    modifier_ien INTEGER NOT NULL REFERENCES cpt_modifier (ien) ON DELETE CASCADE,
    seq          INTEGER NOT NULL,
    PRIMARY KEY (cpt_code, modifier_ien)
);

-- The coded values of a field of the visit files (series, reactions, results, levels).
CREATE TABLE encounter_code_set (
    file  TEXT NOT NULL,
    field TEXT NOT NULL,
    seq   INTEGER NOT NULL,
    code  TEXT NOT NULL CHECK (code <> '' AND instr(code, '^') = 0),
    text  TEXT NOT NULL CHECK (instr(text, '^') = 0),
    PRIMARY KEY (file, field, code)
);

-- Immunizations, skin tests, education topics, health factors (kind 'F' a factor under its
-- category, 'C' a category) and exams; has_cpt: filing the item files a CPT code as well.
CREATE TABLE encounter_item_type (
    kind         TEXT NOT NULL CHECK (kind IN ('IMM', 'SK', 'PED', 'HF', 'XAM')),
    ien          INTEGER NOT NULL,
    name         TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    hf_kind      TEXT NOT NULL DEFAULT '' CHECK (hf_kind IN ('', 'F', 'C')),
    category_ien INTEGER,
    has_cpt      INTEGER NOT NULL DEFAULT 0 CHECK (has_cpt IN (0, 1)),
    PRIMARY KEY (kind, ien)
);

-- Items a location does not offer among its "other" items.
CREATE TABLE encounter_exclusion (
    location_ien INTEGER NOT NULL REFERENCES location (ien) ON DELETE CASCADE,
    kind         TEXT NOT NULL CHECK (kind IN ('IMM', 'SK', 'PED', 'HF', 'XAM')),
    item_ien     INTEGER NOT NULL,
    PRIMARY KEY (location_ien, kind, item_ien)
);

-- Outside places a historical visit may name, as the host writes them.
CREATE TABLE historical_location (
    ien  INTEGER PRIMARY KEY,
    name TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0)
);

-- The patient's problems; the problem-list areas add what they need. A code that is no longer
-- active is flagged: icd_active for the ICD code, sct_active for the SNOMED CT code.
CREATE TABLE problem (
    ien        INTEGER PRIMARY KEY,
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    narrative  TEXT NOT NULL CHECK (narrative <> '' AND instr(narrative, '^') = 0),
    icd_code   TEXT NOT NULL DEFAULT '',
    icd_active INTEGER NOT NULL DEFAULT 1 CHECK (icd_active IN (0, 1)),
    sct_code   TEXT NOT NULL DEFAULT '',
    sct_active INTEGER NOT NULL DEFAULT 1 CHECK (sct_active IN (0, 1)),
    status     TEXT NOT NULL DEFAULT 'A' CHECK (status IN ('A', 'I')),
    onset      TEXT
);
CREATE INDEX problem_patient ON problem (dfn, status);

-- A visit with encounter data: the patient, where and when (a store time), its category.
CREATE TABLE encounter_visit (
    ien              INTEGER PRIMARY KEY,
    dfn              INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    location_ien     INTEGER NOT NULL,
    visit_at         TEXT NOT NULL,
    category         TEXT NOT NULL,
    inpatient        INTEGER NOT NULL DEFAULT 0 CHECK (inpatient IN (0, 1)),
    parent_ien       INTEGER,
    outside_location TEXT NOT NULL DEFAULT '',
    UNIQUE (dfn, location_ien, visit_at, category)
);

-- A note filed against a visit of its own (a note of an inpatient stay).
CREATE TABLE encounter_note (
    note_ien  INTEGER PRIMARY KEY,
    visit_ien INTEGER NOT NULL REFERENCES encounter_visit (ien) ON DELETE CASCADE
);

CREATE TABLE encounter_condition (
    visit_ien INTEGER NOT NULL REFERENCES encounter_visit (ien) ON DELETE CASCADE,
    name      TEXT NOT NULL CHECK (name IN ('SC', 'AO', 'IR', 'EC', 'MST', 'HNC', 'CV', 'SHD', 'CL')),
    answer    INTEGER NOT NULL CHECK (answer IN (0, 1)),
    PRIMARY KEY (visit_ien, name)
);

CREATE TABLE encounter_provider (
    visit_ien  INTEGER NOT NULL REFERENCES encounter_visit (ien) ON DELETE CASCADE,
    person_ien INTEGER NOT NULL REFERENCES user_account (ien),
    is_primary INTEGER NOT NULL DEFAULT 0 CHECK (is_primary IN (0, 1)),
    PRIMARY KEY (visit_ien, person_ien)
);

-- One filed item: its line kind and the pieces of its line (value5: primary flag, quantity,
-- series, results or level; value7: add-to-problem-list, reaction or reading; value8:
-- contraindicated; modifiers: "n;code/IEN;..."; reminder: a health factor's reminder link).
CREATE TABLE encounter_entry (
    ien        INTEGER PRIMARY KEY,
    visit_ien  INTEGER NOT NULL REFERENCES encounter_visit (ien) ON DELETE CASCADE,
    kind       TEXT NOT NULL CHECK (kind IN ('POV', 'CPT', 'IMM', 'SK', 'PED', 'HF', 'XAM')),
    code       TEXT NOT NULL,
    category   TEXT NOT NULL DEFAULT '',
    narrative  TEXT NOT NULL DEFAULT '',
    value5     TEXT NOT NULL DEFAULT '',
    provider   TEXT NOT NULL DEFAULT '',
    value7     TEXT NOT NULL DEFAULT '',
    value8     TEXT NOT NULL DEFAULT '',
    modifiers  TEXT NOT NULL DEFAULT '',
    comment    TEXT NOT NULL DEFAULT '',
    reminder   TEXT NOT NULL DEFAULT ''
);
CREATE INDEX encounter_entry_visit ON encounter_entry (visit_ien, kind);

-- What a note title asks of its encounter: workload suppressed (the visit is never asked for),
-- exposure questions, and workload asked for a visit that is not stand-alone. A title without a
-- row asks for workload and no exposures.
CREATE TABLE title_encounter_prompt (
    title_ien         INTEGER PRIMARY KEY REFERENCES note_title (ien) ON DELETE CASCADE,
    suppress_workload INTEGER NOT NULL DEFAULT 0 CHECK (suppress_workload IN (0, 1)),
    ask_exposures     INTEGER NOT NULL DEFAULT 0 CHECK (ask_exposures IN (0, 1)),
    ask_workload      INTEGER NOT NULL DEFAULT 1 CHECK (ask_workload IN (0, 1))
);
