-- The surgery tab: a case's surgeon, state and kind, reports tied to their case, and each
-- user's saved view of the tab.

ALTER TABLE surgery_case ADD COLUMN surgeon_ien INTEGER REFERENCES user_account (ien);
ALTER TABLE surgery_case ADD COLUMN non_or      INTEGER NOT NULL DEFAULT 0 CHECK (non_or IN (0, 1));
ALTER TABLE surgery_case ADD COLUMN status      TEXT NOT NULL DEFAULT 'COMPLETED' CHECK (instr(status, '^') = 0);
ALTER TABLE surgery_case ADD COLUMN images      INTEGER NOT NULL DEFAULT 0 CHECK (images >= -1);

-- a surgery report (kind 18) names its case; its addenda reach it through their parent
ALTER TABLE document ADD COLUMN surgery_case_ien INTEGER REFERENCES surgery_case (ien);
CREATE INDEX document_surgery_case ON document (surgery_case_ien);

-- the six ";" pieces of the view: start, stop, status, grouping, maximum, ascending
CREATE TABLE surgery_view (
    user_ien INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    context  TEXT NOT NULL CHECK (instr(context, '^') = 0)
);
