-- A service user's level on the service, which the consults tab's action menus read; a user who
-- is not one of the service's is at level 1.
ALTER TABLE consult_service_user ADD COLUMN level INTEGER NOT NULL DEFAULT 2 CHECK (level BETWEEN 2 AND 9);
