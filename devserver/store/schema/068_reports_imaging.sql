-- The Reports tab's imaging exams: each exam of a patient as the exam list reply carries it, in
-- the order the list shows them (newest first), with the report text kept under its case number.
-- member_of_set: '' a standalone exam, '1' one of a set whose exams are reported each on their
-- own, '2' one of a set sharing one report; parent is the set's ordered (parent) procedure.
CREATE TABLE report_imaging_exam (
    dfn           INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    seq           INTEGER NOT NULL,
    site          TEXT NOT NULL CHECK (instr(site, '^') = 0),
    exam_id       TEXT NOT NULL CHECK (exam_id <> '' AND instr(exam_id, '^') = 0 AND instr(exam_id, '#') = 0),
    exam_at       TEXT NOT NULL,
    procedure     TEXT NOT NULL CHECK (procedure <> '' AND instr(procedure, '^') = 0),
    case_number   TEXT NOT NULL CHECK (case_number <> '' AND instr(case_number, '^') = 0),
    status        TEXT NOT NULL CHECK (instr(status, '^') = 0),
    abnormal      INTEGER NOT NULL DEFAULT 0 CHECK (abnormal IN (0, 1)),
    imaging_type  TEXT NOT NULL CHECK (instr(imaging_type, '^') = 0 AND instr(imaging_type, '~') = 0),
    has_images    INTEGER NOT NULL DEFAULT 0 CHECK (has_images IN (0, 1)),
    member_of_set TEXT NOT NULL DEFAULT '' CHECK (member_of_set IN ('', '1', '2')),
    parent        TEXT NOT NULL DEFAULT '' CHECK (instr(parent, '^') = 0),
    report        TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (dfn, seq),
    UNIQUE (dfn, exam_id),
    -- an exam of a set names its set; a standalone one names none
    CHECK ((member_of_set = '') = (parent = ''))
);

-- How the imaging exam list is set up: for a user (user_ien), else for everybody (user_ien 0).
CREATE TABLE report_imaging_setting (
    user_ien INTEGER PRIMARY KEY CHECK (user_ien >= 0),
    value    TEXT NOT NULL
);
