// The draft of an unfinished new product: what counts as content, when it is saved and removed,
// the quiet time after a restore or a Cancel, and which stored drafts can be restored.
#include "TestEnvironment.h"
#include "support/FixedClock.h"

#include "catalogue/ProductDraft.h"
#include "main/TemporaryKeyValueStore.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>

// Drives a ProductDraftKeeper with form changes and checks both the text that lands in its store
// and the draft it reads back. Each test builds its own store and keeper, so no draft carries
// over; the tests share just the clock and the storage key. Saving is put off by a timer that
// needs a running event loop: a test waits on the saved signal where a save must come, and sits
// out saveDelayMs and a margin where none may. The tests with a _data method run once for each of
// its rows.
Q_DECLARE_METATYPE(ProductForm)

namespace {

const QString key = QLatin1String(ProductDraftKeeper::storageKey);

ProductForm withDesign(const QString &designNo)
{
    ProductForm form;
    form.designNo = designNo;
    return form;
}

// Reads the raw JSON past the keeper, so the stored field names are checked too. A missing key or
// broken text gives an empty object, which then fails the field comparisons instead of crashing.
QJsonObject stored(const KeyValueStore &storage)
{
    return QJsonDocument::fromJson(storage.getItem(key).value_or(QString()).toUtf8()).object();
}

// A store whose writes all fail, as on a full disk.
class RefusingStore : public TemporaryKeyValueStore
{
public:
    // Just the write is overridden: reads still go to the base class, which never receives a value
    // and so finds nothing.
    bool setItem(const QString &, const QString &) override { return false; }
};

} // namespace

class ProductDraftTest : public QObject
{
    Q_OBJECT

public:
    explicit ProductDraftTest(TestEnvironment &) {}

private Q_SLOTS:
    void whatCountsAsContent_data();
    void whatCountsAsContent();
    void savedOncePausedAndReadBack();
    void formLeftEmptyRemovesTheDraftAtOnce();
    void quietAfterARestoreOrCancel();
    void removedAfterCreating();
    void whichStoredDraftsRestore_data();
    void whichStoredDraftsRestore();
    void failingWriteIsOnlyADraftLost();

private:
    // Handed to each keeper, so that the savedAt text can be compared exactly.
    FixedClock m_clock{QDateTime(QDate(2026, 12, 15), QTime(10, 30), Qt::UTC)};
};

void ProductDraftTest::whatCountsAsContent_data()
{
    QTest::addColumn<ProductForm>("form");
    QTest::addColumn<bool>("hasContent");

    // Starts from a fresh form for each row, so a row differs from "fresh form" in the one field
    // it names.
    const auto changed = [](const std::function<void(ProductForm &)> &change) {
        ProductForm form;
        change(form);
        return form;
    };
    QTest::newRow("fresh form") << ProductForm() << false;
    // Sets the box quantity to something other than its default of 1 and still expects no content:
    // this field alone never makes a draft.
    QTest::newRow("box quantity 5 alone") << changed([](ProductForm &f) { f.quantityPerBox = 5; }) << false;
    QTest::newRow("low-stock alert alone") << changed([](ProductForm &f) { f.lowStockAlert = 3; }) << false;
    QTest::newRow("price 1") << changed([](ProductForm &f) { f.price = 1; }) << true;
    QTest::newRow("design number") << withDesign(QStringLiteral("D-1")) << true;
    QTest::newRow("size") << changed([](ProductForm &f) { f.size = QStringLiteral("60x60"); }) << true;
    QTest::newRow("description") << changed([](ProductForm &f) { f.description = QStringLiteral("glossy"); }) << true;
    QTest::newRow("company") << changed([](ProductForm &f) { f.companyId = 3; }) << true;
    QTest::newRow("category") << changed([](ProductForm &f) { f.categoryId = 2; }) << true;
    QTest::newRow("HSN code") << changed([](ProductForm &f) { f.hsnCode = QStringLiteral("6907"); }) << true;
}

void ProductDraftTest::whatCountsAsContent()
{
    QFETCH(ProductForm, form);
    QFETCH(bool, hasContent);
    QCOMPARE(form.hasContent(), hasContent);

    // Only a form with content is kept.
    TemporaryKeyValueStore storage;
    ProductDraftKeeper keeper(storage, m_clock);
    QSignalSpy saved(&keeper, &ProductDraftKeeper::saved);
    // The opening stock is filled in for the rows without content too, which shows that stock
    // alone does not get a form saved.
    keeper.formChanged(form, OpeningStock{2, 20}, true);
    // wait() returns true as soon as the signal comes and false on timeout, so its result is the
    // expectation itself. Rows without content use up the whole delay and the 150 ms margin.
    QCOMPARE(saved.wait(ProductDraftKeeper::saveDelayMs + 150), hasContent);
    QCOMPARE(storage.getItem(key).has_value(), hasContent);
    // What was kept comes back as it was typed.
    if (hasContent)
        QCOMPARE(keeper.restorable()->form, form);
}

void ProductDraftTest::savedOncePausedAndReadBack()
{
    TemporaryKeyValueStore storage;
    ProductDraftKeeper keeper(storage, m_clock);
    QSignalSpy saved(&keeper, &ProductDraftKeeper::saved);
    QElapsedTimer typing;
    typing.start();
    // Typing "D-12": each key puts the save off again.
    for (const QString &text :
         {QStringLiteral("D"), QStringLiteral("D-"), QStringLiteral("D-1"), QStringLiteral("D-12")}) {
        // The keys fall at about 0, 100, 200 and 300 ms. Each pause has to stay shorter than
        // saveDelayMs, or a save would slip in between two keys.
        keeper.formChanged(withDesign(text), OpeningStock{4, 20}, true);
        QTest::qWait(100);
    }
    // Must come before the wait below, which counts only a signal sent after it starts.
    QVERIFY(saved.isEmpty());
    QVERIFY(saved.wait(1000));
    // Counted from the last key (a coarse timer may fire a few per cent early).
    QVERIFY2(typing.elapsed() >= 3 * 100 + ProductDraftKeeper::saveDelayMs * 9 / 10,
             qPrintable(QString::number(typing.elapsed())));
    // Sits out another full delay, so that a second save left over from an earlier key would show
    // up in the count.
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QCOMPARE(saved.size(), 1);

    const QJsonObject draft = stored(storage);
    QCOMPARE(draft.value(QStringLiteral("formData")).toObject().value(QStringLiteral("design_no")).toString(),
             QStringLiteral("D-12"));
    // Never set by withDesign(), so the 1 is the default of a fresh form, written out with the
    // rest.
    QCOMPARE(draft.value(QStringLiteral("formData")).toObject().value(QStringLiteral("quantity_per_box")).toInt(), 1);
    // An unset company must be stored as an explicit null: for a key left out, value() gives
    // Undefined, and isNull() is false for that.
    QVERIFY(draft.value(QStringLiteral("formData")).toObject().value(QStringLiteral("company_id")).isNull());
    QCOMPARE(draft.value(QStringLiteral("openingStock")).toObject().value(QStringLiteral("godown_id")).toInt(), 4);
    QCOMPARE(draft.value(QStringLiteral("openingStock")).toObject().value(QStringLiteral("quantity")).toDouble(), 20.0);
    QCOMPARE(draft.value(QStringLiteral("modalOpen")).toBool(), true);
    QCOMPARE(draft.value(QStringLiteral("savedAt")).toString(), QStringLiteral("2026-12-15T10:30:00.000Z"));

    const std::optional<ProductDraft> restored = keeper.restorable();
    QVERIFY(restored);
    QCOMPARE(restored->form, withDesign(QStringLiteral("D-12")));
    // QCOMPARE needs the same type on both sides, hence the expected stock wrapped in an optional.
    QCOMPARE(restored->openingStock, std::optional<OpeningStock>(OpeningStock{4, 20}));
}

void ProductDraftTest::formLeftEmptyRemovesTheDraftAtOnce()
{
    TemporaryKeyValueStore storage;
    ProductDraftKeeper keeper(storage, m_clock);
    QSignalSpy saved(&keeper, &ProductDraftKeeper::saved);
    keeper.formChanged(withDesign(QStringLiteral("D-1")), OpeningStock(), true);
    QVERIFY(saved.wait(1000));
    // A new key, then every field cleared before the save is due: nothing comes back.
    keeper.formChanged(withDesign(QStringLiteral("D-12")), OpeningStock(), true);
    // Opening stock is still filled in here, yet the empty form decides: the draft goes.
    keeper.formChanged(ProductForm(), OpeningStock{4, 20}, true);
    // No event loop runs between the change and this check, so the removal has to happen inside
    // formChanged() and not on the timer.
    QVERIFY(!storage.getItem(key));
    QVERIFY(!keeper.hasPendingSave());
    // Outlasts the delay of the "D-12" change: had its save only been hidden and not dropped, the
    // draft would be back by now.
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QVERIFY(!storage.getItem(key));
    QCOMPARE(saved.size(), 1);
}

void ProductDraftTest::quietAfterARestoreOrCancel()
{
    TemporaryKeyValueStore storage;
    ProductDraftKeeper keeper(storage, m_clock);
    QSignalSpy saved(&keeper, &ProductDraftKeeper::saved);
    keeper.formChanged(withDesign(QStringLiteral("D-7")), OpeningStock(), true);
    QVERIFY(saved.wait(1000));
    // The exact text is kept for comparison, so any rewrite with other content during the quiet
    // time is noticed.
    const QString draft = storage.getItem(key).value();

    // Cancel resets the form: the emptied form and the closing leave the draft as it was, and a
    // save already due is dropped.
    keeper.formChanged(withDesign(QStringLiteral("D-77")), OpeningStock(), true);
    // Has to come before the form is emptied: outside the quiet time an empty form removes the
    // stored draft at once.
    keeper.keepQuiet();
    keeper.formChanged(ProductForm(), OpeningStock(), false);
    // A form with content is ignored as well while quiet, as when a restore fills in the fields.
    keeper.formChanged(withDesign(QStringLiteral("restored")), OpeningStock(), true);
    // Checked before the wait, since the quiet time ends by itself.
    QVERIFY(keeper.isQuiet());
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QCOMPARE(storage.getItem(key), std::optional<QString>(draft));
    // The text alone would not show a second save of the same form, because the fixed clock gives
    // it the same savedAt; the count does.
    QCOMPARE(saved.size(), 1);

    // Half a second later changes count again.
    QTRY_VERIFY_WITH_TIMEOUT(!keeper.isQuiet(), 1000);
    keeper.formChanged(withDesign(QStringLiteral("D-8")), OpeningStock(), true);
    QVERIFY(saved.wait(1000));
    QCOMPARE(keeper.restorable()->form.designNo, QStringLiteral("D-8"));
}

void ProductDraftTest::removedAfterCreating()
{
    TemporaryKeyValueStore storage;
    ProductDraftKeeper keeper(storage, m_clock);
    QSignalSpy saved(&keeper, &ProductDraftKeeper::saved);
    keeper.formChanged(withDesign(QStringLiteral("D-9")), OpeningStock(), true);
    QVERIFY(saved.wait(1000));
    // Leaves a save pending, so remove() has two things to do: delete the stored "D-9" and drop
    // the "D-99" still to come.
    keeper.formChanged(withDesign(QStringLiteral("D-99")), OpeningStock(), true);
    keeper.remove();
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 100);
    QVERIFY(!storage.getItem(key));
    QVERIFY(!keeper.restorable());
}

void ProductDraftTest::whichStoredDraftsRestore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("restores");
    QTest::addColumn<QString>("designNo");

    // The stored modalOpen is false here, and the draft restores all the same.
    QTest::newRow("a draft with a design number")
        << R"({"formData":{"design_no":"D-1","quantity_per_box":4},"openingStock":{"godown_id":2,"quantity":5},"modalOpen":false})"
        << true << "D-1";
    // Most fields are missing from this text: a draft need not be complete, and an empty design
    // number is fine when another field has content.
    QTest::newRow("a price alone") << R"({"formData":{"design_no":"","price":12.5}})" << true << "";
    // The same rule as when saving: a box quantity is no content, so there is nothing worth
    // restoring.
    QTest::newRow("only a box quantity") << R"({"formData":{"design_no":"","quantity_per_box":5}})" << false << "";
    QTest::newRow("not JSON") << "{formData: D-1" << false << "";
    QTest::newRow("a list") << R"([{"formData":{"design_no":"D-1"}}])" << false << "";
    QTest::newRow("form data not an object") << R"({"formData":"D-1"})" << false << "";
    // An id given as text and a negative one are both passed over. With them gone the form has no
    // content, so the draft is refused.
    QTest::newRow("ids that are no ids") << R"({"formData":{"company_id":"3","category_id":-1}})" << false << "";
    QTest::newRow("an empty text") << "" << false << "";
}

void ProductDraftTest::whichStoredDraftsRestore()
{
    QFETCH(QString, text);
    QFETCH(bool, restores);
    QFETCH(QString, designNo);
    TemporaryKeyValueStore storage;
    // Planted directly in the store, so the keeper meets text it did not write itself.
    storage.setItem(key, text);
    ProductDraftKeeper keeper(storage, m_clock);
    const std::optional<ProductDraft> draft = keeper.restorable();
    QCOMPARE(draft.has_value(), restores);
    // The design number is compared only for a draft that restores; in the other rows that column
    // is a mere filler.
    if (draft)
        QCOMPARE(draft->form.designNo, designNo);
    // Looking never changes what is stored.
    QCOMPARE(storage.getItem(key), std::optional<QString>(text));
}

void ProductDraftTest::failingWriteIsOnlyADraftLost()
{
    RefusingStore storage;
    ProductDraftKeeper keeper(storage, m_clock);
    QSignalSpy saved(&keeper, &ProductDraftKeeper::saved);
    keeper.formChanged(withDesign(QStringLiteral("D-5")), OpeningStock(), true);
    QTest::qWait(ProductDraftKeeper::saveDelayMs + 200);
    QVERIFY(saved.isEmpty()); // no "Draft auto-saved" for a draft that was not kept
    // The keeper must not offer the form from memory either: what the store did not take cannot be
    // restored.
    QVERIFY(!keeper.restorable());
}

STONEWICK_TEST_MAIN(ProductDraftTest)
#include "tst_ProductDraft.moc"
