-- What finished reminder dialogs file besides the encounter: general findings, military sexual
-- trauma answers and women's-health results; the progress-note heading per clinic, the question a
-- geriatric-care reminder asks; and which filed items satisfy which reminder finding, so that an
-- item filed through the encounter, the vitals or these procedures adds a dated finding.

CREATE TABLE reminder_item_finding (
    kind    TEXT NOT NULL CHECK (kind IN ('POV', 'CPT', 'IMM', 'SK', 'PED', 'HF', 'XAM', 'VIT', 'GF', 'WH', 'MH')),
    code    TEXT NOT NULL CHECK (code <> ''),
    finding TEXT NOT NULL CHECK (finding <> ''),
    PRIMARY KEY (kind, code, finding)
);

CREATE TRIGGER encounter_entry_reminder_finding AFTER INSERT ON encounter_entry
BEGIN
    INSERT INTO reminder_finding (dfn, finding, found_at)
    SELECT v.dfn, m.finding, v.visit_at FROM encounter_visit v
    JOIN reminder_item_finding m ON m.kind = NEW.kind AND m.code = NEW.code
    WHERE v.ien = NEW.visit_ien;
END;

CREATE TRIGGER vital_measurement_reminder_finding AFTER INSERT ON vital_measurement
BEGIN
    INSERT INTO reminder_finding (dfn, finding, found_at)
    SELECT NEW.dfn, m.finding, NEW.taken_at FROM reminder_item_finding m WHERE m.kind = 'VIT' AND m.code = NEW.code;
END;

CREATE TABLE reminder_general_finding (
    ien          INTEGER PRIMARY KEY,
    dfn          INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    reminder_ien INTEGER NOT NULL,
    finding_ien  TEXT NOT NULL,
    line         TEXT NOT NULL,                          -- the pieces the chart sent
    visit        TEXT NOT NULL,
    user_ien     INTEGER NOT NULL,
    filed_at     TEXT NOT NULL
);

CREATE TABLE mst_status (
    ien          INTEGER PRIMARY KEY,
    dfn          INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    given_at     TEXT NOT NULL,                          -- the WQ date the chart gave
    status       TEXT NOT NULL,                          -- Y, N or D from a health factor; '' from an exam
    result       TEXT NOT NULL,                          -- N or A from an exam
    provider     INTEGER NOT NULL,
    finding      TEXT NOT NULL,
    finding_type TEXT NOT NULL CHECK (finding_type IN ('HF', 'XAM')),
    user_ien     INTEGER NOT NULL
);

CREATE TABLE wh_filed (
    ien      INTEGER PRIMARY KEY,
    dfn      INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    kind     TEXT NOT NULL CHECK (kind IN ('RESULT', 'NOTIFY')),
    record   TEXT NOT NULL,
    value    TEXT NOT NULL,                              -- the result letter, or the notification letters
    extra    TEXT NOT NULL DEFAULT '',                   -- the visit of a result; device ^ review of a notification
    user_ien INTEGER NOT NULL,
    filed_at TEXT NOT NULL
);

CREATE TABLE reminder_note_heading (
    location_ien INTEGER PRIMARY KEY REFERENCES location (ien),
    heading      TEXT NOT NULL CHECK (heading <> '')
);

-- Asked when a reminder's health factors are filed: the text the factors keep, the box's title and
-- its question ("~" between lines).
CREATE TABLE reminder_gec_question (
    reminder_ien INTEGER PRIMARY KEY REFERENCES reminder (ien),
    kept_text    TEXT NOT NULL CHECK (instr(kept_text, '^') = 0),
    title        TEXT NOT NULL CHECK (title <> '' AND instr(title, '^') = 0),
    question     TEXT NOT NULL CHECK (question <> '' AND instr(question, '^') = 0)
);
