-- How an order reached its service: E electronically entered, V verbal, P telephoned, I by policy,
-- W written (signed on the chart). A verbal or telephoned order still owes its signature; a policy
-- order needs none.
ALTER TABLE order_entry ADD COLUMN nature TEXT NOT NULL DEFAULT 'E' CHECK (nature IN ('E', 'V', 'P', 'I', 'W'));
