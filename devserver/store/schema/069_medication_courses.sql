-- Earlier courses of a patient's medications, kept by the pharmacy after their orders left the
-- medication lists: the graph window draws them as spans beside the current ones. The courses of
-- one drug share its item (ending ";I" inpatient, ";O" outpatient).
CREATE TABLE medication_course (
    ien        INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    item       TEXT NOT NULL CHECK (instr(item, ';') > 0 AND instr(item, '^') = 0),
    name       TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    status     TEXT NOT NULL CHECK (instr(status, '^') = 0),
    started_at TEXT NOT NULL,
    stop_at    TEXT NOT NULL CHECK (stop_at >= started_at)
);
CREATE INDEX medication_course_patient ON medication_course (dfn);
