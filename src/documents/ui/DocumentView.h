// Shows a document as the paper it will be printed on: white pages with a soft edge on grey.
#pragma once

#include <QSizeF>
#include <QWidget>

#include <memory>

class QTextDocument;

class DocumentView : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentView(QWidget *parent = nullptr);
    ~DocumentView() override;

    // Takes the document and lays it out on pages of the given size in millimetres, exactly as it
    // will be printed, then shows it enlarged by `zoom` so that small print stays readable.
    void setDocument(std::unique_ptr<QTextDocument> document, const QSizeF &pageMillimetres = QSizeF(148, 210),
                     double marginMillimetres = 5, double zoom = 1.4);
    QTextDocument *document() const { return m_document.get(); }
    int pageCount() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect pageRect(int page) const;

    std::unique_ptr<QTextDocument> m_document;
    QSize m_pageSize;
    int m_margin = 0;
    double m_zoom = 1;
};
