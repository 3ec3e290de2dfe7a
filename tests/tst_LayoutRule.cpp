// The layout rule of the source tree: a file outside a ui/ folder belongs to the core, which links
// no widgets, so it never includes a header from a ui/ folder.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The tree scan and the self-check share uiIncludes(), so theCheckSeesAViolation() proves the same
// matcher that coreFilesIncludeNoUiHeader() relies on. The scan runs once per row of its _data()
// method, with one source folder per row, and reports the breaches of that folder together.
class LayoutRuleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coreFilesIncludeNoUiHeader_data();
    void coreFilesIncludeNoUiHeader();
    void theCheckSeesAViolation();

private:
    // The "file:line: include" of every include of a ui/ header in the text.
    static QStringList uiIncludes(const QString &text, const QString &fileName);
};

QStringList LayoutRuleTest::uiIncludes(const QString &text, const QString &fileName)
{
    // MultilineOption lets ^ match at the start of every line; without it only an include at the
    // very start of the text would be found. Group 1 is the path between the quotes or angle
    // brackets. An include behind // does not match, since only whitespace may precede the #.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*["<]([^">]*)[">])"),
                                            QRegularExpression::MultilineOption);
    QStringList found;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString header = match.captured(1);
        // Matches a whole folder name, at the start or further in: "ui/Card.h" and "app/ui/Card.h"
        // count, "build/guide.h" does not.
        if (header.startsWith(QLatin1String("ui/")) || header.contains(QLatin1String("/ui/"))) {
            const int line = int(text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
            found.append(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(header));
        }
    }
    return found;
}

void LayoutRuleTest::coreFilesIncludeNoUiHeader_data()
{
    // The column name has to equal the variable name given to QFETCH in the test.
    QTest::addColumn<QString>("folder");
    QTest::newRow("src") << QStringLiteral(STONEWICK_SOURCE_DIR "/src");
    QTest::newRow("tests") << QStringLiteral(STONEWICK_SOURCE_DIR "/tests");
    QTest::newRow("bench") << QStringLiteral(STONEWICK_SOURCE_DIR "/bench");
}

void LayoutRuleTest::coreFilesIncludeNoUiHeader()
{
    QFETCH(QString, folder);
    QStringList violations;
    int checked = 0;
    QDirIterator files(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Taken relative to the scanned folder, so a checkout that itself lies below a ui/
        // directory is not skipped as a whole.
        const QString relative = QDir(folder).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("ui/")) || relative.contains(QLatin1String("/ui/")))
            continue;
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        violations += uiIncludes(QString::fromUtf8(file.readAll()), relative);
        ++checked;
    }
    // A missing folder yields no files and so no violations; without this check the row would pass
    // having read nothing.
    QVERIFY2(checked > 0, qPrintable(QStringLiteral("no core files found under ") + folder));
    QVERIFY2(violations.isEmpty(), qPrintable(QStringLiteral("core files including ui/ headers:\n  ")
                                              + violations.join(QStringLiteral("\n  "))));
}

void LayoutRuleTest::theCheckSeesAViolation()
{
    // The scan of tests/ reads this file too. The sample includes are not reported there, because
    // in the source each stands behind a quote or other text on its line.
    const QString text = QStringLiteral("// x\n#include \"app/Store.h\"\n#include \"app/ui/Card.h\"\n"
                                        "  #  include <documents/ui/InvoicePreview.h>\n#include \"build/guide.h\"\n");
    // The parentheses around the list keep the macro from splitting its arguments at the comma
    // inside the braces.
    QCOMPARE(uiIncludes(text, QStringLiteral("a.cpp")),
             (QStringList{QStringLiteral("a.cpp:3: app/ui/Card.h"),
                          QStringLiteral("a.cpp:4: documents/ui/InvoicePreview.h")}));
}

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(LayoutRuleTest)
#include "tst_LayoutRule.moc"
