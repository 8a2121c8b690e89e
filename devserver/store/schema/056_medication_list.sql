-- What the medications tab lists of a medication beyond the cover sheet's line: the order it came
-- from, the pharmacy's kind marker ("~OP", "~UD", "~IV", "~CP", "~YQ"; empty: by its ID), the
-- location it is given at, the refills left, the last fill, and its instruction lines (separated
-- by line feeds; empty: the name, then the sig on a line of its own).
ALTER TABLE medication ADD COLUMN order_ien INTEGER;
ALTER TABLE medication ADD COLUMN marker TEXT NOT NULL DEFAULT ''
    CHECK (marker = '' OR (substr(marker, 1, 1) = '~' AND instr(marker, '^') = 0 AND instr(marker, ':') = 0));
ALTER TABLE medication ADD COLUMN location TEXT NOT NULL DEFAULT '' CHECK (instr(location, '^') = 0);
ALTER TABLE medication ADD COLUMN refills TEXT NOT NULL DEFAULT '' CHECK (instr(refills, '^') = 0);
ALTER TABLE medication ADD COLUMN last_fill TEXT;
ALTER TABLE medication ADD COLUMN instructions TEXT NOT NULL DEFAULT '' CHECK (instr(instructions, '^') = 0);
