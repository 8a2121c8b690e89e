-- Vital signs: one row per measurement as the chart stores it (temperature in F, height in IN,
-- weight in LB; blood pressure as systolic/diastolic), with who took it and where.
CREATE TABLE vital_measurement (
    ien          INTEGER PRIMARY KEY,
    dfn          INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    code         TEXT NOT NULL CHECK (code IN ('TMP', 'PU', 'RS', 'BP', 'HT', 'WT', 'PN', 'PO2', 'CVP', 'CG')),
    value        TEXT NOT NULL CHECK (value <> ''),
    unit         TEXT NOT NULL DEFAULT '',
    taken_at     TEXT NOT NULL,
    taken_by     INTEGER REFERENCES user_account (ien),
    location_ien INTEGER REFERENCES location (ien)
);
CREATE INDEX vital_measurement_patient ON vital_measurement (dfn, code, taken_at);
