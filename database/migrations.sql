-- Stonewick Manager database schema.
-- Run at every start: every statement is safe to repeat on an up-to-date database.
-- Columns and tables that older databases lack are added by the upgrade steps in initDatabase.

PRAGMA foreign_keys = ON;

-- Shop details printed on documents (a single row, id 1)
CREATE TABLE IF NOT EXISTS company_settings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    name TEXT NOT NULL,
    address TEXT,
    phone TEXT,
    email TEXT,
    gstin TEXT,
    logo_path TEXT,
    upi_id TEXT,
    terms_conditions TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

INSERT OR IGNORE INTO company_settings (id, name) VALUES (1, 'My Business');

-- Application-wide settings (a single row, id 1)
CREATE TABLE IF NOT EXISTS app_settings (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    theme TEXT DEFAULT 'light' CHECK (theme IN ('light', 'dark')),
    currency TEXT DEFAULT 'INR',
    low_stock_threshold INTEGER DEFAULT 10,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

INSERT OR IGNORE INTO app_settings (id) VALUES (1);

-- Manufacturers and brands
CREATE TABLE IF NOT EXISTS companies (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_companies_name ON companies(name);

CREATE TRIGGER IF NOT EXISTS update_companies_timestamp
AFTER UPDATE ON companies
FOR EACH ROW
BEGIN
    UPDATE companies SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

-- Product categories; ids 2 (Marble) and 3 (Granite) mark stone
CREATE TABLE IF NOT EXISTS product_categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_product_categories_name ON product_categories(name);

INSERT OR IGNORE INTO product_categories (id, name) VALUES (1, 'Tiles');
INSERT OR IGNORE INTO product_categories (id, name) VALUES (2, 'Marble');
INSERT OR IGNORE INTO product_categories (id, name) VALUES (3, 'Granite');
INSERT OR IGNORE INTO product_categories (id, name) VALUES (4, 'Kota');

-- Catalogue
CREATE TABLE IF NOT EXISTS products (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    design_no TEXT NOT NULL,
    size TEXT,
    quantity_per_box INTEGER DEFAULT 1,
    company_id INTEGER REFERENCES companies(id) ON DELETE SET NULL,
    category_id INTEGER REFERENCES product_categories(id) ON DELETE SET NULL,
    price REAL NOT NULL DEFAULT 0,
    low_stock_alert INTEGER DEFAULT 10,
    image_path TEXT,
    description TEXT,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_products_design_no ON products(design_no);

CREATE TABLE IF NOT EXISTS product_attributes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE CASCADE,
    attribute_name TEXT NOT NULL,
    attribute_value TEXT NOT NULL
);

CREATE INDEX IF NOT EXISTS idx_product_attributes_product ON product_attributes(product_id);

-- Warehouses and stock
CREATE TABLE IF NOT EXISTS godowns (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    location TEXT,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_godowns_name ON godowns(name);

CREATE TABLE IF NOT EXISTS stock (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE CASCADE,
    godown_id INTEGER NOT NULL REFERENCES godowns(id) ON DELETE CASCADE,
    quantity REAL NOT NULL DEFAULT 0,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    UNIQUE (product_id, godown_id)
);

CREATE INDEX IF NOT EXISTS idx_stock_product ON stock(product_id);
CREATE INDEX IF NOT EXISTS idx_stock_godown ON stock(godown_id);

-- Stock movements; quantity is negative for goods leaving a godown
CREATE TABLE IF NOT EXISTS stock_transactions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE CASCADE,
    godown_id INTEGER NOT NULL REFERENCES godowns(id) ON DELETE CASCADE,
    quantity REAL NOT NULL,
    transaction_type TEXT NOT NULL CHECK (transaction_type IN ('IN', 'OUT', 'TRANSFER', 'SALE', 'ADJUSTMENT')),
    reference_type TEXT,
    reference_id INTEGER,
    from_godown_id INTEGER REFERENCES godowns(id),
    to_godown_id INTEGER REFERENCES godowns(id),
    notes TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_stock_transactions_product ON stock_transactions(product_id);
CREATE INDEX IF NOT EXISTS idx_stock_transactions_godown ON stock_transactions(godown_id);
CREATE INDEX IF NOT EXISTS idx_stock_transactions_date ON stock_transactions(created_at);

-- Customers; a positive balance is owed to the shop, a negative one is advance credit
CREATE TABLE IF NOT EXISTS customers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    phone TEXT,
    email TEXT,
    address TEXT,
    gstin TEXT,
    balance REAL DEFAULT 0,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_customers_name ON customers(name);
CREATE INDEX IF NOT EXISTS idx_customers_phone ON customers(phone);

-- Invoices and their lines
CREATE TABLE IF NOT EXISTS sales (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    invoice_number TEXT NOT NULL UNIQUE,
    customer_id INTEGER REFERENCES customers(id) ON DELETE SET NULL,
    sale_date DATETIME DEFAULT CURRENT_TIMESTAMP,
    reminder_date DATE,
    subtotal REAL NOT NULL DEFAULT 0,
    discount REAL DEFAULT 0,
    tax REAL DEFAULT 0,
    total REAL NOT NULL DEFAULT 0,
    paid REAL DEFAULT 0,
    balance REAL DEFAULT 0,
    payment_status TEXT DEFAULT 'PENDING' CHECK (payment_status IN ('PAID', 'PARTIAL', 'PENDING')),
    notes TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_sales_customer ON sales(customer_id);
CREATE INDEX IF NOT EXISTS idx_sales_date ON sales(sale_date);
CREATE INDEX IF NOT EXISTS idx_sales_invoice ON sales(invoice_number);

CREATE TABLE IF NOT EXISTS sale_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id INTEGER NOT NULL REFERENCES sales(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE RESTRICT,
    quantity REAL NOT NULL,
    unit_price REAL NOT NULL,
    discount REAL DEFAULT 0,
    tax REAL DEFAULT 0,
    total REAL NOT NULL,
    unit_type TEXT DEFAULT 'BOX' CHECK (unit_type IN ('BOX', 'SQFT', 'SQMETER', 'RFT', 'PIECE', 'SLAB')),
    length REAL,
    width REAL,
    area REAL,
    wastage_percent REAL DEFAULT 0,
    polishing_charge REAL DEFAULT 0,
    edge_cutting_charge REAL DEFAULT 0,
    cutting_type TEXT
);

CREATE INDEX IF NOT EXISTS idx_sale_items_sale ON sale_items(sale_id);
CREATE INDEX IF NOT EXISTS idx_sale_items_product ON sale_items(product_id);

-- Which godown gave how much for each invoice line, so a deduction can be undone
CREATE TABLE IF NOT EXISTS sale_item_stock_deductions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_item_id INTEGER NOT NULL REFERENCES sale_items(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE RESTRICT,
    godown_id INTEGER NOT NULL REFERENCES godowns(id) ON DELETE RESTRICT,
    quantity REAL NOT NULL
);

CREATE INDEX IF NOT EXISTS idx_sale_stock_deductions_sale_item ON sale_item_stock_deductions(sale_item_id);

-- Payments; sale_id is null for opening-balance and advance payments
CREATE TABLE IF NOT EXISTS payments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id INTEGER REFERENCES sales(id) ON DELETE CASCADE,
    customer_id INTEGER REFERENCES customers(id) ON DELETE SET NULL,
    amount REAL NOT NULL,
    payment_date DATETIME DEFAULT CURRENT_TIMESTAMP,
    payment_method TEXT DEFAULT 'CASH' CHECK (payment_method IN ('CASH', 'CARD', 'UPI', 'CHEQUE', 'BANK_TRANSFER', 'ADVANCE')),
    notes TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_payments_sale ON payments(sale_id);
CREATE INDEX IF NOT EXISTS idx_payments_customer ON payments(customer_id);
CREATE INDEX IF NOT EXISTS idx_payments_date ON payments(payment_date);

-- Reminders
CREATE TABLE IF NOT EXISTS reminders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    title TEXT NOT NULL,
    description TEXT,
    reminder_type TEXT NOT NULL CHECK (reminder_type IN ('PAYMENT', 'LOW_STOCK', 'GENERAL')),
    reference_type TEXT,
    reference_id INTEGER,
    reminder_date DATETIME NOT NULL,
    status TEXT DEFAULT 'PENDING' CHECK (status IN ('PENDING', 'COMPLETED', 'DISMISSED')),
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_reminders_date ON reminders(reminder_date);
CREATE INDEX IF NOT EXISTS idx_reminders_status ON reminders(status);
CREATE INDEX IF NOT EXISTS idx_reminders_type ON reminders(reminder_type);

-- Keep updated_at current on every update
CREATE TRIGGER IF NOT EXISTS update_products_timestamp
AFTER UPDATE ON products
FOR EACH ROW
BEGIN
    UPDATE products SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS update_godowns_timestamp
AFTER UPDATE ON godowns
FOR EACH ROW
BEGIN
    UPDATE godowns SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS update_stock_timestamp
AFTER UPDATE ON stock
FOR EACH ROW
BEGIN
    UPDATE stock SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS update_customers_timestamp
AFTER UPDATE ON customers
FOR EACH ROW
BEGIN
    UPDATE customers SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS update_sales_timestamp
AFTER UPDATE ON sales
FOR EACH ROW
BEGIN
    UPDATE sales SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS update_reminders_timestamp
AFTER UPDATE ON reminders
FOR EACH ROW
BEGIN
    UPDATE reminders SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS update_company_settings_timestamp
AFTER UPDATE ON company_settings
FOR EACH ROW
BEGIN
    UPDATE company_settings SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS update_app_settings_timestamp
AFTER UPDATE ON app_settings
FOR EACH ROW
BEGIN
    UPDATE app_settings SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;

-- GST rates; is_default marks the rates shipped with the application
CREATE TABLE IF NOT EXISTS gst_rates (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    rate REAL NOT NULL,
    is_default INTEGER DEFAULT 0,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

INSERT OR IGNORE INTO gst_rates (id, name, rate, is_default) VALUES (1, 'No GST', 0, 1);
INSERT OR IGNORE INTO gst_rates (id, name, rate, is_default) VALUES (2, 'GST 5%', 5, 1);
INSERT OR IGNORE INTO gst_rates (id, name, rate, is_default) VALUES (3, 'GST 12%', 12, 1);
INSERT OR IGNORE INTO gst_rates (id, name, rate, is_default) VALUES (4, 'GST 18%', 18, 1);

-- Names of cuts offered for stone lines
CREATE TABLE IF NOT EXISTS cutting_types (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    active INTEGER DEFAULT 1,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_cutting_types_name ON cutting_types(name);

-- Returns; a return need not belong to a sale
CREATE TABLE IF NOT EXISTS returns (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    return_number TEXT NOT NULL UNIQUE,
    sale_id INTEGER REFERENCES sales(id) ON DELETE CASCADE,
    customer_id INTEGER REFERENCES customers(id) ON DELETE SET NULL,
    return_date DATETIME DEFAULT CURRENT_TIMESTAMP,
    return_type TEXT DEFAULT 'PARTIAL' CHECK (return_type IN ('FULL', 'PARTIAL')),
    subtotal REAL NOT NULL DEFAULT 0,
    refund_amount REAL NOT NULL DEFAULT 0,
    refund_method TEXT DEFAULT 'CREDIT' CHECK (refund_method IN ('CASH', 'CREDIT', 'ADJUSTMENT')),
    notes TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
);

CREATE INDEX IF NOT EXISTS idx_returns_sale ON returns(sale_id);
CREATE INDEX IF NOT EXISTS idx_returns_customer ON returns(customer_id);
CREATE INDEX IF NOT EXISTS idx_returns_date ON returns(return_date);

CREATE TABLE IF NOT EXISTS return_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    return_id INTEGER NOT NULL REFERENCES returns(id) ON DELETE CASCADE,
    sale_item_id INTEGER REFERENCES sale_items(id) ON DELETE CASCADE,
    product_id INTEGER NOT NULL REFERENCES products(id) ON DELETE RESTRICT,
    returned_quantity REAL NOT NULL,
    unit_price REAL NOT NULL,
    total REAL NOT NULL,
    unit_type TEXT DEFAULT 'BOX',
    returned_area REAL,
    reason TEXT,
    godown_id INTEGER REFERENCES godowns(id) ON DELETE SET NULL
);

CREATE INDEX IF NOT EXISTS idx_return_items_return ON return_items(return_id);
CREATE INDEX IF NOT EXISTS idx_return_items_product ON return_items(product_id);

CREATE TRIGGER IF NOT EXISTS update_returns_timestamp
AFTER UPDATE ON returns
FOR EACH ROW
BEGIN
    UPDATE returns SET updated_at = CURRENT_TIMESTAMP WHERE id = NEW.id;
END;
