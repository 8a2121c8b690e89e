-- A consult request's own fields beyond its service and status: its type (C consult, I
-- interfacility consult, P procedure, R interfacility procedure, M a clinical procedure), the
-- service it is to by IEN, the procedure, urgency, place, dates, who asked and to whose attention,
-- the reason, and what happened to it (its activity). Services stand in a hierarchy: usage "1" is
-- a grouper that takes no consults itself, "2" a service for tracking only. Medicine results are
-- attached to a request; each user may keep a saved view of the consult list.
ALTER TABLE consult ADD COLUMN request_type  TEXT NOT NULL DEFAULT 'C' CHECK (request_type IN ('C', 'I', 'P', 'R', 'M'));
ALTER TABLE consult ADD COLUMN service_ien   INTEGER REFERENCES consult_service (ien);
ALTER TABLE consult ADD COLUMN procedure_ien INTEGER REFERENCES consult_procedure (ien);
ALTER TABLE consult ADD COLUMN urgency       TEXT NOT NULL DEFAULT 'ROUTINE';
ALTER TABLE consult ADD COLUMN place         TEXT NOT NULL DEFAULT 'Consultant''s choice';
ALTER TABLE consult ADD COLUMN requested_at  TEXT;
ALTER TABLE consult ADD COLUMN earliest_at   TEXT;
ALTER TABLE consult ADD COLUMN requester_ien INTEGER REFERENCES user_account (ien);
ALTER TABLE consult ADD COLUMN attention_ien INTEGER REFERENCES user_account (ien);
ALTER TABLE consult ADD COLUMN inout         TEXT NOT NULL DEFAULT 'I' CHECK (inout IN ('I', 'O'));
ALTER TABLE consult ADD COLUMN reason        TEXT NOT NULL DEFAULT '';   -- lines separated by LF
ALTER TABLE consult ADD COLUMN diagnosis     TEXT NOT NULL DEFAULT '';
ALTER TABLE consult ADD COLUMN findings      TEXT NOT NULL DEFAULT 'U' CHECK (findings IN ('Y', 'N', 'U'));

-- The service that performs a procedure.
ALTER TABLE consult_procedure ADD COLUMN service_ien INTEGER REFERENCES consult_service (ien);

ALTER TABLE consult_service ADD COLUMN parent_ien  INTEGER REFERENCES consult_service (ien);
ALTER TABLE consult_service ADD COLUMN usage       TEXT NOT NULL DEFAULT '' CHECK (usage IN ('', '1', '2'));
ALTER TABLE consult_service ADD COLUMN prosthetics INTEGER NOT NULL DEFAULT 0 CHECK (prosthetics IN (0, 1));

-- The users of a service (who may act on its requests).
CREATE TABLE consult_service_user (
    service_ien INTEGER NOT NULL REFERENCES consult_service (ien) ON DELETE CASCADE,
    user_ien    INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    PRIMARY KEY (service_ien, user_ien)
);

-- What happened to a request, in order: the action's name as the detail shows it.
CREATE TABLE consult_activity (
    ien         INTEGER PRIMARY KEY AUTOINCREMENT,
    consult_ien INTEGER NOT NULL REFERENCES consult (ien) ON DELETE CASCADE,
    action      TEXT NOT NULL CHECK (action <> ''),
    at          TEXT NOT NULL,
    by_ien      INTEGER REFERENCES user_account (ien),
    comment     TEXT NOT NULL DEFAULT ''
);
CREATE INDEX consult_activity_order ON consult_activity (consult_ien, ien);

CREATE TABLE consult_med_result (
    ien         INTEGER PRIMARY KEY CHECK (ien > 0),
    consult_ien INTEGER NOT NULL REFERENCES consult (ien) ON DELETE CASCADE,
    title       TEXT NOT NULL CHECK (title <> '' AND instr(title, '^') = 0),
    at          TEXT NOT NULL,
    summary     TEXT NOT NULL DEFAULT '',
    text        TEXT NOT NULL DEFAULT ''
);

-- BeginDate;EndDate;Status;Service;GroupBy;Ascending
CREATE TABLE consult_view (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    context  TEXT NOT NULL
);
