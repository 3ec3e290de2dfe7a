// The stock of one company or one godown: its rows with two filters, their count and quantity, and
// the form that adds stock to it. The companies and godowns screens open it on a card's click.
#pragma once

#include "catalogue/ui/RecordStockModel.h"

#include <QWidget>

class Button;
class Card;
class GodownStockStore;
class LabelledInput;
class QLabel;
class QShortcut;
class QTableView;
class StockInForm;
class ViewHeader;
struct Theme;

class RecordStockScreen : public QWidget
{
    Q_OBJECT

public:
    RecordStockScreen(GodownStockStore &stock, QList<RecordStockModel::Column> columns, QWidget *parent = nullptr);

    // Shows a record afresh: its list, the filters empty, the form cleared.
    void open(qint64 recordId, const QString &name, const QString &subtitle);
    qint64 recordId() const { return m_recordId; }
    // Keeps the screen on the record as it changed (a new name, new rows), filters as typed.
    void setHeading(const QString &name, const QString &subtitle);
    void setRows(QList<StockEntry> rows);

    bool isFormShown() const;
    void showList();
    void showForm();

    ViewHeader *header() const { return m_header; }
    Button *backButton() const { return m_back; }
    Button *toggleButton() const { return m_toggle; }
    LabelledInput *productFilter() const { return m_productFilter; }
    LabelledInput *sizeFilter() const { return m_sizeFilter; }
    QLabel *totalProducts() const { return m_totalProducts; }
    QLabel *totalQuantity() const { return m_totalQuantity; }
    QTableView *table() const { return m_table; }
    QLabel *emptyLabel() const { return m_empty; }
    StockInForm *form() const { return m_form; }
    RecordStockModel *model() const { return m_model; }

    void retranslate();
    void applyTheme(const Theme &theme);

Q_SIGNALS:
    void backRequested();
    // The form is about to show: the screen's owner gives it its choices.
    void formOpening();

private:
    void showTotals();
    void updateToggle();

    qint64 m_recordId = 0;
    RecordStockModel *m_model;
    Button *m_back;
    ViewHeader *m_header;
    Button *m_toggle;
    QWidget *m_listPage;
    QWidget *m_formPage;
    LabelledInput *m_productFilter;
    LabelledInput *m_sizeFilter;
    Card *m_productsFigure;
    Card *m_quantityFigure;
    QLabel *m_totalProductsCaption;
    QLabel *m_totalProducts;
    QLabel *m_totalQuantityCaption;
    QLabel *m_totalQuantity;
    Card *m_tableCard;
    QTableView *m_table;
    QLabel *m_empty;
    Card *m_formCard;
    StockInForm *m_form;
    QShortcut *m_escape;
};
