-- A patient's medicine results that no consult request holds yet: attaching one to a request
-- moves it to consult_med_result, removing it moves it back here.
CREATE TABLE medicine_result (
    ien     INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn     INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    title   TEXT NOT NULL CHECK (title <> '' AND instr(title, '^') = 0),
    at      TEXT NOT NULL,
    summary TEXT NOT NULL DEFAULT '',
    text    TEXT NOT NULL DEFAULT ''
);
CREATE INDEX medicine_result_patient ON medicine_result (dfn, at);
