// Cells with a smaller, muted second line under their text (an address under a name, a size and
// company under a design number), the pair centred in the row. Without a second line the text
// sits alone in the middle.
#pragma once

#include <QStyledItemDelegate>

struct Theme;

class TwoLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `secondLineRole`: the model role that holds the second line.
    explicit TwoLineDelegate(int secondLineRole, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The font of the second line.
    static QFont secondLineFont(const QFont &font, const Theme &theme);
    // The height both lines take, with the row's padding.
    static int rowHeight(const QFont &font, const Theme &theme);
    // Draws the text and, when given, the second line in `area`, with the painter's pen for the text.
    static void paintText(QPainter *painter, const QRect &area, Qt::Alignment alignment, const QFont &font,
                          const QString &text, const QString &second, const Theme &theme);

private:
    int m_secondLineRole;
};
