-- Discharge summaries: a summary (kind 12) belongs to one admission and names its attending,
-- urgency, dictation time and transcriptionist. Its title may hold it back as a draft until it is
-- released, or for the admissions office to verify. An admission has a type and an attending.
-- A summary's statuses beside the notes' own: UNRELEASED (a draft) and UNVERIFIED (waits for the
-- admissions office).
ALTER TABLE note_title ADD COLUMN require_release      INTEGER NOT NULL DEFAULT 0 CHECK (require_release IN (0, 1));
ALTER TABLE note_title ADD COLUMN require_verification INTEGER NOT NULL DEFAULT 0 CHECK (require_verification IN (0, 1));

ALTER TABLE admission ADD COLUMN admission_type TEXT NOT NULL DEFAULT 'DIRECT' CHECK (instr(admission_type, '^') = 0);
ALTER TABLE admission ADD COLUMN attending_ien  INTEGER REFERENCES user_account (ien);

ALTER TABLE document ADD COLUMN admission_ien        INTEGER REFERENCES admission (ien);
ALTER TABLE document ADD COLUMN urgency              TEXT NOT NULL DEFAULT '';
ALTER TABLE document ADD COLUMN attending_ien        INTEGER REFERENCES user_account (ien);
ALTER TABLE document ADD COLUMN dictated_at          TEXT;
ALTER TABLE document ADD COLUMN transcriptionist_ien INTEGER REFERENCES user_account (ien);
CREATE INDEX document_by_admission ON document (admission_ien) WHERE admission_ien IS NOT NULL;

CREATE TABLE dc_urgency (
    code TEXT PRIMARY KEY CHECK (length(code) = 1),
    name TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0)
);
INSERT INTO dc_urgency (code, name) VALUES ('R', 'ROUTINE'), ('P', 'PRIORITY'), ('S', 'STAT');

-- the discharge summaries tab's stored view, in the same twelve-piece form as the notes' one
ALTER TABLE doc_preference ADD COLUMN dcsumm_view TEXT NOT NULL DEFAULT '';

-- a user keeps a default title for each class he writes in, not one in all
DROP INDEX personal_title_one_default;
