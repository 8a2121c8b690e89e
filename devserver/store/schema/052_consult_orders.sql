-- What the consult and procedure order dialogs ask of a service or procedure: whether and how a
-- provisional diagnosis is asked ("R^L": required, from the lexicon; piece 1 R, O or S, piece 2 F
-- free text or L lexicon; empty: required for an orderable service, optional for the others),
-- the default reason for request (lines separated by LF, objects in "|" allowed), and whether the
-- reason may be edited ("0" yes, "1" only on edit and copy, "2" no).
ALTER TABLE consult_service ADD COLUMN provdx         TEXT NOT NULL DEFAULT '';
ALTER TABLE consult_service ADD COLUMN default_reason TEXT NOT NULL DEFAULT '';
ALTER TABLE consult_service ADD COLUMN reason_edit    TEXT NOT NULL DEFAULT '1';
ALTER TABLE consult_procedure ADD COLUMN provdx         TEXT NOT NULL DEFAULT 'O^L';
ALTER TABLE consult_procedure ADD COLUMN default_reason TEXT NOT NULL DEFAULT '';
-- The procedure's further performing services (service_ien is its first).
CREATE TABLE consult_procedure_service (
    procedure_ien INTEGER NOT NULL REFERENCES consult_procedure (ien) ON DELETE CASCADE,
    service_ien   INTEGER NOT NULL REFERENCES consult_service (ien) ON DELETE CASCADE,
    PRIMARY KEY (procedure_ien, service_ien)
);
-- The service list walks the hierarchy and finds each service's orderable item.
CREATE INDEX consult_service_parent ON consult_service (parent_ien);
CREATE INDEX orderable_service_service ON orderable_service (service_ien);
