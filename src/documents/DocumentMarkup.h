// A rich-text document as plain data: markup, default font, embedded images and root frame.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QTextDocument;

// A QTextDocument belongs to the thread that made it and lays itself out with that thread's font
// caches, so a document meant for a worker travels as this value and is built there.
struct DocumentMarkup
{
    struct Image
    {
        QUrl name;
        QImage image;
    };

    // The root frame's box; a border of 0 draws none.
    struct Frame
    {
        double margin = 0;
        double border = 0;
        QColor borderColour = Qt::black;
        double padding = 0;
        QColor background{}; // invalid: no background
    };

    QString html{};
    QString title{};
    QStringList fontFamilies{};
    int fontPixels = 0; // 0: the application's font size
    QList<Image> images{};
    Frame rootFrame{};

    // A new document owned by the calling thread, with design metrics and no document margin.
    std::unique_ptr<QTextDocument> build() const;
};
