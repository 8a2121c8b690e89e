-- What the report tabs' table reports, lists, remote queries, workload-capture reports and the
-- lab procedures read.

-- report_key: the report's entry number or its ID; lines in seq order (header^hidden^...^sort
-- kind in piece 9^width in piece 10)
CREATE TABLE report_column (
    report_key TEXT NOT NULL CHECK (report_key <> ''),
    seq        INTEGER NOT NULL,
    line       TEXT NOT NULL CHECK (line <> ''),
    PRIMARY KEY (report_key, seq)
);

-- The lines of the lists behind kinds 4, 19 and 28, by the procedure that lists them.
CREATE TABLE report_list_row (
    rpc  TEXT NOT NULL CHECK (rpc IN ('QBWRP1 LISTNUTR', 'QBWWK PATIENT PROCEDURES1', 'QBWXV RPTLIST')),
    dfn  INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    seq  INTEGER NOT NULL,
    line TEXT NOT NULL CHECK (line <> ''),
    PRIMARY KEY (rpc, dfn, seq)
);

-- The detail text of one listed entry (exam_id as the row's ID without its leading "i").
CREATE TABLE report_detail (
    dfn       INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    report_id TEXT NOT NULL,
    exam_id   TEXT NOT NULL,
    body      TEXT NOT NULL,
    PRIMARY KEY (dfn, report_id, exam_id)
);

-- How another facility answers a remote query for a patient: after `polls` status checks it is
-- done (its data `body`), fails, or never finishes.
CREATE TABLE remote_plan (
    dfn     INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    station TEXT NOT NULL,
    polls   INTEGER NOT NULL CHECK (polls >= 0),
    outcome TEXT NOT NULL CHECK (outcome IN ('done', 'fail', 'never')),
    body    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (dfn, station)
);

-- The queries started, by handle.
CREATE TABLE remote_job (
    handle  INTEGER PRIMARY KEY AUTOINCREMENT,
    user    INTEGER NOT NULL,
    station TEXT NOT NULL,
    polls   INTEGER NOT NULL,
    checks  INTEGER NOT NULL DEFAULT 0,
    outcome TEXT NOT NULL,
    body    TEXT NOT NULL
);

-- The workload-capture package's visits and its entries for a patient.
CREATE TABLE wzj_visit (
    id        INTEGER PRIMARY KEY AUTOINCREMENT,
    visit_str TEXT NOT NULL UNIQUE
);
CREATE TABLE wzj_entry (
    dfn       INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    handle    TEXT NOT NULL CHECK (handle IN ('WZPCER', 'WZPAT')),
    done_at   TEXT NOT NULL,
    text      TEXT NOT NULL,
    reason    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (dfn, handle, done_at)
);

-- Laboratory: tests (a panel lists its members), specimens, results, personal test groups.
CREATE TABLE lab_test (
    ien         INTEGER PRIMARY KEY,
    name        TEXT NOT NULL,
    kind        TEXT NOT NULL DEFAULT 'atomic' CHECK (kind IN ('atomic', 'panel')),
    chemistry   INTEGER NOT NULL DEFAULT 1,
    units       TEXT NOT NULL DEFAULT '',
    low         TEXT NOT NULL DEFAULT '',
    high        TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT ''
);
CREATE TABLE lab_panel_member (
    panel  INTEGER NOT NULL REFERENCES lab_test (ien) ON DELETE CASCADE,
    member INTEGER NOT NULL REFERENCES lab_test (ien) ON DELETE CASCADE,
    seq    INTEGER NOT NULL,
    PRIMARY KEY (panel, member)
);
CREATE TABLE lab_specimen (
    ien  INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);
-- section: CH chemistry and haematology, MI microbiology, AP pathology
CREATE TABLE lab_result (
    dfn         INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    collected   TEXT NOT NULL,
    accession   TEXT NOT NULL,
    section     TEXT NOT NULL CHECK (section IN ('CH', 'MI', 'AP')),
    specimen    INTEGER NOT NULL REFERENCES lab_specimen (ien),
    test        INTEGER NOT NULL REFERENCES lab_test (ien),
    value       TEXT NOT NULL DEFAULT '',
    flag        TEXT NOT NULL DEFAULT '',
    comment     TEXT NOT NULL DEFAULT '',
    provider    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (dfn, collected, test, specimen)
);
CREATE TABLE lab_group (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    owner INTEGER NOT NULL,
    name  TEXT NOT NULL
);
CREATE TABLE lab_group_test (
    group_id INTEGER NOT NULL REFERENCES lab_group (id) ON DELETE CASCADE,
    seq      INTEGER NOT NULL,
    test     INTEGER NOT NULL REFERENCES lab_test (ien),
    PRIMARY KEY (group_id, seq)
);

-- The health-summary components of the ad hoc summary: the defaults of each, the file its
-- sub-items are chosen from (with a selection limit), predefined sub-items, the files' entries,
-- and a sample text of each for a patient.
CREATE TABLE hs_component (
    ien        INTEGER PRIMARY KEY,
    code       TEXT NOT NULL,
    name       TEXT NOT NULL,
    abbrev     TEXT NOT NULL,
    header     TEXT NOT NULL,
    occurrence TEXT NOT NULL DEFAULT '',
    time_limit TEXT NOT NULL DEFAULT '',
    hospital   TEXT NOT NULL DEFAULT '' CHECK (hospital IN ('', 'Y', 'N')),
    icd        TEXT NOT NULL DEFAULT '' CHECK (icd IN ('', 'L', 'S', 'C', 'T', 'N')),
    narrative  TEXT NOT NULL DEFAULT '' CHECK (narrative IN ('', 'Y', 'N')),
    file       TEXT NOT NULL DEFAULT '',
    file_limit TEXT NOT NULL DEFAULT ''
);
CREATE TABLE hs_component_sub (
    component INTEGER NOT NULL REFERENCES hs_component (ien) ON DELETE CASCADE,
    seq       INTEGER NOT NULL,
    line      TEXT NOT NULL,
    PRIMARY KEY (component, seq)
);
CREATE TABLE hs_file_entry (
    file TEXT NOT NULL,
    ien  INTEGER NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY (file, ien)
);
CREATE TABLE hs_component_text (
    dfn       INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    component INTEGER NOT NULL REFERENCES hs_component (ien) ON DELETE CASCADE,
    body      TEXT NOT NULL,
    PRIMARY KEY (dfn, component)
);
