-- Destination table of the example sessions.
DROP TABLE IF EXISTS orders;
CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer_name TEXT NOT NULL,
  customer_email TEXT,
  ordered DATETIME,
  shipped DATE,
  total REAL,
  first_sku TEXT,
  first_qty INTEGER,
  paid BOOLEAN,
  note TEXT
);
