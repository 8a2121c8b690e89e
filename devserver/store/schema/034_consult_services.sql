-- The consult services a request may go to, with their synonyms, and the procedures a request may
-- ask for: the lists a template is linked from as a reason for request. The consults area adds
-- what its requests need.
CREATE TABLE consult_service (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    name     TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    inactive INTEGER NOT NULL DEFAULT 0 CHECK (inactive IN (0, 1))
);
CREATE TABLE consult_service_synonym (
    service_ien INTEGER NOT NULL REFERENCES consult_service (ien),
    synonym     TEXT NOT NULL CHECK (synonym <> '' AND instr(synonym, '^') = 0),
    PRIMARY KEY (service_ien, synonym)
);
CREATE TABLE consult_procedure (
    ien      INTEGER PRIMARY KEY CHECK (ien > 0),
    name     TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    inactive INTEGER NOT NULL DEFAULT 0 CHECK (inactive IN (0, 1))
);
