// What the companies and godowns screens share: their records as cards, a dialog to add or edit
// one, a confirmed delete, and, on a card's click, the record's stock screen.
#pragma once

#include "app/ui/DataView.h"
#include "app/ui/ModalDialog.h"
#include "app/ui/ViewContext.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "catalogue/ui/RecordStockModel.h"

#include <QPointer>

class Button;
class Card;
class CardGrid;
class LabelledInput;
class QLabel;
class RecordStockScreen;
class StockInForm;
class ViewHeader;

class RecordCardsView : public DataView
{
    Q_OBJECT

public:
    // A text of the screen: from the tables under `key`, or the fixed English words without a key.
    struct Text
    {
        QString key;
        QString english;
        QString operator()() const;
    };

    struct Texts
    {
        Text title, subtitle, addButton, searchPlaceholder, loading, emptyList, deleteQuestion;
        Text addTitle, editTitle, nameLabel, namePlaceholder, locationLabel, locationPlaceholder;
        Text createButton, updateButton;
    };

    struct CardRecord
    {
        qint64 id = 0;
        QString name;
        QString location; // the form's second field, where the screen has one
        QString detail;   // the line under the name
        bool detailIsPlace = false;

        bool operator==(const CardRecord &) const = default;
    };

    ~RecordCardsView() override;

    ViewHeader *header() const { return m_header; }
    Button *addButton() const { return m_add; }
    // Null on a screen without search.
    LabelledInput *searchInput() const { return m_search; }
    CardGrid *cardGrid() const { return m_grid; }
    QLabel *emptyLabel() const { return m_empty; }
    Card *cardFor(qint64 recordId) const;
    Button *editButtonFor(qint64 recordId) const;
    Button *deleteButtonFor(qint64 recordId) const;
    // Null until a record's stock was first opened.
    RecordStockScreen *stockScreen() const { return m_stockScreen; }
    bool isStockScreenShown() const;

    // The add or edit dialog; made when first opened.
    ModalDialog *formDialog() const { return m_dialog; }
    LabelledInput *nameInput() const { return m_nameInput; }
    LabelledInput *locationInput() const { return m_locationInput; }
    Button *submitButton() const { return m_submit; }
    Button *cancelButton() const { return m_cancel; }
    qint64 editedRecord() const { return m_editing; }

    void openAddForm();
    void openEditForm(qint64 recordId);
    void openStockScreen(qint64 recordId);
    void showList();

protected:
    // A screen with a search box gives its placeholder; one with a location field its label.
    RecordCardsView(const ViewContext &context, Texts texts, QList<RecordStockModel::Column> stockColumns,
                    QWidget *parent = nullptr);

    // Reads the records. The stock list is read when a stock screen needs it, and the form's choices
    // when the form opens (prepareStockForm): the cards show without waiting for either.
    virtual void load() = 0;
    // The records in order; `searched`: only those the search keeps, as the cards show them.
    virtual QList<CardRecord> cardRecords(bool searched) const = 0;
    virtual bool isLoadingRecords() const { return false; }
    // Writes through the store, which tells the user; an OperationError means nothing was saved.
    virtual void saveRecord(qint64 id, const QString &name, const QString &location) = 0;
    virtual void deleteRecord(qint64 id) = 0;
    // The record's stock screen: its subtitle, its rows from the stock list, and the form's choices
    // (read afresh as it opens).
    virtual QString stockSubtitle(const CardRecord &record) const = 0;
    // Whether a row of the stock list is the record's.
    // The record's rows of the stock list, read for it alone; none when the read failed.
    virtual std::optional<QList<StockEntry>> readStockRows(qint64 id) = 0;
    virtual void prepareStockForm(StockInForm &form, qint64 id) = 0;
    // The search typed into the box.
    virtual void searchChanged(const QString &) {}

    // Builds the cards again from cardRecords(), keeping the focus on the same record's card.
    void showRecords();

    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

    ViewContext m_context;
    ProductStore m_products;
    GodownStockStore m_stock;

private:
    Card *makeCard(const CardRecord &record);
    void ensureDialog();
    void retranslateDialog();
    void submitForm();
    void closeForm();
    void confirmDelete(qint64 recordId);
    void refreshStockScreen();
    void ensureStockScreen();
    std::optional<CardRecord> recordById(qint64 id) const;
    // The record's rows, in the stock list's order.
    // Shows the record's rows on the stock screen; a failed read leaves what it showed.
    void showStockRows(qint64 id);

    Texts m_texts;
    QWidget *m_listPage;
    ViewHeader *m_header;
    Button *m_add;
    LabelledInput *m_search = nullptr;
    CardGrid *m_grid;
    QLabel *m_empty;
    QList<RecordStockModel::Column> m_stockColumns;
    RecordStockScreen *m_stockScreen = nullptr;
    QList<CardRecord> m_shownRecords;

    QPointer<ModalDialog> m_dialog;
    LabelledInput *m_nameInput = nullptr;
    LabelledInput *m_locationInput = nullptr;
    Button *m_cancel = nullptr;
    Button *m_submit = nullptr;
    qint64 m_editing = 0;
};
