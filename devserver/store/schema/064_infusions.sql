-- The infusion dialogs: a dialog's own form, for a dialog that no write-orders list names (the
-- clinic infusion dialog is reached only by steering), and the units and volumes of the IV
-- solutions and additives.
ALTER TABLE order_dialog ADD COLUMN form_id INTEGER NOT NULL DEFAULT 0 CHECK (form_id >= 0);

-- units ("ML", "MEQ"); the volumes a solution comes in, '^'-separated with the default first
-- ('' for an additive, whose strength the user types)
CREATE TABLE iv_amount (
    orderable_ien INTEGER PRIMARY KEY REFERENCES orderable_item (ien) ON DELETE CASCADE,
    units         TEXT NOT NULL CHECK (instr(units, '^') = 0),
    volumes       TEXT NOT NULL DEFAULT ''
);
