-- The encounter location a cover job was started for: its reminders are evaluated there, as the
-- chart evaluates them, so that the background list and the chart's own read alike.
ALTER TABLE cover_job ADD COLUMN location INTEGER NOT NULL DEFAULT 0 CHECK (location >= 0);
