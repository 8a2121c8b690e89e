-- Work that waits on the chart: orders with their actions, documents, consults, the users'
-- alerts, the server parameters (preferences, sizes, tool menus) and restricted-list jobs.

-- One order; `action` numbers its latest action, so its ID is "ien;action".
-- status: UNSIGNED (the action waits for a signature), ACTIVE, PENDING, DISCONTINUED, COMPLETE
CREATE TABLE order_entry (
    ien           INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn           INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    action        INTEGER NOT NULL DEFAULT 1 CHECK (action > 0),
    display_group TEXT NOT NULL,
    entered_by    INTEGER REFERENCES user_account (ien),
    entered_at    TEXT NOT NULL,
    status        TEXT NOT NULL,
    discontinue   INTEGER NOT NULL DEFAULT 0 CHECK (discontinue IN (0, 1)),
    delayed       INTEGER NOT NULL DEFAULT 0 CHECK (delayed IN (0, 1)),
    controlled    INTEGER NOT NULL DEFAULT 0 CHECK (controlled IN (0, 1)),
    flagged       INTEGER NOT NULL DEFAULT 0 CHECK (flagged IN (0, 1)),
    locked_by     INTEGER REFERENCES user_account (ien),
    text          TEXT NOT NULL                       -- lines separated by LF
);
CREATE INDEX order_by_patient ON order_entry (dfn, status);

CREATE TABLE consult (
    ien       INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn       INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    order_ien INTEGER REFERENCES order_entry (ien),
    service   TEXT NOT NULL,
    status    TEXT NOT NULL
);

-- kind: 10 progress note, 12 discharge summary, 15 consult document, 18 surgery report
CREATE TABLE document (
    ien         INTEGER PRIMARY KEY CHECK (ien > 0),
    dfn         INTEGER NOT NULL REFERENCES patient (dfn) ON DELETE CASCADE,
    kind        INTEGER NOT NULL CHECK (kind IN (10, 12, 15, 18)),
    title       TEXT NOT NULL,
    author_ien  INTEGER REFERENCES user_account (ien),
    written_at  TEXT NOT NULL,
    status      TEXT NOT NULL,                        -- UNSIGNED, UNCOSIGNED, COMPLETED
    consult_ien INTEGER REFERENCES consult (ien),
    locked_by   INTEGER REFERENCES user_account (ien),
    text        TEXT NOT NULL DEFAULT ''
);

-- An alert and its recipients. The identifier names its kind: "QB,<dfn>,<follow-up>;..." for an
-- order alert, "DNX,..." for a document alert.
CREATE TABLE alert (
    xqaid      TEXT PRIMARY KEY CHECK (xqaid <> '' AND instr(xqaid, '^') = 0),
    dfn        INTEGER REFERENCES patient (dfn) ON DELETE CASCADE,
    follow_up  INTEGER NOT NULL DEFAULT 0,
    info_only  INTEGER NOT NULL DEFAULT 0 CHECK (info_only IN (0, 1)),
    urgency    TEXT NOT NULL DEFAULT 'Moderate',
    location   TEXT NOT NULL DEFAULT '',
    message    TEXT NOT NULL CHECK (instr(message, '^') = 0),
    data       TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    removable  INTEGER NOT NULL DEFAULT 1 CHECK (removable IN (0, 1))
);

CREATE TABLE alert_recipient (
    xqaid        TEXT NOT NULL REFERENCES alert (xqaid) ON DELETE CASCADE,
    user_ien     INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    forwarded_by INTEGER REFERENCES user_account (ien),
    forwarded_at TEXT,
    comment      TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (xqaid, user_ien)
);

-- Server parameters by entity: "SYS", "DIV.<station>" or "USR.<user ien>"; a list parameter has
-- one row per instance, in instance order.
CREATE TABLE parameter (
    entity   TEXT NOT NULL CHECK (entity <> ''),
    name     TEXT NOT NULL CHECK (name <> ''),
    instance TEXT NOT NULL DEFAULT '1',
    value    TEXT NOT NULL,
    PRIMARY KEY (entity, name, instance)
);

-- A restricted patient list built for one opening of patient selection.
CREATE TABLE rpl_job (
    job      INTEGER PRIMARY KEY AUTOINCREMENT,
    user_ien INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    team_ien INTEGER NOT NULL REFERENCES team (ien) ON DELETE CASCADE
);
