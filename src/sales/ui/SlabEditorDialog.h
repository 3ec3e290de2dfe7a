// "Edit Slab Details": the measured sizes of one stone line of an invoice being edited, its cutting
// type, "Round Figure", wastage, polishing, edge cutting and rate, with the total they make.
#pragma once

#include "app/ui/ModalDialog.h"
#include "sales/SaleLine.h"
#include "sales/SlabEdit.h"

class Button;
class CuttingTypeCompleter;
class CuttingTypeStore;
class LabelledInput;
class QCheckBox;
class QLabel;
class QTableWidget;

class SlabEditorDialog : public ModalDialog
{
    Q_OBJECT

public:
    SlabEditorDialog(CuttingTypeStore &cuttingTypes, QWidget *window);

    // Takes the line's sizes and charges and shows the dialog with the focus on the cutting type.
    void openFor(const SaleLine &line);
    const SlabEdit &edit() const { return m_edit; }

    // Asks the invoice to take the sizes (saveRequested) when "Save Changes" is offered; the
    // invoice closes the dialog once the line took them.
    void save();
    void addSize();
    void removeSize(int index);

    QLabel *productLabel() const { return m_product; }
    LabelledInput *cuttingTypeInput() const { return m_cuttingType; }
    QCheckBox *roundFigureCheck() const { return m_roundFigure; }
    LabelledInput *lengthInput() const { return m_length; }
    LabelledInput *widthInput() const { return m_width; }
    LabelledInput *qtyInput() const { return m_qty; }
    QLabel *rowAreaLabel() const { return m_rowArea; }
    Button *addSizeButton() const { return m_addSize; }
    QTableWidget *sizesTable() const { return m_sizesTable; }
    QLabel *totalAreaLabel() const { return m_totalArea; }
    LabelledInput *wastageInput() const { return m_wastage; }
    LabelledInput *polishingInput() const { return m_polishing; }
    LabelledInput *edgeCuttingInput() const { return m_edgeCutting; }
    LabelledInput *rateInput() const { return m_rate; }
    QLabel *calculatedTotalLabel() const { return m_calculatedTotal; }
    QLabel *calculationLabel() const { return m_calculation; }
    Button *cancelButton() const { return m_cancel; }
    Button *saveButton() const { return m_save; }

Q_SIGNALS:
    void saveRequested(const SlabEdit &edit);

private:
    // The edit as the fields hold it, after the user typed.
    void readFields();
    void showEdit();
    void fillSizesTable();
    void refresh();
    void retranslate();
    void applyTheme();

    CuttingTypeStore &m_cuttingTypes;
    SlabEdit m_edit;
    bool m_filling = false;

    QLabel *m_product;
    LabelledInput *m_cuttingType;
    CuttingTypeCompleter *m_completer = nullptr;
    QCheckBox *m_roundFigure;
    QLabel *m_roundHint;
    QLabel *m_sizesHeading;
    LabelledInput *m_length;
    LabelledInput *m_width;
    LabelledInput *m_qty;
    QLabel *m_rowArea;
    Button *m_addSize;
    QTableWidget *m_sizesTable;
    QLabel *m_totalArea;
    LabelledInput *m_wastage;
    LabelledInput *m_polishing;
    LabelledInput *m_edgeCutting;
    LabelledInput *m_rate;
    QFrame *m_totalBox;
    QLabel *m_calculatedCaption;
    QLabel *m_calculatedTotal;
    QLabel *m_calculation;
    Button *m_cancel;
    Button *m_save;
};
