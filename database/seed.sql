-- Sample data, kept for reference only and never applied by the application.
-- It predates the categories table: products still carry a free-text category column,
-- so it does not match the current schema and must not be run against a live database.

INSERT OR IGNORE INTO godowns (id, name, location) VALUES
    (1, 'Main Godown', 'Station Road'),
    (2, 'Yard 2', 'Industrial Area');

INSERT OR IGNORE INTO products (id, design_no, size, quantity_per_box, category, price) VALUES
    (1, 'VT-1201', '600x600', 4, 'Tiles', 520),
    (2, 'WL-3045', '300x450', 8, 'Tiles', 410),
    (3, 'MK-WHITE', '96x48', 1, 'Marble', 145),
    (4, 'GR-BLACK', '108x54', 1, 'Granite', 180),
    (5, 'KOTA-BLUE', '24x24', 1, 'Kota', 38);

INSERT OR IGNORE INTO stock (product_id, godown_id, quantity) VALUES
    (1, 1, 120),
    (2, 1, 80),
    (3, 2, 15),
    (4, 2, 10),
    (5, 2, 400);

INSERT OR IGNORE INTO customers (id, name, phone, address) VALUES
    (1, 'Sharma Constructions', '9876543210', 'Civil Lines'),
    (2, 'Ramesh Patel', '9123456780', 'Gandhi Nagar');
