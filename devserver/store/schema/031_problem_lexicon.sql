-- The problem lexicon search and the problem dialog: which concepts belong to the problem-list
-- subset (the rest are found only by the extended search of the whole clinical-findings
-- hierarchy), the requests for new terms that free-text problems send, and a problem's service
-- connection.
ALTER TABLE lexicon_term ADD COLUMN problem_subset INTEGER NOT NULL DEFAULT 1 CHECK (problem_subset IN (0, 1));

CREATE TABLE problem_term_request (
    ien          INTEGER PRIMARY KEY,
    term         TEXT NOT NULL CHECK (term <> ''),
    provider_ien INTEGER NOT NULL REFERENCES user_account (ien),
    patient      TEXT NOT NULL DEFAULT '',
    comment      TEXT NOT NULL DEFAULT '' CHECK (length(comment) <= 80),
    requested_by INTEGER NOT NULL,
    requested_at TEXT NOT NULL                       -- YYYY-MM-DD HH:MM:SS
);

-- Whether the problem is connected to the patient's service ('' unknown).
ALTER TABLE problem ADD COLUMN service_connected TEXT NOT NULL DEFAULT '' CHECK (service_connected IN ('', '0', '1'));
