-- A user's preferred titles are kept per document class, with one default in each class: a
-- consult title may stand in the consults list and in the progress notes list at once, and a
-- discharge summary default no longer takes the progress note default's place. A row added
-- without its class takes the title's own class.
CREATE TABLE personal_title_by_class (
    user_ien   INTEGER NOT NULL REFERENCES user_account (ien) ON DELETE CASCADE,
    class_ien  INTEGER,
    position   INTEGER NOT NULL,
    title_ien  INTEGER NOT NULL REFERENCES note_title (ien) ON DELETE CASCADE,
    is_default INTEGER NOT NULL DEFAULT 0 CHECK (is_default IN (0, 1)),
    PRIMARY KEY (user_ien, class_ien, title_ien)
);
INSERT INTO personal_title_by_class (user_ien, class_ien, position, title_ien, is_default)
SELECT p.user_ien, t.class, p.position, p.title_ien, p.is_default
  FROM personal_title p JOIN note_title t ON t.ien = p.title_ien;
DROP TABLE personal_title;
ALTER TABLE personal_title_by_class RENAME TO personal_title;
CREATE UNIQUE INDEX personal_title_one_default ON personal_title (user_ien, class_ien) WHERE is_default = 1;
CREATE TRIGGER personal_title_own_class AFTER INSERT ON personal_title WHEN NEW.class_ien IS NULL
BEGIN
    UPDATE personal_title SET class_ien = (SELECT class FROM note_title WHERE ien = NEW.title_ien)
     WHERE rowid = NEW.rowid;
END;
