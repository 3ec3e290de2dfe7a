// The new-product form's contents and its draft.
#include "catalogue/ProductDraft.h"

#include "main/KeyValueStore.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace {

// JSON numbers are doubles, so ids are exact up to 2^53. A missing id is written as null, which
// idFrom reads back as none.
QJsonValue idOrNull(const std::optional<qint64> &id)
{
    return id ? QJsonValue(double(*id)) : QJsonValue(QJsonValue::Null);
}

// Accepts only whole numbers above 0: 7 is kept, while 0, -2, 3.5 and the text "7" all give no id.
std::optional<qint64> idFrom(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number <= 0 || number != std::floor(number))
        return std::nullopt;
    return qint64(number);
}

} // namespace

// Decides the draft's fate in two places: formChanged removes the stored draft when this is false,
// and restorable refuses to return one.
bool ProductForm::hasContent() const
{
    return !designNo.isEmpty() || !size.isEmpty() || !description.isEmpty() || !hsnCode.isEmpty() || companyId
           || categoryId || price > 0;
}

ProductForm ProductForm::of(const Product &product)
{
    ProductForm form;
    form.designNo = product.designNo;
    form.size = product.size;
    form.quantityPerBox = product.quantityPerBox > 0 ? product.quantityPerBox : 1;
    form.companyId = product.companyId;
    form.categoryId = product.categoryId;
    form.price = product.price;
    form.lowStockAlert = product.lowStockAlert > 0 ? product.lowStockAlert : 10;
    form.description = product.description;
    form.hsnCode = product.hsnCode;
    return form;
}

// A missing company or category becomes 0 here, unlike in toJson, which writes null. Nothing is
// validated or trimmed on the way.
NewProduct ProductForm::toNewProduct() const
{
    NewProduct product;
    product.designNo = designNo;
    product.size = size;
    product.quantityPerBox = quantityPerBox;
    product.companyId = companyId.value_or(0);
    product.categoryId = categoryId.value_or(0);
    product.price = price;
    product.lowStockAlert = lowStockAlert;
    product.description = description;
    product.hsnCode = hsnCode;
    return product;
}

QJsonObject ProductForm::toJson() const
{
    return QJsonObject{
        {QStringLiteral("design_no"), designNo},
        {QStringLiteral("size"), size},
        {QStringLiteral("quantity_per_box"), quantityPerBox},
        {QStringLiteral("company_id"), idOrNull(companyId)},
        {QStringLiteral("category_id"), idOrNull(categoryId)},
        {QStringLiteral("price"), price},
        {QStringLiteral("low_stock_alert"), lowStockAlert},
        {QStringLiteral("description"), description},
        {QStringLiteral("hsn_code"), hsnCode},
    };
}

// Tolerates missing or mistyped fields by falling back to a fresh form's values, so a damaged
// draft still yields a usable form.
ProductForm ProductForm::fromJson(const QJsonObject &object)
{
    ProductForm form;
    form.designNo = object.value(QStringLiteral("design_no")).toString();
    form.size = object.value(QStringLiteral("size")).toString();
    // toInt falls back to 1 for a missing, non-numeric or fractional value, and max lifts 0 and
    // negatives: 2.5 and -4 both become 1.
    form.quantityPerBox = std::max(1, object.value(QStringLiteral("quantity_per_box")).toInt(1));
    form.companyId = idFrom(object.value(QStringLiteral("company_id")));
    form.categoryId = idFrom(object.value(QStringLiteral("category_id")));
    const double price = object.value(QStringLiteral("price")).toDouble(0);
    form.price = std::isfinite(price) && price > 0 ? price : 0;
    const int alert = object.value(QStringLiteral("low_stock_alert")).toInt(10);
    form.lowStockAlert = alert > 0 ? alert : 10;
    form.description = object.value(QStringLiteral("description")).toString();
    form.hsnCode = object.value(QStringLiteral("hsn_code")).toString();
    return form;
}

// Storage and clock are held by reference, so both must outlive the keeper.
ProductDraftKeeper::ProductDraftKeeper(KeyValueStore &storage, const Clock &clock, QObject *parent)
    : QObject(parent), m_storage(storage), m_clock(clock)
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(saveDelayMs);
    // Nothing is connected to this timer's timeout; it serves only as a window that formChanged
    // and isQuiet test with isActive.
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_pending, &QTimer::timeout, this, &ProductDraftKeeper::save);
}

// Only reads: a draft that is refused stays in storage until a later save or removal replaces it.
std::optional<ProductDraft> ProductDraftKeeper::restorable() const
{
    const std::optional<QString> stored = m_storage.getItem(QLatin1String(storageKey));
    if (!stored)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (!object.value(QStringLiteral("formData")).isObject())
        return std::nullopt;
    ProductDraft draft;
    draft.form = ProductForm::fromJson(object.value(QStringLiteral("formData")).toObject());
    // Checked after fromJson has cleaned the values, so a draft whose only entry was a price of -5
    // counts as empty.
    if (!draft.form.hasContent())
        return std::nullopt;
    const QJsonValue opening = object.value(QStringLiteral("openingStock"));
    if (opening.isObject()) {
        OpeningStock stock;
        // A bad godown id becomes 0 and a bad quantity 0, either of which makes isWanted false;
        // the rest of the draft is still restored.
        stock.godownId = idFrom(opening.toObject().value(QStringLiteral("godown_id"))).value_or(0);
        const double quantity = opening.toObject().value(QStringLiteral("quantity")).toDouble(0);
        stock.quantity = std::isfinite(quantity) && quantity > 0 ? quantity : 0;
        draft.openingStock = stock;
    }
    draft.modalOpen = object.value(QStringLiteral("modalOpen")).toBool();
    draft.savedAt = object.value(QStringLiteral("savedAt")).toString();
    return draft;
}

// Stops a save already waiting, which would otherwise fire inside the quiet time. Calling it again
// starts the 500 ms afresh.
void ProductDraftKeeper::keepQuiet()
{
    m_pending.stop();
    m_quiet.start();
}

void ProductDraftKeeper::formChanged(const ProductForm &form, const OpeningStock &openingStock, bool modalOpen)
{
    // Must come before the content check, or the form emptied by Cancel would delete the stored
    // draft. Changes arriving now are dropped, not queued, so they are saved only if another
    // change follows later.
    if (m_quiet.isActive())
        return;
    if (!form.hasContent()) {
        // The waiting save goes first; left running, it would write the older m_latest back after
        // the removal.
        m_pending.stop();
        m_storage.removeItem(QLatin1String(storageKey));
        return;
    }
    // The save time stays blank here because save stamps the moment of writing.
    m_latest = ProductDraft{form, openingStock, modalOpen, QString()};
    // Changes at 0, 200 and 400 ms lead to one save, at about 700 ms, holding the last form.
    m_pending.start(); // a newer change puts the save off again
}

// Cancels the waiting save as well, so a product just saved does not come back as a draft. The
// quiet time is left as it is.
void ProductDraftKeeper::remove()
{
    m_pending.stop();
    m_storage.removeItem(QLatin1String(storageKey));
}

// Runs when m_pending times out and writes whatever formChanged last put in m_latest. The keys
// must match those restorable reads.
void ProductDraftKeeper::save()
{
    const OpeningStock opening = m_latest.openingStock.value_or(OpeningStock());
    const QJsonObject object{
        {QStringLiteral("formData"), m_latest.form.toJson()},
        {QStringLiteral("openingStock"), QJsonObject{{QStringLiteral("godown_id"), double(opening.godownId)},
                                                     {QStringLiteral("quantity"), opening.quantity}}},
        {QStringLiteral("modalOpen"), m_latest.modalOpen},
        {QStringLiteral("savedAt"), m_clock.now().toUTC().toString(Qt::ISODateWithMs)},
    };
    // A draft that cannot be written is only a draft: the form goes on as it is.
    if (m_storage.setItem(QLatin1String(storageKey),
                          QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))))
        Q_EMIT saved();
}
