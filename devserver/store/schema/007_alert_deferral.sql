-- A recipient may put an alert aside until a later time: it leaves his list until then.
ALTER TABLE alert_recipient ADD COLUMN deferred_until TEXT;   -- store time; NULL when not deferred
