// The stock view: one product's stock in every godown, or all the stock of one size with its
// spreadsheet.
#pragma once

#include "app/RecordList.h"
#include "app/ui/DataView.h"
#include "app/ui/RecordTableModel.h"
#include "app/ui/ViewContext.h"
#include "catalogue/CompanyStore.h"
#include "catalogue/GodownStockStore.h"
#include "catalogue/ProductStore.h"
#include "catalogue/StockBySize.h"

class Button;
class Card;
class FieldBox;
class ChoiceBox;
class QLabel;
class QBoxLayout;
class QTableView;
class SearchableSelect;
class SizeStockList;
class ViewHeader;

class StockView : public DataView
{
    Q_OBJECT

public:
    enum class Mode { ByProduct, BySize };

    explicit StockView(const ViewContext &context, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Switching mode clears every choice and every result.
    void setMode(Mode mode);

    // Choose as the user does in the selects (and read at once).
    void chooseProduct(qint64 productId);
    void chooseSize(const QString &size);

    // Writes the rows of the chosen size as a spreadsheet into the download folder; true when the
    // file was written. Without rows it says "No data to export".
    bool exportSizeStock();

    const QList<StockEntry> &productStock() const { return m_productStock.records(); }
    const QList<SizeStockRow> &sizeRows() const { return m_sizeRows; }
    QString chosenSize() const;

    ViewHeader *header() const { return m_header; }
    Button *byProductButton() const { return m_byProduct; }
    Button *bySizeButton() const { return m_bySize; }
    SearchableSelect *productSelect() const { return m_productSelect; }
    Card *productCard() const { return m_productCard; }
    QLabel *productTotalLabel() const { return m_productTotal; }
    QLabel *productEmptyLabel() const { return m_productEmpty; }
    QTableView *productTable() const { return m_productTable; }
    SearchableSelect *sizeSelect() const { return m_sizeSelect; }
    ChoiceBox *companyBox() const { return m_companyBox; }
    QLabel *filterLine() const { return m_filterLine; }
    Card *sizeCard() const { return m_sizeCard; }
    QLabel *sizeTotalLabel() const { return m_sizeTotal; }
    QLabel *sizeEmptyLabel() const { return m_sizeEmpty; }
    SizeStockList *sizeList() const { return m_sizeList; }
    Button *exportButton() const { return m_export; }

protected:
    void refresh() override;
    void retranslate() override;
    void applyTheme(const Theme &theme) override;

private:
    void showProductStock();
    void showSizeStock();
    void updateProductResult();
    void updateSizeResult();
    void updateModeButtons();
    void fitProductTable();
    void setSizeOptions(const QStringList &sizes);
    void setCompanyOptions(const QList<Company> &companies);
    std::optional<qint64> chosenCompany() const;

    ViewContext m_context;
    ProductStore m_products;
    CompanyStore m_companies;
    GodownStockStore m_stock;
    Mode m_mode = Mode::ByProduct;
    QStringList m_sizes;
    bool m_productShown = false; // a product's stock has been read
    bool m_sizeShown = false;    // a size's stock has been read
    RecordList<StockEntry> m_productStock;
    RecordTableModel<StockEntry> m_productColumns;
    QList<SizeStockRow> m_sizeRows;

    ViewHeader *m_header;
    Button *m_byProduct;
    Button *m_bySize;
    QWidget *m_productPage = nullptr;
    QWidget *m_sizePage = nullptr;
    QList<QBoxLayout *> m_spacedLayouts; // their spacing follows the base font size
    SearchableSelect *m_productSelect;
    FieldBox *m_productBox;
    Card *m_productCard;
    QLabel *m_productTotal;
    QLabel *m_productEmpty;
    QTableView *m_productTable;
    SearchableSelect *m_sizeSelect;
    FieldBox *m_sizeBox;
    ChoiceBox *m_companyBox;
    FieldBox *m_companyField;
    QLabel *m_filterLine;
    Card *m_sizeCard;
    QLabel *m_sizeTotal;
    QLabel *m_sizeEmpty;
    SizeStockList *m_sizeList;
    Button *m_export;
};
