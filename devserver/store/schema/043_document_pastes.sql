-- Text pasted into documents and where it came from, as the chart's paste tracking saves it, and
-- the documents whose pastes are not tracked.
CREATE TABLE document_paste (
    ien            INTEGER PRIMARY KEY,
    document_ien   INTEGER NOT NULL,
    package        TEXT NOT NULL DEFAULT '8925',
    user_ien       INTEGER REFERENCES user_account (ien),
    pasted_at      TEXT NOT NULL,                      -- WQ date-time as the chart sent it
    source_ien     INTEGER,
    source_package TEXT NOT NULL DEFAULT '',
    percent        TEXT NOT NULL DEFAULT '100',
    application    TEXT NOT NULL DEFAULT '',
    group_ien      INTEGER NOT NULL DEFAULT -1,         -- the record it is grouped with; -1 none
    text           TEXT NOT NULL DEFAULT '',
    original_text  TEXT NOT NULL DEFAULT ''
);
CREATE INDEX document_paste_by_document ON document_paste (document_ien);

CREATE TABLE document_paste_exclusion (
    document_ien INTEGER PRIMARY KEY
);
