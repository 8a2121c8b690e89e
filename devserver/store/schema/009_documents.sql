-- What the document calls keep beyond a document's row: note titles and their rules, the fields
-- of a document being written, its additional signers, text pages of a save in progress, the
-- document user classes, and each user's document preferences, personal titles and stored view.

-- class: the server's document class (3 progress notes); a consult, flag, clinical-procedure or
-- surgery title is marked; id_child: a note of the title may be an interdisciplinary entry
CREATE TABLE note_title (
    ien           INTEGER PRIMARY KEY CHECK (ien > 0),
    name          TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    print_name    TEXT NOT NULL CHECK (instr(print_name, '^') = 0),
    class         INTEGER NOT NULL DEFAULT 3,
    consult       INTEGER NOT NULL DEFAULT 0 CHECK (consult IN (0, 1)),
    flag          INTEGER NOT NULL DEFAULT 0 CHECK (flag IN (0, 1)),
    clinproc      INTEGER NOT NULL DEFAULT 0 CHECK (clinproc IN (0, 1)),
    surgery       INTEGER NOT NULL DEFAULT 0 CHECK (surgery IN (0, 1)),
    id_child      INTEGER NOT NULL DEFAULT 1 CHECK (id_child IN (0, 1)),
    one_per_visit INTEGER NOT NULL DEFAULT 0 CHECK (one_per_visit IN (0, 1)),
    boilerplate   TEXT NOT NULL DEFAULT ''   -- lines separated by LF; |NAME| marks a patient-data object
);

-- needs_cosigner: progress notes of a member need an expected cosigner, whatever the title
CREATE TABLE doc_user_class (
    ien            INTEGER PRIMARY KEY CHECK (ien > 0),
    name           TEXT NOT NULL UNIQUE CHECK (name <> '' AND instr(name, '^') = 0),
    abbreviation   TEXT NOT NULL DEFAULT '' CHECK (instr(abbreviation, '^') = 0),
    needs_cosigner INTEGER NOT NULL DEFAULT 0 CHECK (needs_cosigner IN (0, 1))
);

CREATE TABLE doc_user_class_member (
    user_ien  INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    class_ien INTEGER NOT NULL REFERENCES doc_user_class (ien) ON DELETE CASCADE,
    PRIMARY KEY (user_ien, class_ien)
);

-- A note of the title written by a member of the class needs an expected cosigner.
CREATE TABLE title_cosign_class (
    title_ien INTEGER NOT NULL REFERENCES note_title (ien) ON DELETE CASCADE,
    class_ien INTEGER NOT NULL REFERENCES doc_user_class (ien) ON DELETE CASCADE,
    PRIMARY KEY (title_ien, class_ien)
);

-- The document's own fields. written_at stays the reference date-time and text its text; the
-- status is UNSIGNED, UNCOSIGNED, COMPLETED, AMENDED, DELETED or RETRACTED. An addendum has the
-- addendum title 81 and the document it is added to in addendum_to; an interdisciplinary entry
-- names its parent in id_parent. images: -1 when the attached images cannot be viewed.
-- lock_connection: the connection that holds locked_by's lock, tagged with the host's run; NULL
-- for a lock held elsewhere.
-- unclean: the text was last saved as part of a create and not yet followed by an update.
ALTER TABLE document ADD COLUMN title_ien       INTEGER REFERENCES note_title (ien);
ALTER TABLE document ADD COLUMN addendum_to     INTEGER REFERENCES document (ien) ON DELETE CASCADE;
ALTER TABLE document ADD COLUMN id_parent       INTEGER REFERENCES document (ien) ON DELETE SET NULL;
ALTER TABLE document ADD COLUMN location_ien    INTEGER REFERENCES location (ien);
ALTER TABLE document ADD COLUMN visit_at        TEXT;
ALTER TABLE document ADD COLUMN visit_category  TEXT NOT NULL DEFAULT '';
ALTER TABLE document ADD COLUMN cosigner_ien    INTEGER REFERENCES user_account (ien);
ALTER TABLE document ADD COLUMN subject         TEXT NOT NULL DEFAULT '';
ALTER TABLE document ADD COLUMN images          INTEGER NOT NULL DEFAULT 0 CHECK (images >= -1);
ALTER TABLE document ADD COLUMN clinproc_code   INTEGER NOT NULL DEFAULT 0;
ALTER TABLE document ADD COLUMN clinproc_at     TEXT;
ALTER TABLE document ADD COLUMN entered_at      TEXT;
ALTER TABLE document ADD COLUMN signed_at       TEXT;
ALTER TABLE document ADD COLUMN cosigned_at     TEXT;
ALTER TABLE document ADD COLUMN lock_connection INTEGER;
ALTER TABLE document ADD COLUMN unclean         INTEGER NOT NULL DEFAULT 0 CHECK (unclean IN (0, 1));
ALTER TABLE document ADD COLUMN delete_reason   TEXT NOT NULL DEFAULT '';
CREATE INDEX document_by_patient ON document (dfn, written_at);

CREATE TABLE additional_signer (
    document_ien INTEGER NOT NULL REFERENCES document (ien) ON DELETE CASCADE,
    user_ien     INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    signed_at    TEXT,
    PRIMARY KEY (document_ien, user_ien)
);

-- Pages of a text save that has not had its last page yet, by the connection that sends them.
CREATE TABLE text_page (
    document_ien INTEGER NOT NULL REFERENCES document (ien) ON DELETE CASCADE,
    connection   INTEGER NOT NULL,
    line_number  INTEGER NOT NULL CHECK (line_number > 0),
    text         TEXT NOT NULL,
    PRIMARY KEY (document_ien, connection, line_number)
);

-- sort_order: "A" or "D"; stored_view: the notes list's view in its twelve-piece form
CREATE TABLE doc_preference (
    user_ien     INTEGER PRIMARY KEY REFERENCES user_account (ien) ON DELETE CASCADE,
    location_ien INTEGER REFERENCES location (ien),
    sort_by      TEXT NOT NULL DEFAULT 'R',
    sort_order   TEXT NOT NULL DEFAULT 'D' CHECK (sort_order IN ('A', 'D')),
    ask_subject  INTEGER NOT NULL DEFAULT 0 CHECK (ask_subject IN (0, 1)),
    cosigner_ien INTEGER REFERENCES user_account (ien),
    max_notes    INTEGER NOT NULL DEFAULT 0 CHECK (max_notes >= 0),
    stored_view  TEXT NOT NULL DEFAULT ''
);

CREATE TABLE personal_title (
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    position   INTEGER NOT NULL,
    title_ien  INTEGER NOT NULL REFERENCES note_title (ien) ON DELETE CASCADE,
    is_default INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    PRIMARY KEY (user_ien, title_ien)
);
CREATE UNIQUE INDEX personal_title_one_default ON personal_title (user_ien) WHERE is_default = 1;
