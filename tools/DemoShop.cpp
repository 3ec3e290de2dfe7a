// Writes the demo shop into a folder laid out as an application data directory, to open with
// `stonewick --data-dir <folder>`:
//   stonewick-demo-shop [--force] <folder>
#include "DemoShopWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>

// Turns one folder argument into a call of DemoShopWriter::write() and tells the result by exit
// code: 0 for a shop whose books add up, 1 for a refusal, an exception or books that do not, 2 for
// a wrong number of folders. The summary goes to standard output even when the books fail, and the
// other messages go to standard error.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stonewick-demo-shop"));
    // The schema routine announces itself on every open; here it would only bury the summary.
    QLoggingCategory::setFilterRules(QStringLiteral("stonewick.database.info=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a small demo shop (names in English, Gujarati and Hindi, several godowns, customers "
                       "with debts and advances, half a year of invoices ending today) into <folder>, to open with "
                       "stonewick --data-dir <folder>."));
    parser.addHelpOption();
    const QCommandLineOption force(QStringLiteral("force"),
                                   QStringLiteral("Replace the database the folder already holds."));
    parser.addOption(force);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder to write the shop into."));
    // Ends the program itself for --help or an unknown option, so the checks below see parsed
    // options only.
    parser.process(application);
    if (parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    const QString folder = parser.positionalArguments().constFirst();
    // write() makes the same check and throws; asking here first lets the message name --force, an
    // option the writer does not know.
    if (QFileInfo::exists(DemoShopWriter::databaseFile(folder)) && !parser.isSet(force)) {
        std::fprintf(stderr, "stonewick-demo-shop: %s already holds a database; --force replaces it\n",
                     qPrintable(folder));
        return 1;
    }
    try {
        const DemoShopContents contents = DemoShopWriter().write(folder, parser.isSet(force));
        std::printf("%s\n", qPrintable(contents.summary()));
        return contents.books.addUp() ? 0 : 1;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "stonewick-demo-shop: %s\n", error.what());
        return 1;
    }
}
