// Draws a table's cells as single lines of plain text, each text laid out once and kept, so a
// table repainted at every keystroke of a filter does not shape the same texts again and again.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

class PlainTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PlainTextDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QStaticText &laidOut(const QString &text, const QFont &font) const;

    mutable QHash<QString, QStaticText> m_texts;
    mutable QFont m_font;
};
