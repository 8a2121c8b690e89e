-- What the Reports and Labs tabs read: the lines of the report lists reply, the definition lines
-- of the two report trees, and the patients' report texts.

-- section: DATE RANGES, HEALTH SUMMARY TYPES or REPORT LIST; lines in seq order
CREATE TABLE report_list_line (
    section TEXT NOT NULL CHECK (section IN ('DATE RANGES', 'HEALTH SUMMARY TYPES', 'REPORT LIST')),
    seq     INTEGER NOT NULL,
    line    TEXT NOT NULL CHECK (line <> '' AND line <> '$$END'),
    PRIMARY KEY (section, seq)
);

-- tab: REPORTS or LABS; a line is a report definition or a "[PARENT START]"/"[PARENT END]" line
CREATE TABLE report_definition (
    tab  TEXT NOT NULL CHECK (tab IN ('REPORTS', 'LABS')),
    seq  INTEGER NOT NULL,
    line TEXT NOT NULL CHECK (line <> '' AND line <> '$$END'),
    PRIMARY KEY (tab, seq)
);

-- report_id: the report's ID as the tabs send it ("OR_DS:DISCHARGE SUMMARY", "L:OR_LS:LAB STATUS",
-- "1" for a health summary); hs_type: the summary type's number for "1", else empty.
-- body: lines separated by LF (an HTML report holds its document)
CREATE TABLE report_text (
    dfn        INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    report_id  TEXT NOT NULL CHECK (report_id <> ''),
    hs_type    TEXT NOT NULL DEFAULT '',
    entered_at TEXT NOT NULL,
    body       TEXT NOT NULL,
    PRIMARY KEY (dfn, report_id, hs_type, entered_at)
);
CREATE INDEX report_text_by_report ON report_text (report_id, dfn);
