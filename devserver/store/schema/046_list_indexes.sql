-- What the patient's note list asks of each document: whether it has addenda or
-- interdisciplinary entries, found through these rather than by reading every document.
CREATE INDEX document_by_addendum_to ON document (addendum_to);
CREATE INDEX document_by_id_parent ON document (id_parent);
