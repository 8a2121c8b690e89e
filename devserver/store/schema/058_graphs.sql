-- Graphing: what no chart tab keeps. The site's setting (owner 0) and users' own; who may change
-- the public ones; window sizes; the date ranges of the graph window; the views a report opens
-- with; the types that can be graphed; drug classes and taxonomies; the fast cache per patient;
-- lab test specifications; public and personal views.
CREATE TABLE graph_setting (
    owner   INTEGER PRIMARY KEY CHECK (owner >= 0),
    setting TEXT NOT NULL
);
CREATE TABLE graph_site (
    id         INTEGER PRIMARY KEY CHECK (id = 1),
    fast_cache INTEGER NOT NULL DEFAULT 1 CHECK (fast_cache IN (0, 1))
);
CREATE TABLE graph_public_editor (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien)
);
CREATE TABLE graph_size (
    user_ien INTEGER NOT NULL,
    name     TEXT NOT NULL CHECK (name <> '' AND instr(name, '^') = 0),
    value    TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (user_ien, name)
);
-- the lines of one report's date ranges; the last carries the default position and view hints
CREATE TABLE graph_date_range (
    report TEXT NOT NULL,
    seq    INTEGER NOT NULL,
    line   TEXT NOT NULL,
    PRIMARY KEY (report, seq)
);
CREATE TABLE graph_report_view (
    report_ien  INTEGER PRIMARY KEY,
    top_view    TEXT NOT NULL DEFAULT '',
    bottom_view TEXT NOT NULL DEFAULT ''
);
-- source: where a patient's items of the type come from; a subtype names its type in parent
CREATE TABLE graph_type (
    type_id     TEXT PRIMARY KEY CHECK (type_id <> '' AND instr(type_id, '^') = 0),
    name        TEXT NOT NULL,
    style       INTEGER NOT NULL DEFAULT 1,
    abbrev      TEXT NOT NULL DEFAULT '',
    hint_format TEXT NOT NULL DEFAULT '',
    source      TEXT NOT NULL DEFAULT '',
    parent      TEXT,
    seq         INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE graph_drug_class (
    ien  INTEGER PRIMARY KEY,
    code TEXT NOT NULL,
    name TEXT NOT NULL
);
-- a medication is in a class when its name begins with the prefix
CREATE TABLE graph_drug_class_member (
    class_ien INTEGER NOT NULL REFERENCES graph_drug_class (ien) ON DELETE CASCADE,
    prefix    TEXT NOT NULL CHECK (prefix <> ''),
    PRIMARY KEY (class_ien, prefix)
);
CREATE TABLE graph_taxonomy (
    ien  INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE graph_taxonomy_member (
    taxonomy_ien INTEGER NOT NULL REFERENCES graph_taxonomy (ien) ON DELETE CASCADE,
    type_id      TEXT NOT NULL,
    item_id      TEXT NOT NULL,
    PRIMARY KEY (taxonomy_ien, type_id, item_id)
);
CREATE TABLE graph_fast_cache (
    dfn        INTEGER PRIMARY KEY REFERENCES patient (dfn) ON DELETE CASCADE,
    started_at TEXT NOT NULL
);
-- limits may depend on sex and age: a row applies when both match (empty sex: either)
CREATE TABLE graph_test_limits (
    test     INTEGER NOT NULL REFERENCES lab_test (ien),
    specimen INTEGER NOT NULL REFERENCES lab_specimen (ien),
    sex      TEXT NOT NULL DEFAULT '' CHECK (sex IN ('', 'M', 'F')),
    age_from INTEGER NOT NULL DEFAULT 0,
    age_to   INTEGER NOT NULL DEFAULT 200,
    low      TEXT NOT NULL DEFAULT '',
    high     TEXT NOT NULL DEFAULT '',
    units    TEXT NOT NULL DEFAULT ''
);
-- kind -2 public (owner 0), -1 personal
CREATE TABLE graph_view (
    id    INTEGER PRIMARY KEY AUTOINCREMENT,
    kind  INTEGER NOT NULL CHECK (kind IN (-1, -2)),
    owner INTEGER NOT NULL,
    name  TEXT NOT NULL CHECK (length(name) BETWEEN 3 AND 30 AND instr(name, '^') = 0),
    UNIQUE (kind, owner, name)
);
CREATE TABLE graph_view_item (
    view_id INTEGER NOT NULL REFERENCES graph_view (id) ON DELETE CASCADE,
    seq     INTEGER NOT NULL,
    type_id TEXT NOT NULL,
    item_id TEXT NOT NULL,
    PRIMARY KEY (view_id, seq)
);
