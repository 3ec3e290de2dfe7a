// Building a text document from its plain-data description on the calling thread.
#include "documents/DocumentMarkup.h"

#include <QFont>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>

// Turns the plain description into a live QTextDocument in a fixed order: font and margin, then
// images, then the markup, and last the root frame's box, which needs the parsed document.
std::unique_ptr<QTextDocument> DocumentMarkup::build() const
{
    auto document = std::make_unique<QTextDocument>();
    document->setUseDesignMetrics(true);
    QFont font;
    if (!fontFamilies.isEmpty())
        font.setFamilies(fontFamilies);
    if (fontPixels > 0)
        font.setPixelSize(fontPixels);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setMetaInformation(QTextDocument::DocumentTitle, title);
    // Resources first: the markup refers to them by name while it is parsed.
    for (const Image &image : images)
        document->addResource(QTextDocument::ImageResource, image.name, image.image);
    document->setHtml(html);

    // Parsing the markup rebuilds the root frame, so a format set earlier would be lost.
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setMargin(rootFrame.margin);
    root.setBorder(rootFrame.border);
    root.setBorderBrush(rootFrame.borderColour);
    // The style follows the width: 2 gives a solid line, 0 gives none.
    root.setBorderStyle(rootFrame.border > 0 ? QTextFrameFormat::BorderStyle_Solid
                                             : QTextFrameFormat::BorderStyle_None);
    root.setPadding(rootFrame.padding);
    // An invalid colour would still make a solid brush, so it is left out.
    if (rootFrame.background.isValid())
        root.setBackground(rootFrame.background);
    document->rootFrame()->setFrameFormat(root);
    return document;
}
