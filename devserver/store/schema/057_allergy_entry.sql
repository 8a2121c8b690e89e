-- What allergy entry keeps: the catalogue of reactants under their source files, the signs and
-- symptoms, the entries' type, nature, observed or historical kind, originator, marks and dated
-- symptoms, the entries marked entered in error (taken out of the allergy list), the site's
-- allergy parameters, the users who may enter allergies, and the bulletins for agents not on file.

ALTER TABLE allergy ADD COLUMN allergy_type TEXT NOT NULL DEFAULT '' CHECK (allergy_type IN ('', 'D', 'F', 'O', 'DF', 'DO', 'FO', 'DFO'));
ALTER TABLE allergy ADD COLUMN nature TEXT NOT NULL DEFAULT '' CHECK (nature IN ('', 'A', 'P', 'U'));
ALTER TABLE allergy ADD COLUMN observed TEXT NOT NULL DEFAULT '' CHECK (observed IN ('', 'o', 'h'));
ALTER TABLE allergy ADD COLUMN agent_ref TEXT NOT NULL DEFAULT '';   -- ID;source root of the agent
ALTER TABLE allergy ADD COLUMN originator INTEGER REFERENCES user_account (ien);
ALTER TABLE allergy ADD COLUMN reaction_at TEXT;
ALTER TABLE allergy ADD COLUMN chart_marked_at TEXT;
ALTER TABLE allergy ADD COLUMN id_band_marked_at TEXT;

CREATE TABLE symptom (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    name     TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    top_rank INTEGER UNIQUE                   -- 1 to 10: the most common ones, shown first
);

-- the dated signs and symptoms of an entry; allergy.reactions keeps their names for the lists
CREATE TABLE allergy_symptom (
    allergy_ien INTEGER NOT NULL REFERENCES allergy (ien) ON DELETE CASCADE,
    symptom_ien INTEGER NOT NULL REFERENCES symptom (ien),
    observed_at TEXT,
    PRIMARY KEY (allergy_ien, symptom_ien)
);

CREATE TABLE allergy_error (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    allergen   TEXT NOT NULL,
    entered_at TEXT NOT NULL,
    marked_at  TEXT NOT NULL,
    marked_by  INTEGER NOT NULL REFERENCES user_account (ien),
    comments   TEXT NOT NULL DEFAULT ''
);

-- root: the file reference a reactant comes from, as the search lines carry it
CREATE TABLE reactant_file (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    root TEXT NOT NULL UNIQUE CHECK (instr(root, '^') = 0),
    name TEXT NOT NULL CHECK (instr(name, '^') = 0)
);

CREATE TABLE reactant (
    ien       INTEGER PRIMARY KEY CHECK (ien > 0),
    file_ien  INTEGER NOT NULL REFERENCES reactant_file (ien),
    name      TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    type_code TEXT NOT NULL CHECK (type_code IN ('D', 'F', 'O', 'DF', 'DO', 'FO', 'DFO'))
);
CREATE INDEX reactant_by_name ON reactant (name);

CREATE TABLE allergy_site (
    id                INTEGER PRIMARY KEY CHECK (id = 1),
    mark_id_band      INTEGER NOT NULL DEFAULT 1,
    require_comments  INTEGER NOT NULL DEFAULT 0,   -- originator comments for observed reactions
    error_comments    INTEGER NOT NULL DEFAULT 1,
    free_text_allowed INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE allergy_clinical_user (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien)
);

CREATE TABLE allergy_bulletin (
    ien      INTEGER PRIMARY KEY AUTOINCREMENT,
    sent_at  TEXT NOT NULL,
    user_ien INTEGER NOT NULL REFERENCES user_account (ien),
    dfn      INTEGER NOT NULL REFERENCES patient (dfn),
    entry    TEXT NOT NULL,
    comments TEXT NOT NULL DEFAULT ''
);
