-- Outside medications: the statements a documented herbal, over-the-counter or elsewhere
-- prescribed medication may carry, in the order the dialog lists them.
CREATE TABLE outside_med_statement (
    ien  INTEGER PRIMARY KEY CHECK (ien > 0),
    seq  INTEGER NOT NULL,
    text TEXT NOT NULL UNIQUE CHECK (text <> '' AND instr(text, '^') = 0 AND instr(text, char(10)) = 0)
);
