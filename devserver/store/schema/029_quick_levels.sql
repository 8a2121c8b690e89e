-- How far the user sees a quick order before it is placed: 0 the dialog opens, 1 it is accepted
-- without a window, 2 its text is shown first, 8 it cannot be ordered (the refusal says why).
ALTER TABLE quick_order ADD COLUMN quick_level INTEGER NOT NULL DEFAULT 0 CHECK (quick_level IN (0, 1, 2, 8));
ALTER TABLE quick_order ADD COLUMN refusal TEXT NOT NULL DEFAULT '';
